// The dashboard's floating panels: the poll, the poll results, the pack/game panel and the daily
// check-in, their opening slides and fades, and the one close every panel and several screens use.
#include <cmath>

#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/OnlineClients.h"
#include "app/core/PrefKeys.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/DailyPollManager.h"
#include "app/games/PackManager.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/kit/PackPanel.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"

namespace {

// Opens and closes the home page's floating panels around one shared handle, currentfloating: an
// opener stores its panel there, and CloseFloating reads it back and decides by the object's name
// what to undo. The poll and check-in panels slide vertically through SlidePanel, while the pack
// panel fades in and grows out of a tile. Openers hide the navigation and CloseFloating brings it
// back. Hiding buttons or pack sections waits for the end of a tween, which looks its objects up
// again.
constexpr float kParkedY = -2500;
constexpr float kCheckInOpenY = -142;
constexpr double kSlideInSeconds = 0.2;
constexpr double kSlideOutSeconds = 0.3;
constexpr float kTileSize = 510;
constexpr float kTopImageHeight = 885;

// False until the partner, the user and the user's data are all present; the null tests come first
// because partnerId is read through two of them.
bool HasPartner() {
    return GameData::myPartner && GameData::myUser && GameData::myUser->data &&
           GameData::myUser->data->partnerId;
}

LudraAnalyticsManager::Params WithSection(const char* section) {
    auto params = LandingManager::GetEventNormalParameters();
    params["section"] = std::string(section);
    return params;
}

void SetNav(bool shown) {
    if (auto* landing = LandingManager::Instance.Get()) shown ? landing->EnableNav() : landing->DisableNav();
}

void PopUpBackground(bool on) {
    if (auto* home = HomePage::Instance.Get()) on ? home->EnablePopUpBG() : home->DisablePopUpBG();
}

}  // namespace

void MainManager::SlidePanel(engine::RectTransform& panel, float y, double seconds,
                             std::function<void()> then) {
    // A slide replaces one still under way, so a quick open and close ends where the last asked.
    engine::Tween::Kill(panel);
    auto& tween = engine::Tween::MoveY(panel, y, seconds);
    if (then) tween.OnComplete(std::move(then));
}

void MainManager::OpenPoll(bool fromTodoList) { OpenPollTask(fromTodoList); }

// pollIsOpened is raised before the wait for SetupTodayPoll, so a second call made while the poll
// is being set up stops at the first check instead of sending the events and sliding again.
engine::Task<void> MainManager::OpenPollTask(bool fromTodoList) {
    auto self = co_await engine::Bind(this);
    if (pollIsOpened) co_return;
    if (!fromTodoList) LudraAnalyticsManager::Send("Main", "open", WithSection("Dailypoll"));
    LudraAnalyticsManager::Send("dailypoll", "open", LandingManager::GetEventNormalParameters());
    if (auto* blocker = clickBlocker.Get()) blocker->enabled = true;
    pollIsOpened = true;
    OnlineClients::TrackAttribution("DailyPollOpened");
    if (auto* poll = DailyPollManager::Instance.Get()) {
        // The end of the closing slide hides this button, so each opening has to show it again.
        if (auto* confirm = poll->confirmPollButton.Get()) confirm->object().SetActive(true);
        co_await poll->SetupTodayPoll();
    }
    currentfloating = floatingPoll;
    SetNav(false);
    if (auto* panel = floatingPoll.Get())
        SlidePanel(*panel, 0, kSlideInSeconds, [] { PopUpBackground(true); });
}

void MainManager::OpenPollStatic() { StartRoutine(OpenPollStaticRoutine()); }

engine::Routine MainManager::OpenPollStaticRoutine() {
    // Read before the wait: a poll open now means no opening later, even if it closes within the
    // 0.2 s. One opened during the wait is caught by OpenPollTask's own check.
    const bool wasOpen = pollIsOpened;
    if (!wasOpen) engine::Log::Info("Open Poll! aha");
    co_await engine::WaitSeconds(0.2);
    if (!wasOpen) OpenPoll(false);
}

void MainManager::OpenDailyCheckIn() {
    currentfloating = floatingDailyCheckIn;
    if (auto* checkIn = DailyCheckIn::Instance.Get()) {
        if (auto* save = checkIn->saveAndAnswerBTN.Get(); save && save->object().parent()) {
            save->object().parent()->SetActive(true);
        }
    }
    SetNav(false);
    if (auto* panel = floatingDailyCheckIn.Get()) {
        SlidePanel(*panel, kCheckInOpenY, kSlideInSeconds, [] { PopUpBackground(true); });
    }
}

