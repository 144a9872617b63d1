#pragma once
// A horizontal strip of equally wide pages that snaps to a page on release. It drives the scroll
// view's position itself: a release past a tenth of a page in the drag's direction moves one
// page (with multipleDrag, up to five by the length of the fling), anything shorter snaps back,
// and every snap is a linear glide of _snapDuration seconds. Positions are the scroll view's
// horizontal normalized position; with L = GetPageCount(), page i rests at i / L.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollView.h"

class PageSlider;

class PageScroller : public engine::Behaviour,
                     public engine::IBeginDragHandler,
                     public engine::IEndDragHandler {
  public:
    float _minDeltaDrag = 0.1f;
    float _snapDuration = 0.3f;
    engine::Event<int, int> OnPageChangeStarted;
    engine::Event<int, int> OnPageChangeEnded;
    bool multipleDrag = false;
    // The page shown whenever the scroller is enabled; negative for none.
    int scrollTo = -1;
    // A relationship-stage picker: every scroll passes the target page's label to the relationship
    // status.
    bool StringModification = false;
    int pageAdd = 0;
    engine::Handle<PageSlider> myPageSlider;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    // Starts a snap to `page`. fromEnable: a right-ward target is reached in the first frame, a
    // left-ward one glides at 1.666667 units a second.
    void ScrollToPage(int page, bool fromEnable);
    // A tap on a design-time button: the person picks the page.
    void ScrollToPageButton(int page);
    // The index of the last page (content width over the view's width, rounded, less one).
    int GetPageCount();
    engine::Rect Rect();
    engine::RectTransform* Content();
    engine::ScrollView* FindScrollRect() const;
    void ScrollLast();

    int currentPage() const { return _currentPage; }
    int targetPage() const { return _targetPage; }
    bool snapping() const { return _moveSpeed != 0; }
    // Whether the page change being started now was asked for by the person (a release or a tap),
    // not by code.
    bool changeByPerson() const { return byPerson_; }

  private:
    engine::ScrollView* Scroll();
    float Position();
    void RunScrollToPage(int page, bool fromEnable, bool byPerson);
    void PassLabelToStatus(int page);

    engine::Handle<engine::ScrollView> _scrollRect;
    int _currentPage = 0;
    int _targetPage = 0;
    float _startNormalizedPosition = 0;
    float _targetNormalizedPosition = 0;
    float _moveSpeed = 0;
    bool byPerson_ = false;
};
