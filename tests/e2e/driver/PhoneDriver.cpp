/*
 * Runs a script against several phone programs and one world server, all child processes, and
 * keeps their clocks in step. RunScript starts them from the script's first command, then RunLines
 * passes each line to RunLine, which handles the driver's own commands and forwards the others to
 * the phones through Ask. Time moves only through Wait, which advances every running phone by a
 * slice and then the world by the same amount. Errors travel upwards as text, and the first one
 * ends the script. Start must succeed before commands are run, and Stop ends the phones before the
 * world they talk to.
 */
#include "PhoneDriver.h"

#include <date/date.h>
#include <fmt/format.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "SideBySide.h"
#include "engine/automation/Command.h"
#include "engine/media/ImageCodec.h"
#include "engine/storage/AtomicFile.h"

namespace e2e {
namespace fs = std::filesystem;
using engine::automation::Command;

// One phone and what is needed to start it again. The killed flag records only the script's kill
// command: a phone that ended by itself still counts as running, so the next command sent to it
// reports the end as an error.
struct PhoneDriver::Phone {
    std::string name;
    std::string log;
    std::vector<std::string> argv;  // how it was started, to start it again the same way
    bool killed = false;
    ChildProcess process;
};

namespace {

// The longest wait also bounds the arithmetic: 3600 s is 3,600,000 ms, which fits an int.
constexpr double kMaxWaitSeconds = 3600;

// A name becomes a folder, a log file, a picture file and the prefix of script lines, so a slash,
// a colon or a space in it would break one of these uses.
bool PlainName(const std::string& n) {
    if (n.empty() || n.size() > 32) return false;
    for (char c : n) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    }
    return true;
}

// An argument as the automation channel reads it back: quoted, with \ and " escaped.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // Commands are sent one per line, so a raw newline would cut the command in two; it goes
        // out as a backslash and an n.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

PhoneDriver::PhoneDriver(DriverOptions options) : options_(std::move(options)), index_(options_.outDir) {}

PhoneDriver::~PhoneDriver() { Stop(); }

// Lists the processes not yet collected; one that has exited unnoticed is still included until
// something checks on it.
std::vector<pid_t> PhoneDriver::Pids() const {
    std::vector<pid_t> out;
    for (auto& p : phones_) {
        if (p->process.pid() > 0) out.push_back(p->process.pid());
    }
    if (world_.pid() > 0) out.push_back(world_.pid());
    return out;
}

void PhoneDriver::Stop() {
    for (auto& p : phones_) p->process.End();
    phones_.clear();
    // The signal asks the world to leave at once; End then closes its pipes and waits for it, with
    // force as the last resort.
    world_.Signal(SIGTERM);
    world_.End();
    // Only a folder made by Start is removed; one the caller named stays with its logs and data.
    // Clearing the flag makes a second Stop harmless, such as the destructor's after an explicit
    // call.
    if (ownWorkDir_ && !workDir_.empty()) {
        std::error_code ec;
        fs::remove_all(workDir_, ec);
        ownWorkDir_ = false;
    }
}

std::string PhoneDriver::Start(const std::vector<std::string>& names) {
    if (!phones_.empty()) return "the phones are already running";
    if (names.empty()) return "usage: phones NAME [NAME...]";
    for (size_t i = 0; i < names.size(); ++i) {
        if (!PlainName(names[i])) return "a phone's name is letters, digits, - and _: \"" + names[i] + "\"";
        // Two phones with one name would share a data folder and a log, and a prefix would no
        // longer pick out a single phone.
        for (size_t j = 0; j < i; ++j) {
            if (names[j] == names[i]) return "two phones are named " + names[i];
        }
    }
    std::error_code ec;
    if (options_.workDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "velmor-phones.XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs this writable string,
        // which afterwards holds the real path.
        if (!mkdtemp(pattern.data())) return "cannot make a work folder";
        workDir_ = pattern;
        ownWorkDir_ = true;
    } else {
        workDir_ = options_.workDir;
        fs::create_directories(workDir_, ec);
    }
    if (!options_.outDir.empty()) fs::create_directories(options_.outDir, ec);
    const fs::path work(workDir_);

    // One world with a fresh database, its admin interface on so the driver can move its clocks.
    fs::remove(work / "world.db", ec);
    std::string error =
        world_.Start({options_.worldProgram, "--port", "0", "--db", (work / "world.db").string(), "--files",
                      (work / "world-files").string(), "--admin"},
                     (work / "world.log").string());
    if (!error.empty()) return "cannot start the world: " + error;
    auto listening = world_.ReadLine(30, options_.stop);
    static const std::regex kListening(R"(listening on (http://127\.0\.0\.1:(\d+)))");
    std::smatch m;
    if (!listening || !std::regex_search(*listening, m, kListening)) {
        return "the world did not start (see " + (work / "world.log").string() + ")";
    }
    worldUrl_ = m[1];
    worldPort_ = std::stoi(m[2]);
    // The world's calendar and push clock follow the script's time from here on.
    worldStartMs_ = NowMs() / 1000 * 1000;
    waitedMs_ = 0;
    // An advance of zero moves nothing but sets both clocks, so the world is on script time before
    // any phone connects.
    if (auto e = AdvanceWorld(0); !e.empty()) return e;

    for (const auto& name : names) {
        auto phone = std::make_unique<Phone>();
        phone->name = name;
        phone->log = (work / (name + ".log")).string();
        phone->argv = {options_.phoneProgram,  "--phone", name,      "--data",
                       (work / name).string(), "--world", worldUrl_, "--automation"};
        std::string err = phone->process.Start(phone->argv, phone->log);
        if (!err.empty()) return "cannot start phone " + name + ": " + err;
        phones_.push_back(std::move(phone));
    }
    names_ = names;
    // Every phone answers before the script begins.
    for (auto& p : phones_) {
        auto a = Ask(*p, "wait 0");
        if (!a.ok) return p->name + ": " + a.text;
    }
    return {};
}

DriverResult PhoneDriver::RunScript(std::string_view text, std::string_view scriptName) {
    // The first command line names the phones; the lines after it run, numbered as in the file.
    const auto lines = Command::Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        auto parsed = Command::Parse(lines[i]);
        // Lines that hold no command are passed over, while one that cannot be parsed falls into
        // the error below. With "phones" on the third line, r.line is 3 and the rest is numbered
        // from 4.
        if (parsed.error.empty() && !parsed.command) continue;
        DriverResult r;
        r.line = static_cast<int>(i) + 1;
        if (!parsed.command || parsed.command->name != "phones") {
            r.ok = false;
            r.error = fmt::format("{}:{}: the script's first line is \"phones NAME...\"", scriptName, r.line);
            return r;
        }
        if (auto error = Start(parsed.command->args); !error.empty()) {
            r.ok = false;
            r.error = fmt::format("{}:{}: {}: {}", scriptName, r.line, Trimmed(lines[i]), error);
            return r;
        }
        return RunLines(std::vector<std::string_view>(lines.begin() + static_cast<long>(i) + 1, lines.end()),
                        r.line + 1, scriptName);
    }
    DriverResult r;
    r.ok = false;
    r.error = std::string(scriptName) + ": the script names no phones";
    return r;
}

