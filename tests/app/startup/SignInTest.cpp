// Signing in from the login sheet: Apple and Facebook adopt an active account, prefill
// onboarding otherwise, and leave the sheet open on a cancel or an error; e-mail only signs up.
#include <algorithm>

#include "app/core/PrefKeys.h"
#include "support/app/startup/SignInScene.h"
#include "world/services/FacebookGraph.h"

namespace {

using engine::device::AppleAnswer;
using engine::device::AppleCredential;
using engine::device::AppleFullName;
using engine::device::FacebookLoginAnswer;
using engine::device::SignInScript;

// The tests drive the login sheet through its buttons: a test queues the answer the device dialog
// will give, opens the sheet, taps, then runs frames until the outcome shows. The outcome is read
// from the landing controller's fields, the stored preferences, the connections made and the
// attribution tokens. The answer has to be queued before the tap that asks for it. The tests that
// loop over dialog answers rebuild the scene for each case, so no sheet position, token or
// preference carries over from the case before.
class SignIn : public SignInScene {
  protected:
    // Presses the sheet's Apple or Facebook button with the dialog answered as given.
    void SignInWith(bool apple) {
        OpenSheet();
        // A fatal check here ends this helper and not the calling test, which then goes on to its
        // own waits and checks.
        ASSERT_TRUE(Tap(apple ? landing->appleLoginButton->object() : landing->facebookLoginButton->object()));
    }
    // Looks for the token anywhere in the list, so the order of tokens and extra ones beside it do
    // not matter.
    bool Has(const std::vector<std::string>& tokens, const std::string& token) {
        return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
    }
};

}  // namespace

TEST_F(SignIn, AnActiveAccountOfTheOutsideIdIsSignedIn) {
    // The two tokens expected on the way: one for starting with the provider, one for its answer.
    struct Case {
        bool apple;
        const char* started;
        const char* answered;
    };
    for (auto c : {Case{true, "ap1st0", "ap2cr0"}, Case{false, "fb1rd0", "fb3pr0"}}) {
        SCOPED_TRACE(c.apple ? "apple" : "facebook");
        // The framework has already run SetUp once for the test, so each case first takes that
        // scene down. The last case leaves one SetUp open for the framework's own TearDown.
        TearDown();
        SetUp();
        // One account carries both outside ids, so the same setup serves both providers.
        auto account = NewAccount(true, "apple-ana", "fb-ana");
        if (c.apple) {
            // With no name and no e-mail in the credential, the id is all that can lead to the
            // account.
            SignInScript::QueueApple(AppleAnswer::Credential({"apple-ana", std::nullopt, std::nullopt}));
        } else {
            SignInScript::QueueFacebook(FacebookLoginAnswer::LoggedIn({"fb-ana", "Ana", "Lima", std::nullopt}));
        }
        SignInWith(c.apple);
        // The wait ends at the first connection; the comparison of the whole list then also
        // catches a second one or a wrong id.
        ASSERT_TRUE(RunUntil([&] { return !connections.empty(); }));
        EXPECT_EQ(connections, std::vector<std::string>{std::to_string(account.id)});
        EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasBeenCreatedProfile), std::to_string(account.id));
        EXPECT_TRUE(waiting->IsShowing());
        EXPECT_FALSE(StepOneShown());
        // The sheet takes a second to slide out, so 1.1 s is enough for it to rest at -2500.
        RunFor(1.1);
        EXPECT_FLOAT_EQ(SheetY(), -2500);
        EXPECT_FALSE(landing->backgroundBlure->enabled);
        EXPECT_EQ(landing->LandingCanvasGroup->activeSelf(), c.apple);  // Facebook hides the welcome screen
        // Has does not wait, so the test first runs until at least two tokens have arrived and
        // only then looks for the pair.
        ASSERT_TRUE(RunUntil([&] { return AttributionTokens().size() >= 2; }));
        EXPECT_TRUE(Has(AttributionTokens(), c.started));
        EXPECT_TRUE(Has(AttributionTokens(), c.answered));
    }
}

