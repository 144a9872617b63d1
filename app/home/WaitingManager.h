#pragma once
// The full-screen loading overlay: while it shows, it covers the screen and takes every touch.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class IconList;

namespace engine {
class AlphaGroup;
class Animator;
}  // namespace engine

class WaitingManager : public engine::Behaviour {
  public:
    static inline engine::Handle<WaitingManager> Instance;
    bool firstTime = false;

    // The loading animation's designed first phase; the splash reveal waits for its second.
    static inline double splashSeconds = 1.2;

    void Awake() override;
    // The splash reveal, once per frame until it is done.
    void Update() override;

    // The splash drawn on the overlay: the hearts and the loading label.
    void BuildSplash(const IconList& icons);
    // Once the assets are in, the version gate has run and the loading animation is in its
    // second phase: uncovers the welcome screen (new install) or the main panel (stored account).
    void RevealSplash();
    bool splashRevealed = false;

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
    engine::Handle<engine::Animator> animator_;
};
