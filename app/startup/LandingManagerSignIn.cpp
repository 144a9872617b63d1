// The ways in besides plain onboarding: the login sheet, the e-mail sign-up and the Apple and
// Facebook sign-ins with their account look-ups.
#include <cctype>

#include "app/core/AddressableManager.h"
#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/OnlineClients.h"
#include "app/core/PrefKeys.h"
#include "app/home/WaitingManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"

namespace {

// SlideSheet compares its target with this value exactly to decide on the blur, so callers should
// pass the constants and not a nearby number.
constexpr float kSheetOpenY = 0;
constexpr float kSheetClosedY = -2500;

bool IsWordChar(char c) {
    // The cast is required: isalnum has undefined behaviour for negative values, which a plain
    // char can hold for bytes outside ASCII.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The one place that moves the login sheet, so position and blur stay in step. The blur switches
// at once, while the sheet is still travelling.
void SlideSheet(LandingManager& landing, float y, double seconds) {
    if (auto* sheet = landing.floatingLogin.Get()) engine::Tween::MoveY(*sheet, y, seconds);
    if (auto* blur = landing.backgroundBlure.Get()) blur->enabled = y == kSheetOpenY;
}

}  // namespace

void LandingManager::OpenLoginFloating() {
    LudraAnalyticsManager::Send("Onboarding", std::string("WelcomeLog"), GetEventNormalParameters());
    currentfloating = floatingLogin;
    // The panel has to be active before the slide starts, or the movement would not be seen.
    if (auto* panel = LoginPanelCanvasGroup.Get()) panel->SetActive(true);
    DisableNav();
    SlideSheet(*this, kSheetOpenY, 0.5);
    if (auto* close = floatingLoginClose.Get()) {
        // Each opening adds a listener, so the old ones go first; otherwise a second opening would
        // make one tap close the sheet twice. This also removes listeners added elsewhere.
        close->onClick.RemoveAllListeners();
        // The button may outlive the controller, so the listener holds a handle and checks it when
        // it runs.
        engine::Handle<LandingManager> self(this);
        close->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->CloseLoginFloating();
        });
    }
}

// Slides the sheet out and takes the blur away; the login panel object itself stays active.
void LandingManager::CloseLoginFloating() { SlideSheet(*this, kSheetClosedY, 1.0); }

void LandingManager::OpenCreateAccountPanel() {
    engine::Log::Info("Open Create Account Page!");
    // Called while the current screen is still active, before the loop switches the screens off.
    SelectLastCanvas();
    for (auto* screen : {LandingCanvasGroup.Get(), CreateProfileCanvasGroup.Get(), FinishPairCanvasGroup.Get(),
                         StageOfRelationshipAndInterestCanvasGroup.Get(), InterestPanelCanvasGroup.Get(),
                         LoginPanelCanvasGroup.Get()}) {
        if (screen) screen->SetActive(false);
    }
    if (auto* screen = CreateAccountCanvasGroup.Get()) screen->SetActive(true);
}

bool LandingManager::IsValidEmail(const std::string& text) {
    // Checked by hand, in one pass, and only up to the longest address mail can carry, so no text
    // can make the check slow.
    if (text.size() > kMaxEmailLength) return false;
    // Only the first '@' is looked for. A second one is refused by the loops below, since it is
    // neither a word character, a hyphen nor a dot.
    auto at = text.find('@');
    if (at == 0 || at == std::string::npos) return false;
    for (size_t i = 0; i < at; ++i) {
        if (!IsWordChar(text[i]) && text[i] != '.' && text[i] != '-') return false;
    }
    // One domain label (word characters and hyphens), then one or more ".xx" or ".xxx".
    size_t dot = text.find('.', at + 1);
    // The second test refuses an empty label, as in "ann@.com".
    if (dot == std::string::npos || dot == at + 1) return false;
    for (size_t i = at + 1; i < dot; ++i) {
        if (!IsWordChar(text[i]) && text[i] != '-') return false;
    }
    size_t i = dot;
    while (i < text.size()) {
        if (text[i] != '.') return false;
        size_t n = 0;
        while (i + 1 + n < text.size() && IsWordChar(text[i + 1 + n])) ++n;
        // A trailing dot gives n = 0 and is refused here as well.
        if (n < 2 || n > 3) return false;
        i += 1 + n;
    }
    return true;
}

