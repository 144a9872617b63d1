#pragma once
// The full-screen loading overlay: while it shows, it covers the screen and takes every touch.
// It is up from the moment its object wakes; once the start-up assets are in, the version gate
// has run and the splash has reached its last state, its per-frame step hands over to the first
// screen: the welcome carousel (new install), the chat (a start that must open it) or the home
// page with its bottom bar.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

class IconList;

namespace engine {
class AlphaGroup;
class Animator;
}  // namespace engine

class WaitingManager : public engine::Behaviour {
  public:
    static inline engine::Handle<WaitingManager> Instance;

    engine::Handle<engine::AlphaGroup> thisCanvasGroup;
    // Hides the overlay.
    engine::Handle<engine::Button> cancelBtn;
    // The splash; its last state is "loading_2".
    engine::Handle<engine::Animator> anim;
    // The first-screen decision has been taken; the hand-over stops.
    bool splashIsDone = false;
    // Set by the landing controller for a new install.
    bool firstTime = false;
    // The hand-over has shown the bottom bar once.
    bool landed = false;
    // The overlay was asked to show and has not been hidden since.
    bool itIsLoading = false;

    // The splash's designed first phase; the hand-over waits for its second.
    static inline double splashSeconds = 1.2;

    // Builds the overlay and shows it (without the "loading"/"open" event); a second overlay
    // removes its own object.
    void Awake() override;
    void Update() override;

    // The splash drawn on the overlay: the hearts, the loading label and its animator.
    void BuildSplash(const IconList& icons);
    // The per-frame hand-over to the first screen (WaitingManagerSplash.cpp).
    void SplashHandOver();

    // Covers the screen and blocks input; with `sendEvent` it sends ("loading", "open").
    void ShowWaiting(bool sendEvent);
    // Uncovers the screen, unless the app's build is older than the remote one or the system's
    // tracking-consent question is open.
    void HideWaiting();

    bool IsShowing() const;
    engine::SceneObject* Overlay() const { return overlay_.Get(); }

  private:
    engine::Handle<engine::SceneObject> overlay_;
};
