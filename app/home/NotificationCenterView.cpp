// The home notification list's screens: inside the notifications popup the filter tabs, the
// partner-waiting banner, the recent rows, the "earlier" group and the empty note; on the home
// screen the menu strip. Rows are built here from code, one builder per row kind.
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/home/HomeNotification.h"
#include "app/home/HomePage.h"
#include "app/home/NotificationCenter.h"
#include "app/home/NotificationFilterBTN.h"
#include "app/kit/Cards.h"
#include "app/kit/Pictures.h"
#include "app/kit/ProfileUI.h"
#include "app/kit/Text.h"
#include "engine/ui/Builder.h"

namespace {

constexpr float kListWidth = 804;
constexpr float kMenuRowWidth = 460;
constexpr float kTabHeight = 96;
constexpr float kIconBackground = 120;
constexpr float kAvatar = 96;
constexpr float kAgeWidth = 220;  // "25 minutes" on one line
constexpr float kAllTabWidth = 120;
constexpr float kRowRadius = 36;
constexpr float kEmptyPicture = 360;

// The parts both row kinds share: the coloured edge, the icon on its coloured disc, the kind
// tag and the title, and the button covering the row.
HomeNotification& RowParts(engine::SceneObject& parent, const char* name, float width, bool menu) {
    auto row =
        ui::Button(parent, name).Size(width, Theme::listRowHeight).Preferred(width, Theme::listRowHeight);
    kit::WhiteCardLook(*row.object().GetComponent<engine::Image>(), kRowRadius);
    auto& n = row.object().AddComponent<HomeNotification>();
    n.menuNotification = menu;
    n.notificationButton = &row.component();
    n.notificationBorder = &ui::Image(row, "Border", Theme::line)
                                .Anchor(0, 0.5f)
                                .Pivot(0, 0.5f)
                                .At(0, 0)
                                .Size(Theme::space1, Theme::listRowHeight - 2 * Theme::space3)
                                .Radius(Theme::space1 / 2)
                                .Raycast(false)
                                .component();
    const float left = -width / 2 + Theme::space3 + kIconBackground / 2;
    auto disc = ui::Image(row, "IconBG", Theme::line)
                    .Size(kIconBackground, kIconBackground)
                    .Radius(kIconBackground / 2)
                    .At(left, 0)
                    .Raycast(false);
    n.notificationIconBG = &disc.component();
    n.notificationIcon =
        &ui::Image(disc, "Icon").Size(Theme::topicIconSize, Theme::topicIconSize).Raycast(false).component();
    const float textLeft = left + kIconBackground / 2 + Theme::space2;
    const float textWidth = width / 2 - textLeft - (menu ? Theme::space3 : kAvatar + 2 * Theme::space3);
    auto lineAt = [&](const char* label, float y, const engine::TextStyle& style, engine::Color color) {
        return &kit::Text(row, label, "", style, color)
                    .Anchor(0.5f, 0.5f)
                    .Pivot(0, 0.5f)
                    .At(textLeft, y)
                    .Size(textWidth, Theme::LineHeight(style))
                    .Align(engine::TextAlign::Left)
                    .AutoSize(Theme::caption.size, style.size)
                    .Ellipsis()
                    .component();
    };
    n.notificationType = lineAt("Type", 44, Theme::caption, Theme::tealDeep);
    n.notificationTitle = lineAt("Title", 0, Theme::caption, Theme::ink);
    n.notificationWaiting = lineAt("Waiting", -44, Theme::caption, Theme::inkSoft);
    return n;
}

}  // namespace

