// The home popups' screen: a dimmed background (its image switched on and off) and ten slots in
// `HomePopup` order. A slot with a call-to-action has a direct child "main_cta_button" holding
// the button, whose press animation plays on that holder.
#include <algorithm>

#include "app/core/LxLocManager.h"
#include "app/core/Shell.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "app/kit/Buttons.h"
#include "app/kit/Text.h"
#include "app/kit/Pictures.h"
#include "app/kit/Theme.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

constexpr float kCardWidth = 900;
constexpr float kInner = kCardWidth - 2 * Theme::cardPadding;
constexpr float kPictureSize = 300;
constexpr float kBarHeight = Theme::space3;

// A slot: a full-screen panel (hidden) holding a centred card of `height`.
engine::SceneObject& Slot(engine::SceneObject& page, const char* name, float height) {
    auto panel = ui::Panel(page, name).Stretch().Alpha(1).Active(false).IgnoreLayout();
    ui::Image(panel, "Card", Theme::paper).Size(kCardWidth, height).Radius(Theme::cardRadius);
    return panel.object();
}

// Stacks labels down the card from its top edge.
struct Column {
    engine::SceneObject& card;
    float top;  // distance from the card's top edge
    float height;
    ui::LabelBuilder Add(const char* name, const std::string& text, const engine::TextStyle& style, engine::Color color,
                         int lines = 1) {
        const float h = Theme::LineHeight(style) * lines;
        auto label = kit::Text(card, name, text, style, color, lines).At(0, height / 2 - top - h / 2).Size(kInner, h);
        top += h + Theme::space2;
        return label;
    }
};

// The call-to-action's holder at the card's foot: a direct child "main_cta_button" of the slot,
// with the press animation; the primary button "Button" fills it.
engine::SceneObject& CallToActionHolder(engine::SceneObject& slot, float cardHeight) {
    const float y = -cardHeight / 2 + Theme::cardPadding + Theme::primaryButtonHeight / 2;
    auto holder = ui::Panel(slot, "main_cta_button").At(0, y).Size(kInner, Theme::primaryButtonHeight);
    kit::AddPressAnimation(holder.object());
    return holder.object();
}

}  // namespace

