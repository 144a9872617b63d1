// The person's touches and keys.
#include <cctype>

#include "engine/automation/ObjectPath.h"
#include "engine/automation/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextInput.h"

namespace engine::automation {
namespace {

// Rounded to whole units for messages; the touches themselves use the exact point.
std::string Point(Vec2 p) { return fmt::format("({:.0f}, {:.0f})", p.x, p.y); }

// The handle gives null once its object is destroyed, which a click handler may well have done, so
// the caller supplies the words to show then.
std::string PathOf(const Handle<SceneObject>& h, const std::string& fallback) {
    if (auto* o = h.Get()) return o->Path();
    return fallback;
}

// Takes its argument by value because it lowers the case in place. Names are matched first, then
// single letters and digits; anything else has no key.
std::optional<engine::Key> KeyNamed(std::string name) {
    using engine::Key;
    static const std::pair<const char*, Key> named[] = {
        {"return", Key::Return},       {"enter", Key::Return},     {"keypadenter", Key::KeypadEnter},
        {"backspace", Key::Backspace}, {"delete", Key::Delete},    {"escape", Key::Escape},
        {"back", Key::Escape},         {"tab", Key::Tab},          {"space", Key::Space},
        {"left", Key::LeftArrow},      {"right", Key::RightArrow}, {"up", Key::UpArrow},
        {"down", Key::DownArrow},      {"home", Key::Home},        {"end", Key::End},
    };
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (auto& [n, k] : named) {
        if (name == n) return k;
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        // 'c' - 'a' is 2, so "c" gives the key two after Key::A. This relies on the letters
        // standing in order without gaps in the Key enum, and the digits below rely on the same
        // from Alpha0.
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
    }
    return std::nullopt;
}

}  // namespace

CommandResult Runner::Tap(const Command& c) {
    // "tap text=Start playing" needs no quotes: a path never holds a space otherwise.
    const bool byText = !c.args.empty() && c.args[0].rfind(ObjectPath::kTextPrefix, 0) == 0;
    if (c.args.empty() || (c.args.size() != 1 && !byText)) return CommandResult::Error("usage: tap PATH");
    std::string why;
    SceneObject* target = Find(c.Rest(0), why);
    if (!target) return CommandResult::Error(why);
    // Copied before the tap, because a click handler may destroy the target and the messages below
    // still need its path.
    const std::string targetPath = target->Path();
    if (!target->activeInHierarchy()) return CommandResult::Error(targetPath + " is not active");

    // Which object the finger lands on, seen before any click handler runs (a handler may
    // destroy or move things). Landing on the object, inside it, or on the object it is part of
    // (a button around its label) is tapping it; anything else covers it.
    LayoutRebuilder::RebuildAll();
    // Taken after the layout rebuild, so pending layout changes are already in the rectangle and
    // the centre is where the object really stands.
    const Vec2 centre = target->Rect().WorldRect().center();
    SceneObject* landed = Input::Raycast(centre);
    const bool onTarget =
        landed && (ObjectPath::Within(*landed, *target) || ObjectPath::Within(*target, *landed));
    const std::string landedPath = landed ? landed->Path() : std::string();

    // The tap is delivered even when something covers the target, as a real finger would do.
    // Success is judged afterwards from what was recorded above, so the app may have reacted
    // although the command fails. Do not read `target` or `landed` past this line.
    TapResult r = Input::Tap(*target);
    if (!landed) {
        return CommandResult::Error(fmt::format("nothing takes touches at {} where {} is (off the screen?)",
                                                Point(centre), targetPath));
    }
    // Empty when nothing took the tap; the message below then names the object the finger landed
    // on.
    const std::string receiverPath = PathOf(r.receiver, r.received() ? "a destroyed object" : "");
    if (!onTarget) {
        return CommandResult::Error(fmt::format("the tap at {} reached {} instead of {}", Point(centre),
                                                receiverPath.empty() ? landedPath : receiverPath,
                                                targetPath));
    }
    // Still a success: the finger reached the target, but neither it nor a parent handled the tap.
    // The answer says so for the script's writer.
    if (!r.received()) return CommandResult::Ok("tapped " + targetPath + " (nothing took the tap)");
    if (receiverPath == targetPath) return CommandResult::Ok("tapped " + targetPath);
    return CommandResult::Ok("tapped " + targetPath + ", received by " + receiverPath);
}

// Names no target, so there is nothing to miss: any point with two numbers answers ok, and the
// text says whether the touch was received, merely landed on something or met nothing.
CommandResult Runner::TapAt(const Command& c) {
    if (c.args.size() != 2) return CommandResult::Error("usage: tapat X Y");
    auto x = Command::Number(c.args[0]), y = Command::Number(c.args[1]);
    if (!x || !y) return CommandResult::Error("X and Y must be numbers");
    Vec2 p{static_cast<float>(*x), static_cast<float>(*y)};
    TapResult r = Input::TapAt(p);
    if (auto* o = r.receiver.Get()) return CommandResult::Ok("received by " + o->Path());
    if (auto* o = r.hit.Get()) return CommandResult::Ok("landed on " + o->Path() + " (nothing took the tap)");
    return CommandResult::Ok("nothing takes touches at " + Point(p));
}

CommandResult Runner::Drag(const Command& c) {
    if (c.args.size() != 3 && c.args.size() != 4)
        return CommandResult::Error("usage: drag PATH DX DY [SECONDS]");
    std::string why;
    SceneObject* target = Find(c.args[0], why);
    if (!target) return CommandResult::Error(why);
    const std::string targetPath = target->Path();
    if (!target->activeInHierarchy()) return CommandResult::Error(targetPath + " is not active");
    // The numbers are checked before the finger goes down, so a bad argument never leaves a touch
    // half done.
    auto dx = Command::Number(c.args[1]), dy = Command::Number(c.args[2]);
    auto seconds = c.args.size() == 4 ? Command::Number(c.args[3]) : std::optional<double>(0.25);
    if (!dx || !dy) return CommandResult::Error("DX and DY must be numbers");
    if (!seconds || *seconds < 0 || *seconds > 60)
        return CommandResult::Error("SECONDS must be from 0 to 60");

    LayoutRebuilder::RebuildAll();
    const Vec2 from = target->Rect().WorldRect().center();
    const Vec2 to = from + Vec2{static_cast<float>(*dx), static_cast<float>(*dy)};
    // Counts 60 frames to a second, rounded to the nearest: 0.25 s gives 15.5, cut to 15. At least
    // one frame is kept, so a drag of 0 seconds still moves to its end point.
    const int frames = std::max(1, static_cast<int>(*seconds * 60 + 0.5));
    // The finger goes down, moves a step per frame and lifts at the end, as Input::Drag does,
    // with frames on this runner's clock.
    Input::PointerDown(from);
    // One frame runs with the finger resting, so the app sees the press before any movement. If
    // the phone goes away the touch is cancelled, or the finger would stay down for later
    // commands.
    if (!stepper_->Step()) {
        Input::PointerCancel();
        return CommandResult::Error("the phone went away during the drag");
    }
    for (int i = 1; i <= frames; ++i) {
        // Starts at 1 because the press already stood at `from`, and ends at exactly 1.0, so the
        // last move lands on `to`. With 15 frames and DX 30, the fifth move is at 10.
        float t = static_cast<float>(i) / frames;
        Input::PointerMove(from + (to - from) * t);
        if (!stepper_->Step()) {
            Input::PointerCancel();
            return CommandResult::Error("the phone went away during the drag");
        }
    }
    // Lifts at the point of the last move, after the app has had a frame to react to it.
    Input::PointerUp(to);
    return CommandResult::Ok(fmt::format("dragged {} from {} to {}", targetPath, Point(from), Point(to)));
}

CommandResult Runner::Type(const Command& c) {
    if (c.args.empty()) return CommandResult::Error("usage: type TEXT");
    auto* input = Input::focusedInput();
    if (!input) return CommandResult::Error("no text field has focus (tap one first)");
    // Read before typing, since the app may react to the text by removing the field.
    const std::string path = input->object().Path();
    // TypeText reports for itself whether a field took the text, so its answer is checked as well
    // as the focus above.
    if (!Input::TypeText(c.Rest())) return CommandResult::Error("no text field has focus (tap one first)");
    return CommandResult::Ok("typed into " + path);
}

CommandResult Runner::Key(const Command& c) {
    if (c.args.size() != 1) return CommandResult::Error("usage: key NAME");
    auto key = KeyNamed(c.args[0]);
    if (!key) return CommandResult::Error("unknown key \"" + c.args[0] + "\"");
    // Unlike "type", a key without a focused field is no error; the answer just mentions it.
    if (!Input::PressKey(*key))
        return CommandResult::Ok("pressed " + c.args[0] + " (no text field has focus)");
    return CommandResult::Ok("pressed " + c.args[0]);
}

}  // namespace engine::automation