// For phones that Start has already launched: the text holds commands only, and a "phones" line in
// it is refused.
DriverResult PhoneDriver::Run(std::string_view text, std::string_view scriptName) {
    return RunLines(Command::Lines(text), 1, scriptName);
}

DriverResult PhoneDriver::RunLines(const std::vector<std::string_view>& lines, int firstLine,
                                   std::string_view scriptName) {
    DriverResult result;
    int lineNumber = firstLine - 1;
    for (std::string_view line : lines) {
        ++lineNumber;
        // Checked between lines; within a long line, Ask notices the same flag through ReadLine.
        if (options_.stop && options_.stop->load()) {
            result.ok = false;
            result.line = lineNumber;
            result.error = fmt::format("{}:{}: interrupted", scriptName, lineNumber);
            break;
        }
        LineOutcome o = RunLine(line);
        // The count belongs to the driver, not to this call, so a second Run reports the earlier
        // steps as well.
        result.steps = steps_;
        if (!o.ok) {
            result.ok = false;
            result.line = lineNumber;
            result.phone = o.phone;
            std::string shown = Trimmed(line);
            if (!o.phone.empty() && shown.rfind(o.phone + ":", 0) == 0)
                shown = Trimmed(std::string_view(shown).substr(o.phone.size() + 1));
            result.error =
                o.phone.empty()
                    ? fmt::format("{}:{}: {}: {}", scriptName, lineNumber, shown, o.error)
                    : fmt::format("{}:{}: {}: {}: {}", scriptName, lineNumber, o.phone, shown, o.error);
            break;
        }
        if (o.quit) break;
    }
    return result;
}