TEST_F(SignIn, WithoutAnActiveAccountTheIdentityPrefillsOnboarding) {
    struct Case {
        const char* what;
        bool apple;
        bool inactiveAccount;
        std::optional<AppleFullName> appleName;
        std::optional<std::string> first, last, email;
        // First name, one space, last name: a missing last name leaves the space, so "Ana" alone
        // gives "Ana ". With no Apple name at all the expected text is "AppleUser".
        std::string name;
        std::optional<std::string> expectedEmail;
    };
    const std::vector<Case> cases = {
        {"apple, full name and e-mail", true, false, AppleFullName{"Ana", "Lima", std::nullopt}, {}, {}, "ana@mail.nl",
         "Ana Lima", "ana@mail.nl"},
        {"apple, given name only", true, false, AppleFullName{"Ana", std::nullopt, std::nullopt}, {}, {}, {}, "Ana ",
         std::nullopt},
        {"apple, no name", true, false, std::nullopt, {}, {}, {}, "AppleUser", std::nullopt},
        {"apple, inactive account", true, true, std::nullopt, {}, {}, {}, "AppleUser", std::nullopt},
        {"facebook, no last name", false, false, {}, "Bo", std::nullopt, "bo@mail.nl", "Bo ", ""},
        {"facebook, inactive account", false, true, {}, "Bo", "Berg", {}, "Bo Berg", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // A marker that has to survive the case: signing in would replace it with an account id,
        // as the test above shows, while prefilling onboarding must leave it alone.
        engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, "stored-before");
        // The account has the same outside ids as the answers below, so it is refused for being
        // inactive and not for failing to match.
        if (c.inactiveAccount) NewAccount(false, "apple-new", "fb-new");
        if (c.apple) {
            SignInScript::QueueApple(AppleAnswer::Credential({"apple-new", c.appleName, c.email}));
        } else {
            SignInScript::QueueFacebook(FacebookLoginAnswer::LoggedIn({"fb-new", c.first, c.last, c.email}));
        }
        SignInWith(c.apple);
        ASSERT_TRUE(RunUntil([&] { return StepOneShown(); }));
        EXPECT_EQ(NameShown(), c.name);
        EXPECT_EQ(landing->username, c.name);
        // Just the id of the provider used is set and the other stays empty, so the new profile is
        // tied to one outside identity.
        EXPECT_EQ(landing->appleId, c.apple ? std::optional<std::string>("apple-new") : std::nullopt);
        EXPECT_EQ(landing->facebookId, c.apple ? std::nullopt : std::optional<std::string>("fb-new"));
        EXPECT_EQ(landing->email, c.expectedEmail);
        EXPECT_EQ(landing->country, "NA");
        EXPECT_TRUE(connections.empty());
        EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasBeenCreatedProfile), "stored-before");
        if (c.apple) {
            EXPECT_EQ(engine::Prefs::GetString(PrefKeys::AppleUserId), "apple-new");
        }
    }
}

