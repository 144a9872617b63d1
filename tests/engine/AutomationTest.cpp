/*
 * Checks the automation channel that lets a script operate the app by text commands. A line is
 * parsed into words, run by a Runner against the live scene, and answered with a status and text;
 * RunText stops at the first failure, while RunInteractive answers and goes on. The fixture's
 * small screen and click counters show whether a command really reached its object. Time is
 * virtual, so waits run frames instead of sleeping, except while outside work is pending.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/automation/Runner.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/media/ImageCodec.h"
#include "engine/services/AttributionClient.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Builder.h"
#include "support/EngineTest.h"

using namespace engine;
using engine::automation::Answer;
using engine::automation::Command;
using engine::automation::Runner;

namespace {

// A screen with a button, a sheet parked below the screen with its own button, a text field and
// a loading overlay that starts hidden.
class AutomationTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto main = ui::Root("Main").Stretch();
        ui::ButtonWithLabel(main, "Go", "Go").At(0, 300).OnClick([this] { ++clicks; });
        // Positions count from the parent's centre. The sheet is 2340 high, so its top edge lies
        // at -2500 + 1170 = -1330, below the screen's bottom edge at -1170: active, yet out of
        // reach.
        auto sheet = ui::Panel(main, "Sheet").Size(1080, 2340).At(0, -2500).Color("#FFFFFF");
        ui::ButtonWithLabel(sheet, "Confirm", "Confirm").OnClick([this] { ++sheetClicks; });
        name = ui::Input(main, "Name").At(0, -300);
        // The overlay is added last and covers the whole screen, so once active it takes the
        // touches meant for the button under it.
        overlay = ui::Panel(main, "Loading").Stretch().Color("#00000080").Active(false);
    }

    int clicks = 0;
    int sheetClicks = 0;
    Handle<TextInput> name;
    Handle<SceneObject> overlay;
};

TEST(AutomationCommand, ReadsQuotedArgumentsAndSkipsComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;  // name first; empty: no command
    };
    // Quoted pieces that touch join into one word, so 'it''s' gives its. Inside double quotes a
    // backslash keeps the next quote as text. A # starts a comment only at the start of a word,
    // which leaves a#b whole.
    for (const auto& [line, words] : {
             Case{"tap Main/Go", {"tap", "Main/Go"}},
             Case{"  expect Main/Title text \"Hello there\"  # the greeting",
                  {"expect", "Main/Title", "text", "Hello there"}},
             Case{"type 'it''s' \"say \\\"hi\\\"\"", {"type", "its", "say \"hi\""}},
             Case{"say a#b", {"say", "a#b"}},
             Case{"# only a comment", {}},
             Case{"   ", {}},
         }) {
        SCOPED_TRACE(line);
        auto parsed = Command::Parse(line);
        ASSERT_TRUE(parsed.error.empty());
        // A blank or comment line is neither an error nor a command, so callers have to check both
        // fields.
        if (words.empty()) {
            EXPECT_FALSE(parsed.command);
            continue;
        }
        ASSERT_TRUE(parsed.command);
        std::vector<std::string> got{parsed.command->name};
        got.insert(got.end(), parsed.command->args.begin(), parsed.command->args.end());
        EXPECT_EQ(got, words);
    }
    EXPECT_FALSE(Command::Parse("say \"open").error.empty()) << "an unterminated quote is an error";
}

TEST_F(AutomationTest, TapByPathOrByNameRunsTheButtonsHandler) {
    Runner runner;
    // The short name Go finds the same object as the full path Main/Go. Two of the three commands
    // are taps, hence two clicks.
    auto run = runner.RunText("tap Main/Go\nexpect Main/Go text \"Go\"\ntap Go\n");
    EXPECT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.commands, 3);
    EXPECT_EQ(clicks, 2);
    // The label is a child of the button, so the answer names both the object asked for and the
    // one that handled the touch.
    EXPECT_EQ(runner.ExecuteLine("tap Main/Go/Text").text, "tapped Main/Go/Text, received by Main/Go")
        << "a tap on a button's label is a tap on the button";
    EXPECT_EQ(clicks, 3);
}

TEST_F(AutomationTest, TapThatReachesSomethingElseFailsNamingWhatReceivedIt) {
    Runner runner;
    overlay.Get()->SetActive(true);
    auto run = runner.RunText("wait 0.1\ntap Main/Go\nwait 1\n");
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.line, 2);
    // The failing tap is counted as well: wait and tap make 2, and the last wait is not run.
    EXPECT_EQ(run.commands, 2) << "the run stops at the failing line";
    EXPECT_NE(run.error.find("reached Main/Loading instead of Main/Go"), std::string::npos) << run.error;
    EXPECT_EQ(clicks, 0);

    // The overlay is still active here, yet the answer does not name it: the point of this tap
    // lies off the screen, where not even the overlay takes touches.
    auto parked = runner.ExecuteLine("tap Sheet/Confirm");
    EXPECT_FALSE(parked.ok);
    EXPECT_NE(parked.text.find("nothing takes touches"), std::string::npos) << parked.text;
    EXPECT_EQ(sheetClicks, 0) << "a button on a parked sheet is off the screen";

    // A tap is judged by the scene as it is now, so hiding the overlay frees the button without a
    // wait in between.
    overlay.Get()->SetActive(false);
    EXPECT_FALSE(runner.ExecuteLine("tap Main/Missing").ok);
    EXPECT_TRUE(runner.ExecuteLine("tap Main/Go").ok);
}

TEST_F(AutomationTest, TypesIntoTheFieldItTapped) {
    Runner runner;
    // Text goes to the focused field and not to a path, so a script has to tap the field before it
    // types.
    EXPECT_FALSE(runner.ExecuteLine("type early").ok) << "no field has focus yet";
    auto run = runner.RunText(
        "tap Name\ntype \"Hello there\"\nkey Backspace\nexpect Main/Name text \"Hello ther\"\n");
    EXPECT_TRUE(run.ok) << run.error;
    EXPECT_EQ(name.Get()->text(), "Hello ther");
}

TEST_F(AutomationTest, FailedExpectationStopsTheRunWithItsLineNumber) {
    Runner runner;
    auto run = runner.RunText(
        "# greeting\n\nexpect Main/Go active\nexpect Main/Go text \"Stop\"\ntap Main/Go\n", "check.txt");
    EXPECT_FALSE(run.ok);
    // Comment and blank lines count in the line number: the comment is 1, the blank 2, the passing
    // check 3 and the failing one 4.
    EXPECT_EQ(run.line, 4);
    // The error joins the script's name, the line number, the command as written and the reason.
    EXPECT_EQ(run.error, "check.txt:4: expect Main/Go text \"Stop\": the text is \"Go\"");
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(runner.ExecuteLine("expect Main/Loading active").ok);
    EXPECT_TRUE(runner.ExecuteLine("expect Main/Loading inactive").ok);
}

TEST_F(AutomationTest, WaitsRunFramesOnTheVirtualClock) {
    Runner runner;
    // Timers take nanoseconds, so the overlay appears at 1.5 s, halfway through the second second
    // of the script.
    runtime().AddTimer(static_cast<int64_t>(1.5e9), [this] { overlay.Get()->SetActive(true); });
    EXPECT_TRUE(runner.ExecuteLine("wait 1").ok);
    EXPECT_NEAR(Time::unscaledTime, 1.0, 1e-9);
    EXPECT_TRUE(runner.ExecuteLine("waituntil Loading active 2").ok);
    // The wait ends as soon as the condition holds and not at its limit of 2 s. The tolerance of
    // 0.02 s leaves room for one frame of 1/60 s.
    EXPECT_NEAR(Time::unscaledTime, 1.5, 0.02);
    auto late = runner.ExecuteLine("waituntil Main/Loading inactive 0.5");
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.text, "Main/Loading is still not inactive after 0.5 s");
    // The limit counts from the start of this command: 1.5 + 0.5 = 2.0 s. A failed wait has still
    // moved the clock.
    EXPECT_NEAR(Time::unscaledTime, 2.0, 0.02);
}

TEST_F(AutomationTest, WaitHoldsTheClockWhileOutsideWorkIsInFlight) {
    // Outside work (an HTTP request) answers after 50 ms of real time; the wait must not run its
    // virtual second past it, or a script would outrun the services it talks to.
    Runner runner;
    double answeredAt = -1;
    // Created before the thread starts, so the work already counts as in flight when the wait
    // begins, however late the thread gets to run.
    ExternalWork work;
    std::thread worker([&answeredAt, w = std::move(work)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        MainThread::Post([&answeredAt] { answeredAt = Time::unscaledTime; });
        // Moving the work into a local ends it when the lambda returns, after the answer was
        // posted. Ended before the post, it would let the clock run on with the answer still
        // missing.
        ExternalWork done = std::move(w);
    });
    EXPECT_TRUE(runner.ExecuteLine("wait 1").ok);
    worker.join();
    EXPECT_GT(answeredAt, 0);
    // Without the hold, the virtual second could be over long before the 50 real milliseconds
    // were, and the answer would carry a later time or never be seen by the wait.
    EXPECT_LE(answeredAt, 1.0 / 60 + 1e-9) << "the answer arrived in the first frame";
}

TEST_F(AutomationTest, AnswersWhatThePersonPicksAndGrants) {
    Runner runner;
    const std::string picture = harness().dataFolder() + "/picked.png";
    // The pick command wants a file that exists but does not look at its content, so plain text
    // will do here.
    ASSERT_TRUE(AtomicFile::Write(picture, "not really a picture").empty());
    auto run = runner.RunText("pick gallery " + picture + "\npermission camera granted\n");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_FALSE(runner.ExecuteLine("pick gallery " + harness().dataFolder() + "/none.png").ok);

    // The script gave its answers before the app asked; these requests then receive them while
    // frames run.
    auto picked = device::Device::PickFromGallery(device::MediaKind::Image, "Pick", "image/*");
    auto asked = device::Device::RequestPermission(device::kCamera);
    ASSERT_TRUE(RunUntil([&] { return picked.IsDone() && asked.IsDone(); }, 1));
    EXPECT_EQ(picked.Result(), std::optional<std::string>(picture));
    EXPECT_EQ(asked.Result(), device::PermissionState::Granted);

    // Refused are a missing choice, a rectangle of three numbers, one with zero width and an
    // unknown word.
    for (const char* bad : {"crop", "crop accept 1 2 3", "crop accept 0 0 0 10", "crop maybe"})
        EXPECT_FALSE(runner.ExecuteLine(bad).ok) << bad;
    // Crop answers are used in the order given: the first request gets the rectangle, the second
    // is held open until a later command settles it.
    ASSERT_TRUE(runner.ExecuteLine("crop accept 10 20 30 30").ok);
    ASSERT_TRUE(runner.ExecuteLine("crop hold").ok);
    auto queued = device::Device::Crop({.sourceWidth = 100, .sourceHeight = 100});
    auto held = device::Device::Crop({.sourceWidth = 100, .sourceHeight = 100});
    ASSERT_TRUE(runner.ExecuteLine("wait 0.5").ok);
    EXPECT_EQ(queued.Result().rect, (device::PixelRect{10, 20, 30, 30}));
    EXPECT_FALSE(held.IsDone());
    // This settles the request that is already waiting, where accept above was stored for one
    // still to come.
    ASSERT_TRUE(runner.ExecuteLine("crop replace").ok);
    ASSERT_TRUE(runner.ExecuteLine("wait 0.1").ok);
    EXPECT_TRUE(held.IsDone() && held.Result().replace);

    ASSERT_TRUE(runner.ExecuteLine("tracking 0").ok);
    EXPECT_EQ(services::AttributionClient::TrackingStatus(), 0) << "the consent question is unanswered";
    EXPECT_FALSE(runner.ExecuteLine("tracking 7").ok);
    // The tracking status is static and outlives this test, so it is put back for the tests that
    // follow.
    services::AttributionClient::SetTrackingStatus(services::AttributionClient::kNoConsentQuestion);
}

TEST_F(AutomationTest, NarratedStepsSaveNumberedScreenshots) {
    const std::string folder = harness().dataFolder() + "/shots";
    // The second value is the picture scale: the 1080 units of the screen's width times 0.25 give
    // the 270 pixels checked below.
    Runner runner({folder, 0.25f, nullptr});
    auto run = runner.RunText("say The screen opens\ntap Main/Go\nsay \"After the tap\"\n");
    ASSERT_TRUE(run.ok) << run.error;
    // Only say takes a picture, so the tap between the two adds none. Its text may be quoted or
    // not; steps.txt shows both without quotes.
    EXPECT_EQ(runner.steps(), 2);
    for (const char* file : {"step-01.png", "step-02.png"}) {
        SCOPED_TRACE(file);
        auto bytes = AtomicFile::Read(folder + "/" + file);
        ASSERT_TRUE(bytes);
        // The span only points into the bytes read from the file, so they have to stay alive until
        // decoding is done.
        std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
        ASSERT_EQ(media::DetectImageFormat(data), media::ImageFormat::Png);
        auto picture = media::DecodeImage(data);
        ASSERT_TRUE(picture.Ok()) << picture.error;
        EXPECT_EQ(picture.value->Width(), 270);
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/step-03.png"));
    EXPECT_EQ(AtomicFile::Read(folder + "/steps.txt"),
              "step-01.png  The screen opens\nstep-02.png  After the tap\n");
}

TEST_F(AutomationTest, RunEndsWhenTheAppQuitsItself) {
    Runner runner;
    ui::Button(*scene().Find("Main"), "Quit").At(0, 700).OnClick([] { device::Device::Quit(); });
    auto run = runner.RunText("tap Main/Quit\ntap Main/Go\n");
    // Quitting from inside the app is a normal end and not a failure. The second tap is not run,
    // so the count stays at 1.
    EXPECT_TRUE(run.ok) << run.error;
    EXPECT_TRUE(run.quit);
    EXPECT_EQ(run.commands, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(AutomationTest, InteractiveChannelAnswersEveryLineAndStopsAtQuit) {
    Runner runner;
    std::istringstream in("tap Main/Go\n\nbogus\nquit\ntap Main/Go\n");
    std::ostringstream out;
    EXPECT_EQ(runner.RunInteractive(in, out), 1);
    // The blank line gets no answer, so a program on the other end must not wait for one. An
    // unknown command is answered and the channel stays open; what follows quit is not run.
    EXPECT_EQ(out.str(), "ok: tapped Main/Go\nerror: unknown command \"bogus\"\nok: quitting\n");
    EXPECT_EQ(clicks, 1);
}

// What a person sees names the object: a button by its caption, a field by what was typed in it,
// a label by its text; never something inactive, and never a guess between two.
TEST_F(AutomationTest, TextPathsFindTheOneActiveObjectShowingTheText) {
    int plays = 0;
    auto main = Handle<SceneObject>(scene().Find("Main"));
    ui::ButtonWithLabel(*main.Get(), "Play", "Start playing").At(0, 600).OnClick([&] { ++plays; });
    // This label shows the same text as the Go button, which makes text=Go ambiguous on purpose.
    ui::Label(*main.Get(), "Hint", "Go").At(0, 800);
    // Markup is matched by what is visible, so the tags are left out of the text to search for.
    main.Get()->CreateChild("Title").AddComponent<Label>().SetMarkup("Hello <b>there</b>");
    // This text sits on the hidden overlay: its own object is not switched off, but its parent is,
    // and that is enough to leave it out.
    ui::Label(*overlay.Get(), "Wait", "Please wait");
    Runner runner;
    ASSERT_TRUE(runner.RunText("tap Name\ntype Ann\n").ok);

    struct Case {
        const char* line;
        const char* answer;  // the whole answer, or its start for errors that list
    };
    // In the tap lines the words after text= need no quotes, as they run to the end of the line.
    // In the expect lines more arguments follow, so the path is quoted as one word. Matching
    // respects case, which is why "start playing" finds nothing.
    for (auto [line, answer] : {
             Case{"tap text=Start playing", "ok: tapped Main/Play"},
             Case{"expect \"text=Ann\" exists", "ok"},
             Case{"expect \"text=Ann\" text Ann", "ok"},
             Case{"expect \"text=Hello there\" exists", "ok"},
             Case{"tap text=Go", "error: 2 active objects show \"Go\": Main/Go, Main/Hint"},
             Case{"tap text=Please wait", "error: no active object shows \"Please wait\"; shown: "},
             Case{"tap text=start playing", "error: no active object shows \"start playing\"; shown: "},
         }) {
        SCOPED_TRACE(line);
        // Only as many characters as expected are compared, so the list after "shown: " may hold
        // anything here; it is checked further down.
        EXPECT_EQ(Answer(runner.ExecuteLine(line)).substr(0, std::string(answer).size()), answer);
    }
    EXPECT_EQ(plays, 1);
    const std::string miss = runner.ExecuteLine("tap text=start playing").text;
    EXPECT_NE(miss.find("\"Start playing\" (Main/Play/Text)"), std::string::npos)
        << "a miss lists what is shown instead: " << miss;
    EXPECT_EQ(miss.find("Please wait"), std::string::npos) << "inactive texts are not shown: " << miss;
}

TEST_F(AutomationTest, TreeListsTheActiveObjectsBelowAPathWithTheirTexts) {
    Runner runner;
    ASSERT_TRUE(runner.RunText("tap Name\ntype Ann\n").ok);
    auto all = runner.ExecuteLine("tree Main 1");
    ASSERT_TRUE(all.ok) << all.text;
    // Each level is indented by two spaces. Sheet is listed although it lies off the screen,
    // because being active is what counts. The button's caption belongs to its Text child, one
    // level deeper than asked for.
    EXPECT_EQ(all.lines, (std::vector<std::string>{"Main", "  Go [button]", "  Sheet [image]",
                                                   "  Name [field] \"Ann\""}))
        << "one level deep, inactive Loading left out";
    // The first line says how many lines follow, so a reader of the channel knows where the answer
    // ends. The count of 2 includes Main/Go itself.
    EXPECT_EQ(Answer(runner.ExecuteLine("tree text=Go")),
              "ok: 2 active objects below Main/Go (2 lines)\n  Go [button]\n    Text [label] \"Go\"");
    // Main is the only root in this scene, so leaving out the path gives a tree of the same size.
    EXPECT_EQ(runner.ExecuteLine("tree").lines.size(), runner.ExecuteLine("tree Main").lines.size());
    EXPECT_EQ(runner.ExecuteLine("tree Main/Nowhere").text, "no object at Main/Nowhere");
}

}  // namespace

TEST_F(AutomationTest, TheProgramsOwnCommandsRunAfterTheBuiltInOnesAndMayWaitForFrames) {
    Runner runner;
    int frames = 0;
    // Commands are registered for the class and not for one runner, so the runner made earlier
    // knows them too. The handler refers to a local of this test and must be removed before the
    // test returns.
    Runner::AddCommand("count", [&frames](const engine::automation::Command& c, Runner& r) {
        if (c.args.empty()) return engine::automation::CommandResult::Error("usage: count N");
        int64_t before = engine::Time::frameCount;
        // The handler runs frames itself through the runner's stepper: 0.5 s at 60 frames a second
        // is about 30 frames.
        r.stepper().RunFor(0.5);
        frames = static_cast<int>(engine::Time::frameCount - before);
        return engine::automation::CommandResult::Ok("counted " + c.args[0]);
    });
    // A built-in name stays the built-in command.
    Runner::AddCommand("wait", [](const engine::automation::Command&, Runner&) {
        return engine::automation::CommandResult::Error("not the built-in");
    });
    EXPECT_EQ(runner.ExecuteLine("count 3").text, "counted 3");
    EXPECT_GE(frames, 30);
    EXPECT_EQ(runner.ExecuteLine("count").text, "usage: count N");
    // The handler registered as wait would return an error, so success shows that the built-in one
    // ran.
    EXPECT_TRUE(runner.ExecuteLine("wait 0.1").ok);
    Runner::RemoveCommand("count");
    Runner::RemoveCommand("wait");
    EXPECT_EQ(runner.ExecuteLine("count 3").text, "unknown command \"count\"");
}
