/*
 * Runs the store's review flow as a task on a single manager object, created when first needed. A
 * request returns at once, and its outcome arrives through one of two callbacks. The ticket must
 * be granted before the dialog can be launched.
 */
#include "app/core/GooglePlayReviewManager.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"

GooglePlayReviewManager& GooglePlayReviewManager::Instance() {
    if (auto* existing = instance_.Get()) return *existing;
    auto& obj = engine::SceneObject::Create("GooglePlayReviewManager");
    engine::DontDestroyOnLoad(&obj);
    auto& manager = obj.AddComponent<GooglePlayReviewManager>();
    instance_ = &manager;
    return manager;
}

void GooglePlayReviewManager::Awake() {
    // A manager already registered keeps its place, so a second one does not replace it.
    if (!instance_) instance_ = this;
}

void GooglePlayReviewManager::RequestInAppReview(std::function<void()> onSuccess,
                                                 std::function<void(std::string)> onError) {
    ++requests;
    ReviewFlow(std::move(onSuccess), std::move(onError));
}

// The callbacks are taken by value, so the task owns them across its waits; either may be empty.
engine::Task<void> GooglePlayReviewManager::ReviewFlow(std::function<void()> onSuccess,
                                                       std::function<void(std::string)> onError) {
    auto self = co_await engine::Bind(this);
    auto ticket = co_await engine::device::Device::RequestReviewTicket();
    if (!ticket.ticket) {
        if (onError) onError("Error requesting review flow: " + ticket.error);
        co_return;
    }
    // Kept after the launch as well; a refused request leaves the previous ticket here.
    _reviewInfo = ticket.ticket;
    auto failure = co_await engine::device::Device::LaunchReview(*ticket.ticket);
    // An empty text means that the launch succeeded.
    if (!failure.empty()) {
        if (onError) onError("Error launching review flow: " + failure);
        co_return;
    }
    if (onSuccess) onSuccess();
}
