#pragma once
// The store's in-app review client: asks the store for a review ticket, then launches the review
// dialog with it. Whether the dialog shows is the store's decision.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

class GooglePlayReviewManager : public engine::Behaviour {
  public:
    // The store's review client; each step gives the store's error code name on failure. The
    // device layer attaches it; without one the request step fails.
    struct StoreClient {
        std::function<engine::Task<std::optional<std::string>>()> requestReviewFlow;
        std::function<engine::Task<std::optional<std::string>>()> launchReviewFlow;
    };
    static inline StoreClient store;

    // The review client, created (and kept across scene loads) on first use.
    static GooglePlayReviewManager& Instance();

    void Awake() override;
    // Starts the review flow and returns at once.
    void RequestInAppReview(std::function<void()> onSuccess, std::function<void(std::string)> onError);

    int requests = 0;

  private:
    static inline engine::Handle<GooglePlayReviewManager> instance_;
    engine::Task<void> ReviewFlow(std::function<void()> onSuccess, std::function<void(std::string)> onError);
};
