// Builds page strips in code: the scroll view with its scroller, the pages and the dot row.
#include "app/kit/Theme.h"
#include "app/home/PageSlider.h"
#include "engine/ui/Builder.h"

namespace {

constexpr float kDot = 36;
// The row adds to the strip's height instead of cutting into the page: a 600-high page with dots
// makes a 672-high strip.
constexpr float kDotsRow = 72;

// Serves as the dot row's template, taking the row and the dot's index. A corner radius of half
// the side, 18 of 36, turns the square image into a circle.
PageDot& PlainDot(engine::SceneObject& row, int index) {
    auto image = ui::Image(row, "Dot" + std::to_string(index), PageDot::kInactiveColor)
                     .Size(kDot, kDot)
                     .Radius(kDot / 2)
                     .Preferred(kDot, kDot);
    auto& dot = image.object().AddComponent<PageDot>();
    dot.myImage = &image.component();
    engine::Handle<PageDot> h(dot);
    // The handler keeps a handle instead of a reference to the dot, so a state change that arrives
    // after the dot is destroyed finds null and does nothing.
    dot.OnActiveStateChanged.AddListener([h](bool active) {
        if (auto* d = h.Get()) active ? d->ChangeDotToActiveColor() : d->ChangeDotToDiActiveColor();
    });
    return dot;
}

}  // namespace

PageSlider& PageSlider::Build(engine::SceneObject& parent, std::string name, Strip strip) {
    const engine::Vec2 size = strip.pageSize;
    // Built inactive: the scroller and slider find their parts, and scrollTo applies, once the
    // pages are in.
    auto root =
        ui::Panel(parent, std::move(name)).Size(size.x, size.y + (strip.dots ? kDotsRow : 0)).Active(false);
    // Pinned to the top edge of the strip while the dots are pinned to the bottom edge, so the two
    // share the height without overlapping.
    auto scroll =
        ui::Scroll(root, "Scroller").Size(size.x, size.y).Anchor(0.5f, 1).Pivot(0.5f, 1).HorizontalScroll();
    scroll.Inertia(false);
    auto& scroller = scroll.object().AddComponent<PageScroller>();
    scroller.multipleDrag = strip.multipleDrag;
    scroller.scrollTo = strip.scrollTo;
    scroller.StringModification = strip.stringModification;
    auto& slider = root.object().AddComponent<PageSlider>();
    if (strip.stringModification) {
        // The bar under the chosen stage, in its holder's colour.
        slider.stroke = ui::Image(scroll, "Stroke", Theme::teal)
                            .Size(240, 8)
                            .Anchor(0.5f, 0)
                            .At(0, Theme::space2)
                            .Raycast(false);
    }
    // Slider and scroller point at each other, and both links are in place before the first
    // AddPage and before the strip is activated.
    slider._scroller = &scroller;
    scroller.myPageSlider = &slider;
    if (strip.dots) {
        auto row = ui::Panel(root, "Dots")
                       .Size(size.x, kDotsRow)
                       .Anchor(0.5f, 0)
                       .Pivot(0.5f, 0)
                       .Horizontal(Theme::space2, {}, false, engine::TextAnchor::MiddleCenter);
        auto& dots = row.object().AddComponent<PageDotsIndicator>();
        dots.dotTemplate = PlainDot;
        slider._dotsIndicator = &dots;
    }
    int index = 0;
    // An empty function still yields a page, a blank one, so page indexes keep matching the
    // positions in strip.pages.
    for (auto& fill : strip.pages) {
        auto& content = ui::Panel(root, "PageContent" + std::to_string(index++)).object();
        if (fill) fill(content);
        slider.AddPage(content.Rect());
    }
    root.object().SetActive(true);
    return slider;
}

// The returned function owns copies of the text and colour, so it can run later, when Build fills
// the page.
std::function<void(engine::SceneObject&)> PageSlider::LabelPage(std::string text, engine::Color colour) {
    return [text = std::move(text), colour](engine::SceneObject& content) {
        auto holder = ui::Image(content, "Holder", colour).Size(720, 200).Radius(Theme::cardRadius);
        // Creation order sets child order, so the label has to be made before the highlight for
        // lookups by position to find the right one.
        ui::Label(holder, "Text", text)
            .Stretch(Theme::space3, 0, Theme::space3, 0)
            .Font(engine::Font::Regular)
            .FontSize(kLabelSize)
            .AutoSize(Theme::caption.size * 0.5f, kLabelSize)
            .Center()
            .Color(Theme::TextOn(colour));
        ui::Image(holder, "Highlight", Theme::white)
            .Size(120, 8)
            .Anchor(0.5f, 0)
            .At(0, Theme::space2)
            .Active(false);
    };
}
