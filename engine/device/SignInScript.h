#pragma once
// What the person does in the outside sign-in dialogs (Sign in with Apple, the Facebook login).
// Tests and the automation channel queue the answers before the app asks; each dialog takes the
// next answer. A dialog with no answer queued is one the person cancels. Every dialog shown is
// recorded.
#include <optional>
#include <string>
#include <vector>

#include "engine/device/OutsideSignIn.h"

namespace engine::device {

struct AppleAnswer {
    std::optional<AppleCredential> credential;  // none: the error below
    AppleError error;

    static AppleAnswer Credential(AppleCredential c) { return {std::move(c), {}}; }
    static AppleAnswer Cancel() { return {std::nullopt, {AppleErrorCode::Canceled, "The user canceled the authorization attempt."}}; }
    static AppleAnswer Error(AppleErrorCode code, std::string message) { return {std::nullopt, {code, std::move(message)}}; }
};

// Who logs in to Facebook: the stand-in stores the profile and gives the SDK a token for it.
struct FacebookProfile {
    std::string id;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> email;
};

struct FacebookLoginAnswer {
    enum class Kind { LoggedIn, NotLoggedIn, Error };
    Kind kind = Kind::NotLoggedIn;
    FacebookProfile profile;  // LoggedIn
    std::string error;        // Error

    static FacebookLoginAnswer LoggedIn(FacebookProfile p) { return {Kind::LoggedIn, std::move(p), {}}; }
    static FacebookLoginAnswer Cancel() { return {}; }
    static FacebookLoginAnswer Error(std::string text) { return {Kind::Error, {}, std::move(text)}; }
};

// One dialog the app showed: "apple" with the requested options, "facebook" with the permissions.
struct SignInRequest {
    std::string dialog;
    std::vector<std::string> args;
};

class SignInScript {
  public:
    static void Reset();
    static void QueueApple(AppleAnswer answer);
    static void QueueFacebook(FacebookLoginAnswer answer);
    static std::vector<SignInRequest> Requests();

    // Used by the clients (internal).
    static AppleAnswer TakeApple(AppleLoginArgs args);
    static FacebookLoginAnswer TakeFacebook(std::vector<std::string> permissions);
};

}  // namespace engine::device
