/*
 * Builds pre-styled widgets under a given parent and returns their builders, so a caller can keep
 * chaining settings; sizes and type styles come from Theme and the current screen width.
 */
#include "app/startup/IntroWidgets.h"

#include "app/startup/Pictures.h"

namespace IntroWidgets {

ui::ButtonBuilder PillButton(engine::SceneObject& parent, std::string name, std::string text, float width,
                             float height, engine::Color fill) {
    auto b = ui::ButtonWithLabel(parent, std::move(name), std::move(text)).Size(width, height).Color(fill);
    // The radius is computed once from `height`, so a caller that resizes the button must set it
    // again.
    if (auto* img = b.object().GetComponent<engine::Image>()) img->SetCornerRadius(Theme::PillRadius(height));
    if (auto* l = b.label().Get()) {
        l->fontSize = Theme::label.size;
        l->font = Theme::label.font;
        // Derived from `fill`: recolouring the button later leaves this text colour as it is.
        l->color = Theme::TextOn(fill);
    }
    return b;
}

ui::ButtonBuilder TextButton(engine::SceneObject& parent, std::string name, std::string text,
                             engine::Color color) {
    // The clear fill leaves just the label visible, while the button still spans the page between
    // its margins.
    auto b = ui::ButtonWithLabel(parent, std::move(name), std::move(text))
                 .Size(engine::Screen::width - 2 * Theme::pageMargin, Theme::minTapTarget)
                 .Color(engine::Color::Clear());
    if (auto* l = b.label().Get()) {
        l->fontSize = Theme::label.size;
        l->font = Theme::label.font;
        l->color = color;
    }
    return b;
}

ui::LabelBuilder Text(engine::SceneObject& parent, std::string name, std::string text, Theme::TypeStyle style,
                      engine::Color color, int lines) {
    // The height is reserved up front: 2 lines at a line height of 30 give 60, however many lines
    // the text wraps to.
    return ui::Label(parent, std::move(name), std::move(text))
        .Size(engine::Screen::width - 2 * Theme::pageMargin, static_cast<float>(lines) * style.lineHeight())
        .FontSize(style.size)
        .Font(style.font)
        .Wrap()
        .Center()
        .Color(color)
        .Raycast(false);
}

ui::ImageBuilder IconBadge(engine::SceneObject& parent, std::string name, const char* icon, float size,
                           engine::Color fill, engine::Color tint) {
    // Half the side as radius turns the square into a circle: size 80 gives radius 40 and a 40 by
    // 40 icon.
    auto badge = ui::Image(parent, std::move(name), fill).Size(size, size).Radius(size / 2).Raycast(false);
    // The sprite is requested at the size it is shown, so change both together.
    ui::Image(badge, "Icon")
        .Sprite(Pictures::Icon(icon, size / 2, tint))
        .Size(size / 2, size / 2)
        .Raycast(false);
    return badge;
}

}  // namespace IntroWidgets
