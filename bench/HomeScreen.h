/*
 * Builds a fixed phone-style scene under a root named "Main", so that a benchmark gets the same
 * widgets to work on every time. BuildHome draws one gradient picture through Photo and shares it
 * among the cards, then places the tip, the button and the tabs below them. Texts, colours and
 * positions are constants, and nothing is returned: the result is the tree hanging from the root.
 */
#pragma once
// The benchmarks' home screen of the usual kind: a header, a list of cards with rounded pictures
// and two lines of text, a button, a tab bar; a few dozen panels and two dozen labels.
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Builder.h"

namespace bench_home {

using namespace engine;

// Computes its picture pixel by pixel, so the benchmarks need no image file.
inline std::shared_ptr<media::Sprite> Photo(int size) {
    auto tex = std::make_shared<media::Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Red grows with x and green with y. Multiplying before dividing keeps the ramp in
            // integers: at size 256, x = 128 gives 32640 / 256 = 127, and the last column gives
            // 254.
            auto r = static_cast<uint32_t>(x * 255 / size), g = static_cast<uint32_t>(y * 255 / size);
            // One byte each from the top: red, green, a constant 0x80 and 0xFF. The unsigned type
            // keeps the shift by 24 out of the sign bit.
            tex->SetPixel(x, y, (r << 24) | (g << 16) | (0x80u << 8) | 0xFFu);
        }
    return std::make_shared<media::Sprite>(media::Sprite::Whole(tex));
}

inline void BuildHome() {
    SceneObject& root = ui::Root("Main").Stretch();
    ui::Panel(root, "Background").Stretch().Color("#F7F3EE");
    auto header = ui::Panel(root, "Header").StretchWidth().Height(260).Anchor(0.5f, 1).Pivot(0.5f, 1);
    header.StretchWidth().Color("#FFFFFF");
    ui::Label(header, "Title").Markup("<b>Good morning</b>, Alex").Size(900, 90).At(0, 30).FontSize(56);
    ui::Label(header, "Streak", "12 days together").Size(900, 60).At(0, -60).FontSize(36).Light();
    ui::Label(header, "Date", "Sunday, 27 December").Size(900, 40).At(0, 100).FontSize(28).Light();
    auto photo = Photo(256);
    for (int i = 0; i < 7; ++i) {
        // Cards sit 220 apart and are 190 high, which leaves gaps of 30; the seven run from y =
        // 760 down to -560.
        float y = 760 - i * 220.f;
        auto card =
            ui::Image(root, "Card" + std::to_string(i), Color::Hex("#FFFFFF")).Size(980, 190).At(0, y);
        card.Radius(32);
        // A radius of 75 is half the side of 150, so the square picture shows as a circle.
        ui::Image(card, "Avatar").Size(150, 150).At(-380, 0).Sprite(photo, {256, 256}).Radius(75);
        ui::Panel(card, "Badge").Size(40, 40).At(-330, 50).Color("#E0457A");
        ui::Label(card, "Name", "Question of the day " + std::to_string(i + 1))
            .Size(640, 60)
            .At(60, 35)
            .FontSize(40)
            .Bold();
        ui::Label(card, "Text", "What was the best part of your week together?")
            .Size(640, 60)
            .At(60, -30)
            .FontSize(30)
            .Ellipsis()
            .Wrap(false);
    }
    ui::Label(root, "Tip", "Answer together to keep your streak")
        .Size(900, 50)
        .At(0, -740)
        .FontSize(32)
        .Center();
    ui::ButtonWithLabel(root, "Answer", "Answer now").Size(600, 130).At(0, -850).Color("#2D6CDF");
    auto tabs = ui::Panel(root, "Tabs").StretchWidth().Height(180).Anchor(0.5f, 0).Pivot(0.5f, 0);
    tabs.StretchWidth().Color("#FFFFFF");
    const char* names[] = {"Home", "Games", "Chat", "Daily", "Me"};
    for (int i = 0; i < 5; ++i) {
        // Five columns 216 apart, centred on the bar: -432, -216, 0, 216 and 432.
        float x = -432 + i * 216.f;
        ui::Image(tabs, std::string(names[i]) + "Icon", Color::Hex("#9A9AA5"))
            .Size(70, 70)
            .At(x, 30)
            .Radius(18);
        ui::Label(tabs, std::string(names[i]) + "Label", names[i])
            .Size(200, 40)
            .At(x, -45)
            .FontSize(26)
            .Center();
    }
}

}  // namespace bench_home
