// The welcome screen: the carousel of intro slides, its page dots and the start button.
#include "app/core/LxLocManager.h"
#include "app/kit/Buttons.h"
#include "app/kit/IconList.h"
#include "app/kit/Text.h"
#include "app/kit/Theme.h"
#include "app/startup/LandingManager.h"
#include "app/startup/SlidesSwipe.h"
#include "app/startup/WelcomeCarousel.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Builder.h"

namespace {

constexpr int kSlides = 3;
constexpr float kPictureSize = 760;
constexpr float kDotSize = 28;
// Heights above the bottom of the screen: the page dots, and the bottom of the carousel's touch
// area (the slides are laid out within it).
constexpr float kDotsY = 680;
constexpr float kCarouselBottom = 520;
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
    auto carouselPanel = ui::Panel(welcome, "Carousel").Stretch(0, kCarouselBottom, 0, 0).Color(Theme::paper);
    // Built inactive and shown once complete, so the carousel starts with every slide in place.
    carouselPanel.object().SetActive(false);
    auto& carousel = carouselPanel.object().AddComponent<SlidesSwipe>();
    slidesSwipe = &carousel;
    carouselImages.clear();
    for (int i = 0; i < kSlides; ++i) {
        auto slide = ui::Panel(carouselPanel, "Slide" + std::to_string(i)).Stretch().Alpha(0, true, false);
        auto picture = ui::Image(slide, "Picture")
                           .Size(kPictureSize, kPictureSize)
                           .At(0, 300)
                           .Raycast(false)
                           .PreserveAspect();
        if (auto* icons = IconList::Instance.Get()) {
            if (auto art = icons->GetSprite("welcomeScreen0" + std::to_string(i), "LandingSlider"))
                picture->SetSprite(art->icon);
        }
        carouselImages.emplace_back(&picture.component());
        kit::Text(slide, "Title", SlideTitle(i), Theme::display, Theme::ink, 2).At(0, -250);
        kit::Text(slide, "Body", SlideBody(i), Theme::body, Theme::inkSoft, 3).At(0, -510);
        AddSlideAnimations(slide);
        auto& relay = slide.object().AddComponent<WelcomeCarousel>();
        relay.mySlideSwipe = &carousel;
        carousel.slideAnimator.emplace_back(slide.object().GetComponent<engine::Animator>());
    }

    auto dots = ui::Panel(welcome, "PageDots")
                    .Size(kSlides * kDotSize + (kSlides - 1) * Theme::space2, kDotSize)
                    .Anchor(0.5f, 0)
                    .At(0, kDotsY);
    for (int i = 0; i < kSlides; ++i) {
        const float x = (static_cast<float>(i) - (kSlides - 1) / 2.f) * (kDotSize + Theme::space2);
        ui::Image(dots, "Dot" + std::to_string(i), SlidesSwipe::inactiveDot)
            .Size(kDotSize, kDotSize)
            .At(x, 0)
            .Radius(kDotSize / 2)
            .Raycast(false);
    }
    carousel.PageDotsIndicator = &dots.object();

    // Anchored at the top centre: its resting place is (0, -1979.5), where a shake brings it back.
    auto start = kit::PrimaryButton(welcome, "finishLandingBtn", LxLocManager::text("Intro/start"))
                     .Anchor(0.5f, 1)
                     .At(SlidesSwipe::startCTARest.x, SlidesSwipe::startCTARest.y);
    finishLandingBtn = &start.component();
    carousel.startCTA = &start.rect();
    carouselPanel.object().SetActive(true);
}
