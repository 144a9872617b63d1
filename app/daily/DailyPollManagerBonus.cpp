// The bonus question: its screen, the expanding bonus box and sending the answer.
#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/LxLocManager.h"
#include "app/core/Shell.h"
#include "app/daily/DailyPollManager.h"
#include "app/home/MainManager.h"
#include "app/kit/LiveChildren.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

// Counts UTF-16 units, not bytes: "né" is 2 units though it takes 3 bytes in UTF-8. The answer
// checks below compare against this count.
size_t Units(const std::string& s) { return engine::utf8::Utf16Length(s); }

// Animates the height alone: the current width is read first and passed back unchanged. A missing
// box is ignored.
void SetHeight(engine::SceneObject* box, float height) {
    if (!box) return;
    engine::Vec2 size = box->Rect().sizeDelta;
    engine::Tween::Size(box->Rect(), {size.x, height}, 0.3);
}

}  // namespace

void DailyPollManager::GoToDoOpenPoll() {
    engine::Log::Info("GoToDoOpenPoll");
    currentPollState = DailyPollState::AnswerOpenQuestion;
    ShowOnly(doOpenPollMain);
    if (auto* t = openPollTitle_Tmp.Get()) t->SetText(GetLoc(todayPoleJson.open_question_loc));
    if (auto* input = doOpenPollInput.Get()) input->SetTextWithoutNotify("");
    if (auto* b = finishOpenPoll.Get()) {
        // The listener holds a handle and looks the manager up at the tap, so it does nothing if
        // the manager is gone by then.
        engine::Handle<DailyPollManager> self(this);
        // This screen can be opened repeatedly; without the removal one tap would send the answer
        // once per opening.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->FinishOpenPoll(true);
        });
    }
}

// A bonus answer counts once the service has it: only then does the store take it, and when
// both posts failed after the send button, no results panel, card or chat follows.
engine::Task<void> DailyPollManager::FinishOpenPoll(bool toChat) {
    // Runs from two places: ConfirmPoll passes false right after a vote, the send button passes
    // true. The flag decides whether the chat may follow and whether a failed post still leads to
    // a card.
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    auto* store = GlobalDataStore::Instance.Get();
    if (GameData::HasPartner()) {
        if (api) {
            auto partner = co_await api->GetUser(*GameData::myUser->data->partnerId);
            if (partner.Success && partner.Payload) {
                GameData::myPartner = partner.Payload;
                TakePartnerAnswerFromRecord(*partner.Payload);
            }
        }
    } else {
        CloseBonusWindow();
    }
    std::string mine = store ? store->myBoniusAnswer : std::string();
    std::string theirs = store ? store->myPartnerBoniusAnswer : std::string();
    std::string text;
    // "NO" marks a missing answer and is 2 units long, so it fails this test. Once both stored
    // answers have 3 units or more, the stored text is sent again and the input is not read.
    if (Units(mine) > 2 && Units(theirs) > 2) {
        text = mine;
    } else if (auto* input = doOpenPollInput.Get()) {
        text = input->text();
    }
    // A vote without a bonus text still posts an entry; BonusText later shows this marker as not
    // answered yet.
    if (text.empty()) text = "NO";
    if (text != "NO" && !GameData::myPartner)
        SetButtonLabel(finishOpenPoll, 0, LxLocManager::text("DailyPoll/updateAnswer"), 0);

    AnswerOpenPoll body;
    body.pole = todayPole.id;
    body.relation = GameData::myUser && GameData::myUser->data ? GameData::myUser->data->relation : 0;
    body.user = GameData::myUser ? GameData::myUser->id : 0;
    // The vote's index, counted from 0: option 2 is sent as 1.
    body.answer = selected;
    body.text = text;
    engine::Log::Debug("[DailyPoll] bonus answer: {}", text);
    bool posted = false;
    if (api) {
        auto put = co_await api->UpdateOpenPoll(body);
        posted = put.Success;
        // An update is tried first and an entry is created only when that fails. Either success
        // counts, and without an ApiManager posted stays false.
        if (!posted) {
            auto created = co_await api->AnswerOpenPoll(body);
            posted = created.Success;
        }
    }
    if (posted) {
        if (store) store->myBoniusAnswer = text;
        for (auto* screen : {todayPollPanel.Get(), doOpenPollMain.Get(), openPollAnswerMain.Get()}) {
            if (screen) screen->SetActive(false);
        }
        if (auto* t = resultMyBonusAnswer.Get()) t->SetText(BonusText(text));
        currentPollState = DailyPollState::AnswerOpenQuestion;
        // Without a partner no chat follows the send button: the results come back instead of
        // an empty panel.
        if (!toChat) {
            ShowOpenPollResult();
        } else if (!GameData::HasPartner()) {
            ShowOnly(pieChartMain);
            ShowOpenPollResult();
        }
        // Read again because the store has just taken the posted text. With mine "Yes" (3) and
        // theirs "Maybe" (5) the comparison opens; with theirs still "NO" (2) it does not.
        mine = store ? store->myBoniusAnswer : std::string();
        theirs = store ? store->myPartnerBoniusAnswer : std::string();
        if (Units(mine) >= 3 && Units(theirs) >= 3) {
            if (auto* main = MainManager::Instance.Get()) {
                main->CloseFloating();
                main->OpenPollResults();
            }
            // The card goes out after a delay inside SendNotification, so the comparison panel
            // opens without waiting for it.
            SendNotification();
        } else if (toChat) {
            // This call returns early without a partner, which is why the results were brought
            // back above for that case.
            SendNotificationThenGoToChat("bonus");
        } else {
            SendNotification();
        }
    } else {
        engine::Log::Error("Create open poll not success");
        // The vote itself went through: its card still follows.
        if (!toChat) SendNotification();
    }
    LudraAnalyticsManager::Send("dailypoll", "sendBonusAnswer", Shell::GetEventNormalParameters());
}

