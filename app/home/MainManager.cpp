/*
 * Runs the home dashboard: it wires the poll and check-in buttons, fills the greeting, queues
 * reminders for completed games and slides in the pack page. Awake claims the shared Instance and
 * takes up a pending request to open the poll, Start attaches the handlers, and Update drives the
 * partner check and the timer of a hidden tap counter. Partner and user data come from GameData,
 * with GlobalDataStore holding photos and the partner's name alongside it. Scene objects are
 * reached through handles that are tested before use, so an absent control is skipped.
 */
#include "app/home/MainManager.h"

#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/home/HomePage.h"
#include "app/home/UIManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"

void MainManager::Awake() {
    if (auto* current = Instance.Get(); current && current != this) {
        engine::Destroy(&object());
    } else {
        Instance = this;
    }
    // Set by the chat's poll card: a dashboard made later opens the poll.
    if (engine::Prefs::GetString(PrefKeys::OpenPoll, "") == "Yes") {
        // Reset before the poll opens, so one request opens it once.
        engine::Prefs::SetString(PrefKeys::OpenPoll, "No");
        OpenPollStatic();
    }
}

namespace {

// With `clear` false the listeners already on the button stay and fn is added to them. An empty
// handle is ignored.
void Rewire(engine::Handle<engine::Button>& handle, std::function<void()> fn, bool clear = true) {
    auto* button = handle.Get();
    if (!button) return;
    if (clear) button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(fn));
}

}  // namespace

void MainManager::Start() {
    checkRate = 12.0;
    const bool debugger = EconomyServices::RemoteBool("debugger");
    if (auto* landing = LandingManager::Instance.Get(); landing && debugger)
        landing->consolePopupShown = true;
    engine::Handle<MainManager> self(this);
    // Turns a method without arguments into a handler. The handle is resolved at the tap, so a
    // handler that outlives this object does nothing.
    auto call = [self](void (MainManager::*fn)()) {
        return [self, fn] {
            if (auto* me = self.Get()) (me->*fn)();
        };
    };
    auto close = [self] {
        if (auto* me = self.Get()) me->CloseFloating("");
    };
    if (auto* ping = pingPartnerBtn.Get()) {
        // The button gets its handler only while the poll is unsent. In any other state the label
        // changes instead, and a status other than "waitMate" reads as a result waiting in chat.
        if (pollStatus == "notSent") {
            ping->onClick.AddListener(call(&MainManager::SendJsonToChat));
        } else if (auto* label = pingPartnerText.Get()) {
            label->SetText(pollStatus == "waitMate" ? "Waitting for your mate!" : "See result in chat.");
        }
    }
    // OpenPoll takes an argument, so it cannot go through `call`.
    Rewire(myPollButton, [self] {
        if (auto* me = self.Get()) me->OpenPoll(false);
    });
    Rewire(myDailyCheckInButton, call(&MainManager::OpenDailyCheckIn));
    Rewire(closeDailyCheckIn, close, false);
    Rewire(closeFloatingButton, close);
    if (auto* label = chatAboutItText.Get()) label->SetText(LxLocManager::text("DailyPoll/dpChat"));
    Rewire(chatAboutItButton, [self] {
        if (auto* ui = UIManager::Instance.Get()) ui->CreateChatPanel(0.5f, "None");
        if (auto* landing = LandingManager::Instance.Get()) landing->DisableNav();
        if (auto* me = self.Get()) me->CloseFloating("");
    });
    Rewire(closeCompareResaults, close, false);
    if (auto* text = testingInfoText.Get(); text && debugger) text->SetActive(true);
}

void MainManager::Update() {
    if (engine::Input::GetKeyDown(engine::Key::G)) {
        if (auto* landing = LandingManager::Instance.Get()) landing->showGoldenPopup = false;
        if (auto* home = HomePage::Instance.Get()) home->OpenPopUp(9);
    }
    PartnerCheck();
    if (cheatingIsCounting) {
        // The timer runs from the first tap and later taps do not restart it, so the limit covers
        // the whole run of taps, not the pause between two.
        cheatingClickTimer += engine::Time::deltaTime;
        if (cheatingClickTimer > cheatingMaxTimeBetweenClicks) CheatingResetClickCount();
    }
}

void MainManager::CheatingOnButtonClick() {
    if (!cheatingIsCounting) {
        cheatingClickTimer = 0;
        cheatingIsCounting = true;
    }
    // Taps one to nine only count; the tenth shows the text and clears the counter, so a new run
    // starts from zero.
    if (++cheatingClickCount >= 10) {
        CheatingEnableText();
        CheatingResetClickCount();
    }
}

// All three fields go back together; a count left over would shorten the next run.
void MainManager::CheatingResetClickCount() {
    cheatingIsCounting = false;
    cheatingClickCount = 0;
    cheatingClickTimer = 0;
}

void MainManager::CheatingEnableText() {
    if (auto* text = testingInfoText.Get()) text->SetActive(true);
}

