/*
 * Answers Apple logins from a script, with the delay a real dialog would have. A login takes its
 * answer at once and queues it with its handlers; Update must then be called in a later frame to
 * deliver it.
 */
#include "engine/core/Time.h"
#include "engine/device/OutsideSignIn.h"
#include "engine/device/SignInScript.h"

namespace engine::device {

const char* AppleErrorName(AppleErrorCode code) {
    switch (code) {
        case AppleErrorCode::Canceled: return "Canceled";
        case AppleErrorCode::InvalidResponse: return "InvalidResponse";
        case AppleErrorCode::NotHandled: return "NotHandled";
        case AppleErrorCode::Failed: return "Failed";
        // Leaves the switch, so Unknown and values outside the enum share the final return.
        case AppleErrorCode::Unknown: break;
    }
    return "Unknown";
}

std::string AppleLoginArgs::Options() const {
    if (fullName && email) return "FullName, Email";
    if (fullName) return "FullName";
    if (email) return "Email";
    return "None";
}

bool AppleAuthManager::Supported() { return true; }

void AppleAuthManager::LoginWithAppleId(AppleLoginArgs args, CredentialHandler onCredential,
                                        ErrorHandler onError) {
    AppleAnswer answer = SignInScript::TakeApple(std::move(args));
    pending_.push_back({std::move(answer.credential), std::move(answer.error), std::move(onCredential),
                        std::move(onError), static_cast<int>(Time::frameCount)});
}

void AppleAuthManager::Update() {
    // A dialog answers in a frame after the one that showed it; handlers may start another login.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Strictly earlier: a login made in frame 10 is answered by an Update in frame 11 or
        // later.
        if (it->readyFrame < Time::frameCount) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Handlers run from the separate list because a new login grows pending_, which would
    // invalidate the loop above.
    for (auto& p : due) {
        if (p.credential) {
            if (p.onCredential) p.onCredential(std::move(*p.credential));
        } else if (p.onError) {
            p.onError(std::move(p.error));
        }
    }
}

}  // namespace engine::device
