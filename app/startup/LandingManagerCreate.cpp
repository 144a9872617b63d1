// Account creation: the questionnaire's answers become a user on the service, then the user's
// own relation, whose code the pairing page shows. One run at a time: the finish button is
// disabled as soon as a press passes the gate. A failed user creation brings the questionnaire
// back with its answers; a failed relation creation leaves the account standing, is tried once
// more, and otherwise left to the partner poll, which creates a relation for an account without one.
#include "app/core/ApiManager.h"
#include "app/core/AppSettings.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/OnlineClients.h"
#include "app/core/PrefKeys.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/NotificationManager.h"
#include "app/kit/ProfileUI.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/LandingManager.h"
#include "app/startup/OnBoardAnimation.h"
#include "engine/core/Log.h"
#include "engine/push/PushClient.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/AlphaGroup.h"

namespace {

void ShowLabel(const engine::Handle<engine::Label>& label, bool shown) {
    if (auto* l = label.Get()) l->object().SetActive(shown);
}

// How long the second relation creation waits after the first failed.
constexpr int kRelationRetryMs = 2000;

}  // namespace

void LandingManager::GoSubmitCreateName(int StageOfRealationship) {
    if (accountCreationRunning) {
        engine::Log::Info("[App Steps] account creation already running");
        return;
    }
    if (!userSetInformation) {
        ShowScreen(fillOptionsHint2, true);
        userSetInformation = true;
        return;
    }
    accountCreationRunning = true;
    if (auto* finish = finishUp.Get()) finish->SetInteractable(false);
    CreateAccountTask(StageOfRealationship);
}

