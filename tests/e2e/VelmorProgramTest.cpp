// Runs the velmor program as a person would start it: one phone with its own in-process world,
// driven by an automation script.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/media/ImageCodec.h"
#include "engine/storage/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own scratch folder, which holds the script, the phone's data, the
// screenshots and the captured stderr, so tests share no state and one removal clears everything.
class VelmorProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // A random number in the name keeps runs going on at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("velmor-e2e-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail a test that passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs velmor with a script; returns its exit code, with what it wrote to stderr in `err`.
    int RunScript(const std::string& script, std::string& err,
                  const fs::path& binary = fs::path(VELMOR_BINARY_DIR) / "app" / "velmor",
                  const std::string& options = "") {
        const fs::path file = dir_ / "script.txt";
        // The stream is a temporary and closes at the end of this statement, so the whole script
        // is on disk before the program opens it.
        std::ofstream(file) << script;
        std::string command = "cd '" + dir_.string() + "' && '" + binary.string() + "' " + options +
                              " --data '" + (dir_ / "phone").string() +
                              "' --script '" + file.string() + "' --screenshots '" +
                              (dir_ / "shots").string() + "' 2>'" + (dir_ / "stderr.txt").string() +
                              "' >/dev/null";
        // std::system returns a wait status, not an exit code: on Linux an exit code of 1 arrives
        // as 256 and has to be unpacked below. The -1 for an abnormal end matches no code a test
        // expects.
        int status = std::system(command.c_str());
        err = engine::AtomicFile::Read(dir_ / "stderr.txt").value_or("");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(VelmorProgramTest, NarratedScriptRunsToTheEndAndSavesAPictureOfEachStep) {
    std::string err;
    int code = RunScript(
        "say The app opens\n"
        "waituntil Main active 5\n"
        "expect Loading/LoadingOverlay/Loading active\n"
        "wait 0.5\n"
        "say Still starting\n",
        err);
    ASSERT_EQ(code, 0) << err;
    // The script has two say lines, and each leaves one picture, numbered from 01.
    for (const char* file : {"step-01.png", "step-02.png"}) {
        SCOPED_TRACE(file);
        auto bytes = engine::AtomicFile::Read(dir_ / "shots" / file);
        ASSERT_TRUE(bytes);
        auto picture = engine::media::DecodeImage(*bytes);
        ASSERT_TRUE(picture.Ok()) << picture.error;
        EXPECT_EQ(picture.value->Width(), 540);
        EXPECT_EQ(picture.value->Height(), 1170);
    }
    EXPECT_TRUE(fs::exists(dir_ / "phone" / "velmor-world.db"))
        << "the phone's world keeps its data with the phone";
}

TEST_F(VelmorProgramTest, FailingScriptEndsTheProgramWithTheLineThatFailed) {
    std::string err;
    int code = RunScript("wait 0.1\ntap Main/NoSuchButton\nsay never\n", err);
    EXPECT_EQ(code, 1);
    // The message must carry the script's name and the line number 2, counted from 1, so the
    // reader can find the failing command.
    EXPECT_NE(err.find("script.txt:2: tap Main/NoSuchButton: no object at Main/NoSuchButton"),
              std::string::npos)
        << err;
    // The only say comes after the failing tap, so a first picture would mean the script had run
    // on past the failure.
    EXPECT_FALSE(fs::exists(dir_ / "shots" / "step-01.png"));
}

TEST_F(VelmorProgramTest, InstalledProgramRunsOnTheContentInstalledWithIt) {
    const fs::path prefix = dir_ / "prefix";
    std::string install = "'" CMAKE_COMMAND "' --install '" VELMOR_BINARY_DIR "' --prefix '" + prefix.string() +
                          "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const fs::path installed = prefix / "bin" / "velmor";
    const fs::path content = prefix / "share" / "velmor" / "content";
    ASSERT_TRUE(fs::is_regular_file(content / "settings.default.json"));

    std::string err;
    // This run has to succeed while the settings file is still there; only then does the failure
    // after its removal show which file the program depends on.
    ASSERT_EQ(RunScript("waituntil Main active 5\nexpect Loading/LoadingOverlay/Loading active\n", err, installed), 0) << err;

    // Its content is the installed one, not the tree it was built in: without it, it stops.
    fs::remove(content / "settings.default.json");
    EXPECT_EQ(RunScript("wait 0.1\n", err, installed), 1);
    EXPECT_NE(err.find("settings.default.json\" cannot be read"), std::string::npos) << err;

    // --content names the folder outright.
    EXPECT_EQ(RunScript("wait 0.1\n", err, installed, "--content '" + (dir_ / "none").string() + "'"), 1);
    // The installed settings are gone by now, so exit code 1 alone would prove nothing about the
    // option. The path in the message shows that the given folder was the one read.
    EXPECT_NE(err.find((dir_ / "none" / "settings.default.json").string()), std::string::npos) << err;
}

// Without its settings (the keys its services check) velmor-world does not start on empty ones.
TEST_F(VelmorProgramTest, WorldWithoutItsSettingsDoesNotStart) {
    const fs::path world = fs::path(VELMOR_BINARY_DIR) / "world" / "velmor-world";
    const fs::path none = dir_ / "none";
    // A free port and an in-memory database leave the absent content folder as the reason to stop.
    // std::system returns only when the world has ended by itself.
    std::string command = "'" + world.string() + "' --port 0 --db :memory: --content '" + none.string() + "' 2>'" +
                          (dir_ / "stderr.txt").string() + "' >/dev/null";
    int status = std::system(command.c_str());
    std::string err = engine::AtomicFile::Read(dir_ / "stderr.txt").value_or("");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(err.find((none / "settings.default.json").string() + "\" cannot be read"), std::string::npos) << err;
}

}  // namespace