void MainManager::CheatingDisableText() {
    if (auto* text = testingInfoText.Get()) text->SetActive(false);
}

void MainManager::SetupDataInTopContainer() {
    std::string greeting = LxLocManager::text("HomePage/goodMorning");
    std::string name;
    if (GameData::myUser) {
        // A loaded user without a name gives an empty name; the landing screen's username is used
        // only when no user is loaded.
        name = GameData::myUser->name.value_or("");
    } else if (auto* landing = LandingManager::Instance.Get()) {
        name = landing->username;
    }
    // 9 is the length of "{partner}". Only the first occurrence is replaced, and a text without it
    // is shown unchanged.
    if (auto at = greeting.find("{partner}"); at != std::string::npos) greeting.replace(at, 9, name);
    if (auto* title = topTitleTMP.Get()) title->SetText(greeting);
    auto* store = GlobalDataStore::Instance.Get();
    // For the user the stored photo wins over the one in the record. For the partner below it is
    // the reverse: the store only fills a gap, and the result is then written back to it.
    if (store && store->clientProfilePhoto) {
        engine::Log::Info("load client profile image from global store!");
        if (GameData::myUser) GameData::myUser->profileImg = store->clientProfilePhoto;
    }
    if (GameData::myPartner) {
        auto& partner = *GameData::myPartner;
        if (!partner.profileImg && store) partner.profileImg = store->partnerProfilePhoto;
        if (partner.profileImg) {
            if (store) {
                store->partnerProfilePhoto = partner.profileImg;
                store->partnerName = partner.name.value_or("");
            }
            engine::Log::Info("new partner myPartnerId: {}", myPartnerId);
            if (myPartnerId != 0) {
                // The paired screen opens once for the partner the poll found, not on every
                // later header refresh.
                myPartnerId = 0;
                if (auto* ui = UIManager::Instance.Get()) ui->OpenFinishPair();
            }
        }
    }
    if (!toShowMainContainor.empty()) {
        if (auto* content = toShowMainContainor[0].Get()) content->SetActive(true);
    }
}

void MainManager::GetCompletedGames() {
    engine::Log::Info("[Replay Notif] OneTime GameComleted!");
    // Both lists are needed, since completedGames holds only ids and the details come from
    // allGames.
    if (GameData::completedGames.empty() || GameData::allGames.empty()) return;
    engine::Log::Info("[Replay Notif] games count: {}", GameData::completedGames.size());
    engine::Log::Info("[Replay Notif] all games count: {}", GameData::allGames.size());
    auto* store = GlobalDataStore::Instance.Get();
    for (int id : GameData::completedGames) {
        const VelmorClass::Vl_Game* game = nullptr;
        for (const auto& g : GameData::allGames) {
            if (g.id == id) {
                game = &g;
                break;
            }
        }
        // A completed id that is not in allGames gets no reminder, and the loop goes on with the
        // next.
        if (!game) continue;
        VelmorClass::LocalizedGame_main reminder;
        reminder.id = game->id;
        reminder.type = GlobalDataStore::GameTypeName(GlobalDataStore::GetGameTypeFromNumber(game->type));
        reminder.text_loc = game->content;
        // When no topic matches the game's subCategory, the icon keeps its default value.
        for (const auto& topic : GameData::packCategories) {
            if (topic.id == game->subCategory) {
                reminder.icon = topic.iconName;
                break;
            }
        }
        if (store) store->GameReminderNotification(reminder, 0);
    }
}

// Starts the task and drops it, so the caller does not wait for the slide to end.
void MainManager::OpenPack() { OpenPackTask(); }

engine::Task<void> MainManager::OpenPackTask() {
    auto self = co_await engine::Bind(this);
    auto* ui = UIManager::Instance.Get();
    auto* container = ui ? ui->CanvasUIContainer.Get() : nullptr;
    // packRect is a callable that makes the page inside the container, so it is tested before the
    // call and its result after.
    if (!container || !packRect) co_return;
    auto* page = packRect(container->object());
    if (!page) co_return;
    page->Rect().SetAsLastSibling();
    // Placed one screen width to the right before the tween starts: with a width of 1080, x runs
    // from 1080 to 0 in a quarter of a second. Being the last sibling, the page lies over the
    // others as it moves.
    page->Rect().anchoredPosition = {ui->ScreenWidth, 0};
    co_await engine::Tween::Move(page->Rect(), {0, 0}, 0.25).SetEase(engine::Ease::OutCubic).AsTask();
}

void MainManager::Back() {
    auto* group = thisCanvasGroup.Get();
    // Without a canvas group there is nothing to fade, so the object is destroyed at once.
    if (!group) {
        engine::Destroy(&object());
        return;
    }
    // The object may be destroyed by something else during the 0.2 second fade, so the callback
    // holds a handle and checks it.
    engine::Handle<engine::SceneObject> page(&object());
    engine::Tween::Fade(*group, 0, 0.2).OnComplete([page] {
        if (auto* p = page.Get()) engine::Destroy(p);
    });
}
