#pragma once
// Draws the scene at the end of every frame (the runtime's Draw phase) and hands the picture to
// whoever shows it, a desktop window for instance. Headless runs attach none and draw nothing.
#include <functional>
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {
class Runtime;
}

namespace engine::render {

class FrameDrawer {
  public:
    using Present = std::function<void(const Surface&)>;
    // Also told the pixels the frame changed (empty when nothing moved), to show only those.
    using PresentChanged = std::function<void(const Surface&, const PixelRect& changed)>;

    // Attaches to `runtime` until destroyed (or until the runtime ends, whichever is first).
    FrameDrawer(Runtime& runtime, float scale, Present present);
    FrameDrawer(Runtime& runtime, float scale, PresentChanged present);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    Renderer& renderer() { return state_->renderer; }
    // Frames drawn so far.
    int64_t frames() const { return state_->frames; }

  private:
    struct State {
        explicit State(float scale) : renderer(scale) {}
        Renderer renderer;
        PresentChanged present;
        int64_t frames = 0;
        bool runtimeAlive = true;
    };
    std::shared_ptr<State> state_;
    Runtime* runtime_;
    int hook_ = 0, shutdownHook_ = 0;
};

}  // namespace engine::render
