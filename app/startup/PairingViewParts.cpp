/*
 * Builds the widgets the pairing screens are put together from and styles them from Theme. Most
 * functions hand back the ui builder, so the caller can go on placing, resizing or wiring the
 * widget. Text also serves the message card and the avatar's initial, and MessageCard stands on
 * Card. No state is kept here: what is created hangs under the parent passed in, and a popup stays
 * inactive until its caller activates it.
 */
#include "app/startup/PairingViewParts.h"

#include <algorithm>

#include "app/startup/Pictures.h"
#include "engine/core/SceneObject.h"

namespace PairingViewParts {

ui::LabelBuilder Text(engine::SceneObject& parent, std::string name, std::string text,
                      const Theme::TypeStyle& style, engine::Color color) {
    // The width leaves one page margin free on each side; callers with less room, such as
    // MessageCard, override it on the returned builder.
    return ui::Label(parent, std::move(name), std::move(text))
        .Size(engine::Screen::width - 2 * Theme::pageMargin, style.lineHeight())
        .FontSize(style.size)
        .Font(style.font)
        .AutoSize(std::min(Theme::caption.size, style.size), style.size)
        .Ellipsis()
        .Center()
        .Color(color)
        .Raycast(false);
}

ui::ButtonBuilder PillButton(engine::SceneObject& parent, std::string name, std::string text,
                             engine::Color fill, float width, float height) {
    auto b = ui::ButtonWithLabel(parent, std::move(name), std::move(text)).Size(width, height).Color(fill);
    // The radius follows from the height, so a pill of another height must pass through here to
    // keep its round ends.
    if (auto* img = b.object().GetComponent<engine::Image>()) img->SetCornerRadius(Theme::PillRadius(height));
    if (auto* l = b.label().Get()) {
        l->fontSize = Theme::label.size;
        l->font = Theme::label.font;
        // The label colour is derived from the fill at build time; a caller that recolours the
        // button later has to recolour the label too.
        l->color = Theme::TextOn(fill);
        l->autoSize = true;
        l->minFontSize = Theme::caption.size;
        l->maxFontSize = Theme::label.size;
        l->overflow = engine::TextOverflow::Ellipsis;
    }
    return b;
}

ui::ButtonBuilder LinkButton(engine::SceneObject& parent, std::string name, std::string text) {
    auto b = ui::ButtonWithLabel(parent, std::move(name), std::move(text))
                 .Size(600, Theme::secondaryButtonHeight)
                 .Color(engine::Color(1, 1, 1, 0));
    if (auto* l = b.label().Get()) {
        l->fontSize = Theme::label.size;
        l->font = Theme::label.font;
        l->color = Theme::teal;
    }
    return b;
}

ui::ButtonBuilder IconButton(engine::SceneObject& parent, std::string name, const std::string& icon,
                             engine::Color tint) {
    auto b = ui::Button(parent, std::move(name))
                 .Size(Theme::minTapTarget, Theme::minTapTarget)
                 .Color(engine::Color(1, 1, 1, 0));
    // The icon is smaller than the button and takes no raycasts, so a tap on it lands on the
    // button behind, which spans the full tap target.
    ui::Image(b.object(), "Icon")
        .Sprite(Pictures::Icon(icon, Theme::iconSize, tint))
        .Size(Theme::iconSize, Theme::iconSize)
        .Raycast(false);
    return b;
}

ui::InputBuilder CodeField(engine::SceneObject& parent, std::string name, bool readOnly, float width) {
    auto f = ui::Input(parent, std::move(name))
                 .Size(width, Theme::textFieldHeight)
                 .ReadOnly(readOnly)
                 .FontSize(Theme::heading.size);
    // Dereferenced without a test: this relies on ui::Input putting an Image on the field's own
    // object.
    auto& img = *f.object().GetComponent<engine::Image>();
    img.color = readOnly ? Theme::white : Theme::paper;
    img.SetCornerRadius(Theme::PillRadius(Theme::textFieldHeight));
    img.SetBorder(3, readOnly ? Theme::teal : Theme::line);
    // Both texts get the same alignment and font, so the typed code replaces the placeholder in
    // the same place. A child that is not found is skipped.
    for (const char* part : {"TextArea/Text", "TextArea/Placeholder"}) {
        if (auto* o = f.object().Find(part)) {
            if (auto* l = o->GetComponent<engine::Label>()) {
                l->alignment = engine::TextAlign::Center;
                l->font = Theme::heading.font;
                // Index 9 is the first letter after "TextArea/": 'T' for Text, which gets the ink
                // colour, and 'P' for Placeholder, which gets the paler one. Renaming the parent
                // part would shift this index.
                l->color = part[9] == 'T' ? Theme::ink : Theme::mist;
            }
        }
    }
    return f;
}

ui::ImageBuilder Popup(engine::SceneObject& parent, std::string name) {
    auto p = ui::Image(parent, std::move(name), engine::Color(0, 0, 0, Theme::sheetDimAlpha)).Stretch();
    p.object().SetActive(false);
    return p;
}

engine::SceneObject& Card(engine::SceneObject& popup, float width, float height) {
    return ui::Image(popup, "Card", Theme::white).Size(width, height).Radius(Theme::cardRadius).object();
}

engine::SceneObject& MessageCard(engine::SceneObject& popup, const std::string& title, engine::Color titleColor,
                                 const std::string& body) {
    // The height is left to Card's default of 760, so the top edge is at y 380 and the title at
    // 250 sits 130 below it.
    auto& card = Card(popup, kMessageCardWidth);
    Text(card, "Title", title, Theme::heading, titleColor).Width(kMessageCardInner).At(0, 250);
    Text(card, "Body", body, Theme::body, Theme::inkSoft)
        .Width(kMessageCardInner)
        .Height(3 * Theme::body.lineHeight())
        .Wrap()
        .At(0, 90);
    return card;
}

Avatar MakeAvatar(engine::SceneObject& parent, std::string name, float size, engine::Color color, float x,
                  float y) {
    auto avatar = ui::Panel(parent, std::move(name)).Size(size, size).At(x, y);
    // Half the side as radius turns the square into a disc: a size of 120 gives a radius of 60.
    auto blank = ui::Image(avatar, "Blank", color).Stretch().Radius(size / 2).Raycast(false);
    Avatar out;
    out.blank = &blank.object();
    out.initial = Text(blank, "Initial", "", Theme::display, Theme::TextOn(color)).Stretch();
    // Created after the blank disc, so it draws over the disc and its initial.
    auto photo = ui::Image(avatar, "Photo").Stretch().Radius(size / 2).PreserveAspect().Raycast(false);
    // With the photo's graphic off, the disc and initial show through; whoever sets a picture must
    // also enable it.
    photo->enabled = false;
    out.photo = photo;
    return out;
}

}  // namespace PairingViewParts
