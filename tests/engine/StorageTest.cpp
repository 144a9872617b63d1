#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;
using engine::DataFolder;
using engine::Prefs;

namespace {

// Every test gets its own empty data folder, removed afterwards.
class StorageTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "velmor-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        DataFolder::SetRoot(folder);
        Prefs::Reload();
    }
    void TearDown() override {
        engine::AtomicFile::SetRenameForTesting({});
        Prefs::Reload();
        fs::remove_all(folder);
        EngineTest::TearDown();
    }
    std::vector<std::string> FilesLeft() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        return names;
    }
    fs::path folder;
};

TEST_F(StorageTest, PrefsSurviveARestartAndReadOnlyWithTheirOwnType) {
    Prefs::SetString("LastTime Opened", "2026-12-27");
    Prefs::SetInt("IOSRequest", 3);
    Prefs::SetFloat("KBH", 812.25f);
    Prefs::SetInt("ChatCounter", -7);
    Prefs::Reload();

    EXPECT_TRUE(Prefs::HasKey("LastTime Opened"));
    EXPECT_EQ(Prefs::GetString("LastTime Opened"), "2026-12-27");
    EXPECT_EQ(Prefs::GetInt("IOSRequest"), 3);
    EXPECT_EQ(Prefs::GetFloat("KBH"), 812.25f);
    EXPECT_EQ(Prefs::GetInt("ChatCounter", 5), -7);

    // Read with another type than written: the default, never a reinterpretation.
    EXPECT_EQ(Prefs::GetInt("LastTime Opened", 42), 42);
    EXPECT_EQ(Prefs::GetString("IOSRequest", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("KBH"), 0);
    EXPECT_EQ(Prefs::GetFloat("IOSRequest", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("missing"), "");
    EXPECT_FALSE(Prefs::HasKey("missing"));

    // A key written again with a new type reads with the new type only.
    Prefs::SetString("IOSRequest", "4");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("IOSRequest", -1), -1);
    EXPECT_EQ(Prefs::GetString("IOSRequest"), "4");
}

TEST_F(StorageTest, AFailedReplaceLeavesTheOldPrefsFileIntact) {
    ASSERT_TRUE(Prefs::SetString("HasRelation", "11"));
    ASSERT_TRUE(Prefs::Flush());
    auto before = DataFolder::ReadText(Prefs::kFileName);
    engine::AtomicFile::SetRenameForTesting(
        [](const fs::path&, const fs::path&) { return std::string("crash"); });

    Prefs::SetString("HasRelation", "12");
    EXPECT_FALSE(Prefs::Flush()) << "the failed write is reported";
    EXPECT_TRUE(log().Contains("could not save"));
    EXPECT_EQ(DataFolder::ReadText(Prefs::kFileName), before);
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{"prefs.json"});  // no temporary left behind

    Prefs::Reload();  // the restart after the crash
    EXPECT_EQ(Prefs::GetString("HasRelation"), "11");

    // Once the disk works again, repeating the same change is written.
    engine::AtomicFile::SetRenameForTesting({});
    Prefs::Reload();
    Prefs::SetString("HasRelation", "12");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("HasRelation"), "12");
}

// The changes of a batch reach the file together when it ends, one replace for all of them.
TEST_F(StorageTest, ABatchWritesItsChangesOnceAtItsEnd) {
    ASSERT_TRUE(Prefs::SetString("AppLang", "English"));
    ASSERT_TRUE(Prefs::Flush());
    const auto before = DataFolder::ReadText(Prefs::kFileName);
    int renames = 0;
    engine::AtomicFile::SetRenameForTesting([&](const fs::path& from, const fs::path& to) {
        ++renames;
        std::error_code ec;
        fs::rename(from, to, ec);
        return ec ? ec.message() : std::string();
    });
    {
        Prefs::Batch batch;
        {
            Prefs::Batch inner;
            EXPECT_TRUE(Prefs::SetInt("IOSRequest", 0));
        }
        EXPECT_TRUE(Prefs::SetString("OpenPoll", "No"));
        EXPECT_TRUE(Prefs::DeleteKey("AppLang"));
        EXPECT_EQ(Prefs::GetString("OpenPoll"), "No") << "read back from memory at once";
        EXPECT_EQ(DataFolder::ReadText(Prefs::kFileName), before) << "nothing written yet";
    }
    ASSERT_TRUE(Prefs::Flush());
    engine::AtomicFile::SetRenameForTesting({});
    EXPECT_EQ(renames, 1);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("IOSRequest", -1), 0);
    EXPECT_EQ(Prefs::GetString("OpenPoll"), "No");
    EXPECT_FALSE(Prefs::HasKey("AppLang"));
}

