// Builds the check-in panel: the question screen (today's question, five moods, the tell-me
// field, the share switch and the save bar) and the tell-me popup; the week view is built in
// DailyCheckInWeekView.cpp.
#include "app/core/LxLocManager.h"
#include "app/core/Shell.h"
#include "app/daily/CheckInRules.h"
#include "app/daily/DailyCheckIn.h"
#include "app/daily/DailyCheckInLook.h"
#include "app/home/MainManager.h"
#include "app/kit/Pictures.h"
#include "app/kit/ProfileUI.h"
#include "app/kit/Theme.h"
#include "engine/ui/Builder.h"

namespace {

constexpr float kWidth = engine::Screen::width - 2 * Theme::pageMargin;
constexpr float kChoice = 160;

}  // namespace

namespace CheckInLook {

engine::SceneObject& Switch(engine::SceneObject& parent, const std::string& name, bool on,
                            std::function<void()> onTap) {
    auto button = ui::Button(parent, name)
                      .Size(kSwitchWidth, kSwitchHeight)
                      .Color(engine::Color(1, 1, 1, 0))
                      .OnClick(std::move(onTap));
    ui::Image(button, "Background", on ? kSwitchOnColor : kSwitchOffColor)
        .Stretch()
        .Radius(kSwitchHeight / 2)
        .Raycast(false);
    ui::Image(button, "Knob", Theme::white)
        .Anchor(1, 0.5f)
        .Pivot(1, 0.5f)
        .Size(kSwitchHeight, kSwitchHeight)
        .At(on ? 0.f : -kSwitchTravel, 0)
        .Radius(kSwitchHeight / 2)
        .Border(4, kSwitchOffColor)
        .Raycast(false);
    return button;
}

engine::SceneObject& SwitchRow(engine::SceneObject& parent, const std::string& rowName, const std::string& text,
                               float top, float width, const std::string& switchName, bool on,
                               std::function<void()> onTap) {
    auto row = ui::Panel(parent, rowName).Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, top).Size(width, Theme::listRowHeight);
    ui::Label(row, "Label", text)
        .Stretch(0, 0, kSwitchWidth + Theme::space3, 0)
        .FontSize(Theme::body.size)
        .Color(Theme::ink)
        .AutoSize(Theme::caption.size, Theme::body.size)
        .Ellipsis()
        .Align(engine::TextAlign::Left)
        .Raycast(false);
    auto& toggle = Switch(row, switchName, on, std::move(onTap));
    toggle.Rect().anchorMin = toggle.Rect().anchorMax = {1, 0.5f};
    toggle.Rect().pivot = {1, 0.5f};
    toggle.Rect().anchoredPosition = {0, 0};
    return toggle;
}

engine::SceneObject& CloseButton(engine::SceneObject& parent, std::function<void()> onTap) {
    auto close = ui::Button(parent, "Close")
                     .Anchor(1, 1)
                     .Pivot(1, 1)
                     .Size(Theme::minTapTarget, Theme::minTapTarget)
                     .At(-Theme::space3, -Theme::space3)
                     .Color(engine::Color(1, 1, 1, 0))
                     .OnClick(std::move(onTap));
    ui::Image(close, "Icon")
        .Sprite(Pictures::Icon("close", Theme::iconSize, Theme::inkSoft))
        .Size(Theme::iconSize, Theme::iconSize)
        .Raycast(false);
    return close;
}

}  // namespace CheckInLook

