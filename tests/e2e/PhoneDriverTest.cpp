// The narrated-script driver on two phones: each phone its own process with its own field, one
// world, one picture of both per narrated step, a failing line that names its phone, and no
// process left behind however the run ends.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "ChildProcess.h"
#include "PhoneDriver.h"
#include "engine/media/ImageCodec.h"
#include "engine/storage/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

// The tests run the driver with real child processes in a temporary folder of their own and judge
// it by its results, its files and the processes left. PhoneDriverTest uses the driver as an
// object, while PhoneDriverProgram starts the command-line program around it. The folder's path
// stands in the command line of each process of a run, so counting its mentions in /proc finds
// survivors. TearDown does that count before it deletes the folder, so a test has to end its
// driver or program before its body returns.
const fs::path kBuild = VELMOR_BINARY_DIR;

// Processes whose command line mentions `text` (the run's work folder names every one of them).
int ProcessesMentioning(const std::string& text) {
    int n = 0;
    for (auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename();
        // Only folders named by digits alone are processes; /proc holds many other entries.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        auto cmdline = engine::AtomicFile::Read(entry.path() / "cmdline");
        // A process can end between the listing and this read, and then it simply does not count.
        if (!cmdline) continue;
        std::string stat = engine::AtomicFile::Read(entry.path() / "stat").value_or("");
        // The state letter follows the program name in brackets, and Z marks a process that has
        // ended but still has its entry.
        if (stat.find(") Z ") != std::string::npos) continue;  // already ended, not yet reaped
        // The arguments are separated by zero bytes; the search runs over the whole string, so a
        // path in a later argument is found too.
        if (cmdline->find(text) != std::string::npos) ++n;
    }
    return n;
}

class PhoneDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // The random number keeps runs at the same time apart, both in their files and in the
        // process count.
        dir_ = fs::temp_directory_path() / ("velmor-phones-test-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Counted while the folder's name still identifies the run's processes.
        EXPECT_EQ(ProcessesMentioning(dir_.string()), 0) << "a phone or the world outlived the run";
        std::error_code ec;
        // The form with an error code does not throw, so a failed clean-up does not fail the test.
        fs::remove_all(dir_, ec);
    }

    e2e::DriverOptions Options(const char* phone) const {
        e2e::DriverOptions o;
        o.phoneProgram = (kBuild / phone).string();
        o.worldProgram = (kBuild / "world" / "velmor-world").string();
        o.outDir = (dir_ / "out").string();
        o.workDir = (dir_ / "work").string();
        return o;
    }
    static constexpr const char* kTestPhone = "tests/velmor-test-phone";
    static constexpr const char* kVelmor = "app/velmor";

    fs::path dir_;
};

TEST_F(PhoneDriverTest, EachPhoneTypesIntoItsOwnFieldAndAFailingLineNamesThePhone) {
    // Kept outside the block, because the processes are checked after the driver has been
    // destroyed at its end.
    std::vector<pid_t> pids;
    {
        e2e::PhoneDriver driver(Options(kTestPhone));
        auto run = driver.RunScript(
            "# two people, one script\n"
            "phones alice bob\n"
            "alice: tap Name\n"
            "alice: type Alice\n"
            "bob: tap Name\n"
            "bob: type Bob\n"
            "tap text=Start playing\n"
            "alice: expect Greeting text \"Hello, Alice\"\n"
            "bob: expect \"text=Hello, Bob\" exists\n"
            "say Both are greeted\n"
            "bob: expect Greeting text \"Hello, Alice\"\n"
            "say never\n",
            "pair.txt");
        pids = driver.Pids();
        EXPECT_EQ(pids.size(), 3u) << "two phones and a world";
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.line, 11);
        EXPECT_EQ(run.phone, "bob");
        EXPECT_EQ(run.error,
                  "pair.txt:11: bob: expect Greeting text \"Hello, Alice\": the text is \"Hello, Bob\"");
        EXPECT_EQ(run.steps, 1);
    }
    EXPECT_TRUE(fs::exists(dir_ / "out" / "step-01.png"));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "step-02.png"));
    // Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody
    // has waited for still exists in this sense, so the driver must also have reaped its children.
    for (pid_t pid : pids) EXPECT_NE(kill(pid, 0), 0) << pid << " still runs";
}

