#pragma once
// The store's in-app review client: asks the store for a review ticket, then launches the review
// dialog with it. Whether the dialog shows is the store's decision.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/device/DeviceTypes.h"

class GooglePlayReviewManager : public engine::Behaviour {
  public:
    // The review client, created (and kept across scene loads) on first use.
    static GooglePlayReviewManager& Instance();

    void Awake() override;
    // Starts the review flow and returns at once.
    void RequestInAppReview(std::function<void()> onSuccess, std::function<void(std::string)> onError);

    int requests = 0;
    // The ticket of the last request step, handed to the launch step.
    std::optional<engine::device::ReviewTicket> _reviewInfo;

  private:
    static inline engine::Handle<GooglePlayReviewManager> instance_;
    engine::Task<void> ReviewFlow(std::function<void()> onSuccess, std::function<void(std::string)> onError);
};
