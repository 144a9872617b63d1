/*
 * Builds a round tile and repaints it when the choice changes. Make lays out the button, its
 * picture and its caption, keeps handles to the two images whose colours change, and ends by
 * applying the unselected look. SetSelected then only swaps colours, so repeating a call with the
 * same value changes nothing.
 */
#include "app/kit/ChoiceTile.h"

#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

namespace {

// A square picture at 0.7 of the disc's diameter has a diagonal of about 0.99 diameters, so its
// corners just stay inside the circle.
constexpr float kPictureShare = 0.7f;

}  // namespace

ChoiceTile& ChoiceTile::Make(engine::SceneObject& parent, std::string name,
                             std::shared_ptr<engine::media::Sprite> picture, const std::string& caption, float size,
                             float captionWidth, std::function<void()> onTap) {
    auto button = ui::Button(parent, std::move(name)).Size(size, size).Preferred(size, size).OnClick(std::move(onTap));
    auto& tile = button.object().AddComponent<ChoiceTile>();
    if (auto* image = button.object().GetComponent<engine::Image>()) {
        image->SetCornerRadius(size / 2);
        image->SetBorder(3, Theme::line);
        tile.disc_ = image;
    }
    tile.icon_ = ui::Image(button, "Icon", kSelectedFill)
                     .Sprite(std::move(picture))
                     .Size(size * kPictureShare, size * kPictureShare)
                     .Raycast(false)
                     .component();
    // Bottom anchor with top pivot: the caption hangs below the disc, outside the button's square,
    // so its width need not follow `size`.
    ui::Label(button, "Name", caption)
        .Anchor(0.5f, 0)
        .Pivot(0.5f, 1)
        .At(0, -Theme::space1)
        .Size(captionWidth, Theme::LineHeight(Theme::caption))
        .Style(Theme::caption)
        .Color(Theme::inkSoft)
        .AutoSize(Theme::caption.size * 0.7f, Theme::caption.size)
        .Ellipsis()
        .Center()
        .Raycast(false);
    tile.SetSelected(false);
    return tile;
}

void ChoiceTile::SetSelected(bool selected) {
    selected_ = selected;
    if (auto* d = disc_.Get()) d->color = selected ? kSelectedFill : kIdleFill;
    if (auto* i = icon_.Get()) i->color = selected ? Theme::white : kSelectedFill;
}

}  // namespace kit