HomeNotification& NotificationCenter::NewListRow(engine::SceneObject& parent) {
    auto& n = RowParts(parent, "Notification", kListWidth, false);
    auto& row = n.object();
    // The age at the top right, the partner's avatar below it.
    n.notificationTime = &kit::Text(row, "Time", "", Theme::caption, Theme::mistText)
                              .Anchor(1, 1)
                              .Pivot(1, 1)
                              .At(-Theme::space3, -Theme::space1)
                              .Size(kAgeWidth, Theme::LineHeight(Theme::caption))
                              .Align(engine::TextAlign::Right)
                              .Wrap(false)
                              .Ellipsis()
                              .component();
    // The kind tag ends before the age beside it.
    if (auto* tag = n.notificationType.Get()) tag->object().Rect().sizeDelta.x -= kAgeWidth - kAvatar;
    auto avatar = ui::Image(row, "Avatar", Theme::partner)
                      .Anchor(1, 0.5f)
                      .Pivot(1, 0.5f)
                      .At(-Theme::space3, -Theme::space2)
                      .Size(kAvatar, kAvatar)
                      .Radius(kAvatar / 2)
                      .Raycast(false);
    kit::Text(avatar.object(), "Letter", "", Theme::label, Theme::TextOn(Theme::partner)).Stretch();
    auto& profile = avatar.object().AddComponent<ProfileUI>();
    profile.imageProfile = ProfileUI::ImageProfile::Partner;
    n.profilePic = &profile;
    if (auto* home = HomePage::Instance.Get()) home->currentNotificationsFilter.push_back(&n);
    return n;
}

HomeNotification& NotificationCenter::NewMenuRow(engine::SceneObject& parent) {
    return RowParts(parent, "MenuNotification", kMenuRowWidth, true);
}

void NotificationCenter::BuildList(engine::SceneObject& list) {
    // The list gives each section the height it asks for. The recent rows and the earlier group
    // grow with their rows: placed at their old height and grown afterwards, they would spill over
    // the tabs above them and take their taps.
    if (auto* group = list.GetComponent<engine::VerticalLayoutGroup>()) {
        group->childControlHeight = true;
        group->childForceExpandHeight = false;
    }
    // The tabs: all, then the row categories (YesOrNo, MostLikely, DailyPoll).
    auto tabs = ui::Panel(list, "Filters")
                    .Size(kListWidth, kTabHeight)
                    .Preferred(kListWidth, kTabHeight)
                    .Horizontal(Theme::space2, {}, false);
    struct Tab {
        const char* name;
        const char* term;
        int index;
    };
    const Tab all[] = {{"All", "Notifications/filterAll", -1},
                       {"YesOrNo", "Notifications/filterYesOrNo", 0},
                       {"MostLikely", "Notifications/filterMostLikely", 1},
                       {"DailyPoll", "Notifications/filterDailyPoll", 2}};
    // "All" is short; the category tabs share the rest of the row.
    const float categoryWidth = (kListWidth - kAllTabWidth - 3 * Theme::space2) / 3;
    engine::Handle<NotificationFilterBTN> allTab;
    for (const auto& tab : all) {
        const float tabWidth = tab.index < 0 ? kAllTabWidth : categoryWidth;
        auto button = ui::Button(tabs, tab.name).Size(tabWidth, kTabHeight).Preferred(tabWidth, kTabHeight);
        kit::WhiteCardLook(*button.object().GetComponent<engine::Image>(), Theme::PillRadius(kTabHeight));
        kit::Text(button.object(), "Text", LxLocManager::text(tab.term), Theme::caption, Theme::inkSoft)
            .Stretch()
            .AutoSize(Theme::caption.size, Theme::caption.size);
        // The chosen tab loses its outline, so its teal fill and white label set it apart.
        auto& filter = button.object().AddComponent<NotificationFilterBTN>();
        filter.selecteduttonFont = Theme::TextOn(Theme::teal);
        filter.buttonFont = Theme::inkSoft;
        filter.borderColor = Theme::line;
        filter.selectedFill = Theme::teal;
        filter.fill = Theme::white;
        engine::Handle<NotificationFilterBTN> me(&filter);
        const int index = tab.index;
        button->onClick.AddListener([me, index] {
            if (auto* f = me.Get()) f->ClickMe();
            if (auto* home = HomePage::Instance.Get()) home->FilterNotifications(index);
        });
        if (index < 0) allTab = &filter;
    }
    // "All" is chosen once every tab exists, so the others take their outline too.
    if (auto* chosen = allTab.Get()) chosen->ClickMe();

    auto banner = ui::Image(list, "PartnerWaiting", Theme::coral)
                      .Size(kListWidth, Theme::secondaryButtonHeight)
                      .Preferred(kListWidth, Theme::secondaryButtonHeight)
                      .Radius(Theme::cardRadius)
                      .Raycast(false)
                      .Active(false);
    partnerWaitingGO = &banner.object();
    partnerWaiting = &kit::Text(banner.object(), "Text", "", Theme::label, Theme::TextOn(Theme::coral))
                          .Stretch()
                          .component();

    auto recent =
        ui::Panel(list, "Recent").Size(kListWidth, 0).Vertical(Theme::space2, {}, false).Fit(false, true);
    newNotificationParent = &recent.object();
    earlierTitle =
        &kit::Text(list, "EarlierTitle", LxLocManager::text("Notifications/earlier"), Theme::label, Theme::inkSoft)
             .Size(kListWidth, Theme::LineHeight(Theme::label))
             .Preferred(kListWidth, Theme::LineHeight(Theme::label))
             .Align(engine::TextAlign::Left)
             .object();
    auto earlier =
        ui::Panel(list, "Earlier").Size(kListWidth, 0).Vertical(Theme::space2, {}, false).Fit(false, true);
    newNotificationParentEarly = &earlier.object();
    // The empty state: its picture over a line that says there is nothing yet.
    auto empty = ui::Panel(list, "Empty")
                     .Size(kListWidth, kEmptyPicture + Theme::space3 + 2 * Theme::LineHeight(Theme::body))
                     .Preferred(kListWidth, kEmptyPicture + Theme::space3 + 2 * Theme::LineHeight(Theme::body))
                     .Vertical(Theme::space3, {}, false, engine::TextAnchor::UpperCenter);
    ui::Image(empty, "Picture")
        .Sprite(Pictures::Illustration("empty/notifications"))
        .Size(kEmptyPicture, kEmptyPicture)
        .PreserveAspect()
        .Raycast(false);
    kit::Text(empty.object(), "Text", LxLocManager::text("Notifications/empty"), Theme::body, Theme::mistText, 2)
        .Size(kListWidth, 2 * Theme::LineHeight(Theme::body));
    emptyNote = &empty.object();
    if (auto* home = HomePage::Instance.Get()) notificationLayoutGroup = home->notificationLayoutGroup;
    if (!notificationLayoutGroup) notificationLayoutGroup = list.GetComponent<engine::VerticalLayoutGroup>();
    ShowEmptyState();
}

