// The desktop window on a virtual X display: synthetic mouse and key events reach the scene as a
// finger and a keyboard would, and closing the window ends the frame loop.
#ifdef VELMOR_HAS_WINDOW

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/ui/Builder.h"
#include "engine/window/PhoneWindow.h"
#include "support/EngineTest.h"

// Handed to the spawned server so that it inherits this process's environment.
extern char** environ;

using namespace engine;

namespace {

// An Xvfb server for the test's lifetime. It picks a free display itself and writes its number
// to a pipe once it accepts clients.
class VirtualDisplay {
  public:
    // Any early return leaves display_ empty, which is how ok() reports failure. The earlier
    // DISPLAY is saved first, so the destructor can restore it whichever way this ends.
    VirtualDisplay() {
        if (const char* d = std::getenv("DISPLAY")) previous_ = d;
        int fds[2];
        if (pipe(fds) != 0) return;
        // Only the write end may reach the child, which finds it under the same number given as
        // text after -displayfd. The read end is closed when the child executes.
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its own write end. Otherwise a server that exits early would not
        // produce an end of file, and the loop below would wait for its full timeout.
        close(fds[1]);
        if (rc != 0) {
            // The process id is not meaningful after a failed spawn; zero keeps the destructor
            // from signalling some other process.
            pid_ = 0;
            close(fds[0]);
            return;
        }
        // Waiting for a real server to start is the point here: a few seconds at most.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // The number may arrive in pieces, so reading goes on until the newline, an end of file,
        // an error, or five seconds of silence. The text "99" and a newline end up as the display
        // ":99".
        while (poll(&p, 1, 5000) > 0) {
            char buf[16];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
        // pid_ stays set here, so a server that started but never reported a number is still
        // stopped by the destructor.
        if (number.empty()) return;
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waiting after the signal reaps the child, so no zombie remains and the server is
            // gone before DISPLAY is restored.
            waitpid(pid_, nullptr, 0);
        }
        if (previous_) {
            setenv("DISPLAY", previous_->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    bool ok() const { return !display_.empty(); }

  private:
    pid_t pid_ = 0;
    std::string display_;
    // Empty when DISPLAY was not set at all, which calls for unsetting it again and not for
    // setting an empty value.
    std::optional<std::string> previous_;
};

class PhoneWindowTest : public testing_support::EngineTest {
  protected:
    // Only queues the event; the scene sees it at the next Pump. The position is in window pixels,
    // cut to whole numbers.
    static void PushMouse(Uint32 type, Vec2 pixel) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(pixel.x);
        e.button.y = static_cast<Sint32>(pixel.y);
        SDL_PushEvent(&e);
    }
    static void PushMotion(Vec2 pixel) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        // The mask marks the left button as held, which makes the movement a drag and not a hover.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = static_cast<Sint32>(pixel.x);
        e.motion.y = static_cast<Sint32>(pixel.y);
        SDL_PushEvent(&e);
    }
    // Aims at the centre of the object's world rectangle, converted to window pixels. Press and
    // release are queued at the same point, so one Pump handles the whole tap.
    static void Click(window::PhoneWindow& phone, const SceneObject& o) {
        Vec2 at = phone.ToPixel(o.Rect().WorldRect().center());
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        PushMouse(SDL_MOUSEBUTTONUP, at);
    }
};

TEST_F(PhoneWindowTest, MouseTapsAndDragsKeyboardTypesAndClosingEndsTheLoop) {
    // Declared before the window, so it is destroyed after it: the server must outlive the client
    // connected to it.
    VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << "Xvfb could not start";

    SceneObject& root = ui::Root("Main").Stretch();
    ui::Panel(root, "Background").Stretch().Color("#FFFFFF");
    int clicks = 0;
    auto button = ui::ButtonWithLabel(root, "Pair", "Pair").At(0, -300).OnClick([&] { ++clicks; });
    // Ten rows of 200 units need at least 2000 in a view 400 high, which leaves ample room for the
    // 200-unit drag below.
    auto list = ui::Scroll(root, "List").Size(800, 400).At(0, -800).ContentLayout();
    for (int i = 0; i < 10; ++i)
        ui::Panel(list.content(), "Row" + std::to_string(i)).Height(200).Color("#EEEEEE");
    std::string submitted;
    auto input =
        ui::Input(root, "Code").At(0, 300).Size(700, 140).OnSubmit([&](std::string t) { submitted = t; });

    // SDL's X11 and session-bus libraries keep a few allocations to the end of the process; the
    // leak checker is told not to count what is allocated while the window lives.
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler ignoreLibraryLeaks;
#endif
    std::string error;
    auto phone = window::PhoneWindow::Open(runtime(), "Velmor", 0.25f, &error);
    ASSERT_TRUE(phone) << error;
    // At 0.25 pixels per unit, 270 pixels correspond to a reference width of 1080.
    EXPECT_EQ(phone->window().pixelWidth(), 270);
    Step();
    EXPECT_EQ(phone->drawer().frames(), 1) << "each frame is drawn into the window";

    Click(*phone, button);
    EXPECT_TRUE(phone->Pump());
    EXPECT_EQ(clicks, 1);

    // A drag with the mouse held scrolls the list with the finger.
    Vec2 from = phone->ToPixel({0, -900}), to = phone->ToPixel({0, -700});
    PushMouse(SDL_MOUSEBUTTONDOWN, from);
    // The 200 units are 50 pixels at this scale, sent as five moves of 10 pixels each, the last
    // one landing on the release point.
    for (int i = 1; i <= 5; ++i) PushMotion({from.x, from.y + (to.y - from.y) * i / 5});
    PushMouse(SDL_MOUSEBUTTONUP, to);
    EXPECT_TRUE(phone->Pump());
    // The tolerance of 8 units is two pixels at this scale, which leaves room for positions cut to
    // whole pixels.
    EXPECT_NEAR(list->content->anchoredPosition.y, 200, 8);

    // The tap has to come first in the queue, because it gives the field the focus that the text
    // and the Return key need. One Pump then handles all three in order.
    Click(*phone, input);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ab12");
    SDL_PushEvent(&text);
    SDL_Event ret{};
    ret.type = SDL_KEYDOWN;
    ret.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&ret);
    EXPECT_TRUE(phone->Pump());
    EXPECT_EQ(input->text(), "ab12");
    EXPECT_EQ(submitted, "ab12");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    int frames = 0;
    // Pump returns false once the quit event is handled, so the && stops before the counter is
    // raised and frames stays 0. The limit of 600 only keeps the test from hanging if the close
    // goes unnoticed.
    runtime().RunLive([&] { return phone->Pump() && ++frames < 600; });
    EXPECT_TRUE(phone->closed());
    EXPECT_EQ(frames, 0) << "the loop ends at the close, not by its frame limit";
}

TEST_F(PhoneWindowTest, WithoutADisplayOpenGivesNothingAndTheReason) {
    // The values are copied into strings because setenv may invalidate the pointers that getenv
    // returned.
    std::optional<std::string> display, driver;
    if (const char* d = std::getenv("DISPLAY")) display = d;
    if (const char* d = std::getenv("SDL_VIDEODRIVER")) driver = d;
    setenv("DISPLAY", ":9999", 1);
    // Naming the driver keeps SDL from choosing another one that could open a window without an X
    // server.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    auto phone = window::PhoneWindow::Open(runtime(), "Velmor", 0.25f, &error);
    EXPECT_EQ(phone, nullptr);
    EXPECT_FALSE(error.empty());
    // Each variable goes back to its old value, or is unset if it had none, so that later tests in
    // this process find the environment unchanged.
    display ? setenv("DISPLAY", display->c_str(), 1) : unsetenv("DISPLAY");
    driver ? setenv("SDL_VIDEODRIVER", driver->c_str(), 1) : unsetenv("SDL_VIDEODRIVER");
}

}  // namespace

#endif
