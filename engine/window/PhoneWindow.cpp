/*
 * Joins a desktop window to the input system and to the frame drawer. Open forwards mouse, text
 * and key events to Input, then gives the drawer a callback that hands each drawn surface and its
 * changed rectangle to the window. Pump handles the window's events and remembers a close, so
 * later calls return false without touching the window.
 */
#include "engine/window/PhoneWindow.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine::window {
namespace {

Key KeyNamed(const std::string& name) {
    if (name == "Return") return Key::Return;
    if (name == "Backspace") return Key::Backspace;
    if (name == "Escape") return Key::Escape;
    if (name == "Tab") return Key::Tab;
    if (name == "Left") return Key::LeftArrow;
    if (name == "Right") return Key::RightArrow;
    if (name == "Delete") return Key::Delete;
    return Key::None;
}

}  // namespace

std::unique_ptr<PhoneWindow> PhoneWindow::Open(Runtime& runtime, const std::string& title, float scale,
                                               std::string* error) {
    std::unique_ptr<PhoneWindow> phone(new PhoneWindow());
    WindowEvents events;
    events.pointerDown = [](Vec2 p) { Input::PointerDown(p); };
    events.pointerMove = [](Vec2 p) { Input::PointerMove(p); };
    events.pointerUp = [](Vec2 p) { Input::PointerUp(p); };
    events.text = [](const std::string& t) { Input::TypeText(t); };
    events.key = [](const std::string& name) {
        // Names that KeyNamed doesn't know come back as Key::None and are dropped here.
        if (Key k = KeyNamed(name); k != Key::None) Input::PressKey(k);
    };
    try {
        phone->window_ = std::make_unique<Window>(title, scale, std::move(events));
    } catch (const std::exception& e) {
        Log::Warning("[window] {}", e.what());
        if (error) *error = e.what();
        return nullptr;
    }
    Window* w = phone->window_.get();
    // The drawer takes w->scale() and not the argument, because Window replaces a scale that isn't
    // positive and Present ignores surfaces of another size.
    phone->drawer_ = std::make_unique<render::FrameDrawer>(
        runtime, w->scale(), [w](const render::Surface& s, const render::PixelRect& changed) {
            w->Present(s.pixels().data(), s.width(), s.height(),
                       Window::Area{static_cast<int>(changed.x), static_cast<int>(changed.y),
                                    static_cast<int>(changed.w), static_cast<int>(changed.h)});
        });
    return phone;
}

PhoneWindow::~PhoneWindow() {
    // Stop drawing into the window before it goes.
    drawer_.reset();
    window_.reset();
}

bool PhoneWindow::Pump() {
    if (closed_) return false;
    if (!window_->Pump()) closed_ = true;
    return !closed_;
}

Vec2 PhoneWindow::ToPixel(Vec2 p) const {
    float s = window_->scale();
    // Pixels count downwards, so y is flipped: on the 1080 x 2340 screen at scale 0.5, the centre
    // (0, 0) lands on (270, 585).
    return {(p.x + Screen::width / 2) * s, (Screen::height / 2 - p.y) * s};
}

}  // namespace engine::window
