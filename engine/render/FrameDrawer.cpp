/*
 * Ties a renderer to the runtime with two hooks that share one State: the Draw hook draws the
 * scene and passes picture and damage to the callback, and the Shutdown hook clears the flag the
 * destructor reads.
 */
#include "engine/render/FrameDrawer.h"

#include "engine/core/Runtime.h"

namespace engine::render {

FrameDrawer::FrameDrawer(Runtime& runtime, float scale, Present present)
    : FrameDrawer(runtime, scale,
                  PresentChanged([present = std::move(present)](const Surface& s, const PixelRect&) {
                      if (present) present(s);
                  })) {}

FrameDrawer::FrameDrawer(Runtime& runtime, float scale, PresentChanged present)
    : state_(std::make_shared<State>(scale)), runtime_(&runtime) {
    state_->present = std::move(present);
    // The hook holds the state, not this object: the runtime may outlive or predecease it.
    std::weak_ptr<State> weak = state_;
    hook_ = runtime.AddHook(Runtime::Phase::Draw, [weak, &runtime] {
        auto s = weak.lock();
        if (!s) return;
        const Surface& picture = s->renderer.Draw(runtime.scene());
        // Counted before the callback runs, so the callback already sees this frame in the total.
        ++s->frames;
        if (s->present) s->present(picture, s->renderer.damage());
    });
    shutdownHook_ = runtime.AddHook(Runtime::Phase::Shutdown, [weak] {
        if (auto s = weak.lock()) s->runtimeAlive = false;
    });
}

FrameDrawer::~FrameDrawer() {
    // Once the runtime has shut down, runtime_ may dangle, so it is only touched while the flag
    // holds.
    if (state_->runtimeAlive) {
        runtime_->RemoveHook(hook_);
        runtime_->RemoveHook(shutdownHook_);
    }
    state_.reset();
}

}  // namespace engine::render
