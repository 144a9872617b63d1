/*
 * Builds a row with a box inside it and lets callers set the result, sizes and colours afterwards.
 * The fill, the option's text and the percentage are children of the box, so moving the box
 * carries them along, while the marker belongs to the row. Sizes are fixed and not stretched,
 * apart from the fill, which follows the box; a caller that resizes the row therefore resizes the
 * box and the text as well.
 */
#include "app/kit/PollResultBar.h"

#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

namespace {

constexpr float kOutline = 3;
// The percentage sits at the bar's right end, beside the option's text box: "100%" fits it.
constexpr float kPercentWidth = 110;
constexpr float kTextHeight = 105;
// The option's text box leaves the percentage its room.
constexpr float kChoiceInset = 170;

}  // namespace

PollResultBar& PollResultBar::Make(engine::SceneObject& parent, std::string name, float width, float height) {
    // The size is given twice: once for the rect itself and once as the preferred size that a
    // layout group reads.
    auto row = ui::Panel(parent, std::move(name)).Size(width, height).Preferred(width, height);
    auto& bar = row.object().AddComponent<PollResultBar>();
    auto box = ui::Image(row, "Box", Theme::paper)
                   .Size(width, height)
                   .Anchor(0, 0.5f)
                   .Pivot(0, 0.5f)
                   .Radius(height / 2)
                   .Border(kOutline, Theme::line)
                   .Raycast(false);
    bar.box_ = box.component();
    // Covers the whole box and is cut by its fill amount, which starts at 0, so the bar is empty
    // until SetResult. The low alpha keeps the box visible through it.
    bar.fill = ui::Image(box, "Fill", engine::Color{Theme::teal.r, Theme::teal.g, Theme::teal.b, 0.35f})
                   .Stretch()
                   .Radius(height / 2)
                   .Filled(0)
                   .Raycast(false)
                   .component();
    // In a bar 600 wide the text gets 600 - 170 = 430 units. Of the 170 kept free the percentage
    // takes 110, and the other 60 cover the margins at both ends and the gap between the texts.
    bar.choice = ui::Label(box, "Choice")
                     .Style(Theme::label)
                     .AutoSize(Theme::caption.size, Theme::label.size)
                     .Ellipsis()
                     .Align(engine::TextAlign::Left)
                     .Wrap()
                     .Size(width - kChoiceInset, kTextHeight)
                     .Anchor(0, 0.5f)
                     .Pivot(0, 0.5f)
                     .At(Theme::space3, 0)
                     .Color(Theme::ink)
                     .Raycast(false)
                     .component();
    bar.percentage = ui::Label(box, "Percentage")
                         .Style(Theme::label)
                         .Align(engine::TextAlign::Right)
                         .Wrap(false)
                         .Size(kPercentWidth, kTextHeight)
                         .Anchor(1, 0.5f)
                         .Pivot(1, 0.5f)
                         .At(-Theme::space2, 0)
                         .Color(Theme::tealDeep)
                         .Raycast(false)
                         .component();
    return bar;
}

// The bar length and the percentage text come in separately and nothing here compares them, so the
// caller keeps them in step.
void PollResultBar::SetResult(float share, const std::string& text, const std::string& percentText) {
    if (auto* f = fill.Get()) f->SetFillAmount(share);
    if (auto* c = choice.Get()) c->SetText(text);
    if (auto* p = percentage.Get()) p->SetText(percentText);
}

// Changes the row alone; the box and the option's text keep their sizes until SetBoxSize and
// SetChoiceSize are called.
void PollResultBar::SetRowSize(engine::Vec2 size) { object().Rect().sizeDelta = size; }

void PollResultBar::SetBoxSize(engine::Vec2 size) {
    if (auto* b = box_.Get()) b->object().Rect().sizeDelta = size;
}

void PollResultBar::SetChoiceSize(engine::Vec2 size) {
    if (auto* c = choice.Get()) c->object().Rect().sizeDelta = size;
}

// The label sizes itself between a minimum and a maximum, so the maximum has to move too or it
// would still limit the text to the old size. The minimum stays at the caption size from Make.
void PollResultBar::SetChoiceFontSize(float size) {
    if (auto* c = choice.Get()) c->fontSize = c->maxFontSize = size;
}

// The fill takes the colour with its own alpha; the box takes just the red, green and blue, so
// backgroundAlpha can keep it fainter than the fill.
void PollResultBar::SetTint(engine::Color color, float backgroundAlpha) {
    SetFillColor(color);
    if (auto* b = box_.Get()) b->color = {color.r, color.g, color.b, backgroundAlpha};
}

void PollResultBar::SetFillColor(engine::Color color) {
    if (auto* f = fill.Get()) f->color = color;
}

// Clears the marker's offset and scale but not its anchors or pivot, so those decide where on the
// row it lands and must be set by whoever made it. A size of 0 or less keeps the marker's present
// size.
void PollResultBar::PlaceMarker(engine::SceneObject& marker, float size) {
    auto& r = marker.Rect();
    if (size > 0) r.sizeDelta = {size, size};
    r.localScale = {1, 1, 1};
    r.anchoredPosition = {0, 0};
    // The box is anchored at the row's left middle, so a zero offset puts it flush with the row's
    // start.
    if (auto* b = box_.Get()) b->object().Rect().anchoredPosition = {0, 0};
}

}  // namespace kit