// Every write of the preferences runs on the store's writer thread, a single change's as a
// batch's: the caller goes on while the disk is busy (no write, flush or rename on its thread), a
// change made meanwhile is written after it (the file ends on the newest values), and a data
// folder removed before the write is not brought back.
TEST_F(StorageTest, PrefsWritesRunOffTheCallersThreadAndEndOnTheNewestValues) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> renames{0};
    std::atomic<int> onCaller{0};
    const auto caller = std::this_thread::get_id();
    engine::AtomicFile::SetObserverForTesting([&](engine::AtomicFile::FileOp, const fs::path&) {
        if (std::this_thread::get_id() == caller) ++onCaller;
    });
    engine::AtomicFile::SetRenameForTesting([&](const fs::path& from, const fs::path& to) {
        if (renames++ == 0) released.wait();  // the first write hangs on a slow disk
        std::error_code ec;
        fs::rename(from, to, ec);
        return ec ? ec.message() : std::string();
    });
    EXPECT_TRUE(Prefs::SetString("OpenPoll", "No"));  // its write hangs
    {
        Prefs::Batch batch;  // ends while the first write still hangs
        EXPECT_TRUE(Prefs::SetInt("IOSRequest", 0));
        EXPECT_TRUE(Prefs::SetString("OpenPoll", "Maybe"));
    }
    EXPECT_TRUE(Prefs::SetString("OpenPoll", "Yes"));
    EXPECT_TRUE(Prefs::DeleteKey("KBH"));
    EXPECT_EQ(Prefs::GetString("OpenPoll"), "Yes") << "read back from memory at once";
    release.set_value();
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(onCaller, 0) << "no write, flush or rename ran on the caller's thread";
    engine::AtomicFile::SetObserverForTesting({});
    engine::AtomicFile::SetRenameForTesting({});
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("OpenPoll"), "Yes");
    EXPECT_EQ(Prefs::GetInt("IOSRequest", -1), 0);

    {
        Prefs::Batch batch;
        Prefs::SetString("AppLang", "Danish");
        fs::remove_all(folder);  // the data wiped before the write
    }
    Prefs::Flush();
    EXPECT_FALSE(fs::exists(folder));
    fs::create_directories(folder);  // for the fixture's end
}

// With or without the flushes to disk, a write replaces the whole file or, when the replace
// fails, leaves the old one and no temporary file.
TEST_F(StorageTest, EveryDurabilityReplacesTheWholeFileOrLeavesTheOldOne) {
    using D = engine::AtomicFile::Durability;
    for (D durability : {D::Durable, D::ReplaceOnly, D::FlushLater}) {
        SCOPED_TRACE(durability == D::Durable      ? "durable"
                     : durability == D::FlushLater ? "flush later"
                                                   : "replace only");
        const fs::path file = folder / "shot.png";
        ASSERT_EQ(engine::AtomicFile::Write(file, "old", durability), "");
        engine::AtomicFile::SetRenameForTesting(
            [](const fs::path&, const fs::path&) { return std::string("disk full"); });
        EXPECT_NE(engine::AtomicFile::Write(file, "new", durability), "");
        engine::AtomicFile::SetRenameForTesting({});
        EXPECT_EQ(engine::AtomicFile::Read(file), "old");
        EXPECT_EQ(FilesLeft(), std::vector<std::string>{"shot.png"});
        ASSERT_EQ(engine::AtomicFile::Write(file, "new", durability), "");
        EXPECT_EQ(engine::AtomicFile::Read(file), "new");
        fs::remove(file);
    }
}

// Replacing a file that flushes later frees the old one off the caller's thread: once the
// flushes are done, however many replaces came quicker than them, no handle stays open.
TEST_F(StorageTest, ReplacesThatFlushLaterLeaveNoHandleOpen) {
    auto openHandles = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    using D = engine::AtomicFile::Durability;
    const fs::path file = folder / "NotificationCenter.json";
    engine::AtomicFile::WaitForFlushes();
    const auto before = openHandles();
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(engine::AtomicFile::Write(file, std::string(5000, 'a' + i % 26), D::FlushLater), "");
    }
    engine::AtomicFile::SetRenameForTesting(
        [](const fs::path&, const fs::path&) { return std::string("disk full"); });
    EXPECT_NE(engine::AtomicFile::Write(file, "lost", D::FlushLater), "");
    engine::AtomicFile::SetRenameForTesting({});
    EXPECT_EQ(engine::AtomicFile::Read(file), std::string(5000, 'a' + 199 % 26));
    engine::AtomicFile::WaitForFlushes();
    EXPECT_EQ(openHandles(), before);
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{"NotificationCenter.json"});
}

