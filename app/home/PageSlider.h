#pragma once
// The page list of a page strip, its dots, and the reactions to a page change: the page views
// hear they are becoming or stopping being shown, the dot row follows, and on a strip with label
// pages the chosen label is drawn large in the bold face with its highlight. A change a person
// makes on a relationship-stage picker also counts the onboarding step as filled in and grants
// the once-per-run points for the stage.
//
// Page layout: each page's object has a first child whose first child is the label holder (an
// image in the page's colour); the holder's first child is the label, its second the highlight
// shown only on the selected page.
#include <functional>
#include <string>
#include <vector>

#include "app/kit/PageContainer.h"
#include "app/kit/PageDotsIndicator.h"
#include "app/home/PageScroller.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/ui/Event.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class PageSlider : public engine::Behaviour {
  public:
    static constexpr float kLabelSize = 33.18f;
    static constexpr float kSelectedLabelSize = 72;

    engine::Handle<PageDotsIndicator> _dotsIndicator;
    std::vector<engine::Handle<PageContainer>> _pages;
    engine::Event<PageContainer*> OnPageChanged;
    engine::Handle<PageScroller> _scroller;
    engine::Handle<engine::Image> stroke;
    engine::Font roboto = engine::Font::Regular;
    engine::Font neue = engine::Font::Bold;

    // How Build makes a strip; each entry of `pages` fills one page's content.
    struct Strip {
        engine::Vec2 pageSize{1080, 600};
        bool multipleDrag = false;
        int scrollTo = -1;
        bool stringModification = false;
        bool dots = true;
        std::vector<std::function<void(engine::SceneObject& content)>> pages;
    };
    // Builds a strip under `parent` (PageSliderView.cpp): the object `name` with the slider, its
    // "Scroller" (the horizontal scroll view with the PageScroller and its "Viewport/Content") and
    // "Dots" below it. The strip is enabled once its pages are in, so scrollTo applies at once.
    static PageSlider& Build(engine::SceneObject& parent, std::string name, Strip strip);
    // A page of a relationship-stage picker: a holder of `colour` with the label `text` and its
    // highlight.
    static std::function<void(engine::SceneObject&)> LabelPage(std::string text, engine::Color colour);

    void Awake() override;
    void Start() override;

    // Appends a page holding `content` (stretched over the page).
    void AddPage(engine::RectTransform& content);
    int pageCount() const { return static_cast<int>(_pages.size()); }
    PageContainer* Page(int index) const;
    // The label of a page with a label holder, "" for other pages.
    std::string PageLabel(int index) const;
    engine::Label* Label(int index) const;

  private:
    void PageChangeStarted(int from, int to);
    void PageChangeEnded(int from, int to);
    void StyleLabels(int selected);
    void LightEmoji(int dot);
    bool InPages(int index) const { return index >= 0 && index < pageCount(); }
    PageView* View(int index) const;

    bool listening_ = false;
};
