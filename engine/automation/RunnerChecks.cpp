// Waiting, checking what the screen shows, and pictures of it.
#include <filesystem>

#include "engine/automation/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

namespace engine::automation {
namespace {

constexpr double kMaxWait = 3600;

// What a person reads on the object: a label's text, a text field's text, else the text of the
// first label inside it (a button's caption).
std::optional<std::string> TextOf(const SceneObject& o) {
    if (auto* input = o.GetComponent<TextInput>()) return input->text();
    if (auto* label = o.GetComponent<Label>()) return label->text;
    if (auto* label = o.GetComponentInChildren<Label>(true)) return label->text;
    return std::nullopt;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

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
    auto holds = [&] {
        SceneObject* o = Find(path);
        if (state == "exists") return o != nullptr;
        bool active = o && o->activeInHierarchy();
        return state == "active" ? active : !active;
    };
    const double start = Time::unscaledTime;
    while (!holds()) {
        double waited = Time::unscaledTime - start;
        if (waited >= limit - 1e-9) {
            return CommandResult::Error(fmt::format("{} is still not {} after {:g} s", path, state, limit));
        }
        if (!stepper_->Step(limit - waited))
            return CommandResult::Error("the phone went away during the wait");
    }
    return CommandResult::Ok(fmt::format("after {:.2f} s", Time::unscaledTime - start));
}

CommandResult Runner::Expect(const Command& c) {
    if (c.args.size() < 2)
        return CommandResult::Error("usage: expect PATH text \"...\" | expect PATH active");
    const std::string& path = c.args[0];
    const std::string& what = c.args[1];
    SceneObject* o = Find(path);
    if (what == "exists") {
        return o ? CommandResult::Ok() : CommandResult::Error("no object at " + path);
    }
    if (what == "inactive" && c.args.size() == 2) {
        if (o && o->activeInHierarchy()) return CommandResult::Error(o->Path() + " is active");
        return CommandResult::Ok();
    }
    if (!o) return CommandResult::Error("no object at " + path);
    if (what == "active" && c.args.size() == 2) {
        if (!o->activeInHierarchy()) {
            return CommandResult::Error(
                o->Path() + (o->activeSelf() ? " is inside an inactive object" : " is not active"));
        }
        return CommandResult::Ok();
    }
    if (what == "text" && c.args.size() == 3) {
        auto text = TextOf(*o);
        if (!text) return CommandResult::Error(o->Path() + " shows no text");
        if (*text != c.args[2]) return CommandResult::Error("the text is " + Quoted(*text));
        return CommandResult::Ok();
    }
    return CommandResult::Error("usage: expect PATH text \"...\" | expect PATH active|inactive|exists");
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

CommandResult Runner::Say(const Command& c) {
    const std::string text = c.Rest();
    ++step_;
    Log::Info("[say] {}: {}", step_, text);
    if (options_.screenshotDir.empty()) return CommandResult::Ok(fmt::format("step {}", step_));

    const std::string file = fmt::format("step-{:02}.png", step_);
    const std::string path = (std::filesystem::path(options_.screenshotDir) / file).string();
    auto saved = render::Screenshot(path, options_.screenshotScale);
    if (!saved) return CommandResult::Error("cannot save " + path + ": " + saved.error);
    // An index beside the pictures, so the narration reads in order with its screens.
    std::string oneLine = text;
    for (auto& ch : oneLine) {
        if (ch == '\n' || ch == '\r') ch = ' ';
    }
    stepLines_.push_back(file + "  " + oneLine + "\n");
    std::string index;
    for (auto& l : stepLines_) index += l;
    std::string error =
        AtomicFile::Write((std::filesystem::path(options_.screenshotDir) / "steps.txt").string(), index);
    if (!error.empty()) return CommandResult::Error("cannot write steps.txt: " + error);
    return CommandResult::Ok(fmt::format("step {}, saved {}", step_, path));
}

}  // namespace engine::automation
