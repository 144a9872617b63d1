/*
 * Shows ready-made RGBA pictures in an SDL window and turns SDL events into callbacks in
 * reference-screen coordinates. The constructor creates window, renderer and texture in that
 * order, and Release destroys them in reverse. Pump drains the event queue and runs the handlers
 * inside the call, while Present uploads pixels into the texture and shows it. The pixel size is
 * fixed at construction, and both the texture and Present rely on it.
 */
#include "engine/window/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::window {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    // True between a left press and its release; it decides whether motion counts as a drag.
    bool pressed = false;
};

namespace {

// Gives back what a half-made window took, so a failed open leaves SDL as it was.
void Release(SDL_Texture* texture, SDL_Renderer* renderer, SDL_Window* window) {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    // Balances the one successful SDL_Init of the constructor, so it must run once for each window
    // that got past that call.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last SDL user shuts SDL down wholly, which also ends its session-bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace

Window::Window(const std::string& title, float scale, WindowEvents events)
    : impl_(std::make_unique<Impl>()), scale_(scale > 0 ? scale : 0.4f), events_(std::move(events)) {
    // A failed init holds no reference on the video subsystem, so this throws directly; fail would
    // give back one that was never taken.
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    // The destructor doesn't run when a constructor throws, so each later failure has to release
    // by hand. The SDL error is copied first, since the clean-up calls could change it.
    auto fail = [this](const char* what) {
        std::string message = std::string(what) + SDL_GetError();
        Release(impl_->texture, impl_->renderer, impl_->window);
        throw std::runtime_error(message);
    };
    // Rounded to the nearest pixel: scale 0.333 gives 360 x 779 (from 359.64 and 779.22).
    impl_->width = static_cast<int>(std::lround(Screen::width * scale_));
    impl_->height = static_cast<int>(std::lround(Screen::height * scale_));
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     impl_->width, impl_->height, SDL_WINDOW_SHOWN);
    if (!impl_->window) fail("cannot open a window: ");
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) fail("cannot draw in the window: ");
    // ABGR8888 names a packed 32-bit value, which on a little-endian machine lies in memory as R,
    // G, B, A, the byte order Present is given.
    impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                       impl_->width, impl_->height);
    if (!impl_->texture) fail("cannot draw in the window: ");
    SDL_StartTextInput();
}

Window::~Window() { Release(impl_->texture, impl_->renderer, impl_->window); }

int Window::pixelWidth() const { return impl_->width; }
int Window::pixelHeight() const { return impl_->height; }

Vec2 Window::ToReference(int px, int py) const {
    // The inverse of PhoneWindow::ToPixel: at scale 0.4, pixel (0, 0) becomes (-540, 1170), the
    // top-left corner.
    return {px / scale_ - Screen::width / 2, Screen::height / 2 - py / scale_};
}

bool Window::Pump() {
    SDL_Event e;
    // Covers this call alone. The queue is still drained after a close, and the next call starts
    // from true again, so the caller has to remember the result.
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    impl_->pressed = true;
                    if (events_.pointerDown) events_.pointerDown(ToReference(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // A finger has no hover, so motion without a held button is dropped.
                if (impl_->pressed && events_.pointerMove)
                    events_.pointerMove(ToReference(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release whose press wasn't seen here is ignored, so handlers don't get an up
                // without a down.
                if (e.button.button == SDL_BUTTON_LEFT && impl_->pressed) {
                    impl_->pressed = false;
                    if (events_.pointerUp) events_.pointerUp(ToReference(e.button.x, e.button.y));
                }
                break;
            case SDL_TEXTINPUT:
                // Typed characters arrive here as UTF-8; the key-down case below names just the
                // editing and navigation keys, so a letter isn't delivered twice.
                if (events_.text) events_.text(e.text.text);
                break;
            case SDL_KEYDOWN: {
                const char* name = nullptr;
                switch (e.key.keysym.sym) {
                    case SDLK_RETURN:
                        name = "Return";
                        break;
                    case SDLK_BACKSPACE:
                        name = "Backspace";
                        break;
                    case SDLK_ESCAPE:
                        name = "Escape";
                        break;
                    case SDLK_TAB:
                        name = "Tab";
                        break;
                    case SDLK_LEFT:
                        name = "Left";
                        break;
                    case SDLK_RIGHT:
                        name = "Right";
                        break;
                    case SDLK_DELETE:
                        name = "Delete";
                        break;
                    default:
                        break;
                }
                if (name && events_.key) events_.key(name);
                break;
            }
            default:
                break;
        }
    }
    return open;
}

void Window::Present(const unsigned char* rgba, int width, int height, std::optional<Area> changed) {
    // The copies below assume rows of exactly this width, so a picture of another size is ignored
    // and the last one stays.
    if (width != impl_->width || height != impl_->height) return;
    if (!changed) {
        SDL_UpdateTexture(impl_->texture, nullptr, rgba, width * 4);
    } else {
        // Clips the area to the picture: x = -10 with w = 30 gives x0 = 0 and x1 = 20. Using x0 as
        // the lower bound for x1 turns a negative width into an empty area.
        const int x0 = std::clamp(changed->x, 0, width), y0 = std::clamp(changed->y, 0, height);
        const int x1 = std::clamp(changed->x + changed->w, x0, width);
        const int y1 = std::clamp(changed->y + changed->h, y0, height);
        if (x1 > x0 && y1 > y0) {
            SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
            // SDL wants the address of the area's first pixel but the stride of the full picture.
            // With width 432, x0 = 10 and y0 = 2, the offset is (2 * 432 + 10) * 4 = 3496 bytes.
            SDL_UpdateTexture(impl_->texture, &r, rgba + (static_cast<size_t>(y0) * width + x0) * 4,
                              width * 4);
        }
    }
    // Drawn in full even when nothing was uploaded: SDL doesn't promise to keep the back buffer
    // after a present, while the texture still holds the earlier pixels.
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
}

}  // namespace engine::window