engine::Task<void> LandingManager::CreateAccountTask(int stageOfRelationship) {
    auto self = co_await engine::Bind(this);
    OnlineClients::TrackAttribution("OnboardingFinish");
    auto goals = GetEventNormalParameters();
    goals["goals"] = GoalsText(selectedInterests);
    LudraAnalyticsManager::Send("Onboarding", "ScreenTwoOpen", goals);
    LudraAnalyticsManager::Send("Onboarding", "Save", GetEventNormalParameters());
    OutroButtonAnimation(finishUp.Get());
    if (auto* animation = onBoardAnimation.Get()) animation->FadeOutFinalPhase();
    co_await engine::Delay(900);

    ShowScreen(fillOptionsHint2, false);
    ShowLabel(createAccountFailedText, false);
    userSetInformation = false;

    // The push subscription id, when the push set-up has found it already, goes with the account.
    const auto pushId = user.data ? user.data->oneSignalId : std::nullopt;
    user = VelmorClass::User{};
    user.name = username;
    user.country = country;
    user.platform = platform;
    engine::Log::Info("Database starting create user.");
    user.appleId = appleId;
    user.facebookId = facebookId;
    user.email = email;
    VelmorClass::UserData data;
    data.gender = gender;
    data.relationshipAge = relationshipAge;
    data.relationshopStatus = relationShipStatus.Get() ? relationShipStatus->text() : std::string();
    data.interestList = selectedInterests;
    data.quizMessageIdIndex = std::vector<int>{};
    data.quizMessageIdValue = std::vector<int64_t>{};
    data.oneSignalId = pushId;

    if (auto* store = GlobalDataStore::Instance.Get()) {
        store->SetClientProfilePhoto(userProfilePicImg);
        store->clientName = username;
    }
    SelectLastCanvas();
    ShowScreen(LandingCanvasGroup, false);
    ShowScreen(CreateProfileCanvasGroup, false);
    if (connectAfterRegister) ShowScreen(ConfirmPairCanvasGroup, true);
    ShowScreen(FinishPairCanvasGroup, false);
    ShowScreen(StageOfRelationshipAndInterestCanvasGroup, false);
    ShowScreen(InterestPanelCanvasGroup, false);

    const bool randomPath = stageOfRelationship == 0 && AppSettings::DeveloperAids();
    if (randomPath) {
        co_await RandomCodePath();
    } else {
        GoToPairingPage();
        ShowOwnCode("");
    }

    ++screenNumber;
    data.xPoints = xPoints;
    user.data = data;
    user.active = true;
    // The award for the account is shown now; the stored points lack it until the next save. It is
    // the same 5 points the stage page gives, once.
    creationAwarded = !statsChanged;
    if (creationAwarded) {
        xPoints += 5;
        statsChanged = true;
    }
    UpdateXPointsUI(0);

    auto created = co_await ApiManager::Instance->CreateUser(user);
    if (!created.Success || !created.Payload) {
        engine::Log::Error("create user response fail :{}", created.ResponseCode);
        AccountCreationFailed();
        co_return;
    }
    VelmorClass::User account = *created.Payload;
    if (auto* main = MainManager::Instance.Get()) {
        if (auto* info = main->testingInfoText.Get()) {
            if (auto* label = info->GetComponent<engine::Label>()) {
                label->SetText("ID: " + std::to_string(account.id) +
                               ", Android, B: " + std::to_string(appBuild));
            }
        }
    }
    // Push goes on for this device now that it has an account to send to.
    NotificationManager::Push().SetPushEnabled(true);
    EmptyAllOnboardingSlots();
    ResetProfileCreatePage();
    engine::Prefs::SetString(PrefKeys::HasUserName, account.name.value_or(""));

    bool related = co_await CreateRelationFor(account.id);
    if (!related) {
        engine::Log::Warning("[App Steps] relation creation failed; trying once more");
        co_await engine::Delay(kRelationRetryMs);
        bool again = co_await CreateRelationFor(account.id);
        related = again;
    }

    engine::Handle<LandingManager> landing(this);
    ConnectToSendbird(std::to_string(account.id), [landing](std::optional<ChatUser> chatUser) {
        if (auto* me = landing.Get()) me->OnChatUserAfterCreate(std::move(chatUser));
    });
    OnlineClients::TrackAttribution("AccountCreated");

    if (!account.data) account.data = VelmorClass::UserData{};
    account.data->relation = related && GameData::myRelation ? GameData::myRelation->id : 0;
    const std::string code = myCodeInput.Get() ? myCodeInput->text() : std::string();
    account.data->myPairCode = code.empty() ? std::nullopt : std::optional<std::string>(code);
    account.data->partnerId = std::nullopt;
    account.profileImg = userProfilePicImg;
    user = account;
    GameData::myUser = account;
    if (account.data->relation != 0) {
        engine::Prefs::SetString(PrefKeys::HasRelation, std::to_string(account.data->relation));
    }
    engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, std::to_string(account.id));
    if (auto* store = GlobalDataStore::Instance.Get()) {
        store->clientName = account.name.value_or("");
        if (!store->clientProfilePhoto) store->SetClientProfilePhoto(account.profileImg);
    }
    UpdateXPointsUI(0);
    ShowScreen(LoginPanelCanvasGroup, false);
    // The home page waits under the pairing page, built for the new account.
    if (!HomePage::Instance) {
        if (auto* ui = UIManager::Instance.Get()) ui->CreatePageMain();
    }
    if (auto* home = HomePage::Instance.Get()) home->InitHomePage(false);
    ShowOwnCode(account.data->myPairCode.value_or(""));
    CloseLoginFloating();
    if (!related) StartRoutine(ShowCodeWhenItComes());
    accountCreationRunning = false;
    co_await engine::Delay(900);
    NotificationManager::Push().PromptForPushPermission();
}

engine::Task<bool> LandingManager::CreateRelationFor(int userId) {
    auto self = co_await engine::Bind(this);
    VelmorClass::Relation relation;
    relation.active = true;
    relation.user1 = userId;
    relation.chatId = "New Relation";
    auto answer = co_await ApiManager::Instance->CreateRelation(relation);
    if (!answer.Success || !answer.Payload || !answer.Payload->code) co_return false;
    VelmorClass::Relation made = *answer.Payload;
    made.user2 = std::nullopt;
    GameData::myRelation = made;
    ShowOwnCode(*made.code);
    engine::Log::Info("Databas relation has been created : {}", made.id);
    engine::Prefs::SetString(PrefKeys::HasRelation, std::to_string(made.id));
    co_return true;
}