void NotificationCenter::BuildStrip(engine::SceneObject& strip) {
    auto row = ui::Panel(strip, "MenuStrip")
                   .Stretch()
                   .Horizontal(Theme::space2, {}, false, engine::TextAnchor::MiddleLeft);
    newMenuNotificationParent = &row.object();
    notificationMenuLayoutGroup = row.object().GetComponent<engine::HorizontalLayoutGroup>();
}

void NotificationCenter::BuildHomeStrip(engine::SceneObject& page) {
    // A section of the home tab's column, under the featured game card (or first when there is
    // none), above the popups.
    int index = 0;
    if (auto* featured = page.Find("FeaturedGame")) index = featured->GetSiblingIndex() + 1;
    auto scroll = ui::Scroll(page, "MenuNotifications")
                      .Size(kit::Screen::contentWidth, Theme::listRowHeight)
                      .HorizontalScroll()
                      .ContentLayout(Theme::space2);
    scroll.object().SetSiblingIndex(index);
    newMenuNotificationParent = &scroll.content();
    notificationMenuLayoutGroup = scroll.content().GetComponent<engine::HorizontalLayoutGroup>();
}

void NotificationCenter::ShowEmptyState() {
    // Rows a rebuild released this frame do not count; rows a filter tab hid count for the note
    // (the list is not empty) but not for the heading (no earlier row is on screen).
    auto rowsIn = [](const engine::Handle<engine::SceneObject>& container, bool shownOnly) {
        auto* c = container.Get();
        if (!c) return false;
        for (const auto& child : c->children()) {
            if (!engine::Handle<engine::SceneObject>(child.get()).Get()) continue;
            if (!shownOnly || child->activeSelf()) return true;
        }
        return false;
    };
    const bool any = rowsIn(newNotificationParent, false) || rowsIn(newNotificationParentEarly, false);
    if (auto* title = earlierTitle.Get()) title->SetActive(rowsIn(newNotificationParentEarly, true));
    if (auto* note = emptyNote.Get()) note->SetActive(!any);
}