TEST_F(SignIn, ACancelOrAnErrorLeavesTheSheetOpen) {
    struct Case {
        const char* what;
        bool apple;
        // Each case fills only the answer of the provider it taps; the other stays empty and is
        // not queued.
        std::optional<AppleAnswer> appleAnswer;
        std::optional<FacebookLoginAnswer> facebookAnswer;
        const char* failureToken;  // null: none recorded
    };
    // Apple's cancel and error share one token, whereas for Facebook the error alone has one.
    const std::vector<Case> cases = {
        {"apple cancel", true, AppleAnswer::Cancel(), {}, "ap3fa0"},
        {"apple error", true, AppleAnswer::Error(engine::device::AppleErrorCode::Failed, "no network"), {}, "ap3fa0"},
        {"facebook cancel", false, {}, FacebookLoginAnswer::Cancel(), nullptr},
        {"facebook error", false, {}, FacebookLoginAnswer::Error("login failed"), "fb2fa0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.appleAnswer) SignInScript::QueueApple(*c.appleAnswer);
        if (c.facebookAnswer) SignInScript::QueueFacebook(*c.facebookAnswer);
        SignInWith(c.apple);
        // Longer than the one-second slide, so a sheet that had wrongly begun to close would be at
        // -2500 by now and not at 0.
        RunFor(1.5);
        EXPECT_FLOAT_EQ(SheetY(), 0);
        EXPECT_TRUE(landing->backgroundBlure->enabled);
        EXPECT_FALSE(StepOneShown());
        EXPECT_TRUE(connections.empty());
        EXPECT_FALSE(waiting->IsShowing());
        EXPECT_EQ(engine::Time::timeScale, 1);  // the Facebook dialog no longer covers the app
        if (c.failureToken) {
            // The token may come later than the sheet's state, so it is waited for.
            ASSERT_TRUE(RunUntil([&] { return Has(AttributionTokens(), c.failureToken); }));
        }
        // The person can try again from the same sheet.
        EXPECT_TRUE(Tap(c.apple ? landing->appleLoginButton->object() : landing->facebookLoginButton->object()));
    }
}

// Opening twice must not stack handlers on the close button, though both openings are still
// counted as events.
TEST_F(SignIn, TheSheetOpensWithOneCloseHandlerAndClosesOverASecond) {
    OpenSheet();
    OpenSheet();
    EXPECT_EQ(landing->floatingLoginClose->onClick.ListenerCount(), 1u);
    EXPECT_EQ(EventCount("Onboarding", "WelcomeLog"), 2);
    ASSERT_TRUE(Tap(landing->floatingLoginClose->object()));
    RunFor(0.5);
    EXPECT_GT(SheetY(), -2500);  // still sliding: closing takes a second
    // Together with the 0.5 s above this makes 1.1 s, just past the end of the slide.
    RunFor(0.6);
    EXPECT_FLOAT_EQ(SheetY(), -2500);
    EXPECT_FALSE(landing->backgroundBlure->enabled);
}

// The rule is a static function of the text, so this test needs no scene.
TEST(EmailRule, WholeTextOfALocalPartOneLabelAndShortLabels) {
    struct Case {
        std::string address;
        bool valid;
    };
    const std::string longest = std::string(249, 'a') + "@b.nl";  // 254 characters
    // After the @ comes one label of free length, then labels of two or three letters: mail.co.uk
    // passes, mail.example.com fails on "example", mail.info on four letters and mail.n on one.
    // The last address has over two million characters and still has to get a plain refusal.
    for (const auto& c : std::vector<Case>{
             {"ana@mail.nl", true},
             {"ana@mail.com", true},
             {"ana.lima@mail.co.uk", true},
             {"ANA@MAIL.NL", true},
             {"ana-lima@my-mail.nl", true},
             {"ana@mail.info", false},
             {"ana@mail.example.com", false},
             {"ana@mail.n", false},
             {"ana+tag@mail.nl", false},
             {"ana@mail.nl ", false},
             {" ana@mail.nl", false},
             {"@mail.nl", false},
             {"ana@.nl", false},
             {"ana@mail", false},
             {"ana@mail.nl.", false},
             {"ana@@mail.nl", false},
             {longest, true},
             {"a" + longest, false},
             {std::string(1 << 20, 'a') + "@" + std::string(1 << 20, 'b') + ".nl", false},
         }) {
        // Cut to 40 characters, or a failure on the longest address would print megabytes.
        SCOPED_TRACE(c.address.substr(0, 40));
        EXPECT_EQ(LandingManager::IsValidEmail(c.address), c.valid);
    }
    // Ties the boundary cases above to the constant: if the limit changes, they have to move with
    // it.
    EXPECT_EQ(longest.size(), LandingManager::kMaxEmailLength);
}

TEST_F(SignIn, EmailOnlySignsUpEvenForAKnownAddress) {
    // An active account already has this address, which is what would tempt the flow into signing
    // in.
    auto known = NewAccount(true, "", "", "ana@mail.nl");
    engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, "stored-before");
    OpenSheet();
    ASSERT_TRUE(Tap(landing->emailLoginButton->object()));
    Step();
    ASSERT_TRUE(landing->CreateAccountCanvasGroup->activeSelf());
    EXPECT_FALSE(landing->LandingCanvasGroup->activeSelf());

    struct Case {
        std::string typed;
        bool accepted;
    };
    // The cases share one page without a rebuild, so the accepted address has to come last: it
    // moves on to step one. The second address has 308 characters and fails on length.
    for (const auto& c : {Case{"ana@mail.info", false}, Case{std::string(300, 'a') + "@mail.nl", false},
                          Case{"ana@mail.nl", true}}) {
        SCOPED_TRACE(c.typed.substr(0, 20));
        // Cleared for each address, so the log check below sees only what this one caused.
        log().Clear();
        landing->emailInputText->SetText(c.typed);
        ASSERT_TRUE(Tap(landing->emailContinueButton->object()));
        if (c.accepted) {
            ASSERT_TRUE(RunUntil([&] { return StepOneShown(); }));
        } else {
            // Nothing is expected to happen, so there is no state to wait for; half a second gives
            // a wrong request time to show in the log.
            RunFor(0.5);
        }
        EXPECT_EQ(landing->emailErrorText->object().activeSelf(), !c.accepted);
        EXPECT_EQ(StepOneShown(), c.accepted);
        // A refused address never reaches the service.
        EXPECT_EQ(log().Contains("Email exist: True"), c.accepted);
    }
    EXPECT_EQ(landing->email, std::optional<std::string>("ana@mail.nl"));
    EXPECT_TRUE(connections.empty());
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasBeenCreatedProfile), "stored-before");
    EXPECT_NE(known.id, 0);
}
