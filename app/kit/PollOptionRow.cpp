/*
 * Builds a pill-shaped row and switches it between two looks by recolouring and toggling parts
 * that all exist from the start. SetSelected is the one place that decides the look, and Make ends
 * by calling it, so a new row and a deselected one look the same. The row does not select itself
 * on a tap: whoever listens to the button calls SetSelected.
 */
#include "app/kit/PollOptionRow.h"

#include "app/kit/Pictures.h"
#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

namespace {

constexpr float kIconFrame = 96;
constexpr float kMark = 56;
constexpr float kOutline = 3;

}  // namespace

PollOptionRow& PollOptionRow::Make(engine::SceneObject& parent, std::string name, float width, float height) {
    auto row = ui::Image(parent, std::move(name), Theme::white).Size(width, height).Radius(Theme::PillRadius(height));
    auto& widget = row.object().AddComponent<PollOptionRow>();
    widget.background_ = row.component();
    // The button shares the row's object and background image. The images and labels on top are
    // made with Raycast(false), so they do not catch the tap meant for it.
    widget.button = &row.object().AddComponent<engine::Button>();

    auto content = ui::Panel(row, "Content").Stretch(Theme::space2, 0, Theme::space4, 0);
    auto frame = ui::Image(content, "IconFrame", Theme::white)
                     .Size(kIconFrame, kIconFrame)
                     .Anchor(0, 0.5f)
                     .Pivot(0, 0.5f)
                     .Radius(kIconFrame / 2)
                     .Raycast(false);
    widget.frame_ = frame.component();
    // Chosen: the frame's disc gives way to a white ring with a check in it.
    widget.mark_ = ui::Image(frame, "Mark")
                       .Sprite(Pictures::Icon("check", kMark, Theme::white))
                       .Size(kMark, kMark)
                       .Raycast(false)
                       .Active(false)
                       .component();
    // The ring's sprite is white so that the image colour alone tints it; SetSelected changes that
    // colour without fetching another icon.
    widget.icon_ = ui::Image(frame, "Icon", Theme::tealDeep)
                       .Sprite(Pictures::Icon("ring", kIconFrame, Theme::white))
                       .Size(kIconFrame, kIconFrame)
                       .Raycast(false)
                       .component();
    // The left inset is the 96 unit icon frame plus a gap, so the text never runs under the icon.
    // Long text shrinks down to the caption size and is then cut with an ellipsis.
    widget.label = ui::Label(content, "Label")
                       .Style(Theme::label)
                       .AutoSize(Theme::caption.size, Theme::label.size)
                       .Ellipsis()
                       .Align(engine::TextAlign::Left)
                       .Stretch(kIconFrame + Theme::space3, 0, 0, 0)
                       .Color(Theme::tealDeep)
                       .Raycast(false)
                       .component();
    widget.emoji = ui::Label(content, "Emoji").Size(0, 0).Raycast(false).Active(false).component();
    // The outline of the white pill on the page: the row's own border, which the selected look
    // turns teal with its fill. The edge is a part without size: nothing of it juts below.
    row->SetBorder(kOutline, Theme::line);
    widget.edge_ = ui::Image(row, "Edge", engine::Color::Clear()).Size(0, 0).Raycast(false).component();
    // Comes last because it skips empty handles: a part assigned after this call would miss its
    // normal look.
    widget.SetSelected(false);
    return widget;
}

void PollOptionRow::SetText(const std::string& text) {
    if (auto* l = label.Get()) l->SetText(text);
}

// The flag is stored first and without conditions, so selected() stays right even if some parts
// are gone.
void PollOptionRow::SetSelected(bool selected) {
    selected_ = selected;
    if (auto* b = background_.Get()) {
        b->color = selected ? Theme::teal : Theme::white;
        // The border keeps its width in both looks and takes the fill's teal when selected, so the
        // outline blends in and the pill does not change size.
        b->SetBorder(kOutline, selected ? Theme::teal : Theme::line);
    }
    if (auto* l = label.Get()) l->color = selected ? Theme::white : Theme::tealDeep;
    if (auto* m = mark_.Get()) m->object().SetActive(selected);
    if (auto* i = icon_.Get()) i->color = selected ? Theme::white : Theme::tealDeep;
    // Disables just the disc's image. Deactivating the frame object would also hide the check and
    // the ring, which are its children.
    if (auto* f = frame_.Get()) f->enabled = !selected;
    if (auto* e = edge_.Get()) e->enabled = !selected;
}

}  // namespace kit