TEST_F(PhoneDriverTest, TwoPhonesOnOneWorldMakeOnePictureOfBothUnderTheirNames) {
    e2e::PhoneDriver driver(Options(kVelmor));
    auto run = driver.RunScript("phones alice bob\nwaituntil Main active 10\nsay Both phones open\n");
    ASSERT_TRUE(run.ok) << run.error;
    // Each phone talks to the driver's world, from its own data folder.
    for (const char* name : {"alice", "bob"}) {
        SCOPED_TRACE(name);
        // The phone's own log tells which data folder and which service address it really started
        // with.
        auto log = engine::AtomicFile::Read(dir_ / "work" / (std::string(name) + ".log")).value_or("");
        EXPECT_NE(log.find("phone " + std::string(name) + " with data in " + (dir_ / "work" / name).string() +
                           ", services at " + driver.worldUrl()),
                  std::string::npos)
            << log;
    }

    auto bytes = engine::AtomicFile::Read(dir_ / "out" / "step-01.png");
    ASSERT_TRUE(bytes);
    auto picture = engine::media::DecodeImage(*bytes);
    ASSERT_TRUE(picture.Ok()) << picture.error;
    const auto& p = *picture.value;
    // Two 540 x 1170 screens with margins of 24 around and between them, under 60-pixel names.
    ASSERT_EQ(p.Width(), 24 + 540 + 24 + 540 + 24);
    ASSERT_EQ(p.Height(), 24 + 60 + 1170 + 24);
    // The left edges of the two screens, 24 and 588. The same checks on both show that neither
    // half is empty or drawn over the other.
    for (int left : {24, 24 + 540 + 24}) {
        SCOPED_TRACE(left);
        EXPECT_EQ(p.PixelAt(left + 20, 24 + 60 + 20), 0xFCFBF8FFu)
            << "the start-up screen's background (paper)";
        int light = 0;  // the name, white on the dark strip
        for (int y = 24; y < 24 + 60; ++y) {
            // The shift leaves the pixel's top byte: a dark pixel like 0x1D1D1FFF gives 0x1D and
            // is not counted, white gives 0xFF and is.
            for (int x = left; x < left + 540; ++x) light += (p.PixelAt(x, y) >> 24) > 0xC0;
        }
        // A low bound and not an exact count, since the number of bright pixels depends on how the
        // letters are drawn.
        EXPECT_GT(light, 50);
    }
    // The gap runs from x = 564 to 587, so 576 is in its middle.
    EXPECT_EQ(p.PixelAt(24 + 540 + 12, 600), 0x1D1D1FFFu) << "the gap between the phones";
    // The whole file is compared, so an extra or repeated step would fail here too.
    EXPECT_EQ(engine::AtomicFile::Read(dir_ / "out" / "steps.txt").value_or(""),
              "step-01.png  Both phones open\n");
}

TEST_F(PhoneDriverTest, WaitsMoveTheWorldsClockWithoutTakingTheirTime) {
    e2e::PhoneDriver driver(Options(kTestPhone));
    ASSERT_EQ(driver.Start({"alice", "bob"}), "");
    httplib::Client world(driver.worldUrl());
    // Reads the world's clock as seconds. The text is in UTC, so it is converted with timegm,
    // which ignores the machine's time zone.
    auto now = [&] {
        auto res = world.Get("/admin/clock");
        auto text = nlohmann::json::parse(res ? res->body : "{}").value("now", "");
        std::tm tm{};
        strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
        return static_cast<long long>(timegm(&tm));
    };
    const long long before = now();
    // A steady clock, so a change of the system time during the run cannot distort the
    // measurement.
    const auto realStart = std::chrono::steady_clock::now();
    auto run = driver.Run("wait 12\n");
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_LT(real, 6) << "12 s of script time on virtual clocks";
    // The clock text has whole seconds, so 11 allows for one lost to rounding.
    EXPECT_GE(now() - before, 11) << "the world's calendar moved with the phones";
    // Each Run counts its lines from 1 again, and without a file name the messages say "script".
    auto bad = driver.Run("carol: tap Name\n");
    EXPECT_EQ(bad.error, "script:1: carol: tap Name: no phone is named carol");
}