void MainManager::OpenPackFloating(engine::Vec2 catPos, bool /*fromCat*/) {
    engine::Log::Info("Open Packs floating with pos: ({}, {})", catPos.x, catPos.y);
    // The squared length is compared, so 1e-10 means within 0.00001 of the origin. (0, 0) gives 0
    // and needs a partner; a tile at (3, 4) gives 25 and opens without the check.
    if (catPos.x * catPos.x + catPos.y * catPos.y < 1e-10f && !HasPartner()) {
        engine::Log::Info("Categories no partner, can't playing the game");
        if (auto* ui = UIManager::Instance.Get()) {
            ui->OpenPairingLanding();
            ui->OpenSplashForPairing();
        }
        return;
    }
    auto* panel = floatingPackResults.Get();
    auto* pack = packPanel.Get();
    if (!panel || !pack) return;
    currentfloating = floatingPackResults;
    SetNav(false);
    pack->ShowHeaderAndContent();
    // The panel fades in over its backdrop; the second backdrop image waits for the tile.
    pack->ShowBackdrop(true, false);
    // Starting pose of the growth: a 510 by 510 picture placed at the tile, set before the fade so
    // the panel becomes visible there.
    if (auto* picture = pack->TopImage()) picture->sizeDelta = {kTileSize, kTileSize};
    if (auto* top = pack->PackTop()) top->anchoredPosition = catPos;
    auto* group = pack->Group();
    if (!group) return;
    // A closing fade lasts 0.5 s and may still be running; left alive, it would pull the same
    // alpha towards 0.
    engine::Tween::Kill(*group);
    pack->TakeTouches(true);
    float width = engine::Screen::width;
    if (auto* dashboard = thisCanvasGroup.Get(); dashboard && dashboard->object().parent()) {
        width = dashboard->object().parent()->Rect().rect().width;
    }
    // The tweens outlast this call, so they hold a handle and check it each time rather than keep
    // the raw pointer.
    engine::Handle<kit::PackPanel> shown(pack);
    // Three stages: a 0.1 s fade, then 0.3 s in which the top moves to (0, 0) while the picture
    // grows, then the sections and second backdrop, about 0.4 s after the call.
    engine::Tween::Fade(*group, 1, 0.1).SetEase(engine::Ease::InOutSine).OnComplete([shown, width] {
        auto* p = shown.Get();
        if (!p) return;
        if (auto* top = p->PackTop()) engine::Tween::Move(*top, {0, 0}, 0.3).SetEase(engine::Ease::OutSine);
        auto* picture = p->TopImage();
        if (!picture) return;
        engine::Tween::Size(*picture, {width, kTopImageHeight}, 0.3)
            .SetEase(engine::Ease::OutSine)
            .OnComplete([shown] {
                auto* opened = shown.Get();
                if (!opened) return;
                opened->ShowSections(true);
                opened->ShowBackdrop(true, true);
            });
    });
}

// Each flag is lowered before its popup opens, so a close triggered from the popup does not open
// it again. With `golden` false the golden flag stays raised for a later close.
void MainManager::ShowWaitingPopups(bool golden) {
    auto* home = HomePage::Instance.Get();
    if (home && home->showCurrentStreak) {
        home->showCurrentStreak = false;
        home->OpenCurrentStreak();
    }
    auto* landing = LandingManager::Instance.Get();
    if (golden && landing && landing->showGoldenPopup) {
        landing->showGoldenPopup = false;
        if (home) home->OpenPopUp(9);
    }
}

// Sends the dashboard's close event only for names it can map; for the others `section` stays null
// and nothing goes out.
void MainManager::SendCloseSection(const engine::SceneObject& panel) {
    const char* section = nullptr;
    if (panel.name() == "Poll") {
        section = "Dailypoll";
    } else if (panel.name() == "PackContainer") {
        auto* pack = panel.GetComponent<kit::PackPanel>();
        if (pack && pack->GameShown()) {
            section = "Game";
        } else {
            static const char* const kByCategory[] = {"QualityTime", "Communication", "DailyLife",
                                                      "Goals",       "Intimacy",      "Longdistance"};
            auto opened = engine::Prefs::GetString(PrefKeys::CatOpend, "");
            // Accepts exactly one digit from 0 to 5, which keeps the index inside the table: "2"
            // gives DailyLife, while "", "6" and "12" send no event. The table's order is
            // therefore tied to the stored digits.
            if (opened.size() == 1 && opened[0] >= '0' && opened[0] <= '5')
                section = kByCategory[opened[0] - '0'];
        }
    }
    if (section) LudraAnalyticsManager::Send("Main", "close", WithSection(section));
}

