// The automation channel answers the outside sign-in dialogs the way a test does.
#include <gtest/gtest.h>

#include "engine/automation/Runner.h"
#include "engine/device/SignInScript.h"
#include "support/EngineTest.h"

namespace {

using engine::device::SignInScript;

class SignInAnswers : public testing_support::EngineTest {};

}  // namespace

// Fills the queues through script lines, then drains them in the order they were filled. Apple and
// Facebook answers are taken separately: the fifth Apple request finds nothing although Facebook
// answers still wait.
TEST_F(SignInAnswers, ScriptLinesQueueTheDialogsAnswersInOrder) {
    engine::automation::Runner runner;
    for (const char* line : {"apple credential u1 given=Ana email=ana@mail.nl", "apple credential u2",
                             "apple error Failed no network", "apple cancel", "facebook login fb1 first=Bo last=Berg",
                             "facebook error it broke", "facebook cancel"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(runner.ExecuteLine(line).ok);
    }
    // These lines run before anything is taken, so a refused line that still queued an Apple
    // answer would turn up below in place of the final cancel.
    for (const char* bad : {"apple", "apple credential", "apple credential u1 age=3", "apple error Oops",
                            "facebook login", "facebook wave"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(runner.ExecuteLine(bad).ok);
    }
    auto a1 = SignInScript::TakeApple({});
    // One name part is enough to create fullName, and the part not given stays empty. Credential
    // u2 names none and so has no fullName at all.
    ASSERT_TRUE(a1.credential && a1.credential->fullName);
    EXPECT_EQ(a1.credential->user, "u1");
    EXPECT_EQ(a1.credential->fullName->givenName, std::optional<std::string>("Ana"));
    EXPECT_FALSE(a1.credential->fullName->familyName);
    EXPECT_EQ(a1.credential->email, std::optional<std::string>("ana@mail.nl"));
    auto a2 = SignInScript::TakeApple({});
    ASSERT_TRUE(a2.credential);
    EXPECT_FALSE(a2.credential->fullName);
    auto a3 = SignInScript::TakeApple({});
    // The first word after "apple error" is the code and the rest is the message. "facebook error"
    // has no code, so all its words are the message.
    EXPECT_EQ(a3.error.code, engine::device::AppleErrorCode::Failed);
    EXPECT_EQ(a3.error.message, "no network");
    EXPECT_EQ(SignInScript::TakeApple({}).error.code, engine::device::AppleErrorCode::Canceled);
    // Nothing queued: the person cancels.
    EXPECT_EQ(SignInScript::TakeApple({}).error.code, engine::device::AppleErrorCode::Canceled);

    auto f1 = SignInScript::TakeFacebook({"public_profile"});
    EXPECT_EQ(f1.kind, engine::device::FacebookLoginAnswer::Kind::LoggedIn);
    EXPECT_EQ(f1.profile.lastName, std::optional<std::string>("Berg"));
    EXPECT_EQ(SignInScript::TakeFacebook({}).error, "it broke");
    EXPECT_EQ(SignInScript::TakeFacebook({}).kind, engine::device::FacebookLoginAnswer::Kind::NotLoggedIn);
    // Requests are kept after they are answered, so the front is the first Apple request above,
    // whose default scopes are recorded as one joined string.
    EXPECT_EQ(SignInScript::Requests().front().dialog, "apple");
    EXPECT_EQ(SignInScript::Requests().front().args, std::vector<std::string>{"FullName, Email"});
}
