// The home notification list against one 8.3 ms frame of a 120 Hz display, on a file of 500 rows
// of which 100 are open (the rest done) and so shown. Each timed step ends with the rest of its
// frame (the list laid out, the rows it replaced released), which the step's change costs too:
// - "build": the list built from the file on an empty screen; within one frame;
// - "add": one new row admitted, stored and shown on top; within a quarter of a frame;
// - "removal": one shown row marked done, which saves and rebuilds; within a quarter of a frame;
// - "check": the 30 s check with 50 of the shown games answered, marking them in one pass and
//   rebuilding once; within one frame.
// "budget" is the time as a share of the bound's frame part (1 = exactly at the bound).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/core/DateText.h"
#include "app/core/GameData.h"
#include "app/core/LxLocManager.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/json/Plain.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/ContentFolder.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Builder.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 120.0;
constexpr int kRows = 500;
constexpr int kOpenRows = 100;
constexpr int kAnswered = 50;

struct ListScreen {
    engine::Runtime runtime;
    NotificationCenter* center = nullptr;
    std::string file;
    std::filesystem::path folder;

    ListScreen() {
        engine::Log::SetConsoleEnabled(false);
        auto content = engine::ContentFolder::FindFrom(std::filesystem::current_path());
        if (!content.empty()) engine::ContentFolder::Set(content);
        // A folder of this run's own: runs side by side never share the list's file.
        folder = std::filesystem::temp_directory_path() /
                 ("velmor-bench-notifications-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::DataFolder::SetRoot(folder);
        LxLocManager::LoadTable(engine::ContentFolder::Path("localisation.json"));
        LxLocManager::SetLanguage("English");
        GameData::Reset();
        GameData::myUser = VelmorClass::User{};
        GameData::myUser->id = 1;
        GameData::myPartner = VelmorClass::User{};
        GameData::myPartner->id = 2;
        GameData::myPartner->name = "Bo";

        auto& page = ui::Root("HomePage").Stretch().object();
        auto& home = page.AddComponent<HomePage>();
        auto list = ui::Panel(page, "List").Size(804, 1500).Vertical(24, {}, true);
        home.notificationLayoutGroup = list.object().GetComponent<engine::VerticalLayoutGroup>();
        center = &page.AddComponent<NotificationCenter>();
        center->BuildList(list.object());
        center->BuildStrip(ui::Panel(page, "Strip").Size(1080, 156).object());

        // Rows made over the last days, the open ones spread among the done ones.
        NotificationCenter::NotificationList rows;
        const auto now = engine::Clock::LocalNow();
        for (int id = 1; id <= kRows; ++id) {
            NotificationCenter::Notification row;
            row.notificationType = id % 3 == 0 ? "Quiz" : "Game";
            row.notificationTitle = {{"English", "Answer {Player2}'s game number " + std::to_string(id)},
                                     {"French", "Réponds au jeu de {Player2} n° " + std::to_string(id)}};
            row.notificationIcon = "star";
            row.notificationColor = "CCD99F";
            row.notificationDate = DateText::General(now - std::chrono::minutes(7 * (kRows - id)));
            row.notificationGameId = id;
            row.messageId = 9'000'000'000'000LL + id;
            row.doneByUser = id % (kRows / kOpenRows) != 0;
            row.relationID = 30;
            rows.notifications.push_back(row);
        }
        file = engine::json::ToPlainJson(rows);
        // The games of the open rows, the first 50 of them answered (for the 30 s check).
        int answered = 0;
        for (const auto& row : rows.notifications) {
            if (row.doneByUser) continue;
            VelmorClass::Vl_Game game;
            game.id = row.notificationGameId;
            game.type = 2;
            game.answeredByMe = answered++ < kAnswered;
            GameData::allGames.push_back(game);
        }
        Reset();
    }
    ~ListScreen() {
        engine::AtomicFile::WaitForFlushes();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The 500-row file and the 100 rows it shows, as before each timed step.
    void Reset() {
        engine::DataFolder::Write(NotificationCenter::kFilePath, file);
        center->CheckFile();
        Frame();
    }
    // The rest of the frame: the list laid out, the rows it replaced released at its end.
    void Frame() { runtime.Tick(0); }
    // No row on screen, as before the first build.
    void Clear() {
        center->RemoveAllNotification();
        Frame();
    }
};

void Budget(benchmark::State& state, double frames) {
    state.counters["budget"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds * frames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BuildFromFile(benchmark::State& state) {
    ListScreen screen;
    for (auto _ : state) {
        state.PauseTiming();
        screen.Clear();
        state.ResumeTiming();
        screen.center->CheckFile();
        screen.Frame();
    }
    Budget(state, 1);
}
BENCHMARK(BM_BuildFromFile)->Unit(benchmark::kMillisecond);

void BM_AddOneRow(benchmark::State& state) {
    ListScreen screen;
    NotificationCenter::Notification added;
    added.notificationType = "Game";
    added.notificationTitle = {{"English", "A new card from {Player2}"}};
    added.notificationIcon = "star";
    added.notificationColor = "AFD038";
    added.notificationGameId = kRows + 1;
    for (auto _ : state) {
        added.notificationDate = DateText::GeneralNow();
        screen.center->AddNotification(added);
        screen.Frame();
        state.PauseTiming();
        screen.Reset();
        state.ResumeTiming();
    }
    Budget(state, 0.25);
}
BENCHMARK(BM_AddOneRow)->Unit(benchmark::kMillisecond);

void BM_RemoveOneRow(benchmark::State& state) {
    ListScreen screen;
    for (auto _ : state) {
        // The newest open row, marked done: saved, then the list rebuilt with the rest.
        auto result = screen.center->RemoveNotification(kRows, false, false);
        benchmark::DoNotOptimize(result);
        screen.Frame();
        state.PauseTiming();
        screen.Reset();
        state.ResumeTiming();
    }
    Budget(state, 0.25);
}
BENCHMARK(BM_RemoveOneRow)->Unit(benchmark::kMillisecond);

void BM_ThirtySecondCheck(benchmark::State& state) {
    ListScreen screen;
    for (auto _ : state) {
        screen.center->waitCheck = screen.center->checkRate + 1;
        screen.center->Update();
        screen.Frame();
        state.PauseTiming();
        screen.Reset();
        state.ResumeTiming();
    }
    Budget(state, 1);
}
BENCHMARK(BM_ThirtySecondCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