// The developer path: join whoever waits under the code "RANDOM", or wait there.
engine::Task<void> LandingManager::RandomCodePath() {
    auto self = co_await engine::Bind(this);
    auto found = co_await ApiManager::Instance->SearchRelationByCode("RANDOM");
    if (found.Success && found.Payload) {
        engine::Log::Info("Connect to Random user!");
    } else if (GameData::myRelation && GameData::myUser) {
        GameData::myRelation->code = "RANDOM";
        auto put = co_await ApiManager::Instance->UpdateRelation(*GameData::myRelation);
        if (put.Success && GameData::myUser) {
            engine::Log::Info("Code to RANDOM");
            if (!GameData::myUser->data) GameData::myUser->data = VelmorClass::UserData{};
            GameData::myUser->data->myPairCode = "RANDOM";
            auto saved = co_await ApiManager::Instance->UpdateUser(*GameData::myUser);
            if (saved.Success) engine::Log::Info("Updated!");
        }
    }
    if (auto* field = myCodeInput.Get()) field->SetTextWithoutNotify("Your Code");
}

void LandingManager::ShowOwnCode(const std::string& code) {
    if (auto* field = myCodeInput.Get()) field->SetTextWithoutNotify(code);
    ShowCodeOnItsWay(code.empty());
}

// Waits for the relation the partner poll creates for an account that has none, then shows its code.
engine::Routine LandingManager::ShowCodeWhenItComes() {
    co_await engine::WaitUntil([] { return GameData::myRelation && GameData::myRelation->code; });
    ShowOwnCode(*GameData::myRelation->code);
}

void LandingManager::AccountCreationFailed() {
    CloseFloating();
    ShowScreen(ConfirmPairCanvasGroup, false);
    ShowScreen(InterestPanelCanvasGroup, true);
    // The final fade-out left the step's elements transparent: bring them in again.
    if (auto* animation = onBoardAnimation.Get()) {
        animation->ResetAllTheAnimations();
        animation->OnboardThirdPhase();
    }
    ShowLabel(createAccountFailedText, true);
    if (creationAwarded) {
        xPoints -= 5;
        statsChanged = false;
        creationAwarded = false;
    }
    UpdateXPointsUI(0);
    if (auto* finish = finishUp.Get()) finish->SetInteractable(true);
    // The answers stand, so the next press tries again at once.
    userSetInformation = true;
    accountCreationRunning = false;
}

// The new account's chat user: its name and photo go to the chat service; without a chat user
// the overlay covers the screen while one more connect is tried.
void LandingManager::OnChatUserAfterCreate(std::optional<ChatUser> chatUser) {
    if (!chatUser) {
        engine::Log::Info("there is Connection issue the user didnt created!!.");
        if (auto* waiting = WaitingManager::Instance.Get()) waiting->ShowWaiting(true);
        engine::Log::Info("Try again! to create the user in SendBird");
        SendBirdTryAgain();
        return;
    }
    engine::Log::Debug("SendBird connect to server after create the user! : {}", chatUser->nickname);
    engine::Log::Debug("SendBird connect to server after create the user ID! : {}", chatUser->userId);
    if (auto* main = MainManager::Instance.Get()) {
        if (auto* avatar = main->mainProfilePic.Get()) avatar->Resign();
    }
    connectedToSendBird = true;
    const bool photo = engine::DataFolder::Exists(pathProfileImg) && GameData::hasProfilePic;
    UpdateUserAndPicSendbird(user, photo ? std::optional<std::string>(pathProfileImg) : std::nullopt);
}
