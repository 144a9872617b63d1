/*
 * Builds the bubble's parts once and then rearranges those same objects for each layout. ShowText
 * and ShowWithoutText both rewrite the header's visibility, the frame's rect and the sizes of the
 * mood images, so either can follow the other in any order. ShowWithoutText leaves the text label
 * and the button alone; HideText, SetTappable and ClearTap deal with those separately. Every part
 * is reached through a handle that is checked first, so a call on a part that is gone does
 * nothing.
 */
#include "app/kit/MoodBubble.h"

#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace kit {

namespace {

constexpr float kFrame = 160;
constexpr float kEmoji = 140;
// The gap between the bubble's top edge and the mood frame, which leaves the header its room.
// ShowText uses it again, so both places agree on the text layout.
constexpr float kFrameTop = 84;
constexpr float kOutline = 4;

}  // namespace

MoodBubble& MoodBubble::Make(engine::SceneObject& pair, std::string name, engine::Vec2 size, engine::Color colour,
                             engine::Color headerColour, float pivotX, const std::string& header) {
    auto bubble = ui::Button(pair, std::move(name))
                      .Anchor(0.5f, 0.5f)
                      .Pivot(pivotX, 0.5f)
                      .Size(size.x, size.y)
                      .Color(engine::Color::Clear());
    // The widget lives on the button's own object, so object() in PlaceBeside and Centre is the
    // whole bubble.
    auto& widget = bubble.object().AddComponent<MoodBubble>();
    widget.button_ = bubble.component();
    ui::Image(bubble, "Card", Theme::white)
        .Stretch(Theme::space1, 0, Theme::space1, 0)
        .Radius(Theme::bubbleRadius)
        .Border(kOutline, colour)
        .Raycast(false);
    widget.header_ = ui::Label(bubble, "Header", header)
                         .Anchors({0, 1}, {1, 1})
                         .Pivot(0.5f, 1)
                         .StretchWidth(Theme::space4, Theme::space4)
                         .Height(Theme::LineHeight(Theme::label))
                         .At(0, -Theme::space3)
                         .Style(Theme::label)
                         .Color(headerColour)
                         .AutoSize(Theme::caption.size * 0.8f, Theme::label.size)
                         .Ellipsis()
                         .Center()
                         .Raycast(false)
                         .object();
    auto frame = ui::Panel(bubble, "EmojiFrame").Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -kFrameTop).Size(kFrame, kFrame);
    widget.frame_ = frame.object();
    widget.backdrop_ = ui::Image(frame, "Backdrop", Theme::paper).Size(kFrame, kFrame).Radius(88).Raycast(false).component();
    widget.emoji_ = ui::Image(frame, "Emoji", colour).Size(kEmoji, kEmoji).Raycast(false).component();
    // The top inset is 84 + 160 = 244 units plus a space2 gap, so the text starts just under the
    // frame of the text layout.
    widget.text_ = ui::Label(bubble, "TellMe")
                       .Stretch(Theme::space4, Theme::space4, Theme::space4, kFrameTop + kFrame + Theme::space2)
                       .Style(Theme::caption)
                       .Color(Theme::ink)
                       .Wrap()
                       .AutoSize(Theme::caption.size * 0.8f, Theme::caption.size)
                       .Ellipsis()
                       .Align(engine::TextAlign::Center, engine::TextVerticalAlign::Top)
                       .Raycast(false)
                       .component();
    return widget;
}

void MoodBubble::SetMood(std::shared_ptr<engine::media::Sprite> picture) {
    if (auto* e = emoji_.Get()) e->SetSprite(std::move(picture));
}

// Undoes all that ShowWithoutText changes, so the bubble returns to the measures Make gave it.
void MoodBubble::ShowText(const std::string& text, std::function<void()> onTap) {
    if (auto* h = header_.Get()) h->SetActive(true);
    if (auto* f = frame_.Get()) {
        auto& r = f->Rect();
        // With both anchors on one point, sizeDelta is the frame's real size; anchors left
        // stretched would add it to the bubble's size instead.
        r.anchorMin = r.anchorMax = {0.5f, 1};
        r.pivot = {0.5f, 1};
        r.sizeDelta = {kFrame, kFrame};
        r.anchoredPosition = {0, -kFrameTop};
    }
    if (auto* e = emoji_.Get()) e->object().Rect().sizeDelta = {kEmoji, kEmoji};
    if (auto* b = backdrop_.Get()) b->object().Rect().sizeDelta = {kFrame, kFrame};
    if (auto* t = text_.Get()) {
        t->object().SetActive(true);
        t->SetText(text);
    }
    if (auto* b = button_.Get()) {
        b->SetInteractable(true);
        // Old listeners go first, as a second ShowText would otherwise leave the earlier action in
        // place and one tap would run both.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(onTap));
    }
}

void MoodBubble::ShowWithoutText(float emoji, float backdrop, float inset) {
    if (auto* h = header_.Get()) h->SetActive(false);
    // The pictures carry their own sizes, because the frame stretches with the bubble and no
    // longer says how large the mood is.
    if (auto* e = emoji_.Get()) e->object().Rect().sizeDelta = {emoji, emoji};
    if (auto* b = backdrop_.Get()) b->object().Rect().sizeDelta = {backdrop, backdrop};
    if (auto* f = frame_.Get()) {
        auto& r = f->Rect();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.pivot = {0.5f, 0.5f};
        r.sizeDelta = {0, 0};
        r.anchoredPosition = {0, 0};
        // The offsets count from the stretched anchors, so the right one is negative to move
        // inwards. In a bubble 300 wide an inset of 20 leaves a frame 260 wide at full height.
        r.SetOffsetMin({inset, 0});
        r.SetOffsetMax({-inset, 0});
    }
}

void MoodBubble::HideText() {
    if (auto* t = text_.Get()) t->object().SetActive(false);
}

// Only switches the button; the listeners stay, so turning it on again brings the same tap action
// back. ClearTap is the reverse: it drops the action and leaves the button's state.
void MoodBubble::SetTappable(bool tappable) {
    if (auto* b = button_.Get()) b->SetInteractable(tappable);
}

void MoodBubble::ClearTap() {
    if (auto* b = button_.Get()) b->onClick.RemoveAllListeners();
}

// Replaces the pivot chosen in Make but keeps the size. A bubble 300 wide then reaches from -300
// to 0 across the pair's middle, and from -150 to 150 after Centre.
void MoodBubble::PlaceBeside() {
    auto& r = object().Rect();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.pivot = {1, 0.5f};
    r.anchoredPosition = {0, 0};
}

void MoodBubble::Centre() {
    auto& r = object().Rect();
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {0, 0};
}

}  // namespace kit
