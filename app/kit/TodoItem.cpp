/*
 * Builds a to-do row as a button over a shared plate picture and keeps handles to the parts that
 * change later. Build creates the parts and ends by showing the row as not done; the setters then
 * restyle them through the handles and skip a part whose handle is empty. Chips added with AddMark
 * start inactive, so the caller decides when one shows.
 */
#include "app/kit/TodoItem.h"

#include "app/kit/Pictures.h"
#include "app/kit/Text.h"
#include "app/kit/Theme.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Texture.h"
#include "engine/ui/Builder.h"

namespace kit {

namespace {

constexpr float kHeight = Theme::listRowHeight;
constexpr float kCheckSize = Theme::iconSize;
constexpr float kMarkWidth = 168, kMarkHeight = 52;
// Alphas of white: about 0.50 and 0.20 for the plate, and 0.64 for the text of a done row.
constexpr float kNotDoneAlpha = 128.f / 255.f, kDoneAlpha = 50.f / 255.f, kDoneTextAlpha = 164.f / 255.f;

// The row's picture: a deep teal plate whose white tint at half (not done) or a fifth (done)
// strength keeps the white text readable on a teal card.
std::shared_ptr<engine::media::Sprite> DeepPlate() {
    // Rounds a channel from 0..1 to a byte and shifts it into place. Red 0x0F comes back as 15,
    // and the whole pixel is packed as red, green, blue, alpha: 0x0F525BFF.
    auto byte = [](float v, int shift) { return static_cast<std::uint32_t>(v * 255.f + 0.5f) << shift; };
    const auto& c = Theme::tealDeep;
    // Made on the first call and shared by the rows, so a row must tint its own image and leave
    // the sprite unchanged.
    static const auto plate = std::make_shared<engine::media::Sprite>(engine::media::Sprite::Whole(
        std::make_shared<engine::media::Texture>(4, 4, byte(c.r, 24) | byte(c.g, 16) | byte(c.b, 8) | 0xFFu)));
    return plate;
}

}  // namespace

// The row starts with an empty text, which SetText fills. No tap handler is set here; `button`
// keeps the component.
TodoItem& TodoItem::Build(engine::SceneObject& parent, std::string name, std::string kind, float width) {
    auto row = ui::Button(parent, std::move(name)).Size(width, kHeight);
    auto& item = row.object().AddComponent<TodoItem>();
    item.button = &row.component();
    if (auto* image = row.object().GetComponent<engine::Image>()) {
        image->SetSprite(DeepPlate());
        image->SetCornerRadius(Theme::space3);
    }
    // From the left: the topic picture, the kind line over the text; at the right the check, and
    // the answer chips beside the kind line.
    const float left = -width / 2 + Theme::space4;
    const float right = width / 2 - Theme::space4;
    // For a width of 900 the edges are -402 and 402, the text runs from -402 + 96 + 36 = -270 to
    // 402 - 72 - 36 = 294, and is 564 wide.
    const float textLeft = left + Theme::topicIconSize + Theme::space3;
    const float textRight = right - kCheckSize - Theme::space3;
    const float textWidth = textRight - textLeft;
    // Both boxes meet at y 12: the kind line spans 12 to 56.2 and the text 12 down to -45.2, so
    // they don't overlap.
    const float kindY = Theme::LineHeight(Theme::caption) / 2 + Theme::space1;
    const float textY = -Theme::LineHeight(Theme::body) / 2 + Theme::space1;

    // Outline and tick fill the same square; SetDone keeps just one of them active.
    auto check = ui::Panel(row, "Check").At(right - kCheckSize / 2, 0).Size(kCheckSize, kCheckSize);
    item.outline_ = &ui::Image(check, "Outline", engine::Color(1, 1, 1, 0.12f))
                         .Stretch()
                         .Radius(kCheckSize / 2)
                         .Border(4, Theme::white)
                         .Raycast(false)
                         .object();
    auto tick = ui::Image(check, "Tick", Theme::lime).Stretch().Radius(kCheckSize / 2).Raycast(false).Active(false);
    ui::Image(tick, "Icon")
        .Sprite(Pictures::Icon("check", kCheckSize * 0.7f, Theme::TextOn(Theme::lime)))
        .Size(kCheckSize * 0.7f, kCheckSize * 0.7f)
        .Raycast(false);
    item.tick_ = &tick.object();

    // The size given here replaces the page-wide box that Text sets, while its shrinking and
    // ellipsis stay.
    item.text = Text(row.object(), "Text", "", Theme::body, Theme::white)
                    .At(textLeft + textWidth / 2, textY)
                    .Size(textWidth, Theme::LineHeight(Theme::body))
                    .Align(engine::TextAlign::Left)
                    .component();
    // Ends 24 before the chips: in a row 900 wide it gets 564 - 168 - 24 = 372.
    const float kindWidth = textWidth - kMarkWidth - Theme::space2;
    item.kind = Text(row.object(), "Kind", kind, Theme::caption, engine::Color(1, 1, 1, 0.85f))
                    .At(textLeft + kindWidth / 2, kindY)
                    .Size(kindWidth, Theme::LineHeight(Theme::caption))
                    .Align(engine::TextAlign::Left)
                    .component();
    item.marks_ = &ui::Panel(row, "Marks")
                       .At(textRight - kMarkWidth / 2, kindY)
                       .Size(kMarkWidth, kMarkHeight)
                       .object();
    // Until its topic is known the picture is a faint disc, so the text never jumps.
    item.icon_ = ui::Image(row, "Icon", engine::Color(1, 1, 1, 0.2f))
                     .At(left + Theme::topicIconSize / 2, 0)
                     .Size(Theme::topicIconSize, Theme::topicIconSize)
                     .Radius(Theme::topicIconSize / 2)
                     .PreserveAspect()
                     .Raycast(false)
                     .component();
    // Has to come last, because SetDone reaches the outline, tick and text through the handles set
    // above.
    item.SetDone(false);
    return item;
}

void TodoItem::SetText(const std::string& value) {
    if (auto* label = text.Get()) label->SetText(value);
}

void TodoItem::SetKind(const std::string& value) {
    if (auto* label = kind.Get()) label->SetText(value);
}

// Sets each look from `done` alone, so repeated calls are harmless; the kind line and the picture
// keep their colours.
void TodoItem::SetDone(bool done) {
    done_ = done;
    if (auto* background = object().GetComponent<engine::Image>())
        background->color = engine::Color(1, 1, 1, done ? kDoneAlpha : kNotDoneAlpha);
    if (auto* outline = outline_.Get()) outline->SetActive(!done);
    if (auto* tick = tick_.Get()) tick->SetActive(done);
    if (auto* label = text.Get()) label->color = engine::Color(1, 1, 1, done ? kDoneTextAlpha : 1.f);
}

// A null sprite leaves the disc, or the earlier picture, in place. With a real one the faint tint
// and the round corners go, so the picture shows in full colour and uncut.
void TodoItem::SetIcon(std::shared_ptr<engine::media::Sprite> sprite) {
    auto* icon = icon_.Get();
    if (!icon || !sprite) return;
    icon->SetSprite(std::move(sprite));
    icon->color = Theme::white;
    icon->SetCornerRadius(0);
}

// Each chip fills the holder from its right edge, so two active chips would cover each other.
// Without a holder the chip goes on the row itself.
engine::SceneObject& TodoItem::AddMark(std::string name, const std::string& label, engine::Color fill) {
    auto* holder = marks_.Get();
    auto chip = ui::Image(holder ? *holder : object(), std::move(name), fill)
                    .Anchor(1, 0.5f)
                    .Pivot(1, 0.5f)
                    .Size(kMarkWidth, kMarkHeight)
                    .Radius(Theme::PillRadius(kMarkHeight))
                    .Raycast(false)
                    .Active(false);
    // The text has 168 - 2 * 12 = 144 units of width and may shrink to 34 * 0.75 = 25.5, below the
    // caption size where Text would stop.
    Text(chip.object(), "Text", label, Theme::caption, Theme::TextOn(fill))
        .Stretch(Theme::space1, 0, Theme::space1, 0)
        .AutoSize(Theme::caption.size * 0.75f, Theme::caption.size);
    return chip.object();
}

}  // namespace kit
