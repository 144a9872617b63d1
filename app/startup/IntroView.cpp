// The welcome screen: the carousel of intro slides, its page dots and the start button.
#include "app/core/LxLocManager.h"
#include "app/core/Theme.h"
#include "app/startup/IconList.h"
#include "app/startup/LandingManager.h"
#include "app/startup/SlidesSwipe.h"
#include "app/startup/WelcomeCarousel.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Builder.h"

namespace {

constexpr int kSlides = 3;
constexpr float kPictureSize = 760;
constexpr float kDotSize = 24;
// A change: the slide leaving moves out over `kOutSeconds`; the next one comes in halfway,
// over `kInSeconds`, and is at rest before the change ends.
constexpr double kOutSeconds = 0.5;
constexpr double kInSeconds = 0.2;

std::string SlideTitle(int i) {
    switch (i) {
        case 0:
            return LxLocManager::text("Intro/slide0Title");
        case 1:
            return LxLocManager::text("Intro/slide1Title");
        default:
            return LxLocManager::text("Intro/slide2Title");
    }
}

std::string SlideBody(int i) {
    switch (i) {
        case 0:
            return LxLocManager::text("Intro/slide0Body");
        case 1:
            return LxLocManager::text("Intro/slide1Body");
        default:
            return LxLocManager::text("Intro/slide2Body");
    }
}

// The slide's animator: "Swipe" brings a hidden slide in and takes a resting one out to the
// left, "SwipeBack" the same the other way; leaving raises NextAnimation halfway and
// AnimationDone at its end.
void AddSlideAnimations(engine::SceneObject& slide) {
    engine::Handle<engine::RectTransform> rect(&slide.Rect());
    engine::Handle<engine::AlphaGroup> group(slide.GetComponent<engine::AlphaGroup>());
    auto x = [rect](float v) {
        if (auto* r = rect.Get()) r->anchoredPosition.x = v;
    };
    auto alpha = [group](float v) {
        if (auto* g = group.Get()) g->alpha = v;
    };
    const float w = engine::Screen::width;
    auto& anim = slide.AddComponent<engine::Animator>();
    anim.AddState("Hidden", 0);
    anim.AddState("Idle", 0);
    anim.AddState("Gone", 0);
    anim.AddState("In", kInSeconds)
        .AddCurve(x, {{0, w}, {kInSeconds, 0}})
        .AddCurve(alpha, {{0, 0}, {kInSeconds, 1}})
        .Then("Idle");
    anim.AddState("InBack", kInSeconds)
        .AddCurve(x, {{0, -w}, {kInSeconds, 0}})
        .AddCurve(alpha, {{0, 0}, {kInSeconds, 1}})
        .Then("Idle");
    for (auto [state, to] : {std::pair{"Out", -w}, std::pair{"OutBack", w}}) {
        anim.AddState(state, kOutSeconds)
            .AddCurve(x, {{0, 0}, {kOutSeconds, to}})
            .AddCurve(alpha, {{0, 1}, {kOutSeconds, 0}})
            .AddEvent(kOutSeconds / 2, "NextAnimation")
            .AddEvent(kOutSeconds, "AnimationDone")
            .Then("Gone");
    }
    anim.AddTransition("Hidden", "Swipe", "In");
    anim.AddTransition("In", "Swipe", "In");
    anim.AddTransition("Idle", "Swipe", "Out");
    anim.AddTransition("Hidden", "SwipeBack", "InBack");
    anim.AddTransition("Idle", "SwipeBack", "OutBack");
}

}  // namespace

void LandingManager::BuildWelcomeScreen(engine::SceneObject& parent) {
    auto welcome = ui::Panel(parent, "LandingCanvasGroup").Stretch().Color(Theme::paper).Alpha(1);
    LandingCanvasGroup = &welcome.object();

    // The carousel takes the whole screen above the start button, so a swipe anywhere moves it.
    auto carouselPanel = ui::Panel(welcome, "Carousel").Stretch(0, 540, 0, 0).Color(Theme::paper);
    // Built inactive and shown once complete, so the carousel starts with every slide in place.
    carouselPanel.object().SetActive(false);
    auto& carousel = carouselPanel.object().AddComponent<SlidesSwipe>();
    slidesSwipe = &carousel;
    carouselImages.clear();
    for (int i = 0; i < kSlides; ++i) {
        auto slide = ui::Panel(carouselPanel, "Slide" + std::to_string(i)).Stretch().Alpha(0, true, false);
        auto picture = ui::Image(slide, "Picture")
                           .Size(kPictureSize, kPictureSize)
                           .At(0, 420)
                           .Raycast(false)
                           .PreserveAspect();
        if (auto* icons = IconList::Instance.Get()) {
            if (auto art = icons->GetSprite("welcomeScreen0" + std::to_string(i), "LandingSlider"))
                picture->SetSprite(art->icon);
        }
        carouselImages.emplace_back(&picture.component());
        const float textWidth = engine::Screen::width - 2 * Theme::pageMargin;
        ui::Label(slide, "Title", SlideTitle(i))
            .Size(textWidth, 2 * Theme::title.lineHeight())
            .At(0, -110)
            .FontSize(Theme::title.size)
            .Font(Theme::title.font)
            .Wrap()
            .Center()
            .Color(Theme::ink)
            .Raycast(false);
        ui::Label(slide, "Body", SlideBody(i))
            .Size(textWidth, 3 * Theme::body.lineHeight())
            .At(0, -330)
            .FontSize(Theme::body.size)
            .Font(Theme::body.font)
            .Wrap()
            .Center()
            .Color(Theme::inkSoft)
            .Raycast(false);
        AddSlideAnimations(slide);
        auto& relay = slide.object().AddComponent<WelcomeCarousel>();
        relay.mySlideSwipe = &carousel;
        carousel.slideAnimator.emplace_back(slide.object().GetComponent<engine::Animator>());
    }

    auto dots = ui::Panel(welcome, "PageDots")
                    .Size(kSlides * kDotSize + (kSlides - 1) * Theme::space2, kDotSize)
                    .Anchor(0.5f, 0)
                    .At(0, 560)
                    .Horizontal(Theme::space2);
    for (int i = 0; i < kSlides; ++i) {
        ui::Image(dots, "Dot" + std::to_string(i), SlidesSwipe::inactiveDot)
            .Preferred(kDotSize, kDotSize)
            .Radius(kDotSize / 2)
            .Raycast(false);
    }
    carousel.PageDotsIndicator = &dots.object();

    // Anchored at the top centre: its resting place is (0, -1979.5), where a shake brings it back.
    auto start = ui::ButtonWithLabel(welcome, "finishLandingBtn", LxLocManager::text("Intro/start"))
                     .Size(engine::Screen::width - 2 * Theme::pageMargin, Theme::primaryButtonHeight)
                     .Anchor(0.5f, 1)
                     .At(SlidesSwipe::startCTARest.x, SlidesSwipe::startCTARest.y)
                     .Color(Theme::teal)
                     .FontSize(Theme::label.size)
                     .Bold();
    if (auto* img = start.object().GetComponent<engine::Image>())
        img->SetCornerRadius(Theme::PillRadius(Theme::primaryButtonHeight));
    if (auto* text = start.label().Get()) text->color = Theme::TextOn(Theme::teal);
    finishLandingBtn = &start.component();
    carousel.startCTA = &start.rect();
    carouselPanel.object().SetActive(true);
}