void HomePage::BuildPopups(engine::SceneObject& page) {
    // The popups lie over the home tab's column and keep their own places.
    auto background =
        ui::Image(page, "PopUpBG", engine::Color(0, 0, 0, Theme::sheetDimAlpha)).Stretch().IgnoreLayout();
    background->enabled = false;
    popUpBG = &background.component();
    popUpPanels.assign(10, {});
    engine::Handle<HomePage> me(this);
    // The call-to-action closes the popups (and reports the close of its slot).
    auto closeWith = [me](int index) {
        return [me, index] {
            if (auto* home = me.Get()) {
                home->ClosePopUpEvents(index);
                home->ClosePopUp(false);
            }
        };
    };

    // The couple level and the golden popup of a new level share one layout.
    auto level = [&](const char* name, int index, LevelView& view, const char* titleTerm) {
        const float height = titleTerm ? 1260 : 1160;
        auto& slot = Slot(page, name, height);
        auto& card = *slot.Find("Card");
        Column column{card, Theme::space6, height};
        if (titleTerm) column.Add("Title", LxLocManager::text(titleTerm), Theme::heading, Theme::tealDeep);
        view.image = ui::Image(card, "Level")
                         .Sprite(Pictures::Icon("trophy", kPictureSize, index == 9 ? Theme::lime : Theme::coral))
                         .At(0, height / 2 - column.top - kPictureSize / 2)
                         .Size(kPictureSize, kPictureSize)
                         .PreserveAspect()
                         .Raycast(false)
                         .component();
        column.top += kPictureSize + Theme::space3;
        view.name = column.Add("Name", "", Theme::display, Theme::ink).AutoSize(Theme::heading.size, Theme::display.size).component();
        view.description = column.Add("Description", "", Theme::body, Theme::inkSoft, 3).component();
        view.progress = column.Add("Progress", "", Theme::label, Theme::tealDeep).component();
        const float barY = height / 2 - column.top - kBarHeight / 2;
        ui::Image(card, "BarTrack", Theme::line).At(0, barY).Size(kInner, kBarHeight).Radius(kBarHeight / 2).Raycast(false);
        view.bar = ui::Image(card, "Bar", Theme::lime)
                       .At(0, barY)
                       .Size(kInner, kBarHeight)
                       .Radius(kBarHeight / 2)
                       .Filled(0)
                       .Raycast(false)
                       .component();
        auto cta = kit::PrimaryButton(CallToActionHolder(slot, height), "Button",
                                      LxLocManager::text("Milestone/oneCallToAction"), kInner)
                       .Stretch()
                       .OnClick(closeWith(index));
        view.callToAction = cta.label();
        popUpPanels[index] = &slot;
        return engine::Handle<engine::Button>(&cta.component());
    };
    badgeCTA = level("Milestone", 0, milestoneView, nullptr);

    // The notification list: a title, a close button and the list the notification view fills.
    {
        constexpr float height = 1700;
        auto& slot = Slot(page, "Notifications", height);
        auto& card = *slot.Find("Card");
        Column column{card, Theme::space6, height};
        column.Add("Title", LxLocManager::text("Home/notificationsTitle"), Theme::heading, Theme::ink);
        auto close = kit::IconButton(card, "Close", "close", Theme::inkSoft)
                         .Anchor(1, 1)
                         .Pivot(1, 1)
                         .At(-Theme::space3, -Theme::space3);
        close->onClick.AddListener([me] {
            if (auto* home = me.Get()) {
                home->ClosePopUpEvents(1);
                home->CloseNormalPopup(1);
            }
        });
        auto list = ui::Panel(card, "List")
                        .Anchor(0.5f, 1)
                        .Pivot(0.5f, 1)
                        .At(0, -column.top)
                        .Size(kInner, height - column.top - Theme::cardPadding)
                        .Vertical(Theme::space2, {}, true);
        notificationLayoutGroup = list.object().GetComponent<engine::VerticalLayoutGroup>();
        popUpPanels[1] = &slot;
        auto& center = page.AddComponent<NotificationCenter>();
        center.BuildList(list.object());
        center.BuildHomeStrip(page);
    }
    for (int index = 2; index <= 5; ++index) {
        const std::string name = "Slot" + std::to_string(index);
        auto& slot = ui::Panel(page, name).Stretch().Active(false).IgnoreLayout().object();
        popUpPanels[index] = &slot;
    }

    // A message with a call-to-action: the unpairing notice, the lost streak, the current streak.
    // The card is as tall as what it holds: the body takes the lines its text needs (three at
    // most), and `extra` is room under the title for what the caller adds through the column.
    auto message = [&](const char* name, int index, const char* titleTerm, const char* bodyTerm,
                       const char* icon, engine::Color tint, float extra) -> Column {
        constexpr float kDraft = 1100;  // the children are placed on it, then moved with the top edge
        constexpr float kIcon = 200;
        auto& slot = Slot(page, name, kDraft);
        auto& card = *slot.Find("Card");
        Column column{card, Theme::space6, kDraft};
        ui::Image(card, "Icon")
            .Sprite(Pictures::Icon(icon, kIcon, tint))
            .At(0, kDraft / 2 - column.top - kIcon / 2)
            .Size(kIcon, kIcon)
            .Raycast(false);
        column.top += kIcon + Theme::space3;
        column.Add("Title", LxLocManager::text(titleTerm), Theme::heading, Theme::ink);
        if (bodyTerm) {
            auto body = column.Add("Body", LxLocManager::text(bodyTerm), Theme::body, Theme::inkSoft, 3);
            const float full = Theme::LineHeight(Theme::body) * 3;
            const float used =
                std::clamp(body.component().preferredHeightOfText(), Theme::LineHeight(Theme::body), full);
            auto& rect = body.object().Rect();
            rect.sizeDelta.y = used;
            rect.anchoredPosition.y += (full - used) / 2;
            column.top -= full - used;
        }
        const float height =
            column.top + extra + Theme::space2 + Theme::primaryButtonHeight + Theme::cardPadding;
        for (auto& child : card.children()) child->Rect().anchoredPosition.y += (height - kDraft) / 2;
        card.Rect().sizeDelta.y = height;
        column.height = height;
        kit::PrimaryButton(CallToActionHolder(slot, height), "Button", LxLocManager::text("Home/ok"), kInner)
            .Stretch()
            .OnClick(closeWith(index));
        popUpPanels[index] = &slot;
        return column;
    };
    message("ForcedUnpair", 6, "Home/unpairedTitle", "Home/unpairedBody", "unpair", Theme::alert, 0);
    message("StreakLost", 7, "Home/streakLostTitle", "Home/streakLostBody", "streak", Theme::mist, 0);
    const float countHeight = Theme::LineHeight(Theme::display) + Theme::LineHeight(Theme::body) + 2 * Theme::space2;
    auto streak =
        message("CurrentStreak", 8, "Home/currentStreakTitle", nullptr, "streak", Theme::lime, countHeight);
    currentStreakText = streak.Add("Count", "0", Theme::display, Theme::tealDeep).component();
    streak.Add("Days", LxLocManager::text("Home/streakDays"), Theme::body, Theme::inkSoft);

    level("GoldenMilestone", 9, goldenView, "Levels/goldenTitle");
}
