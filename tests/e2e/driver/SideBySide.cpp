#include "SideBySide.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Builder.h"

namespace e2e {
namespace {

using engine::media::Texture;

constexpr uint32_t kBackground = 0x1D1D1FFF;  // the theme's ink
constexpr float kMarginRef = 48;              // reference units around and between phones
constexpr float kNameRef = 120;               // the name's strip above each phone

// The name, centred in white on the background, as a strip `width` x `height` pixels.
Texture NameStrip(const std::string& name, int width, int height, float scale) {
    Texture strip(width, height, kBackground);
    if (engine::Runtime::TryCurrent()) return strip;
    engine::Runtime runtime;
    auto root = engine::ui::Root("Names").Stretch();
    engine::ui::Image(root, "Background", engine::Color::Hex("#1D1D1F")).Stretch();
    engine::ui::Label(root, "Name", name)
        .Size(1080, kNameRef)
        .At(0, 2340 / 2.0f - kNameRef / 2)
        .FontSize(56)
        .Center()
        .Color("#FFFFFF");
    runtime.Tick(0);
    // The reference screen is as wide as a phone's picture: its top rows are the strip.
    Texture screen = engine::render::DrawTexture(runtime.scene(), scale);
    if (auto top = screen.Crop(0, 0, std::min(width, screen.Width()), std::min(height, screen.Height()))) {
        for (int y = 0; y < top->Height(); ++y) {
            for (int x = 0; x < top->Width(); ++x) strip.SetPixel(x, y, top->PixelAt(x, y));
        }
    }
    return strip;
}

void Blit(Texture& into, const Texture& from, int left, int top) {
    for (int y = 0; y < from.Height() && top + y < into.Height(); ++y) {
        for (int x = 0; x < from.Width() && left + x < into.Width(); ++x) {
            into.SetPixel(left + x, top + y, from.PixelAt(x, y));
        }
    }
}

}  // namespace

Texture SideBySide(const std::vector<NamedPicture>& phones, float scale) {
    const int margin = static_cast<int>(std::lround(kMarginRef * scale));
    const int nameHeight = static_cast<int>(std::lround(kNameRef * scale));
    int width = margin, height = 0;
    for (const auto& p : phones) {
        width += p.picture.Width() + margin;
        height = std::max(height, p.picture.Height());
    }
    Texture out(width, margin + nameHeight + height + margin, kBackground);
    int left = margin;
    for (const auto& p : phones) {
        Blit(out, NameStrip(p.name, p.picture.Width(), nameHeight, scale), left, margin);
        Blit(out, p.picture, left, margin + nameHeight);
        left += p.picture.Width() + margin;
    }
    return out;
}

}  // namespace e2e