void MainManager::CloseFloating(std::string from) {
    // These three are reset before the panel is looked up, so the page gets its navigation back
    // even when no panel is recorded.
    SetNav(true);
    PopUpBackground(false);
    if (auto* blocker = clickBlocker.Get()) blocker->enabled = false;
    auto* panel = currentfloating.Get();
    if (!panel) return;
    auto& object = panel->object();
    const std::string& name = object.name();
    if (name == "Poll") {
        LudraAnalyticsManager::Send("dailypoll", "close", LandingManager::GetEventNormalParameters());
        // After a share with the bonus answer the chat opens and asks for the review itself.
        if (from != "Bonus") {
            GlobalDataStore::AskForReviewOnce(PrefKeys::LastTimePollRatePopup, "DailyPollClose");
        }
        ShowWaitingPopups(false);
    }
    if (name == "PackContainer") {
        auto* packs = PackManager::Instance.Get();
        if (packs && !packs->currentOpenedCat.empty()) {
            LudraAnalyticsManager::Send(packs->currentOpenedCat, "Close",
                                        LandingManager::GetEventNormalParameters());
        }
        if (auto* grid = packs ? packs->allPackContainer.Get() : nullptr) {
            auto* tiles = grid->ChildAt({1, 2});
            for (size_t i = 0; tiles && i < tiles->childCount(); ++i) {
                auto* tile = tiles->GetChild(i);
                auto* group = tile ? tile->GetComponent<engine::AlphaGroup>() : nullptr;
                if (group && tile->activeSelf())
                    engine::Tween::Fade(*group, 1, 0.1).SetEase(engine::Ease::OutSine);
            }
        }
        auto* pack = object.GetComponent<kit::PackPanel>();
        if (pack) pack->ShowBackdrop(false, false);
        if (auto* scroll = mainScrollView.Get())
            engine::Tween::Fade(*scroll, 1, 0.5).SetEase(engine::Ease::InOutSine);
        if (auto* group = pack ? pack->Group() : nullptr) {
            engine::Tween::Kill(*group);
            engine::Handle<kit::PackPanel> closed(pack);
            engine::Handle<MainManager> self(this);
            // Sections and parts are hidden only at alpha 0, so the content does not vanish in
            // view. Either object may be gone by then, hence two handles.
            engine::Tween::Fade(*group, 0, 0.5).SetEase(engine::Ease::InOutSine).OnComplete([closed, self] {
                auto* done = closed.Get();
                if (!done) return;
                done->ShowSections(false);
                done->HideParts();
                // Faded out, the panel lets touches through to the home page again.
                done->TakeTouches(false);
                if (auto* me = self.Get()) me->ShowWaitingPopups(true);
            });
        }
    } else {
        // Cleared for each panel that slides, the poll results included, since this branch takes
        // every name but PackContainer.
        pollIsOpened = false;
        // The closing slide needs its own handle: currentfloating may already refer to another
        // panel when the 0.3 s are over.
        engine::Handle<engine::SceneObject> closed(&object);
        SlidePanel(*panel, kParkedY, kSlideOutSeconds, [closed] {
            auto* done = closed.Get();
            if (!done) return;
            if (done->name() == "Poll") {
                if (auto* poll = DailyPollManager::Instance.Get()) {
                    if (auto* confirm = poll->confirmPollButton.Get()) confirm->object().SetActive(false);
                }
            } else if (done->name() == "DailyCheckIn") {
                if (auto* checkIn = DailyCheckIn::Instance.Get()) {
                    if (auto* save = checkIn->saveAndAnswerBTN.Get(); save && save->object().parent()) {
                        save->object().parent()->SetActive(false);
                    }
                }
            }
        });
    }
    // The check-in reports its section here and returns, because SendCloseSection has no entry for
    // that name. Its popups open while the panel is still sliding down, unlike the pack panel's.
    if (name == "DailyCheckIn") {
        LudraAnalyticsManager::Send("Main", "close", WithSection("Checkin"));
        auto* checkIn = DailyCheckIn::Instance.Get();
        if (checkIn && checkIn->isOpen) {
            LudraAnalyticsManager::Send("checkin", "close", LandingManager::GetEventNormalParameters());
        } else {
            engine::Log::Warning("the dailyCheck not open but we try to close it!");
        }
        ShowWaitingPopups(true);
        return;
    }
    SendCloseSection(object);
}
