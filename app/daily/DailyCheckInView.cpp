// Builds the check-in panel: the question screen (today's question, five moods, the tell-me
// field, the share switch and the save bar) and the tell-me popup; the week view is built in
// DailyCheckInWeekView.cpp.
#include "app/core/LxLocManager.h"
#include "app/core/Shell.h"
#include "app/daily/CheckInRules.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/DailyCheckInLook.h"
#include "app/home/MainManager.h"
#include "app/kit/Buttons.h"
#include "app/kit/ChoiceTile.h"
#include "app/kit/Pictures.h"
#include "app/kit/ProfileUI.h"
#include "app/kit/Screen.h"
#include "app/kit/Switch.h"
#include "app/kit/Text.h"
#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace {

constexpr float kWidth = kit::Screen::contentWidth;
// Side of a mood tile. It must stay below a fifth-style share of the row, kWidth / kEmotions, or
// the spacing between tiles turns negative.
constexpr float kChoice = 160;
constexpr float kPopupCard = 900;
constexpr float kPopupFace = 144;

// Stacks the children of `object` top-down and centred, from `top` below its top edge.
engine::VerticalLayoutGroup& Column(engine::SceneObject& object, float spacing, float top, float sides = 0) {
    // With sides left at 0 only the top is padded. Children that place themselves by anchors have
    // to opt out with IgnoreLayout.
    auto& group = object.AddComponent<engine::VerticalLayoutGroup>();
    group.spacing = spacing;
    group.padding = {sides, sides, top, sides};
    group.childAlignment = engine::TextAnchor::UpperCenter;
    return group;
}

}  // namespace

// Creates the controls and keeps handles to those that other methods fill or switch. The mood
// pictures come first because the choice tiles take them from allEmojies.
void DailyCheckIn::Build(engine::SceneObject& panel) {
    // The position in this list is the mood's index, 0 for moodWow up to 4 for moodAwful. Saved
    // answers hold that index and the captions are looked up by it, so reordering the icons would
    // change what stored answers show.
    static const char* moodIcons[CheckInRules::kEmotions] = {"moodWow", "moodGood", "moodNormal", "moodBad",
                                                             "moodAwful"};
    // Emptied first so that building again doesn't append a second set behind the first.
    allEmojies.clear();
    for (const char* icon : moodIcons)
        allEmojies.push_back(Pictures::Icon(icon, CheckInLook::kMoodRaster, Theme::white));
    // Stands in wherever a mood is negative, such as a day without an answer. Like the moods it is
    // drawn white, so a colour set on the image tints it fully.
    QEmojie = Pictures::Icon("moodUnknown", CheckInLook::kMoodRaster, Theme::white);

    auto sheet =
        ui::Image(panel, "Sheet", Theme::paper).Stretch().Radii(Theme::sheetRadius, Theme::sheetRadius, 0, 0);
    // Looks up the manager at the time of the tap and captures nothing, so it holds no pointer
    // that could go stale.
    auto closeFloating = [] {
        if (auto* main = MainManager::Instance.Get()) main->CloseFloating();
    };

    // ---- the question screen: a column under the title ----
    auto question = ui::Panel(sheet, "Question").Stretch();
    checkInQuestion = &question.object();
    Column(question.object(), Theme::space3, Theme::space6);
    // The title is centred, so a tap target's width is kept free on both sides to clear the close
    // button in the right corner.
    kit::Text(question, "Title", LxLocManager::text("DailyCheckIn/title"), Theme::heading, Theme::tealDeep)
        .Width(kWidth - 2 * Theme::minTapTarget);
    kit::IconButton(question, "Close", "close", Theme::inkSoft)
        .IgnoreLayout()
        .Anchor(1, 1)
        .Pivot(1, 1)
        .At(-Theme::space3, -Theme::space3)
        .OnClick(closeFloating);
    questiontext = kit::Text(question, "QuestionText", "", Theme::body, Theme::ink, 4).component();

    // The five moods in a row, each caption hanging below its disc.
    const float step = kWidth / CheckInRules::kEmotions;
    // The gap is what a step leaves beside a tile: at a row width of 1000, five moods give steps
    // of 200 and gaps of 40. The extra 64 units of height make room for the captions.
    auto choices = ui::Panel(question, "Choices")
                       .Size(kWidth, kChoice + 64)
                       .Horizontal(step - kChoice, {}, false, engine::TextAnchor::UpperCenter);
    choicesButtonParent = &choices.object();
    for (int i = 0; i < CheckInRules::kEmotions; ++i) {
        kit::ChoiceTile::Make(choices, "Mood" + std::to_string(i), allEmojies[i],
                              LxLocManager::text("DailyCheckIn/" + CheckInRules::EmotionName(i)), kChoice, step,
                              [this, i] { ButtonClick(i); });
    }
    // Runs after the tiles exist, so that the current choice is marked from the start.
    ColourChoices(currentChoice);

    auto input = ui::Input(question, "TellMe")
                     .Size(kWidth, 2 * Theme::textFieldHeight)
                     .MultiLine()
                     .FontSize(Theme::body.size)
                     .Placeholder(LxLocManager::text("DailyCheckIn/tellMePlaceholder"))
                     .Color(Theme::white);
    if (auto* image = input.object().GetComponent<engine::Image>()) {
        image->SetCornerRadius(Theme::cardRadius);
        image->SetBorder(3, Theme::line);
    }
    tellMeInput = input;

    // The switch starts from answerToggle, the same value that SaveTask later stores as showMe.
    auto& shareSwitch = kit::SwitchRow(question, "Share", LxLocManager::text("DailyCheckIn/shareWithPartner"), kWidth,
                                       "ShareSwitch", answerToggle, [this] { ToggleClick(0); });
    answerToggleButton = &shareSwitch.object();

    // The save bar sits above the part of the panel that stays below the screen's edge.
    auto bar = ui::Panel(question, "SaveBar")
                   .IgnoreLayout()
                   .Anchor(0.5f, 0)
                   .Pivot(0.5f, 0)
                   .At(0, CheckInLook::kPanelDrop + Theme::bottomSafeArea)
                   .Size(kWidth, Theme::primaryButtonHeight);
    saveAndAnswerBTN = kit::PrimaryButton(bar, "SaveAndAnswer", LxLocManager::text("DailyCheckIn/save"), kWidth).Stretch();
    Shell::AddPressAnimation(bar);

    // The week view shares the sheet with the question screen, and the two are switched against
    // each other. The popup hangs on the panel itself, so switching screens doesn't affect it.
    BuildWeekView(sheet);
    BuildTellMePopup(panel);
}