void LandingManager::CheckAndSignUpWithEmail() {
    // A missing input field reads as empty text, which fails the check and shows the error like
    // any wrong address.
    std::string text = emailInputText ? emailInputText->text() : std::string();
    if (!IsValidEmail(text)) {
        engine::Log::Info("Please check your email!");
        if (auto* error = emailErrorText.Get()) error->object().SetActive(true);
        return;
    }
    if (auto* error = emailErrorText.Get()) error->object().SetActive(false);
    engine::Log::Info("Your email is good, we need to check if the email already exsit!");
    EmailSignUpTask(std::move(text));
}

engine::Task<void> LandingManager::EmailSignUpTask(std::string text) {
    auto self = co_await engine::Bind(this);
    // The answer only goes to the log; both outcomes continue into onboarding.
    bool exists = co_await CheckEmailIdExisted(text);
    engine::Log::Info("Email exist: {}", exists ? "True" : "False");
    // Sign-up only: an account found by its address is never signed in, and there is no password.
    email = text;
    HandOverToOnboarding();
}

// A failed request gives the same false as an unknown address. The ApiManager instance must exist
// here, since it is used without a check, as in the Apple and Facebook look-ups.
engine::Task<bool> LandingManager::CheckEmailIdExisted(std::string emailId) {
    auto self = co_await engine::Bind(this);
    auto found = co_await ApiManager::Instance->GetEmailId(emailId);
    if (found.Success && found.Payload) {
        engine::Log::Debug("EmailId yes: {}", found.Payload->email.value_or(""));
        co_return true;
    }
    engine::Log::Info("EmailId No!");
    co_return false;
}

void LandingManager::StoreFoundAccount(const VelmorClass::User& found) {
    // Only an active account becomes the one the next start restores: an inactive one is not
    // signed in, and whatever was stored stays.
    if (found.active) engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, std::to_string(found.id));
}

// ---- Apple ----

void LandingManager::SignInWithApple() {
    engine::Log::Info("Sign in with apple");
    LudraAnalyticsManager::Send("Onboarding", std::string("ContinueApple"), GetEventNormalParameters());
    OnlineClients::TrackAttribution("AppleStart");
    engine::device::AppleLoginArgs args;
    engine::Log::Info("loginArgs: {}", args.Options());
    // Created on first use and kept as a member, so later taps reuse it. Where Apple sign-in is
    // not supported it stays empty, and the attempt ends after the start has been tracked.
    if (!_appleAuthManager && engine::device::AppleAuthManager::Supported())
        _appleAuthManager = std::make_unique<engine::device::AppleAuthManager>();
    if (!_appleAuthManager) return;
    engine::Handle<LandingManager> self(this);
    _appleAuthManager->LoginWithAppleId(
        args,
        [self](engine::device::AppleCredential credential) {
            if (auto* me = self.Get()) me->AppleCredentialTask(std::move(credential));
        },
        [self](engine::device::AppleError error) {
            if (auto* me = self.Get()) me->OnAppleError(std::move(error));
        });
}

void LandingManager::OnAppleError(engine::device::AppleError error) {
    engine::Log::Warning("Sign in with apple faild {} {}", engine::device::AppleErrorName(error.code),
                         error.message);
    OnlineClients::TrackAttribution("AppleFailure");
}