void DailyPollManager::OpenBonusWindow() {
    // The scroll content grows by the height of the box: 1930 closed plus 900 gives 2830. A change
    // to one of these sizes needs the same change in CloseBonusWindow.
    if (auto* content = ScrollerContentBonus.Get()) content->Rect().sizeDelta = {1023, 2830};
    SetHeight(bonusRectTransform.Get(), 900);
    if (auto* box = bonusRectTransform.Get()) {
        if (auto* layout = box->GetComponent<engine::VerticalLayoutGroup>()) layout->spacing = 15;
    }
    LudraAnalyticsManager::Send("dailypoll", "openBonusInput", Shell::GetEventNormalParameters());
    if (auto* b = bonusButton.Get()) {
        engine::Handle<DailyPollManager> self(this);
        // The button is a toggle: opening hands it the closing action and closing hands it the
        // opening one. A listener left behind would run both on one tap.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->CloseBonusWindow();
        });
    }
    if (auto* arrow = bonusArrow.Get()) arrow->Rect().localRotation = 180;
}

// Also called by FinishOpenPoll and ShowOpenPollResult when the box may be closed already. The
// sizes are absolute, so a repeated call ends in the same layout.
void DailyPollManager::CloseBonusWindow() {
    SetHeight(bonusRectTransform.Get(), 0);
    if (auto* content = ScrollerContentBonus.Get()) content->Rect().sizeDelta = {1023, 1930};
    LudraAnalyticsManager::Send("dailypoll", "closeBonusInput", Shell::GetEventNormalParameters());
    // Closing also removes the option rows; ResetOptions then has no rows to restyle until they
    // are built again.
    if (auto* rows = parent.Get()) LiveChildren::DestroyAll(*rows);
    if (auto* b = bonusButton.Get()) {
        engine::Handle<DailyPollManager> self(this);
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->OpenBonusWindow();
        });
    }
    if (auto* arrow = bonusArrow.Get()) arrow->Rect().localRotation = 0;
}
