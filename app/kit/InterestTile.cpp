/*
 * Builds a grid tile whose clear outer button takes the taps while everything visible sits in a
 * body image that ignores them. Build creates both selection marks up front but inactive, and
 * SetSelected just switches them on or off. There is no separate selected flag: IsSelected reads
 * the state of the check itself. Handles are kept only for the parts that change later and for the
 * button.
 */
#include "app/kit/InterestTile.h"

#include "app/kit/Pictures.h"
#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

namespace {
constexpr float kRingWidth = 6;
constexpr float kCheckSize = 56;
constexpr float kPictureSize = 112;
}  // namespace

InterestTile& InterestTile::Build(engine::SceneObject& parent, std::string name, std::string text,
                              std::shared_ptr<engine::media::Sprite> picture, engine::Color fill, float width,
                              float height) {
    // The button is invisible, so the tile's colour and its alpha belong to the body alone.
    auto tile = ui::Button(parent, std::move(name)).Size(width, height).Color(engine::Color::Clear());
    auto& self = tile.object().AddComponent<InterestTile>();
    self.button_ = tile;
    auto body = ui::Image(tile, "Body", fill).Stretch().Radius(Theme::cardRadius).Raycast(false);
    self.body_ = body;
    // The label sits under the picture, clear of the check in the top right corner.
    ui::Label(body, "Text", std::move(text))
        .Stretch(Theme::space3, Theme::space2, Theme::space3, Theme::space2 + kPictureSize)
        .Align(engine::TextAlign::Left, engine::TextVerticalAlign::Bottom)
        .Style(Theme::label)
        .AutoSize(Theme::caption.size, Theme::label.size)
        .Wrap()
        .Ellipsis()
        .Color(Theme::TextOn(fill))
        .Raycast(false);
    // A clear image with only a border, stretched over the body and given the same corner radius
    // so that it follows the body's edge.
    auto ring = ui::Image(body, "Ring", engine::Color::Clear())
                    .Stretch()
                    .Radius(Theme::cardRadius)
                    .Border(kRingWidth, Theme::lime)
                    .Active(false)
                    .Raycast(false);
    self.ring_ = ring;
    // Half the check's size is added to the margin because the offset places its centre: the 56
    // unit check sits 28 further in, leaving `space3` free at the top and right.
    auto check = ui::Image(body, "Check")
                     .Sprite(Pictures::Icon("checkCircle", kCheckSize, Theme::lime))
                     .Anchor(1, 1)
                     .Size(kCheckSize, kCheckSize)
                     .At(-Theme::space3 - kCheckSize / 2, -Theme::space3 - kCheckSize / 2)
                     .Active(false)
                     .Raycast(false);
    self.check_ = check;
    // Built last, so it is child 3 of the body. The same centre offset applies here, with half of
    // 112, from the top left corner.
    ui::Image(body, "Icon")
        .Sprite(std::move(picture))
        .PreserveAspect()
        .Anchor(0, 1)
        .Size(kPictureSize, kPictureSize)
        .At(Theme::space3 + kPictureSize / 2, -Theme::space2 - kPictureSize / 2)
        .Raycast(false);
    return self;
}

// Both marks must change together, since IsSelected looks at the check and not at the ring.
void InterestTile::SetSelected(bool selected) {
    if (auto* c = check_.Get()) c->SetActive(selected);
    if (auto* r = ring_.Get()) r->SetActive(selected);
}

bool InterestTile::IsSelected() const {
    auto* c = check_.Get();
    // A tile whose check is gone counts as unselected.
    return c && c->activeSelf();
}

void InterestTile::SetBodyAlpha(float alpha) {
    if (auto* b = body_.Get()) b->color.a = alpha;
}

}  // namespace kit