// A read against the text last seen: the same file reports it and keeps nothing; any other
// file reads whole, wherever it differs, however long it is.
TEST_F(StorageTest, AReadAgainstAKnownTextGivesTheFileUnlessItIsTheSame) {
    const std::string big(40000, 'r');
    std::string bigChanged = big;
    bigChanged[20000] = 's';
    struct Case {
        const char* name;
        std::string known, file;
    };
    const Case cases[] = {
        {"the same", "{\"a\":1}", "{\"a\":1}"},
        {"the same, many pieces long", big, big},
        {"the first byte differs", "{\"a\":1}", "[\"a\":1}"},
        {"the last byte differs", "{\"a\":1}", "{\"a\":1]"},
        {"a middle piece differs", big, bigChanged},
        {"longer", "{\"a\":1}", "{\"a\":1}{}"},
        {"shorter", "{\"a\":1}", "{\"a\""},
        {"nothing known", "", "{\"a\":1}"},
        {"an empty file", "{}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DataFolder::Write("/list.json", c.file));
        bool same = false;
        auto text = DataFolder::ReadTextUnlessSame("/list.json", c.known, same);
        ASSERT_TRUE(text);
        EXPECT_EQ(same, !c.known.empty() && c.known == c.file);
        EXPECT_EQ(*text, same ? std::string() : c.file);
    }
    bool same = true;
    EXPECT_FALSE(DataFolder::ReadTextUnlessSame("/missing.json", "{}", same));
    EXPECT_FALSE(same);
}

TEST_F(StorageTest, DeleteAllLeavesNothingBehind) {
    Prefs::SetString("AppLang", "English");
    Prefs::SetInt("GoldenShowIndex", 2);
    ASSERT_TRUE(Prefs::DeleteKey("AppLang"));
    EXPECT_FALSE(Prefs::HasKey("AppLang"));
    ASSERT_TRUE(Prefs::DeleteAll());
    EXPECT_TRUE(FilesLeft().empty());
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("GoldenShowIndex"));
}

TEST_F(StorageTest, ACorruptPrefsFileIsReportedAndStartsEmpty) {
    for (const char* content :
         {"{\"AppLang\":{\"string\":\"Eng", "[1,2]", "", "{\"AppLang\":{\"int\":\"x\"}}"}) {
        SCOPED_TRACE(content);
        log().Clear();
        ASSERT_TRUE(DataFolder::Write(Prefs::kFileName, std::string(content)));
        Prefs::Reload();
        EXPECT_FALSE(Prefs::HasKey("AppLang"));
        EXPECT_GT(log().Count("[prefs]"), 0);
        EXPECT_TRUE(Prefs::SetString("AppLang", "French"));  // and the store works on
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetString("AppLang"), "French");
    }
}

TEST_F(StorageTest, DataFolderKeepsPathsInsideTheFolder) {
    EXPECT_EQ(DataFolder::Resolve("/AppData.json"), folder / "AppData.json");
    EXPECT_EQ(DataFolder::Resolve(DataFolder::Root() + "/profilePic.jpeg"), folder / "profilePic.jpeg");
    EXPECT_EQ(DataFolder::Resolve("cache/a.png"), folder / "cache" / "a.png");
    for (const char* bad : {"/../escape.txt", "../escape.txt", "/a/../../escape", "", "/", "/..", "/."}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DataFolder::Resolve(bad));
        EXPECT_FALSE(DataFolder::Write(bad, std::string("x")));
    }
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.txt"));

    EXPECT_FALSE(DataFolder::Exists("/partnerPic.jpeg"));
    ASSERT_TRUE(DataFolder::Write("/partnerPic.jpeg", std::vector<std::uint8_t>{0x89, 0, 'P'}));
    EXPECT_TRUE(DataFolder::Exists("/partnerPic.jpeg"));
    EXPECT_EQ(DataFolder::ReadBytes("/partnerPic.jpeg"), (std::vector<std::uint8_t>{0x89, 0, 'P'}));
    EXPECT_TRUE(DataFolder::Delete("/partnerPic.jpeg"));
    EXPECT_FALSE(DataFolder::Exists("/partnerPic.jpeg"));
    EXPECT_FALSE(DataFolder::ReadText("/partnerPic.jpeg"));
    EXPECT_TRUE(DataFolder::Delete("/partnerPic.jpeg"));  // nothing there is not a failure
}

