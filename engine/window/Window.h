#pragma once
// A desktop window showing one phone: the scene drawn at a chosen scale of the reference screen.
// The mouse acts as a finger and the keyboard types into the focused input.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine::window {

struct WindowEvents {
    // Pointer in reference-screen coordinates (origin at the screen centre, y up).
    std::function<void(Vec2)> pointerDown;
    std::function<void(Vec2)> pointerMove;
    std::function<void(Vec2)> pointerUp;
    std::function<void(const std::string&)> text;
    // Key names: "Return", "Backspace", "Escape", "Tab", "Left", "Right", "Delete".
    std::function<void(const std::string&)> key;
};

class Window {
  public:
    // Opens a window of 1080 x 2340 times `scale` pixels. Throws when no display can be opened.
    Window(const std::string& title, float scale, WindowEvents events);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles pending events; returns false once the window was closed.
    bool Pump();
    // Whole pixels of the picture, x and y from its top-left corner.
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // Shows straight-alpha RGBA pixels of the window's size. Given `changed`, only that part of
    // the picture is sent (the rest is as last shown; nothing is sent when it is empty).
    void Present(const unsigned char* rgba, int width, int height, std::optional<Area> changed = {});

    int pixelWidth() const;
    int pixelHeight() const;
    float scale() const { return scale_; }
    Vec2 ToReference(int px, int py) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float scale_;
    WindowEvents events_;
};

}  // namespace engine::window
