#pragma once
// The share-target receiver: content another app shares into this one. Deliveries reach the
// subscribers on the UI thread. A share that arrives while nobody listens is kept (the latest
// one) and handed to the next subscriber.
#include <functional>
#include <optional>

#include "engine/device/DeviceTypes.h"

namespace engine::device {

class ShareTarget {
  public:
    using Handler = std::function<void(const SharedContent&)>;

    // Returns an id for Unsubscribe.
    static int Subscribe(Handler handler);
    static void Unsubscribe(int id);

    // Another app shares `content` (tests and the automation channel call this; any thread).
    static void Deliver(SharedContent content);

    // Drops subscribers and any kept share.
    static void Reset();
};

}  // namespace engine::device
