// Builds the poll's row templates from the kit: an option row, a result bar and the avatar
// marker of the bar the user chose.
#include "app/core/GlobalDataStore.h"
#include "app/daily/PollEntry.h"
#include "app/daily/RectanglePollEntry.h"
#include "app/kit/PollOptionRow.h"
#include "app/kit/PollResultBar.h"
#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"
#include "engine/ui/Utf8.h"

namespace {

// Matches the 900 width of the panel that DailyPollManager::Build lays out for the options.
constexpr float kRowWidth = 900;

}  // namespace

// Adds the entry to the kit row's own object and hands it the row's parts. Setup and SetSelected
// act through these handles and skip whatever is unset, so a PollEntry added without Make would
// show nothing.
PollEntry& PollEntry::Make(engine::SceneObject& parent) {
    auto& row = kit::PollOptionRow::Make(parent, "PollEntry", kRowWidth, kHeight);
    auto& entry = row.object().AddComponent<PollEntry>();
    entry.normalBgColor = Theme::white;
    entry.selectedBgColor = Theme::teal;
    entry.row = row;
    entry.btn = row.button;
    entry.answerTmp = row.label;
    entry.emojiAnsTmp = row.emoji;
    return entry;
}

// Same pattern as the option row, but the size comes from the entry's own kWidth and kHeight,
// which the chart area and its placeholder bars also use.
RectanglePollEntry& RectanglePollEntry::Make(engine::SceneObject& parent) {
    auto& bar = kit::PollResultBar::Make(parent, "piechart", kWidth, kHeight);
    auto& entry = bar.object().AddComponent<RectanglePollEntry>();
    entry.bar = bar;
    entry.choiceValueImg = bar.fill;
    entry.choiceTmp = bar.choice;
    entry.percentageTmp = bar.percentage;
    return entry;
}

// Hangs the marker inside the right edge of `parent`, centred vertically. The radius is half the
// size, 55 of 110, which makes the square a circle.
engine::SceneObject& RectanglePollEntry::pollProfileIMG(engine::SceneObject& parent) {
    constexpr float kSize = 110;
    auto avatar = ui::Image(parent, "Avatar", Theme::me)
                      .Size(kSize, kSize)
                      .Anchor(1, 0.5f)
                      .Pivot(1, 0.5f)
                      .Radius(kSize / 2)
                      .Raycast(false);
    auto letter = ui::Label(avatar, "Letter")
                      .Style(Theme::label)
                      .Center()
                      .Stretch()
                      .Color(Theme::TextOn(Theme::me))
                      .Raycast(false);
    auto* store = GlobalDataStore::Instance.Get();
    if (store && store->clientProfilePhoto) {
        // The cast only drops const; the sprite itself is not copied and stays shared with the
        // store.
        avatar->SetSprite(std::const_pointer_cast<engine::media::Sprite>(store->clientProfilePhoto));
        avatar->color = Theme::white;
        // The letter is stretched over the whole avatar, so it has to go when there is a photo.
        letter.object().SetActive(false);
    } else {
        // Without a store the name is empty and the circle stays blank.
        std::string name = store ? store->clientName : std::string();
        letter->SetText(engine::utf8::Utf16Prefix(name, 1));
    }
    return avatar.object();
}
