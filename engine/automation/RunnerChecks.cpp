// Waiting, checking what the screen shows, and pictures of it.
#include <filesystem>

#include "engine/automation/ObjectPath.h"
#include "engine/automation/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/AtomicFile.h"

namespace engine::automation {
namespace {

// In seconds; caps both "wait" and the limit of "waituntil". The error messages spell the number
// out, so change them together with it.
constexpr double kMaxWait = 3600;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// The stepper runs the frames, so the app keeps updating during the wait. A false answer from it
// means the phone went away before the time was up.
CommandResult Runner::Wait(const Command& c) {
    if (c.args.size() != 1) return CommandResult::Error("usage: wait SECONDS");
    auto seconds = Command::Number(c.args[0]);
    if (!seconds || *seconds < 0 || *seconds > kMaxWait)
        return CommandResult::Error("SECONDS must be from 0 to 3600");
    if (!stepper_->RunFor(*seconds)) return CommandResult::Error("the phone went away during the wait");
    return CommandResult::Ok();
}

CommandResult Runner::WaitUntil(const Command& c) {
    if (c.args.empty() || c.args.size() > 3) {
        return CommandResult::Error("usage: waituntil PATH [active|inactive|exists] [LIMIT]");
    }
    const std::string& path = c.args[0];
    std::string state = "active";
    double limit = 10;
    // The words after the path are told apart by their form and not their place, so "waituntil Go
    // 5 inactive" and "waituntil Go inactive 5" mean the same. If a kind is given twice, the later
    // one wins.
    for (size_t i = 1; i < c.args.size(); ++i) {
        if (auto n = Command::Number(c.args[i])) {
            if (*n < 0 || *n > kMaxWait) return CommandResult::Error("LIMIT must be from 0 to 3600");
            limit = *n;
        } else if (c.args[i] == "active" || c.args[i] == "inactive" || c.args[i] == "exists") {
            state = c.args[i];
        } else {
            return CommandResult::Error("unknown state \"" + c.args[i] + "\" (active, inactive or exists)");
        }
    }
    std::string why;
    // Looks the object up afresh on each check, since the frames in between may create, destroy or
    // move it; a pointer kept across frames could dangle. A path that finds nothing counts as
    // inactive, so waiting for "inactive" also ends when the object is destroyed.
    auto holds = [&] {
        SceneObject* o = Find(path, why);
        if (state == "exists") return o != nullptr;
        bool active = o && o->activeInHierarchy();
        return state == "active" ? active : !active;
    };
    const double start = Time::unscaledTime;
    // The condition is tested before the first frame, so a state that already holds succeeds at
    // once with "after 0.00 s".
    while (!holds()) {
        double waited = Time::unscaledTime - start;
        // The small slack absorbs rounding in the summed frame times, so a wait that is a hair
        // short of the limit does not run one more frame. With a limit of 0 the test is 0 >=
        // -1e-9, so the condition is checked once and no frame runs.
        if (waited >= limit - 1e-9) {
            return CommandResult::Error(fmt::format("{} is still not {} after {:g} s", path, state, limit));
        }
        // The stepper is told how much time is left: with a limit of 10 and 9.99 s waited, that is
        // about 0.01 s.
        if (!stepper_->Step(limit - waited))
            return CommandResult::Error("the phone went away during the wait");
    }
    return CommandResult::Ok(fmt::format("after {:.2f} s", Time::unscaledTime - start));
}

// Checks the present state once and runs no frames; use "waituntil" for something still on its
// way. The order of the branches matters: "exists" and "inactive" deal with a missing object
// themselves, and the states after them need one.
CommandResult Runner::Expect(const Command& c) {
    if (c.args.size() < 2)
        return CommandResult::Error("usage: expect PATH text \"...\" | expect PATH active");
    const std::string& path = c.args[0];
    const std::string& what = c.args[1];
    std::string why;
    SceneObject* o = Find(path, why);
    if (what == "exists") {
        return o ? CommandResult::Ok() : CommandResult::Error(why);
    }
    // A missing object passes as inactive, the same rule "waituntil" uses.
    if (what == "inactive" && c.args.size() == 2) {
        if (o && o->activeInHierarchy()) return CommandResult::Error(o->Path() + " is active");
        return CommandResult::Ok();
    }
    if (!o) return CommandResult::Error(why);
    if (what == "active" && c.args.size() == 2) {
        if (!o->activeInHierarchy()) {
            // Tells an object that is switched off itself from one that is on but sits below an
            // inactive parent, so the script's writer knows where to look.
            return CommandResult::Error(
                o->Path() + (o->activeSelf() ? " is inside an inactive object" : " is not active"));
        }
        return CommandResult::Ok();
    }
    if (what == "text" && c.args.size() == 3) {
        auto text = ObjectPath::TextOf(*o);
        if (!text) return CommandResult::Error(o->Path() + " shows no text");
        // The comparison is exact, including case and spaces, and the error quotes the real text
        // so it can be copied into the script.
        if (*text != c.args[2]) return CommandResult::Error("the text is " + Quoted(*text));
        return CommandResult::Ok();
    }
    return CommandResult::Error("usage: expect PATH text \"...\" | expect PATH active|inactive|exists");
}

CommandResult Runner::ReadText(const Command& c) {
    if (c.args.size() != 1) return CommandResult::Error("usage: text PATH");
    std::string why;
    SceneObject* o = Find(c.args[0], why);
    if (!o) return CommandResult::Error(why);
    auto text = ObjectPath::TextOf(*o);
    if (!text) return CommandResult::Error(o->Path() + " shows no text");
    // One argument as the channel reads it: quoted, with backslashes, quotes and line breaks escaped.
    std::string arg = "\"";
    for (char ch : *text) {
        // Written as a backslash and an n, because the channel is read line by line and a raw line
        // break would split the answer in two.
        if (ch == '\n') {
            arg += "\\n";
            continue;
        }
        // The text a"b is answered as "a\"b". The backslash itself is escaped too, or one already
        // in the text would be read as the start of an escape.
        if (ch == '"' || ch == '\\') arg += '\\';
        arg += ch;
    }
    return CommandResult::Ok(arg + "\"");
}

CommandResult Runner::Tree(const Command& c) {
    // "tree", "tree Main", "tree Main 2", "tree text=Start playing 1": a whole number at the end
    // is the depth, the words before it the path.
    size_t pathWords = c.args.size();
    int depth = -1;
    if (!c.args.empty()) {
        auto n = Command::Number(c.args.back());
        // The range is tested before the cast, which keeps the conversion to int defined. A lone
        // word must be all digits to be a depth: "tree 2" lists every root two levels deep, while
        // "tree -1" looks for an object called "-1".
        if (n && *n >= 0 && *n <= 1000 && *n == static_cast<int>(*n) &&
            (c.args.size() > 1 || c.args.back().find_first_not_of("0123456789") == std::string::npos)) {
            depth = static_cast<int>(*n);
            --pathWords;
        }
    }
    const SceneObject* root = nullptr;
    std::string shown = "every root";
    if (pathWords > 0) {
        std::string path = c.Rest(0);
        // Cuts the depth off at the last space: "text=Start playing 1" leaves "text=Start
        // playing", with the path's own space intact.
        if (pathWords < c.args.size()) path = path.substr(0, path.rfind(' '));
        std::string why;
        root = Find(path, why);
        if (!root) return CommandResult::Error(why);
        // The listing holds active objects, so an inactive root is reported as an error and not as
        // a listing.
        if (!root->activeInHierarchy()) return CommandResult::Error(root->Path() + " is not active");
        shown = root->Path();
    }
    CommandResult r = CommandResult::Ok();
    r.lines = ObjectPath::Tree(scene(), root, depth);
    r.text = fmt::format("{} active objects below {}", r.lines.size(), shown);
    return r;
}

CommandResult Runner::Screenshot(const Command& c) {
    if (c.args.empty() || c.args.size() > 2) return CommandResult::Error("usage: screenshot FILE [SCALE]");
    double scale = options_.screenshotScale;
    if (c.args.size() == 2) {
        auto s = Command::Number(c.args[1]);
        if (!s) return CommandResult::Error("SCALE must be a number");
        scale = *s;
    }
    auto saved = render::Screenshot(c.args[0], static_cast<float>(scale));
    if (!saved) return CommandResult::Error("cannot save " + c.args[0] + ": " + saved.error);
    return CommandResult::Ok("saved " + c.args[0]);
}

// The step counts and is logged even when there is no folder or the picture fails. File names come
// from StepIndex and not from step_.
CommandResult Runner::Say(const Command& c) {
    const std::string text = c.Rest();
    ++step_;
    Log::Info("[say] {}: {}", step_, text);
    if (options_.screenshotDir.empty()) return CommandResult::Ok(fmt::format("step {}", step_));

    StepIndex& index = Index();
    const std::string path = index.NextPath();
    auto saved = render::Screenshot(path, options_.screenshotScale);
    if (!saved) return CommandResult::Error("cannot save " + path + ": " + saved.error);
    // The step's text is added only after its picture was saved, so a failed screenshot adds no
    // entry. An empty string from Add means success.
    if (auto error = index.Add(text); !error.empty()) return CommandResult::Error(error);
    return CommandResult::Ok(fmt::format("step {}, saved {}", step_, path));
}

}  // namespace engine::automation
