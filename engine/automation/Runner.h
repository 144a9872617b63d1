#pragma once
// The automation channel: acts as the person holding the phone, one command per line, through
// the same paths the tests use (engine::Input for touches and keys, engine::device::Script for
// what the person picks and answers, the renderer's screenshot for pictures).
//
//   tap PATH                         taps the object's centre; fails when the tap reaches
//                                    something else (an overlay) or nothing
//   tapat X Y                        taps a reference-screen point (origin at the centre, y up)
//   drag PATH DX DY [SECONDS]        drags from the object's centre by (DX, DY), 0.25 s default
//   type TEXT                        types into the focused text field
//   key NAME                         presses a key (Return, Backspace, Escape, Tab, Left, ...)
//   wait SECONDS                     runs frames for that long
//   waituntil PATH [active|inactive|exists] [LIMIT]   runs frames until it holds (10 s default)
//   expect PATH text "..."           the object's text (label, text field, or its first label)
//   expect PATH active|inactive|exists
//   text PATH                        answers the object's text, quoted as a command argument
//   tree [PATH] [DEPTH]              lists the active objects below PATH (every root without
//                                    one), DEPTH levels deep, with their kinds and texts
//   screenshot FILE [SCALE]          saves a PNG of the screen
//   say TEXT                         a narrated step: logs TEXT and, with a screenshot folder,
//                                    saves step-01.png, step-02.png, ... (and steps.txt)
//   pick gallery|camera|document FILE|cancel   what the next picker returns
//   crop accept [X Y W H]|cancel|replace       how the next crop ends (or the one open now);
//                                    accept takes the largest centred selection unless given
//   crop hold|release                from now on a crop with no answer stays open until answered
//                                    (its screen can be looked at), or is cancelled (the default)
//   share result shared|notshared [APP]        how the next share sheet ends
//   permission NAME granted|denied   how the person answers the next prompt for NAME
//   tracking STATUS                  the app-tracking consent status from now on (-1 no
//                                    question, 0 unanswered, 1 restricted, 2 denied, 3 authorised)
//   apple credential USER [given=NAME] [family=NAME] [nickname=NAME] [email=ADDRESS]
//   apple cancel | apple error CODE [TEXT]      how the next Sign in with Apple ends
//   facebook login ID [first=NAME] [last=NAME] [email=ADDRESS]
//   facebook cancel | facebook error TEXT       how the next Facebook login ends
//   quit                             ends the run
// The program may add commands of its own (AddCommand); they answer like the ones above.
// Paths are resolved by ObjectPath: "Main/Go", "Go", or "text=Start playing" (the one active
// object showing that text; tap and tree take it unquoted, other commands quoted). Blank lines
// and '#' comments are skipped.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/Command.h"
#include "engine/automation/CommandResult.h"
#include "engine/automation/FrameStepper.h"
#include "engine/automation/StepIndex.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::automation {

struct RunnerOptions {
    // Where "say" saves its numbered screenshots; empty: it only logs.
    std::string screenshotDir;
    // Output pixels per reference unit of "say" and of "screenshot" without a scale.
    float screenshotScale = 0.5f;
    // How frames run; null: a VirtualStepper owned by the runner.
    FrameStepper* stepper = nullptr;
};

class Runner {
  public:
    explicit Runner(RunnerOptions options = {});
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    CommandResult Execute(const Command& command);
    // A blank or comment line answers ok.
    CommandResult ExecuteLine(std::string_view line);

    // Runs every line, stopping at the first error; `name` prefixes error messages.
    RunResult RunText(std::string_view text, std::string_view name = "script");
    RunResult RunFile(const std::string& path);
    // The interactive channel: reads one command per line from `in` and answers each on `out`
    // with "ok", "ok: ..." or "error: ...", until end of input or "quit". Errors do not end it.
    // A listing answers "ok: ... (N lines)" followed by N lines, each indented by two spaces.
    // Returns the number of commands that failed.
    int RunInteractive(std::istream& in, std::ostream& out);

    // A command of the program's own, for every runner of this process: `handler` gets the
    // command and the runner (whose stepper runs frames while it waits). A built-in name cannot
    // be taken; a second handler for a name replaces the first.
    using AppCommand = std::function<CommandResult(const Command&, Runner&)>;
    static void AddCommand(std::string name, AppCommand handler);
    static void RemoveCommand(const std::string& name);

    // Narrated steps so far ("say").
    int steps() const { return step_; }
    FrameStepper& stepper() { return *stepper_; }

  private:
    Scene& scene() const;
    // The object at `path`, or null with the reason in `why`.
    SceneObject* Find(std::string_view path, std::string& why) const;

    CommandResult Tap(const Command& c);
    CommandResult TapAt(const Command& c);
    CommandResult Drag(const Command& c);
    CommandResult Type(const Command& c);
    CommandResult Key(const Command& c);
    CommandResult Wait(const Command& c);
    CommandResult WaitUntil(const Command& c);
    CommandResult Expect(const Command& c);
    CommandResult ReadText(const Command& c);
    CommandResult Tree(const Command& c);
    CommandResult Screenshot(const Command& c);
    CommandResult Say(const Command& c);
    CommandResult Pick(const Command& c);
    CommandResult Share(const Command& c);
    CommandResult Crop(const Command& c);
    CommandResult Permission(const Command& c);
    CommandResult Tracking(const Command& c);
    CommandResult Apple(const Command& c);
    CommandResult Facebook(const Command& c);

    RunnerOptions options_;
    std::unique_ptr<FrameStepper> ownStepper_;
    FrameStepper* stepper_;
    int step_ = 0;
    std::unique_ptr<StepIndex> index_;
    StepIndex& Index();
};

// Formats a command's result as the interactive channel answers it.
std::string Answer(const CommandResult& result);

}  // namespace engine::automation
