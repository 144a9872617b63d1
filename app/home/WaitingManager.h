#pragma once
// The full-screen loading overlay: while it shows, it covers the screen and takes every touch.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AlphaGroup;
}

class WaitingManager : public engine::Behaviour {
  public:
    static inline engine::Handle<WaitingManager> Instance;
    bool firstTime = false;

    void Awake() override;

    // Covers the screen and blocks input; with `sendEvent` it sends ("loading", "open").
    void ShowWaiting(bool sendEvent);
    // Uncovers the screen, unless the app's build is older than the remote one.
    void HideWaiting();

    bool IsShowing() const;
    engine::SceneObject* Overlay() const { return overlay_.Get(); }

  private:
    engine::Handle<engine::SceneObject> overlay_;
    engine::Handle<engine::AlphaGroup> group_;
    bool loading_ = false;
};
