/*
 * Checks how the content folder is located, using throwaway directory trees under the system's
 * temporary folder. FindFrom searches around a given program folder, while Root and Path give the
 * folder in use, which Set can override for the whole process. A folder counts as content only if
 * it holds settings.default.json, which MakeContent writes.
 */
#include "engine/storage/ContentFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

class ContentFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("velmor-content-" + std::to_string(rd()));
        fs::create_directories(root_ / "prefix" / "bin");
    }
    void TearDown() override {
        // The choice is static state, so it is cleared here or it would leak into later tests.
        // Passing an error code keeps a failed removal from throwing.
        engine::ContentFolder::Set({});
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void MakeContent(const fs::path& dir) {
        fs::create_directories(dir);
        std::ofstream(dir / "settings.default.json") << "{}";
    }
    fs::path root_;
};

TEST_F(ContentFolderTest, FindsTheContentBesideAnInstalledOrBuiltProgram) {
    const fs::path bin = root_ / "prefix" / "bin";
    EXPECT_EQ(engine::ContentFolder::FindFrom(bin), fs::path()) << "no content anywhere";

    // A folder without the defaults file is not content.
    fs::create_directories(root_ / "prefix" / "content");
    EXPECT_EQ(engine::ContentFolder::FindFrom(bin), fs::path());

    // Each folder added from here on outranks the ones already present, so every step has to
    // change the answer. Creating them in the opposite order would leave the later checks proving
    // nothing.
    MakeContent(root_ / "prefix" / "content");  // a build folder's link
    EXPECT_EQ(engine::ContentFolder::FindFrom(bin), root_ / "prefix" / "content");

    MakeContent(root_ / "prefix" / "share" / "velmor" / "content");  // installed
    EXPECT_EQ(engine::ContentFolder::FindFrom(bin), root_ / "prefix" / "share" / "velmor" / "content");

    MakeContent(bin / "content");  // a copy next to the program comes first
    EXPECT_EQ(engine::ContentFolder::FindFrom(bin), bin / "content");
}

TEST_F(ContentFolderTest, TheChosenFolderComesFirst) {
    engine::ContentFolder::Set(root_ / "chosen");
    EXPECT_EQ(engine::ContentFolder::Root(), root_ / "chosen");
    EXPECT_EQ(engine::ContentFolder::Path("localisation.json"), (root_ / "chosen" / "localisation.json").string());
    engine::ContentFolder::Set({});
    // Without a choice, a program in the build folder finds the source tree's content.
    if (!std::getenv("VELMOR_CONTENT_DIR")) {
        EXPECT_TRUE(fs::is_regular_file(engine::ContentFolder::Root() / "settings.default.json"))
            << engine::ContentFolder::Root();
    }
}

}  // namespace