PhoneDriver::LineOutcome PhoneDriver::RunLine(std::string_view rawLine) {
    auto parsed = Command::Parse(rawLine);
    if (!parsed.error.empty()) return {false, {}, parsed.error};
    if (!parsed.command) return {};
    Command c = *parsed.command;
    std::string line = Trimmed(rawLine);

    // "bob: ..." goes to bob alone; no prefix, to every phone that runs.
    std::vector<Phone*> targets;
    // A lone colon is no prefix, since it would leave an empty name.
    const bool prefixed = c.name.size() > 1 && c.name.back() == ':';
    if (prefixed) {
        const std::string name = c.name.substr(0, c.name.size() - 1);
        for (auto& p : phones_) {
            if (p->name == name) targets.push_back(p.get());
        }
        if (targets.empty()) return {false, {}, "no phone is named " + name};
        // The phone must get the command without the prefix, so both the text and the parsed
        // command are replaced: "bob: tap Main/Ok" becomes "tap Main/Ok".
        line = Trimmed(std::string_view(line).substr(line.find(':') + 1));
        auto rest = Command::Parse(line);
        if (!rest.command) return {false, name, "a command follows the phone's name"};
        c = *rest.command;
    } else {
        targets = Running();
    }

    // Handled before the check for a killed phone, because start is meant for exactly such a
    // phone. Names are unique, so a prefix leaves one target.
    if (c.name == "kill" || c.name == "start") {
        if (!prefixed || !c.args.empty()) return {false, {}, "usage: NAME: " + c.name};
        return c.name == "kill" ? KillPhone(*targets[0]) : StartPhone(*targets[0]);
    }
    if (prefixed && targets[0]->killed) {
        return {false, targets[0]->name,
                "the phone was killed (\"" + targets[0]->name + ": start\" starts it again)"};
    }
    if (c.name == "typefrom") {
        if (!prefixed || c.args.size() != 2) return {false, {}, "usage: NAME: typefrom OTHER PATH"};
        return TypeFrom(*targets[0], c.args);
    }
    if (c.name == "phones") return {false, {}, "the phones are named once, on the first line"};
    if (c.name == "quit") return {true, {}, {}, true};
    if (c.name == "say") return Say(c.Rest());
    // A prefix makes no difference here: "bob: wait 1" moves every running phone and the world,
    // since the clocks must not drift apart.
    if (c.name == "wait") {
        auto seconds = c.args.size() == 1 ? Command::Number(c.args[0]) : std::nullopt;
        if (!seconds || *seconds < 0 || *seconds > kMaxWaitSeconds)
            return {false, {}, "usage: wait SECONDS (0 to 3600)"};
        return Wait(static_cast<int>(std::llround(*seconds * 1000)));
    }
    if (c.name == "waituntil") return WaitUntil(targets, c.args);
    if (c.name == "tree") {
        // A listing is for the script's writer: it goes to the driver's log.
        for (Phone* p : targets) {
            Answer a = Ask(*p, line);
            if (!a.ok) return {false, p->name, a.text};
            std::fprintf(stderr, "[tree] %s: %s\n", p->name.c_str(), a.text.c_str());
            for (auto& l : a.lines) std::fprintf(stderr, "[tree] %s:   %s\n", p->name.c_str(), l.c_str());
        }
        return {};
    }
    // Whatever the driver does not know is passed on as written, and the phone judges whether it
    // is valid.
    return AskAll(targets, line);
}

// Sends one command and waits for its answer, so at most one request is open per phone. An answer
// is "ok", "ok: TEXT" or "error: TEXT"; the prefix is removed, and a result that is not ok always
// carries the reason in its text.
PhoneDriver::Answer PhoneDriver::Ask(Phone& phone, const std::string& line) {
    Answer a;
    if (!phone.process.WriteLine(line)) {
        a.text = "the phone has ended (its log: " + phone.log + ")";
        return a;
    }
    auto first = phone.process.ReadLine(options_.answerSeconds, options_.stop);
    if (!first) {
        if (options_.stop && options_.stop->load()) {
            a.text = "interrupted";
        } else {
            a.text = phone.process.running() ? "no answer in time (its log: " + phone.log + ")"
                                             : "the phone has ended (its log: " + phone.log + ")";
        }
        return a;
    }
    if (first->rfind("error: ", 0) == 0) {
        a.text = first->substr(7);
        return a;
    }
    if (*first != "ok" && first->rfind("ok: ", 0) != 0) {
        a.text = "an answer the driver cannot read: " + *first;
        return a;
    }
    a.ok = true;
    a.text = *first == "ok" ? "" : first->substr(4);
    // A listing says how many lines follow.
    static const std::regex kListing(R"( \((\d+) lines\)$)");
    std::smatch m;
    if (std::regex_search(a.text, m, kListing)) {
        // The match points into a.text, so the count and the length are taken before the text is
        // replaced. "Main (3 lines)" leaves "Main" and makes the loop read three more lines;
        // leaving them unread would turn them into the answers to later commands.
        int n = std::stoi(m[1]);
        a.text = a.text.substr(0, a.text.size() - m[0].length());
        for (int i = 0; i < n; ++i) {
            auto l = phone.process.ReadLine(options_.answerSeconds, options_.stop);
            if (!l) {
                a.ok = false;
                a.text = "the listing ended early";
                return a;
            }
            // The first two characters of each listed line are dropped; a shorter line is kept
            // whole.
            a.lines.push_back(l->size() >= 2 ? l->substr(2) : *l);
        }
    }
    return a;
}