void DailyCheckIn::Build(engine::SceneObject& panel) {
    static const char* moodIcons[CheckInRules::kEmotions] = {"moodWow", "moodGood", "moodNormal", "moodBad",
                                                             "moodAwful"};
    allEmojies.clear();
    for (const char* icon : moodIcons)
        allEmojies.push_back(Pictures::Icon(icon, CheckInLook::kMoodRaster, Theme::white));
    QEmojie = Pictures::Icon("moodUnknown", CheckInLook::kMoodRaster, Theme::white);

    auto sheet =
        ui::Image(panel, "Sheet", Theme::paper).Stretch().Radii(Theme::sheetRadius, Theme::sheetRadius, 0, 0);
    auto closeFloating = [] {
        if (auto* main = MainManager::Instance.Get()) main->CloseFloating();
    };

    // ---- the question screen ----
    auto question = ui::Panel(sheet, "Question").Stretch();
    checkInQuestion = &question.object();
    ui::Label(question, "Title", LxLocManager::text("DailyCheckIn/title"))
        .Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -Theme::space6)
        .Size(kWidth - 2 * Theme::minTapTarget, Theme::LineHeight(Theme::heading))
        .FontSize(Theme::heading.size)
        .Font(Theme::heading.font)
        .Color(Theme::tealDeep)
        .AutoSize(Theme::caption.size, Theme::heading.size)
        .Ellipsis()
        .Center()
        .Raycast(false);
    CheckInLook::CloseButton(question, closeFloating);
    questiontext = ui::Label(question, "QuestionText")
                       .Anchor(0.5f, 1)
                       .Pivot(0.5f, 1)
                       .At(0, -240)
                       .Size(kWidth, 4 * Theme::LineHeight(Theme::body))
                       .FontSize(Theme::body.size)
                       .Font(Theme::body.font)
                       .Color(Theme::ink)
                       .Wrap()
                       .AutoSize(Theme::caption.size, Theme::body.size)
                       .Ellipsis()
                       .Center()
                       .Raycast(false)
                       .component();

    auto choices =
        ui::Panel(question, "Choices").Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -520).Size(kWidth, kChoice + 64);
    choicesButtonParent = &choices.object();
    const float step = kWidth / CheckInRules::kEmotions;
    for (int i = 0; i < CheckInRules::kEmotions; ++i) {
        auto button = ui::Button(choices, "Mood" + std::to_string(i))
                          .Anchor(0, 1)
                          .Pivot(0.5f, 1)
                          .At(step * (static_cast<float>(i) + 0.5f), 0)
                          .Size(kChoice, kChoice)
                          .OnClick([this, i] { ButtonClick(i); });
        button.component().targetGraphic.Get()->color = CheckInLook::kChoiceIdle;
        if (auto* image = button.object().GetComponent<engine::Image>()) {
            image->SetCornerRadius(kChoice / 2);
            image->SetBorder(3, Theme::line);
        }
        ui::Image(button, "Icon", CheckInLook::kChoiceSelected)
            .Sprite(allEmojies[i])
            .Size(112, 112)
            .Raycast(false);
        ui::Label(button, "Name", LxLocManager::text("DailyCheckIn/" + CheckInRules::EmotionName(i)))
            .Anchor(0.5f, 0)
            .Pivot(0.5f, 1)
            .At(0, -Theme::space1)
            .Size(step, Theme::LineHeight(Theme::caption))
            .FontSize(Theme::caption.size)
            .Color(Theme::inkSoft)
            .AutoSize(Theme::caption.size * 0.7f, Theme::caption.size)
            .Ellipsis()
            .Center()
            .Raycast(false);
    }
    ColourChoices(currentChoice);

    auto input = ui::Input(question, "TellMe")
                     .Anchor(0.5f, 1)
                     .Pivot(0.5f, 1)
                     .At(0, -840)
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

    auto& shareSwitch = CheckInLook::SwitchRow(question, "Share", LxLocManager::text("DailyCheckIn/shareWithPartner"),
                                               -1160, kWidth, "ShareSwitch", answerToggle, [this] { ToggleClick(0); });
    answerToggleButton = &shareSwitch;

    // The save bar sits above the part of the panel that stays below the screen's edge.
    auto bar = ui::Panel(question, "SaveBar")
                   .Anchor(0.5f, 0)
                   .Pivot(0.5f, 0)
                   .At(0, CheckInLook::kPanelDrop + Theme::bottomSafeArea)
                   .Size(kWidth, Theme::primaryButtonHeight);
    auto save = ui::ButtonWithLabel(bar, "SaveAndAnswer", LxLocManager::text("DailyCheckIn/save"))
                    .Stretch()
                    .Color(Theme::teal)
                    .FontSize(Theme::label.size)
                    .Bold();
    if (auto* label = save.label().Get()) label->color = Theme::TextOn(Theme::teal);
    if (auto* image = save.object().GetComponent<engine::Image>())
        image->SetCornerRadius(Theme::PillRadius(Theme::primaryButtonHeight));
    Shell::AddPressAnimation(bar);
    saveAndAnswerBTN = save;

    BuildWeekView(sheet);
    BuildTellMePopup(panel);
}

void DailyCheckIn::BuildTellMePopup(engine::SceneObject& panel) {
    auto popup = ui::Image(panel, "TellMePopup", engine::Color(0, 0, 0, Theme::sheetDimAlpha)).Stretch();
    tellMeTransform = &popup.object();
    auto card = ui::Image(popup, "Card", Theme::white)
                    .Anchor(0.5f, 1)
                    .Pivot(0.5f, 1)
                    .At(0, -Theme::topSafeArea - 240)
                    .Size(kWidth, 900)
                    .Radius(Theme::cardRadius);
    CheckInLook::CloseButton(card, [this] { CloseTellMe(); });
    auto avatar = ui::Image(card, "Avatar", Theme::teal)
                      .Anchor(0.5f, 1)
                      .Pivot(0.5f, 1)
                      .At(-90, -Theme::space4)
                      .Size(144, 144)
                      .Radius(72)
                      .Raycast(false);
    ui::Label(avatar, "Letter")
        .Stretch()
        .FontSize(Theme::heading.size)
        .Font(Theme::heading.font)
        .Color(Theme::white)
        .Center()
        .Raycast(false);
    tellMeProfile = &avatar.object().AddComponent<ProfileUI>();
    tellMeEmoji = ui::Image(card, "Emoji", Theme::teal)
                      .Anchor(0.5f, 1)
                      .Pivot(0.5f, 1)
                      .At(90, -Theme::space4)
                      .Size(144, 144)
                      .Raycast(false)
                      .component();
    tellMeText =
        ui::Label(card, "Text")
            .Stretch(Theme::cardPadding, Theme::cardPadding, Theme::cardPadding, 144 + 2 * Theme::space4)
            .FontSize(Theme::body.size)
            .Color(Theme::ink)
            .Wrap()
            .AutoSize(Theme::caption.size, Theme::body.size)
            .Ellipsis()
            .Align(engine::TextAlign::Left, engine::TextVerticalAlign::Top)
            .Raycast(false)
            .component();
    popup.object().SetActive(false);
}
