// A person answering the poll, closing it and switching tabs never waits on the disk: no file
// write, flush or rename runs on the UI thread, and what was written is on the disk afterwards.
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "support/app/daily/PollFixture.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"

namespace {

class DiskOffUiThread : public PollFixture {
  protected:
    void TearDown() override {
        engine::AtomicFile::SetObserverForTesting({});
        PollFixture::TearDown();
    }
    // Records every file operation that runs on this (the UI) thread.
    void WatchTheUiThread() {
        const auto ui = std::this_thread::get_id();
        engine::AtomicFile::SetObserverForTesting([this, ui](engine::AtomicFile::FileOp op, const std::filesystem::path& path) {
            if (std::this_thread::get_id() != ui) return;
            std::lock_guard lock(mutex);
            const char* what = op == engine::AtomicFile::FileOp::Write  ? "write "
                               : op == engine::AtomicFile::FileOp::Sync ? "sync "
                                                                        : "rename ";
            onUi.insert(what + path.filename().string());
        });
    }
    std::set<std::string> OnUi() {
        std::lock_guard lock(mutex);
        return onUi;
    }
    std::mutex mutex;
    std::set<std::string> onUi;
};

TEST_F(DiskOffUiThread, AnsweringAndClosingThePollAndSwitchingTabsLeaveTheDiskToOtherThreads) {
    SignIn(true);
    FetchTodayPoll();
    WatchTheUiThread();
    Open();
    ASSERT_EQ(Rows().size(), 5u);
    ASSERT_TRUE(Tap(*Rows().at(1)));
    ASSERT_TRUE(Tap(poll->confirmPollButton.Get()->object()));
    ASSERT_TRUE(RunUntil([&] { return log().Contains("Saving DailyPoll Answer"); }, 5));
    Settle();
    main->CloseFloating();
    Settle();
    ui->CreatePackMain();
    Settle();
    ui->CreatePageMain();
    Settle();
    EXPECT_EQ(OnUi(), std::set<std::string>{});

    // Going to the background puts the answer on the disk: a phone ended there reads it back.
    runtime().SetApplicationPause(true);
    auto onDisk = engine::DataFolder::ReadText(engine::Prefs::kFileName);
    ASSERT_TRUE(onDisk);
    EXPECT_NE(onDisk->find(PrefKeys::LatestPollIdDone), std::string::npos);
    engine::Prefs::Reload();
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::LatestPollIdDone), kPoll);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::SelectedPoll, -9), 1);
}

}  // namespace