// Builds the popup once, empty and hidden. ShowTellMe fills the avatar, mood and text through the
// handles kept here, so one popup serves every bubble.
void DailyCheckIn::BuildTellMePopup(engine::SceneObject& panel) {
    auto popup = ui::Image(panel, "TellMePopup", engine::Color(0, 0, 0, Theme::sheetDimAlpha)).Stretch();
    tellMeTransform = &popup.object();
    auto card = ui::Image(popup, "Card", Theme::white)
                    .Anchor(0.5f, 1)
                    .Pivot(0.5f, 1)
                    .At(0, -Theme::topSafeArea - 240)
                    .Size(kWidth, kPopupCard)
                    .Radius(Theme::cardRadius);
    Column(card.object(), Theme::space4, Theme::space4, Theme::cardPadding);
    kit::IconButton(card, "Close", "close", Theme::inkSoft)
        .IgnoreLayout()
        .Anchor(1, 1)
        .Pivot(1, 1)
        .At(-Theme::space3, -Theme::space3)
        .OnClick([this] { CloseTellMe(); });
    // Who wrote it and their mood, side by side.
    auto faces = ui::Panel(card, "Faces")
                     .Size(2 * kPopupFace + Theme::space4, kPopupFace)
                     .Horizontal(Theme::space4, {}, false, engine::TextAnchor::MiddleCenter);
    auto avatar = ui::Image(faces, "Avatar", Theme::teal).Size(kPopupFace, kPopupFace).Radius(kPopupFace / 2).Raycast(false);
    // ShowTellMe finds this label by searching the avatar's children and recolours it to suit the
    // person's colour.
    ui::Label(avatar, "Letter").Stretch().Style(Theme::heading).Color(Theme::white).Center().Raycast(false);
    tellMeProfile = &avatar.object().AddComponent<ProfileUI>();
    tellMeEmoji = ui::Image(faces, "Emoji", Theme::teal).Size(kPopupFace, kPopupFace).Raycast(false).component();
    // The height is what the card has left after the faces, three gaps and the padding: 900 - 144
    // = 756, less 3 * space4 and cardPadding.
    tellMeText = kit::Text(card, "Text", "", Theme::body, Theme::ink, 2)
                     .Size(kWidth - 2 * Theme::cardPadding, kPopupCard - kPopupFace - 3 * Theme::space4 - Theme::cardPadding)
                     .Align(engine::TextAlign::Left, engine::TextVerticalAlign::Top)
                     .component();
    popup.object().SetActive(false);
}