TEST_F(StorageTest, BackgroundWriteCompletesOnTheUiThreadWithTheWholeFile) {
    std::string body(300000, 'x');
    auto task = DataFolder::WriteAsync("/profilePic.jpeg", body);
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 5));
    EXPECT_TRUE(task.Result());
    EXPECT_EQ(DataFolder::ReadText("/profilePic.jpeg"), body);

    engine::AtomicFile::SetRenameForTesting(
        [](const fs::path&, const fs::path&) { return std::string("disk full"); });
    auto failed = DataFolder::WriteAsync("/profilePic.jpeg", std::string("new"));
    ASSERT_TRUE(RunUntil([&] { return failed.IsDone(); }, 5));
    EXPECT_FALSE(failed.Result());
    EXPECT_TRUE(log().Contains("disk full"));
    EXPECT_EQ(DataFolder::ReadText("/profilePic.jpeg"), body);

    auto refused = DataFolder::WriteAsync("/../x", std::string("y"));
    ASSERT_TRUE(refused.IsDone());
    EXPECT_FALSE(refused.Result());
}

// Writes handed to the data folder's writer land in order, off the caller's thread, each file once
// with its newest text; reads see that text at once; a direct write or delete supersedes them;
// a failure completes the task with false; a pause puts them on the disk.
TEST_F(StorageTest, WritesBehindLandInOrderOffTheCallersThreadAndReadsSeeThemAtOnce) {
    std::promise<void> release, entered;
    std::shared_future<void> released = release.get_future().share();
    auto hanging = entered.get_future();
    std::atomic<int> onCaller{0};
    std::vector<std::string> renamed;
    std::mutex renamedMutex;
    const auto caller = std::this_thread::get_id();
    engine::AtomicFile::SetObserverForTesting([&](engine::AtomicFile::FileOp, const fs::path&) {
        if (std::this_thread::get_id() == caller) ++onCaller;
    });
    engine::AtomicFile::SetRenameForTesting([&](const fs::path& from, const fs::path& to) {
        bool first;
        {
            std::lock_guard lock(renamedMutex);
            first = renamed.empty();
            renamed.push_back(to.filename().string());
        }
        if (first) {  // the first write hangs on a slow disk
            entered.set_value();
            released.wait();
        }
        std::error_code ec;
        fs::rename(from, to, ec);
        return ec ? ec.message() : std::string();
    });
    auto first = DataFolder::WriteBehind("/AppData.json", "one");
    hanging.wait();
    auto second = DataFolder::WriteBehind("/Other.json", "a");
    auto third = DataFolder::WriteBehind("/AppData.json", "two");  // joins neither: "one" is being written
    auto fourth = DataFolder::WriteBehind("/AppData.json", "three");  // replaces "two" before it starts
    EXPECT_EQ(DataFolder::ReadText("/AppData.json"), "three");
    EXPECT_TRUE(DataFolder::Exists("/Other.json"));
    bool same = false;
    EXPECT_EQ(DataFolder::ReadTextUnlessSame("/AppData.json", "three", same), "");
    EXPECT_TRUE(same);
    release.set_value();
    ASSERT_TRUE(RunUntil([&] { return first.IsDone() && second.IsDone() && third.IsDone() && fourth.IsDone(); }, 5));
    EXPECT_TRUE(first.Result() && second.Result() && third.Result() && fourth.Result());
    EXPECT_EQ(renamed, (std::vector<std::string>{"AppData.json", "Other.json", "AppData.json"}));
    EXPECT_EQ(engine::AtomicFile::Read(folder / "AppData.json"), "three");
    EXPECT_EQ(onCaller, 0) << "no write, flush or rename ran on the caller's thread";
    engine::AtomicFile::SetObserverForTesting({});

    // A failed write is reported by its task, and the file keeps its last text.
    engine::AtomicFile::SetRenameForTesting([](const fs::path&, const fs::path&) { return std::string("disk full"); });
    auto failed = DataFolder::WriteBehind("/AppData.json", "four");
    ASSERT_TRUE(RunUntil([&] { return failed.IsDone(); }, 5));
    EXPECT_FALSE(failed.Result());
    EXPECT_TRUE(log().Contains("disk full"));
    EXPECT_EQ(DataFolder::ReadText("/AppData.json"), "three");
    engine::AtomicFile::SetRenameForTesting({});

    // A delete after a write handed on leaves no file, whatever the writer does next; a pause
    // puts what was handed on on the disk.
    auto dropped = DataFolder::WriteBehind("/AppData.json", "five");
    EXPECT_TRUE(DataFolder::Delete("/AppData.json"));
    EXPECT_FALSE(DataFolder::Exists("/AppData.json"));
    DataFolder::FlushWrites();
    EXPECT_FALSE(fs::exists(folder / "AppData.json"));
    auto paused = DataFolder::WriteBehind("/AppData.json", "six");
    runtime().SetApplicationPause(true);
    EXPECT_EQ(engine::AtomicFile::Read(folder / "AppData.json"), "six");
    ASSERT_TRUE(RunUntil([&] { return dropped.IsDone() && paused.IsDone(); }, 5));
}

}  // namespace
