// The picture of a home notification row as a person sees it: the drawing named by the row's icon,
// whole and inside the row's coloured disc, on the list and on the home screen's strip.
#include <cstdint>
#include <cstdlib>

#include "support/app/daily/LayoutChecks.h"
#include "support/app/home/NotificationScene.h"
#include "app/kit/Theme.h"
#include "app/kit/IconList.h"
#include "app/kit/Pictures.h"
#include "engine/render/Screenshot.h"

namespace {

constexpr float kScale = 0.5f;

// Whether two 0xRRGGBBAA pixels differ by more than `by` in some colour channel.
bool Differs(std::uint32_t a, std::uint32_t b, int by) {
    for (int shift : {24, 16, 8}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > by)
            return true;
    }
    return false;
}

std::uint32_t Rgba(const engine::Color& c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(v * 255.f + 0.5f); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | 0xFF;
}

// The share of the pixels of `area` (world units) unlike both the disc's colour and the row's
// white: what is drawn on the disc.
double DrawnShare(const engine::media::Texture& picture, const engine::Rect& area, std::uint32_t disc) {
    const int x0 = static_cast<int>((area.x + engine::Screen::width / 2) * kScale);
    const int y0 = static_cast<int>((engine::Screen::height / 2 - area.yMax()) * kScale);
    const int w = static_cast<int>(area.width * kScale), h = static_cast<int>(area.height * kScale);
    int drawn = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const auto p = picture.PixelAt(x, y);
            if (Differs(p, disc, 24) && Differs(p, 0xFFFFFFFF, 24)) ++drawn;
        }
    }
    return w * h > 0 ? static_cast<double>(drawn) / (w * h) : 0;
}

}  // namespace

class NotificationRowPicture : public NotificationScene {};

TEST_F(NotificationRowPicture, PollAndGameRowsShowTheirDrawingInsideTheDisc) {
    auto& icons = engine::SceneObject::Create("IconList").AddComponent<IconList>();
    ASSERT_EQ(icons.Fill(Pictures::Art(), Pictures::ContentFolder() + "/art/catalogue.json"), "");
    TodaysPoll(301);
    auto poll = Make(301, "DailyPoll", "Today's poll");
    poll.notificationIcon = "dailyPoll";
    auto game = Make(2101, "Game", "A game");
    game.notificationIcon = "topicDateNight";
    game.notificationColor = "B1DDD4";
    Store({poll, game});
    center->CheckFile();
    Step();

    auto* list = center->newNotificationParent.Get();
    auto* strip = center->newMenuNotificationParent.Get();
    ASSERT_TRUE(list && strip);
    struct Case {
        const char* where;
        engine::SceneObject* shown;
        engine::SceneObject* hidden;  // the other container, drawn over the same spot here
    };
    for (const auto& c : {Case{"list", list, strip}, Case{"strip", strip, list}}) {
        SCOPED_TRACE(c.where);
        c.hidden->SetActive(false);
        c.shown->SetActive(true);
        Step();
        const auto picture = engine::render::DrawTexture(scene(), kScale);
        auto rows = ShownRows(c.shown);
        ASSERT_EQ(rows.size(), 2u);
        for (auto* row : rows) {
            SCOPED_TRACE(row->notificationTitle.Get()->text());
            auto* icon = row->notificationIcon.Get();
            auto* disc = row->notificationIconBG.Get();
            const auto iconRect = layout_checks::WorldRect(icon->object());
            EXPECT_TRUE(layout_checks::Within(iconRect, layout_checks::WorldRect(disc->object())));
            EXPECT_GE(iconRect.width, Theme::topicIconSize * 0.75f);
            // A blank picture leaves the disc plain; a drawing covers a good part of its box.
            EXPECT_GT(DrawnShare(picture, iconRect, Rgba(disc->color)), 0.15);
        }
    }
}
