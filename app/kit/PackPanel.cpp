/*
 * Builds the whole panel switched off and transparent, then offers small switches that each change
 * one part of it. The alpha group on the root governs opacity and touches for everything inside,
 * while the backdrop images, header, content, sections and game view have their own on and off
 * states. Showing the panel therefore takes several calls, and none of them changes the group's
 * alpha: the caller animates that through Group().
 */
#include "app/kit/PackPanel.h"

#include <string>

#include "app/kit/Pictures.h"
#include "app/kit/Theme.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Builder.h"

namespace kit {

namespace {

constexpr float kTileSize = 510;
constexpr float kTopImageHeight = 885;

}  // namespace

PackPanel& PackPanel::Build(engine::SceneObject& parent, std::function<void()> onClose) {
    // The parts below are created in the child order that the header describes, so a new part
    // placed between them would shift the later indexes.
    auto pack = ui::Panel(parent, "PackContainer").Stretch().Alpha(0, false, false).IgnoreLayout();
    auto& panel = pack.object().AddComponent<PackPanel>();
    panel.group_ = pack.object().GetComponent<engine::AlphaGroup>();
    auto backdrop = ui::Image(pack, "Backdrop", Theme::paper).Stretch();
    // Only the image is disabled, not its object: "BackdropTop" is a child of this one and could
    // not show by itself if the object were inactive.
    backdrop->enabled = false;
    panel.backdrop_ = backdrop.component();
    auto backdropTop = ui::Image(backdrop, "BackdropTop", Theme::paper)
                           .Anchors({0, 1}, {1, 1})
                           .Pivot(0.5f, 1)
                           .Size(0, kTopImageHeight)
                           .At(0, 0);
    backdropTop->enabled = false;
    panel.backdropTop_ = backdropTop.component();

    // The header is one tap target taller than the safe area, and the button is anchored to its
    // bottom edge, so the button sits wholly below the safe area.
    auto header = ui::Panel(pack, "Header")
                      .Anchors({0, 1}, {1, 1})
                      .Pivot(0.5f, 1)
                      .Size(0, Theme::topSafeArea + Theme::minTapTarget);
    auto close = ui::Button(header, "Close")
                     .Anchor(1, 0)
                     .Pivot(1, 0)
                     .Size(Theme::minTapTarget, Theme::minTapTarget)
                     .At(-Theme::pageMargin + Theme::space2, 0)
                     .Color(engine::Color::Clear());
    ui::Image(close, "Icon")
        .Sprite(Pictures::Icon("close", Theme::iconSize, Theme::inkSoft))
        .Size(Theme::iconSize, Theme::iconSize)
        .Raycast(false);
    // An empty function is not registered, so the button then has no action.
    if (onClose) close.OnClick(std::move(onClose));
    header.object().SetActive(false);
    panel.header_ = &header.object();

    auto content = ui::Panel(pack, "Content").Stretch();
    // The sections take child places 0 to 2 of the content, which makes "PackTop" child 3. They
    // start inactive and need ShowSections as well as ShowHeaderAndContent to be seen.
    for (int i = 0; i < 3; ++i) {
        panel.sections_[i] = &ui::Panel(content, "Section" + std::to_string(i)).Stretch().Active(false).object();
    }
    auto packTop = ui::Panel(content, "PackTop").Anchor(0.5f, 1).Pivot(0.5f, 1).Size(kTileSize, kTileSize);
    panel.packTop_ = &packTop.rect();
    panel.topImage_ = &ui::Image(packTop, "TopImage", Theme::teal)
                           .Anchor(0.5f, 1)
                           .Pivot(0.5f, 1)
                           .Size(kTileSize, kTileSize)
                           .Raycast(false)
                           .rect();
    content.object().SetActive(false);
    panel.content_ = &content.object();
    panel.gameView_ = &ui::Panel(pack, "GameView").Stretch().Active(false).object();
    return panel;
}

void PackPanel::ShowBackdrop(bool first, bool second) {
    if (auto* image = backdrop_.Get()) image->enabled = first;
    if (auto* image = backdropTop_.Get()) image->enabled = second;
}

void PackPanel::ShowSections(bool shown) {
    for (auto& section : sections_) {
        if (auto* s = section.Get()) s->SetActive(shown);
    }
}

void PackPanel::ShowHeaderAndContent() {
    if (auto* header = header_.Get()) header->SetActive(true);
    if (auto* content = content_.Get()) content->SetActive(true);
}

// The sections keep their own active flags under the switched-off content, so they come back as
// they were when the content returns.
void PackPanel::HideParts() {
    for (auto* part : {header_.Get(), content_.Get(), gameView_.Get()}) {
        if (part) part->SetActive(false);
    }
}

engine::SceneObject* PackPanel::GameView() const { return gameView_.Get(); }

// Reads the view's own flag, so the panel's fade does not affect the answer; a view that is gone
// counts as not shown.
bool PackPanel::GameShown() const {
    auto* view = gameView_.Get();
    return view && view->activeSelf();
}

// Both flags move together: one lets the controls inside react, the other stops touches from
// reaching what lies behind.
void PackPanel::TakeTouches(bool on) {
    if (auto* group = group_.Get()) group->interactable = group->blocksRaycasts = on;
}

}  // namespace kit
