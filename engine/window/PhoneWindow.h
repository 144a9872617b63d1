#pragma once
// One phone on the desktop: a window showing the scene, drawn every frame at the chosen scale of
// the reference screen. The mouse is a finger (press, drag, release) and the keyboard types into
// the focused text field. Closing the window ends the phone: Pump returns false, so the caller's
// loop stops.
//   auto phone = engine::window::PhoneWindow::Open(runtime, "Velmor", 0.4f);
//   if (phone) runtime.RunLive([&] { return phone->Pump(); });
#include <memory>
#include <string>

#include "engine/render/FrameDrawer.h"
#include "engine/window/Window.h"

namespace engine {
class Runtime;
}

namespace engine::window {

class PhoneWindow {
  public:
    // Opens the window, or gives null (with the reason in `error`, when given) when no display
    // can be opened.
    static std::unique_ptr<PhoneWindow> Open(Runtime& runtime, const std::string& title, float scale,
                                             std::string* error = nullptr);
    ~PhoneWindow();

    // Handles the window's pending events; false once the window was closed.
    bool Pump();
    bool closed() const { return closed_; }

    Window& window() { return *window_; }
    render::FrameDrawer& drawer() { return *drawer_; }
    // The output pixel of a reference-screen point (origin at the centre, y up).
    Vec2 ToPixel(Vec2 reference) const;

  private:
    PhoneWindow() = default;
    std::unique_ptr<Window> window_;
    std::unique_ptr<render::FrameDrawer> drawer_;
    bool closed_ = false;
};

}  // namespace engine::window
