/*
 * Holds one mutex-guarded script of queued answers and a log of the dialogs shown. Queue calls
 * append at the back; Take calls log the request, then remove from the front, so each dialog's
 * answers are used in the order given.
 */
#include "engine/device/SignInScript.h"

#include <deque>
#include <mutex>

namespace engine::device {
namespace {

struct ScriptState {
    std::mutex mutex;
    std::deque<AppleAnswer> apple;
    std::deque<FacebookLoginAnswer> facebook;
    std::vector<SignInRequest> requests;
};

ScriptState& State() {
    static ScriptState state;
    return state;
}

}  // namespace

void SignInScript::Reset() {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.apple.clear();
        s.facebook.clear();
        s.requests.clear();
    }
    // Called after the lock is released, so the script's mutex is not held while the SDK resets.
    FacebookSdk::Reset();
}

void SignInScript::QueueApple(AppleAnswer answer) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.apple.push_back(std::move(answer));
}

void SignInScript::QueueFacebook(FacebookLoginAnswer answer) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.facebook.push_back(std::move(answer));
}

std::vector<SignInRequest> SignInScript::Requests() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // A copy made under the lock, so the caller can read it while more dialogs are logged.
    return s.requests;
}

AppleAnswer SignInScript::TakeApple(AppleLoginArgs args) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Logged before the queue is checked, so a dialog cancelled for want of an answer still shows
    // up.
    s.requests.push_back({"apple", {args.Options()}});
    if (s.apple.empty()) return AppleAnswer::Cancel();
    AppleAnswer answer = std::move(s.apple.front());
    s.apple.pop_front();
    return answer;
}

FacebookLoginAnswer SignInScript::TakeFacebook(std::vector<std::string> permissions) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.requests.push_back({"facebook", std::move(permissions)});
    if (s.facebook.empty()) return FacebookLoginAnswer::Cancel();
    FacebookLoginAnswer answer = std::move(s.facebook.front());
    s.facebook.pop_front();
    return answer;
}

}  // namespace engine::device