// Decides between the two ways on: an active account with this Apple id is adopted, and anything
// else, including an inactive account, goes to onboarding with the name, id and e-mail filled in.
engine::Task<void> LandingManager::AppleCredentialTask(engine::device::AppleCredential credential) {
    auto self = co_await engine::Bind(this);
    OnlineClients::TrackAttribution("AppleCredential");
    // Stored before the look-up, so the id is kept whether the user logs in or signs up.
    engine::Prefs::SetString(PrefKeys::AppleUserId, credential.user);
    auto found = co_await CheckAppleIdExisted(credential.user);
    if (found && found->active) {
        engine::Log::Info("this AppleId already existed! with user");
        engine::Log::Info("login user with appleid!");
        AdoptAccount(found->id, false);
        co_return;
    }
    engine::Log::Debug("Apple full name present: {}, user: {}", credential.fullName.has_value(), credential.user);
    // Apple supplies the name only the first time a user authorises the app, so later attempts
    // arrive without one and get the fixed name below.
    if (credential.fullName) {
        const auto& n = *credential.fullName;
        // The space is always added: a given name "Ann" without a family name becomes "Ann " with
        // a trailing space.
        username = n.givenName.value_or("") + " " + n.familyName.value_or("");
        engine::Log::Debug("[Login] grab the name from AppleID FistName: {} and last name: {} and nickName: {}",
                           n.givenName.value_or(""), n.familyName.value_or(""), n.nickname.value_or(""));
    } else {
        username = "AppleUser";
    }
    engine::Log::Debug("Username from apple: {}", username);
    appleId = credential.user;
    email = credential.email;
    engine::Log::Info("Apple id take our vars!");
    HandOverToOnboarding();
}

// Returns an inactive account too, so the caller must test active itself. A failed request looks
// the same as an unknown id. A found active account is stored for the next start before the caller
// sees it.
engine::Task<std::optional<VelmorClass::User>> LandingManager::CheckAppleIdExisted(std::string id) {
    auto self = co_await engine::Bind(this);
    auto found = co_await ApiManager::Instance->GetAppleId(id);
    if (found.Success && found.Payload) {
        engine::Log::Debug("appleId yes: {}", found.Payload->appleId.value_or(""));
        engine::Log::Debug("appleId yes userId: {}", found.Payload->id);
        StoreFoundAccount(*found.Payload);
        co_return found.Payload;
    }
    engine::Log::Info("AppleId No!");
    co_return std::nullopt;
}

// ---- Facebook ----

void LandingManager::SignInWithFB() {
    engine::Log::Info("Sign In With Facebook!");
    // Ends a session left from an earlier attempt, so the IsLoggedIn test in AuthCallResult speaks
    // for this one.
    engine::device::FacebookSdk::LogOut();
    // The SDK is initialised once; later taps go straight to the login request.
    if (engine::device::FacebookSdk::IsInitialized()) {
        SetInit();
        return;
    }
    engine::Handle<LandingManager> self(this);
    engine::device::FacebookSdk::Init(
        [self] {
            if (auto* me = self.Get()) me->SetInit();
        },
        [self](bool shown) {
            if (auto* me = self.Get()) me->OnHideLudra(shown);
        });
}

// Reached from both the fresh and the already initialised path. The login state is only logged
// here, and the login is requested either way.
void LandingManager::SetInit() {
    OnlineClients::TrackAttribution("FacebookReady");
    engine::Log::Info(engine::device::FacebookSdk::IsLoggedIn() ? "Logged in Successfuly" : "FB is not loggid in");
    FbLogin();
}

// Stops scaled time while the SDK's own screen covers the app, and sets it back to normal speed
// when the app shows again.
void LandingManager::OnHideLudra(bool isGameShow) { engine::Time::timeScale = isGameShow ? 1 : 0; }

void LandingManager::FbLogin() {
    engine::Handle<LandingManager> self(this);
    engine::device::FacebookSdk::LogInWithReadPermissions(
        {"public_profile", "email", "user_friends"}, [self](engine::device::FacebookLoginResult result) {
            if (auto* me = self.Get()) me->AuthCallResult(std::move(result));
        });
}

// An error ends the attempt and is tracked as a failure. A result without an error but without a
// login, such as a cancelled dialog, ends with a log line only. The profile is requested only
// after both tests.
void LandingManager::AuthCallResult(engine::device::FacebookLoginResult result) {
    if (!result.error.empty()) {
        engine::Log::Info(result.error);
        OnlineClients::TrackAttribution("FacebookFailure");
        return;
    }
    if (!engine::device::FacebookSdk::IsLoggedIn()) {
        engine::Log::Info("Login Faild");
        return;
    }
    engine::Log::Info("FB logged in");
    engine::Handle<LandingManager> self(this);
    engine::device::FacebookSdk::Api("/me?fields=id,first_name,last_name,email",
                                     [self](engine::device::FacebookGraphResult profile) {
                                         if (auto* me = self.Get()) me->FacebookProfileTask(std::move(profile));
                                     });
}

