// Builds the poll's row templates: an option row, a result bar and the avatar marker of the bar
// the user chose.
#include "app/core/GlobalDataStore.h"
#include "app/kit/Theme.h"
#include "app/daily/PollEntry.h"
#include "app/daily/RectanglePollEntry.h"
#include "app/kit/Pictures.h"
#include "engine/ui/Builder.h"
#include "engine/ui/Utf8.h"

namespace {

constexpr float kRowWidth = 900;
constexpr float kIconFrame = 96;
// The percentage sits at the bar's right end, beside the option's text box: "100%" fits it.
constexpr float kPercentWidth = 110;

}  // namespace

PollEntry& PollEntry::Make(engine::SceneObject& parent) {
    auto row = ui::Image(parent, "PollEntry", Theme::white).Size(kRowWidth, kHeight).Radius(Theme::PillRadius(kHeight));
    row->SetBorder(3, Theme::line);
    auto& entry = row.object().AddComponent<PollEntry>();
    entry.normalBgColor = Theme::white;
    entry.selectedBgColor = Theme::teal;
    entry.btn = &row.object().AddComponent<engine::Button>();

    auto content = ui::Panel(row, "Content").Stretch(Theme::space2, 0, Theme::space4, 0);
    auto frame = ui::Image(content, "IconFrame", Theme::white)
                     .Size(kIconFrame, kIconFrame)
                     .Anchor(0, 0.5f)
                     .Pivot(0, 0.5f)
                     .Radius(kIconFrame / 2)
                     .Raycast(false);
    // Chosen: the frame's disc gives way to a white ring with a check in it.
    ui::Image(frame, "Mark")
        .Sprite(Pictures::Icon("check", 56, Theme::white))
        .Size(56, 56)
        .Raycast(false)
        .Active(false);
    ui::Image(frame, "Icon", Theme::tealDeep)
        .Sprite(Pictures::Icon("ring", kIconFrame, Theme::white))
        .Size(kIconFrame, kIconFrame)
        .Raycast(false);
    entry.answerTmp = ui::Label(content, "Label")
                          .Font(Theme::label.font)
                          .AutoSize(Theme::caption.size, Theme::label.size)
                          .Ellipsis()
                          .Align(engine::TextAlign::Left)
                          .Stretch(kIconFrame + Theme::space3, 0, 0, 0)
                          .Color(Theme::tealDeep)
                          .Raycast(false);
    entry.emojiAnsTmp = ui::Label(content, "Emoji").Size(0, 0).Raycast(false).Active(false);
    ui::Image(row, "Edge", Theme::line).Size(kRowWidth - 2 * Theme::pageMargin, 3).Anchor(0.5f, 0).Raycast(false);
    return entry;
}

RectanglePollEntry& RectanglePollEntry::Make(engine::SceneObject& parent) {
    auto row = ui::Panel(parent, "piechart").Size(kWidth, kHeight).Preferred(kWidth, kHeight);
    auto& entry = row.object().AddComponent<RectanglePollEntry>();
    auto box = ui::Image(row, "Box", Theme::paper)
                   .Size(kWidth, kHeight)
                   .Anchor(0, 0.5f)
                   .Pivot(0, 0.5f)
                   .Radius(kHeight / 2)
                   .Raycast(false);
    box->SetBorder(3, Theme::line);
    auto fill = ui::Image(box, "Fill", engine::Color{Theme::teal.r, Theme::teal.g, Theme::teal.b, 0.35f})
                    .Stretch()
                    .Radius(kHeight / 2)
                    .Filled(0)
                    .Raycast(false);
    entry.choiceValueImg = fill;
    entry.choiceTmp = ui::Label(box, "Choice")
                          .Font(Theme::label.font)
                          .AutoSize(Theme::caption.size, Theme::label.size)
                          .Ellipsis()
                          .Align(engine::TextAlign::Left)
                          .Wrap()
                          .Size(730, 105)
                          .Anchor(0, 0.5f)
                          .Pivot(0, 0.5f)
                          .At(Theme::space3, 0)
                          .Color(Theme::ink)
                          .Raycast(false);
    entry.percentageTmp = ui::Label(box, "Percentage")
                              .Font(Theme::label.font)
                              .FontSize(Theme::label.size)
                              .Align(engine::TextAlign::Right)
                              .Wrap(false)
                              .Size(kPercentWidth, 105)
                              .Anchor(1, 0.5f)
                              .Pivot(1, 0.5f)
                              .At(-Theme::space2, 0)
                              .Color(Theme::tealDeep)
                              .Raycast(false);
    return entry;
}

engine::SceneObject& RectanglePollEntry::pollProfileIMG(engine::SceneObject& parent) {
    constexpr float kSize = 110;
    auto avatar = ui::Image(parent, "Avatar", Theme::me)
                      .Size(kSize, kSize)
                      .Anchor(1, 0.5f)
                      .Pivot(1, 0.5f)
                      .Radius(kSize / 2)
                      .Raycast(false);
    auto letter = ui::Label(avatar, "Letter")
                      .Font(Theme::label.font)
                      .FontSize(Theme::label.size)
                      .Center()
                      .Stretch()
                      .Color(Theme::TextOn(Theme::me))
                      .Raycast(false);
    auto* store = GlobalDataStore::Instance.Get();
    if (store && store->clientProfilePhoto) {
        avatar->SetSprite(std::const_pointer_cast<engine::media::Sprite>(store->clientProfilePhoto));
        avatar->color = Theme::white;
        letter.object().SetActive(false);
    } else {
        std::string name = store ? store->clientName : std::string();
        letter->SetText(engine::utf8::Utf16Prefix(name, 1));
    }
    return avatar.object();
}
