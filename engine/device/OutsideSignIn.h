#pragma once
// Signing in with an outside account: Sign in with Apple and the Facebook SDK, as the app calls
// them. Here there is no phone and no outside account: what the person does in the system's
// sign-in dialogs comes from SignInScript, and the Facebook SDK talks to the sign-in stand-in of
// velmor-world (the settings' "facebook.baseUrl") for its access tokens and graph requests.
//
// UI thread only. Every callback runs on the UI thread in a later frame: Apple's from the
// client's Update (the app advances it once per frame), Facebook's through the main-thread queue.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::device {

// The name parts an Apple credential carries when the person shared their name.
struct AppleFullName {
    std::optional<std::string> givenName;
    std::optional<std::string> familyName;
    std::optional<std::string> nickname;
};

struct AppleCredential {
    std::string user;  // the stable Apple user identifier
    std::optional<AppleFullName> fullName;
    std::optional<std::string> email;
};

enum class AppleErrorCode { Unknown, Canceled, InvalidResponse, NotHandled, Failed };
const char* AppleErrorName(AppleErrorCode code);

struct AppleError {
    AppleErrorCode code = AppleErrorCode::Unknown;
    std::string message;
};

struct AppleLoginArgs {
    bool fullName = true;
    bool email = true;
    std::optional<std::string> nonce;
    std::optional<std::string> state;
    // "FullName, Email" (or "None"), what the app logs and the request records.
    std::string Options() const;
};

// The Apple sign-in client. The app makes one where the platform offers it (Supported()).
class AppleAuthManager {
  public:
    using CredentialHandler = std::function<void(AppleCredential)>;
    using ErrorHandler = std::function<void(AppleError)>;

    // Whether this build offers Sign in with Apple (it does).
    static bool Supported();

    // Shows the system's dialog; exactly one handler runs, from a later Update.
    void LoginWithAppleId(AppleLoginArgs args, CredentialHandler onCredential, ErrorHandler onError);
    // Delivers what the dialog answered since the last call.
    void Update();

  private:
    struct Pending {
        std::optional<AppleCredential> credential;
        AppleError error;
        CredentialHandler onCredential;
        ErrorHandler onError;
        int readyFrame = 0;
    };
    std::vector<Pending> pending_;
};

struct FacebookLoginResult {
    std::string error;  // set when the login failed
    bool cancelled = false;
    std::string accessToken;  // set when logged in
};

struct FacebookGraphResult {
    std::string error;  // set when the request failed
    // The answer's top-level members, each as text (a number or flag in its JSON spelling).
    std::map<std::string, std::string> resultDictionary;
    std::string rawResult;
};

class FacebookSdk {
  public:
    using InitHandler = std::function<void()>;
    // true when the app is shown again, false while the SDK's own screens cover it.
    using HideHandler = std::function<void(bool isGameShown)>;

    static bool IsInitialized();
    // Initialises the SDK; `onInit` runs in a later frame. A second call does nothing.
    static void Init(InitHandler onInit, HideHandler onHide);
    // A current access token is held.
    static bool IsLoggedIn();
    // Drops the current access token.
    static void LogOut();
    // Shows the login dialog asking for `permissions`; `onResult` gets its outcome.
    static void LogInWithReadPermissions(std::vector<std::string> permissions,
                                         std::function<void(FacebookLoginResult)> onResult);
    // A GET of `query` ("/me?fields=id,first_name") with the current access token.
    static void Api(std::string query, std::function<void(FacebookGraphResult)> onResult);

    // Back to an SDK that was never initialised (SignInScript::Reset calls it).
    static void Reset();
};

}  // namespace engine::device