// Asks the phones in turn and stops at the first failure, so those after it do not get the
// command. With no phones it succeeds.
PhoneDriver::LineOutcome PhoneDriver::AskAll(const std::vector<Phone*>& phones, const std::string& line) {
    for (Phone* p : phones) {
        Answer a = Ask(*p, line);
        if (!a.ok) return {false, p->name, a.text};
    }
    return {};
}

PhoneDriver::LineOutcome PhoneDriver::Wait(int ms) {
    // In slices, so what one phone sends the other sees within a tenth of a second of script time.
    while (ms > 0) {
        // The last slice takes the remainder: if kSliceMs is 100, a wait of 250 ms runs as 100,
        // 100 and 50, the last sent as "wait 0.050". The world moves only after every phone has
        // finished the slice.
        int slice = std::min(ms, kSliceMs);
        auto o = AskAll(Running(), fmt::format("wait {:.3f}", slice / 1000.0));
        if (!o.ok) return o;
        if (auto e = AdvanceWorld(slice); !e.empty()) return {false, {}, e};
        ms -= slice;
    }
    return {};
}

PhoneDriver::LineOutcome PhoneDriver::WaitUntil(const std::vector<Phone*>& phones,
                                                const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 3)
        return {false, {}, "usage: waituntil PATH [active|inactive|exists] [LIMIT]"};
    std::string state = "active";
    double limit = 10;
    // The state and the limit are told apart by whether they parse as a number, so they may come
    // in either order.
    for (size_t i = 1; i < args.size(); ++i) {
        if (auto n = Command::Number(args[i])) {
            if (*n < 0 || *n > kMaxWaitSeconds) return {false, {}, "LIMIT must be from 0 to 3600"};
            limit = *n;
        } else if (args[i] == "active" || args[i] == "inactive" || args[i] == "exists") {
            state = args[i];
        } else {
            return {false, {}, "unknown state \"" + args[i] + "\" (active, inactive or exists)"};
        }
    }
    // Each phone checks at once (a limit of 0 runs no frame); until all hold, every clock moves.
    const std::string check = "waituntil " + Quote(args[0]) + " " + state + " 0";
    const int limitMs = static_cast<int>(std::llround(limit * 1000));
    // The check comes before the time-out, so the final moment counts too. With slices of 100 ms
    // and a limit of 0.25 s, the phones are checked at 0, 100, 200 and 250 ms before it fails; a
    // limit of 0 checks once and moves no clock.
    for (int waited = 0;; waited += kSliceMs) {
        std::string notYet, why;
        for (Phone* p : phones) {
            Answer a = Ask(*p, check);
            // Only a condition not yet met is worth waiting for, and the phone's wording is what
            // identifies it. If that wording changes in the phone program, this test must change
            // too, or the first check would end the wait.
            if (!a.ok && a.text.find("is still not") == std::string::npos) return {false, p->name, a.text};
            if (!a.ok && notYet.empty()) notYet = p->name;
        }
        if (notYet.empty()) return {};
        if (waited >= limitMs)
            return {false, notYet, fmt::format("{} is still not {} after {:g} s", args[0], state, limit)};
        if (auto o = Wait(std::min(kSliceMs, limitMs - waited)); !o.ok) return o;
    }
}