// The Facebook counterpart of AppleCredentialTask: the profile gives the id, the id is looked up,
// and an active account is adopted while everything else goes to onboarding.
engine::Task<void> LandingManager::FacebookProfileTask(engine::device::FacebookGraphResult profile) {
    auto self = co_await engine::Bind(this);
    if (!profile.error.empty()) {
        engine::Log::Info("Failed to get user ID: {}", profile.error);
        OnlineClients::TrackAttribution("FacebookFailure");
        co_return;
    }
    OnlineClients::TrackAttribution("FacebookProfile");
    // A field absent from the reply reads as empty text, so a profile without a last name does not
    // stop the sign-in.
    auto field = [&](const char* key) {
        auto it = profile.resultDictionary.find(key);
        return it == profile.resultDictionary.end() ? std::string() : it->second;
    };
    const std::string id = field("id"), first = field("first_name"), last = field("last_name");
    engine::Log::Debug("User ID: {}, First Name: {}, Last Name: {}, Email: {}", id, first, last, email.value_or(""));
    engine::Log::Info("now check if not existed create new one eles grab user and login!");
    auto found = co_await CheckFacebookIdExisted(id);
    // An inactive account is treated like an unknown one and continues into onboarding.
    if (found && found->active) {
        engine::Log::Info("this FacebookId already existed!");
        engine::Log::Info("login user with facebookid!");
        AdoptAccount(found->id, true);
        co_return;
    }
    engine::Log::Info("Facebook id set username!");
    // Hidden only on the way to onboarding; for an adopted account AdoptAccount slides the sheet
    // out instead.
    if (auto* panel = LoginPanelCanvasGroup.Get()) panel->SetActive(false);
    username = first + " " + last;
    engine::Log::Debug("[Login] grab the name from FBID: {}", username);
    facebookId = id;
    email = std::string();
    engine::Log::Info("facebook id take our vars!");
    HandOverToOnboarding();
}

// Works like CheckAppleIdExisted: inactive accounts are returned but not stored, and a failed
// request reads as no account.
engine::Task<std::optional<VelmorClass::User>> LandingManager::CheckFacebookIdExisted(std::string id) {
    auto self = co_await engine::Bind(this);
    auto found = co_await ApiManager::Instance->GetFacebookId(id);
    if (found.Success && found.Payload) {
        engine::Log::Debug("facebookId yes: {}", found.Payload->facebookId.value_or(""));
        StoreFoundAccount(*found.Payload);
        co_return found.Payload;
    }
    engine::Log::Info("facebookId No!");
    co_return std::nullopt;
}

// ---- hand-overs ----

void LandingManager::AdoptAccount(int accountId, bool fromFacebook) {
    engine::Log::Info("Make the one singla Init!");
    // Covers the screen while the account loads. ConfirmCouple hides it again once the partner has
    // been fetched.
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->ShowWaiting(true);
    // Only the Facebook way hides the welcome screen here and turns navigation back on at the end,
    // after OpenLoginFloating had turned it off.
    if (fromFacebook) {
        if (auto* welcome = LandingCanvasGroup.Get()) welcome->SetActive(false);
    }
    SlideSheet(*this, kSheetClosedY, 1.0);
    if (auto* assets = AddressableManager::Instance.Get()) assets->GetSendBirdUser(std::to_string(accountId), false, true);
    // The same key and id that StoreFoundAccount wrote during the look-up. RestoreTask falls back
    // on this id when the chat service is down.
    engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, std::to_string(accountId));
    if (fromFacebook) EnableNav();
}

// The common end of the e-mail, Apple and Facebook ways. Each must have set its own fields
// beforehand, because they are read here.
void LandingManager::HandOverToOnboarding() {
    country = GameData::user_info && GameData::user_info->countryCode ? *GameData::user_info->countryCode : "NA";
    platform = "Android";
    gender = selectedGender;
    // The sheet and the create-account screen stay where they are; step 1 comes in above them.
    if (auto* step = CreateProfileCanvasGroup.Get()) step->SetAsLastSibling();
    // Passes on all four fields whichever way the user came. The e-mail way sets only email, so
    // the others go along as they already stood.
    StartOnboardingPrefilled(username, appleId, facebookId, email);
}