// A killed phone is gone at once and out of the lines for every phone; started again, it is the
// same program on the same data folder.
TEST_F(PhoneDriverTest, AKilledPhoneIsLeftOutUntilItStartsAgainOnItsOwnData) {
    e2e::PhoneDriver driver(Options(kTestPhone));
    ASSERT_EQ(driver.Start({"alice", "bob"}), "");
    auto cmdline = [](pid_t pid) {
        return engine::AtomicFile::Read("/proc/" + std::to_string(pid) + "/cmdline").value_or("");
    };
    const pid_t alice = driver.Pids()[0];
    // Kept to compare with the restarted phone: the command line holds the program, its options
    // and the data folder.
    const std::string started = cmdline(alice);
    ASSERT_NE(started.find((dir_ / "work" / "alice").string()), std::string::npos) << started;

    // After the kill, "tap Go" and "wait 1" name no phone and have to pass with bob alone; a
    // driver still waiting for alice would fail or hang here.
    auto run = driver.Run(
        "bob: tap Name\nbob: type Bob\nalice: kill\ntap Go\nwait 1\nsay Bob alone\n"
        "bob: expect Greeting text \"Hello, Bob\"\n");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_NE(kill(alice, 0), 0) << "alice ended at once";
    EXPECT_EQ(driver.Pids().size(), 2u) << "bob and the world";
    struct Case {
        const char* line;
        const char* error;
    };
    // Each line is refused and leaves the driver usable for the next one. A "kill" without a name
    // is refused as well, so it cannot end all phones at once.
    for (auto [line, error] :
         {Case{"alice: tap Name",
               "script:1: alice: tap Name: the phone was killed (\"alice: start\" starts it again)"},
          Case{"alice: kill", "script:1: alice: kill: the phone is not running"},
          Case{"bob: start", "script:1: bob: start: the phone is running (\"bob: kill\" ends it)"},
          Case{"kill", "script:1: kill: usage: NAME: kill"}}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(driver.Run(line).error, error);
    }

    run = driver.Run("alice: start\nalice: expect Phone text alice\nwait 1\n");
    ASSERT_TRUE(run.ok) << run.error;
    // The restarted phone takes its old place in the list, so index 0 is alice again.
    const pid_t again = driver.Pids()[0];
    EXPECT_NE(again, alice);
    EXPECT_EQ(cmdline(again), started) << "the same program, options and data folder";
}

// What one phone shows, typed on the other: the code one person reads out to the other.
TEST_F(PhoneDriverTest, TypeFromTypesWhatTheOtherPhoneShows) {
    e2e::PhoneDriver driver(Options(kTestPhone));
    ASSERT_EQ(driver.Start({"alice", "bob"}), "");
    // After the C++ and the script quoting are undone, alice's field holds A\b "c". The backslash
    // and quotes show that typefrom hands the text over as it is, without reading it as script
    // again.
    auto run = driver.Run(
        "alice: tap Name\nalice: type \"A\\\\b \\\"c\\\"\"\nbob: tap Name\nbob: typefrom alice Name\n"
        "bob: expect Name text \"A\\\\b \\\"c\\\"\"\n");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(driver.Run("bob: typefrom carol Name").error,
              "script:1: bob: typefrom carol Name: no running phone is named carol");
    // The line is bob's, but the missing object is on alice's screen, so the failure names alice.
    EXPECT_EQ(driver.Run("bob: typefrom alice Nope").phone, "alice");
}

// The program as scripts/run starts it: code 1 and the failing phone and line on a failure, and
// every phone and the world ended however the run stops.
class PhoneDriverProgram : public PhoneDriverTest {
  protected:
    std::string Start(const std::string& script) {
        // The temporary stream is closed at the end of this statement, so the script is completely
        // on disk before the program starts.
        std::ofstream(dir_ / "script.txt") << script;
        // The work folder is among the program's own arguments, so the process count includes the
        // driver itself.
        return program_.Start({(kBuild / "tests" / "velmor-phones").string(), (dir_ / "script.txt").string(),
                               (dir_ / "out").string(), "--work", (dir_ / "work").string()},
                              (dir_ / "driver.log").string());
    }
    std::string Log() { return engine::AtomicFile::Read(dir_ / "driver.log").value_or(""); }

    // Destroyed only after TearDown has counted the processes, so each test has to call End
    // itself.
    e2e::ChildProcess program_;
};

TEST_F(PhoneDriverProgram, AFailingLineOnTheSecondPhoneEndsTheRunWithCodeOneAndItsName) {
    ASSERT_EQ(Start("phones alice bob\nalice: expect Main exists\nbob: tap Main/Nope\nsay never\n"), "");
    int status = program_.End(60);
    // Asks for a normal exit with code 1; a program killed by a signal would not pass.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(Log().find("velmor-phones: script.txt:3: bob: tap Main/Nope: no object at Main/Nope"),
              std::string::npos)
        << Log();
    // The run stopped before its only "say", so no picture may exist.
    EXPECT_FALSE(fs::exists(dir_ / "out" / "step-01.png"));
}

TEST_F(PhoneDriverProgram, AnInterruptedRunEndsEveryPhoneAndTheWorld) {
    // An hour of script time keeps the run busy until the signal comes.
    ASSERT_EQ(Start("phones alice bob\nwait 3600\n"), "");
    // Wait until the driver, both phones and the world run.
    for (int i = 0; i < 300 && ProcessesMentioning((dir_ / "work").string()) < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The driver, two phones and the world. The loop above polls for up to 15 s; interrupting
    // earlier would not show that running phones are ended.
    ASSERT_EQ(ProcessesMentioning((dir_ / "work").string()), 4);
    program_.Signal(SIGINT);
    int status = program_.End(20);
    // The program has to handle the interrupt and exit by itself with code 1, which gives it the
    // chance to end its children. TearDown then checks that none is left.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(Log().find("interrupted"), std::string::npos) << Log();
}

}  // namespace