PhoneDriver::LineOutcome PhoneDriver::Say(const std::string& text) {
    // Counted before the early return, so steps add up even when no pictures are saved.
    ++steps_;
    std::fprintf(stderr, "[say] %d: %s\n", steps_, text.c_str());
    if (options_.outDir.empty()) return {};
    std::vector<NamedPicture> pictures;
    for (Phone* p : Running()) {
        // Each phone's file is overwritten at every step. It is read only after the phone has
        // answered ok to the screenshot command.
        const std::string file = (fs::path(workDir_) / "shots" / (p->name + ".png")).string();
        Answer a = Ask(*p, fmt::format("screenshot {} {:g}", Quote(file), options_.scale));
        if (!a.ok) return {false, p->name, a.text};
        auto picture = engine::media::LoadImageFile(file);
        if (!picture.Ok()) return {false, p->name, "cannot read its screenshot: " + picture.error};
        pictures.push_back({p->name, std::move(*picture.value)});
    }
    auto png = engine::media::EncodePng(SideBySide(pictures, options_.scale));
    if (!png.Ok()) return {false, {}, "cannot encode the picture: " + png.error};
    const std::string path = index_.NextPath();
    std::string error = engine::AtomicFile::Write(
        path, std::string_view(reinterpret_cast<const char*>(png.value->data()), png.value->size()));
    if (!error.empty()) return {false, {}, "cannot save " + path + ": " + error};
    // The caption is added only after the picture has been written, so a failed save adds no
    // entry.
    if (auto e = index_.Add(text); !e.empty()) return {false, {}, e};
    return {};
}

// The pointers stay owned by phones_ and are valid until Stop clears it.
std::vector<PhoneDriver::Phone*> PhoneDriver::Running() const {
    std::vector<Phone*> out;
    for (auto& p : phones_) {
        if (!p->killed) out.push_back(p.get());
    }
    return out;
}

PhoneDriver::LineOutcome PhoneDriver::KillPhone(Phone& phone) {
    if (phone.killed) return {false, phone.name, "the phone is not running"};
    // The process gets no chance to save or say goodbye; its data folder stays for a later start.
    phone.process.Kill();
    phone.killed = true;
    return {};
}

PhoneDriver::LineOutcome PhoneDriver::TypeFrom(Phone& phone, const std::vector<std::string>& args) {
    Phone* other = nullptr;
    for (Phone* p : Running()) {
        if (p->name == args[0]) other = p;
    }
    if (!other) return {false, {}, "no running phone is named " + args[0]};
    Answer shown = Ask(*other, "text " + Quote(args[1]));
    if (!shown.ok) return {false, other->name, shown.text};
    // The answer is the text as one quoted argument.
    auto parsed = Command::Parse("text " + shown.text);
    if (!parsed.command || parsed.command->args.size() != 1)
        return {false, other->name, "an answer the driver cannot read: " + shown.text};
    Answer typed = Ask(phone, "type " + Quote(parsed.command->args[0]));
    if (!typed.ok) return {false, phone.name, typed.text};
    return {};
}

// The same program, options and data folder; its log goes on after the killed run's.
PhoneDriver::LineOutcome PhoneDriver::StartPhone(Phone& phone) {
    if (!phone.killed)
        return {false, phone.name, "the phone is running (\"" + phone.name + ": kill\" ends it)"};
    if (auto err = phone.process.Start(phone.argv, phone.log, true); !err.empty()) {
        return {false, phone.name, "cannot start it: " + err};
    }
    // Cleared before the phone has answered, because the process exists from here on. The "wait 0"
    // then holds the script back until the phone takes commands.
    phone.killed = false;
    Answer a = Ask(phone, "wait 0");
    if (!a.ok) return {false, phone.name, a.text};
    return {};
}

// Returns an empty string on success. No reply and any status other than 200 are both errors, so a
// clock that failed to move ends the script.
std::string PhoneDriver::WorldPost(const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", worldPort_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    auto res = client.Post(path, body, "application/json");
    if (!res) return "the world does not answer " + path + " (its log: " + workDir_ + "/world.log)";
    if (res->status != 200)
        return fmt::format("the world answers {} to {}: {}", res->status, path, res->body);
    return {};
}

std::string PhoneDriver::AdvanceWorld(int ms) {
    waitedMs_ += ms;
    const long long now = worldStartMs_ + waitedMs_;
    auto tp = std::chrono::system_clock::time_point(std::chrono::milliseconds(now));
    // The calendar takes whole seconds and moves on in real time between them: it is set again
    // only when the script's time reaches the next second.
    if (ms == 0 || now / 1000 != (now - ms) / 1000) {
        const std::string iso = date::format("%FT%TZ", date::floor<std::chrono::seconds>(tp));
        if (auto e = WorldPost("/admin/clock", "{\"now\": \"" + iso + "\"}"); !e.empty()) return e;
    }
    // The push clock takes milliseconds, so it follows every slice. The doubled braces are how fmt
    // writes a literal brace.
    return WorldPost("/admin/push/clock", fmt::format("{{\"nowMs\": {}}}", now));
}

}  // namespace e2e
