/*
 * Plays each step's entrance and exit as a chain of tweens, where Then hands the end of one tween
 * to the method or lambda that starts the next. Start reads the container width, and
 * OnboardFirstPhase resets every step and works out the two resting heights that the later steps
 * and the fade-outs reuse, so it has to come before them. The helpers at the top look elements up
 * by index path and skip what is absent, which lets a chain run on past a missing element.
 */
#include "app/startup/OnBoardAnimation.h"

#include "app/kit/Theme.h"
#include "engine/tween/Tween.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Graphic.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::Tween;
using Root = engine::Handle<engine::RectTransform>;
using Shape = engine::Handle<engine::RectTransform>;

// Hidden elements keep their final hue with alpha 0, so fading them in changes only the opacity.
constexpr Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// The step line under step 1's title: teal would not read on the light card, so it takes the
// dark teal text shade.
constexpr Color stepLine = Theme::tealDeep;
constexpr Color deepTeal = Theme::tealDeep;
constexpr Color nearBlack = Theme::ink;
constexpr Color offWhite = Theme::paper;
constexpr Color translucentWhite = Alpha(Theme::white, 116.f / 255.f);

// An arriving shape rests at `finalPosY24`; the parked one moves off to here.
constexpr float kFallenY = -2500;
constexpr float kBounce = 100;

// A null result means there is nothing to animate; the setters below then do nothing and the tween
// helpers return null.
engine::SceneObject* At(const Root& root, std::initializer_list<int> path) {
    auto* r = root.Get();
    return r ? r->object().ChildAt(path) : nullptr;
}

void SetScale(const Root& root, std::initializer_list<int> path, float s) {
    if (auto* o = At(root, path)) o->Rect().localScale = {s, s, 1};
}

void SetColor(const Root& root, std::initializer_list<int> path, Color c) {
    if (auto* o = At(root, path); o && o->GetComponent<engine::Graphic>())
        o->GetComponent<engine::Graphic>()->color = c;
}

void SetAlpha(const Root& root, std::initializer_list<int> path, float a) {
    if (auto* o = At(root, path); o && o->GetComponent<engine::AlphaGroup>())
        o->GetComponent<engine::AlphaGroup>()->alpha = a;
}

void SetY(const Shape& shape, float y) {
    if (auto* s = shape.Get()) s->anchoredPosition.y = y;
}

// Grows to full size from whatever scale the element has, so the entrance shows only after
// ResetAllTheAnimations has set it to 0.
Tween* ScaleIn(const Root& root, std::initializer_list<int> path, double seconds) {
    auto* o = At(root, path);
    return o ? &Tween::Scale(o->Rect(), 1, seconds).SetEase(Ease::OutSine) : nullptr;
}

Tween* ColorTo(const Root& root, std::initializer_list<int> path, Color c, double seconds) {
    auto* o = At(root, path);
    auto* g = o ? o->GetComponent<engine::Graphic>() : nullptr;
    return g ? &Tween::ColorTo(*g, c, seconds).SetEase(Ease::OutSine) : nullptr;
}

Tween* FadeTo(const Root& root, std::initializer_list<int> path, float a, double seconds) {
    auto* o = At(root, path);
    auto* g = o ? o->GetComponent<engine::AlphaGroup>() : nullptr;
    return g ? &Tween::Fade(*g, a, seconds).SetEase(Ease::OutSine) : nullptr;
}

// Moves the shape's y; without an ease the tween facility's default curve.
Tween* MoveY(const Shape& shape, float y, double seconds, std::optional<Ease> ease = std::nullopt) {
    auto* s = shape.Get();
    if (!s) return nullptr;
    auto& t = Tween::MoveY(*s, y, seconds);
    if (ease) t.SetEase(*ease);
    return &t;
}

void Show(const engine::Handle<engine::SceneObject>& o, bool shown) {
    if (auto* obj = o.Get()) obj->SetActive(shown);
}

}  // namespace

void OnBoardAnimation::Then(Tween* tween, Next next) {
    if (tween) {
        tween->OnComplete(std::move(next));
    } else {
        // Going on at once keeps the rest of the step, including its button, from staying hidden
        // behind one absent element.
        next();
    }
}

// The handle is resolved when the tween ends, so a callback that outlives this object does
// nothing.
OnBoardAnimation::Next OnBoardAnimation::Bound(void (OnBoardAnimation::*method)()) {
    engine::Handle<OnBoardAnimation> self(this);
    return [self, method] {
        if (auto* me = self.Get()) (me->*method)();
    };
}

// In the questionnaire the three levels are the cards panel, the back image and the full-width
// container. The result is 0 if any of them is missing.
float OnBoardAnimation::ContainerWidth() const {
    auto* shape = Shape0.Get();
    auto* p = shape ? shape->object().parent() : nullptr;
    p = p ? p->parent() : nullptr;
    p = p ? p->parent() : nullptr;
    return p ? p->Rect().rect().width : 0;
}

void OnBoardAnimation::Start() {
    const float w = ContainerWidth();
    canvasWidth = w;
    // A card is w - 103 high and hangs from its top edge, so this leaves its bottom 60 above the
    // container: at a width of 1080, y is 1037 and the bottom 1037 - 977 = 60.
    if (auto* s = Shape1.Get()) s->anchoredPosition = {0, w - 103 + 60};
    finalPosY24 = -24;
    finalPosY1047 = -1047;
}

// Puts all three steps back to their hidden state, so the questionnaire can play again after its
// fade-outs. It uses canvasWidth, so Start must have run.
void OnBoardAnimation::ResetAllTheAnimations() {
    const Root& one = targetTransform;
    const Root& two = targetSecondTransform;
    const Root& three = targetThirdTransform;
    // These are the groups the fade-outs take to 0; left there, the elements inside would stay
    // invisible however they were scaled or coloured.
    for (auto [root, child] :
         {std::pair{&one, 2}, {&one, 3}, {&two, 3}, {&two, 4}, {&three, 1}, {&three, 28}})
        SetAlpha(*root, {child}, 1);

    SetY(Shape0, 1080);
    for (const Shape* s : {&Shape1, &Shape3, &Shape5}) SetY(*s, canvasWidth - 103 + 60);
    // The later steps' lower shapes wait out of sight until their step is next.
    for (const Shape* s : {&Shape2, &Shape4}) SetY(*s, kFallenY);

    SetScale(one, {0}, 0);
    SetColor(one, {1, 1}, Alpha(stepLine, 0));
    SetScale(one, {1}, 0);
    SetScale(one, {2}, 0);
    SetColor(one, {2, 0}, Alpha(Theme::white, 0));
    SetColor(one, {2, 0, 0}, Alpha(deepTeal, 0));
    SetColor(one, {2, 0, 1}, Alpha(deepTeal, 0));
    SetAlpha(one, {2, 1}, 0);
    SetScale(one, {3}, 0);
    SetColor(one, {3, 1}, Alpha(nearBlack, 0));
    Show(firstPhaseCTA, false);
    for (int i = 0; i < 3; ++i) SetScale(one, {3, 2, i}, 0);
    for (int i = 0; i < 3; ++i) SetColor(one, {3, 2, i, 0}, Alpha(deepTeal, 0));
    SetScale(one, {3, 3}, 0);
    SetColor(one, {3, 0}, Alpha(Theme::white, 0));
    SetColor(one, {3, 0, 0}, Alpha(deepTeal, 0));
    SetColor(one, {3, 0, 1}, Alpha(deepTeal, 0));

    SetScale(two, {3}, 0);
    SetAlpha(two, {3, 0}, 0);
    SetScale(two, {4}, 0);
    SetAlpha(two, {4, 0}, 0);
    Show(secondPhaseCTA, false);

    SetColor(three, {8}, Alpha(nearBlack, 0));
    for (int i = 0; i < 6; ++i) {
        SetScale(three, {28, 0, i}, 0);
        // The button is hidden along with the fourth tile, the same tile whose end shows it in
        // ThirdPhaseTile.
        if (i == 3) Show(thirdPhaseCTA, false);
        SetColor(three, {28, 0, i, 0, 0}, Alpha(offWhite, 0));
    }
    for (int i = 0; i < 3; ++i) SetColor(three, {2, i}, progressDot);
}

// Overshoots upwards by kBounce and settles: a rest of -24 goes to 76 and back. The shape is taken
// by value because the second tween starts after this call has returned.
void OnBoardAnimation::Bounce(Shape shape, float restY) {
    Then(MoveY(shape, restY + kBounce, 0.18, Ease::InOutQuad),
         [shape, restY] { MoveY(shape, restY, 0.1, Ease::InOutQuad); });
}

// ---- step 1 ----

void OnBoardAnimation::OnboardFirstPhase() {
    // The reset comes first because it places the shapes from which the moves below start.
    ResetAllTheAnimations();
    const float w = ContainerWidth();
    // Both heights move on from where they are: a second first phase shifts them again.
    finalPosY1047 = finalPosY1047 - (1024 - (w - 103));
    // The two heights lie one card apart, so the upper card's bottom meets the lower card's top.
    // At a width of 1080 the first run gives -1047 - (1024 - 977) = -1094 for the lower card and
    // 977 - 1094 = -117 for the upper.
    finalPosY24 = (w - 103) + finalPosY1047;
    for (const Shape* s : {&Shape0, &Shape1, &Shape2, &Shape3, &Shape4, &Shape5}) {
        if (auto* r = s->Get()) r->sizeDelta = {w - 102, w - 103};
    }
    Then(MoveY(Shape0, finalPosY1047, 0.3, Ease::InQuad), Bound(&OnBoardAnimation::FirstPhaseElements));
}

void OnBoardAnimation::FirstPhaseElements() {
    Bounce(Shape0, finalPosY1047);
    engine::Handle<OnBoardAnimation> self(this);
    // The target height is read through the handle when the move ends, and the bounce then returns
    // to that same height.
    Then(MoveY(Shape1, finalPosY24, 0.3, Ease::InQuad), [self] {
        if (auto* me = self.Get()) me->Bounce(me->Shape1, me->finalPosY24);
    });
    ScaleIn(targetTransform, {0}, 0.22);
    // The delay of 0.25 outlasts the 0.22 scale of the element holding the text, so the line
    // colours in once its holder is full size.
    if (auto* t = ColorTo(targetTransform, {1, 1}, stepLine, 0.4)) t->SetDelay(0.25);
    Then(ScaleIn(targetTransform, {1}, 0.22), Bound(&OnBoardAnimation::FirstPhasePhoto));
}

void OnBoardAnimation::FirstPhasePhoto() {
    Then(ScaleIn(targetTransform, {2}, 0.22), Bound(&OnBoardAnimation::FirstPhaseDetails));
}

void OnBoardAnimation::FirstPhaseDetails() {
    const Root& one = targetTransform;
    // These fades run beside the chain: only the scale of child 3 leads on, so the next method
    // starts after 0.22 while the colours are still changing.
    ColorTo(one, {2, 0}, translucentWhite, 0.45);
    ColorTo(one, {2, 0, 0}, deepTeal, 0.45);
    ColorTo(one, {2, 0, 1}, deepTeal, 0.45);
    FadeTo(one, {2, 1}, 1, 0.45);
    Then(ScaleIn(one, {3}, 0.22), Bound(&OnBoardAnimation::FirstPhaseGender));
    ColorTo(one, {3, 0}, translucentWhite, 0.8);
    ColorTo(one, {3, 0, 0}, deepTeal, 0.8);
    ColorTo(one, {3, 0, 1}, deepTeal, 0.8);
}

void OnBoardAnimation::FirstPhaseGender() {
    const Root& one = targetTransform;
    ColorTo(one, {3, 1}, nearBlack, 0.3);
    Show(firstPhaseCTA, true);
    ScaleIn(one, {3, 2, 0}, 0.22);
    ScaleIn(one, {3, 2, 1}, 0.22);
    engine::Handle<OnBoardAnimation> self(this);
    // The three scales start together and last equally long, so the end of the third stands for
    // all of them and colours the three labels at once.
    Then(ScaleIn(one, {3, 2, 2}, 0.22), [self] {
        auto* me = self.Get();
        if (!me) return;
        for (int i = 0; i < 3; ++i) ColorTo(me->targetTransform, {3, 2, i, 0}, deepTeal, 0.4);
    });
    ScaleIn(one, {3, 3}, 0.4);
}

// ---- step 2 ----

void OnBoardAnimation::OnboardSecondPhase() {
    // The first fade-out sets this height too, but only when its last tween ends; setting it here
    // keeps step 2 from depending on that.
    SetY(Shape2, finalPosY1047);
    Then(MoveY(Shape3, finalPosY24, 0.3, Ease::InQuad), Bound(&OnBoardAnimation::SecondPhaseElements));
}

void OnBoardAnimation::SecondPhaseElements() {
    Bounce(Shape3, finalPosY24);
    engine::Handle<OnBoardAnimation> self(this);
    Then(ScaleIn(targetSecondTransform, {3}, 0.22), [self] {
        auto* me = self.Get();
        if (!me) return;
        FadeTo(me->targetSecondTransform, {3, 0}, 1, 0.45);
        // The second card waits for the first one's scale, not for its longer content fade, so the
        // two overlap.
        Then(ScaleIn(me->targetSecondTransform, {4}, 0.22), me->Bound(&OnBoardAnimation::SecondPhaseStatus));
    });
}

void OnBoardAnimation::SecondPhaseStatus() {
    FadeTo(targetSecondTransform, {4, 0}, 1, 0.45);
    Show(secondPhaseCTA, true);
}

// ---- step 3 ----

void OnBoardAnimation::OnboardThirdPhase() {
    SetY(Shape4, finalPosY1047);
    Then(MoveY(Shape5, finalPosY24, 0.3, Ease::InQuad), Bound(&OnBoardAnimation::ThirdPhaseElements));
}

void OnBoardAnimation::ThirdPhaseElements() {
    Bounce(Shape5, finalPosY24);
    // Not part of the chain: the question fades in while the first tile is growing.
    ColorTo(targetThirdTransform, {8}, nearBlack, 0.22);
    ThirdPhaseTile(0);
}

// The tiles come in one after another; each one's end turns its label and starts the next.
void OnBoardAnimation::ThirdPhaseTile(int tile) {
    engine::Handle<OnBoardAnimation> self(this);
    Then(ScaleIn(targetThirdTransform, {28, 0, tile}, 0.15), [self, tile] {
        auto* me = self.Get();
        if (!me) return;
        // At 0.15 a tile, the button appears 0.6 after the first tile starts, and the last tile
        // ends at 0.9.
        if (tile == 3) Show(me->thirdPhaseCTA, true);
        ColorTo(me->targetThirdTransform, {28, 0, tile, 0, 0}, offWhite, 0.4);
        // Tile 5 is the last of six, so the chain stops there.
        if (tile < 5) me->ThirdPhaseTile(tile + 1);
    });
}

// ---- fade-outs ----

void OnBoardAnimation::FadeOutFirstPhase() { StartRoutine(FadeOutRoutine(0.25, 1)); }
void OnBoardAnimation::FadeOutSecondPhase() { StartRoutine(FadeOutRoutine(0.25, 2)); }
// The last step waits longer before it fades, 0.65 against 0.25.
void OnBoardAnimation::FadeOutFinalPhase() { StartRoutine(FadeOutRoutine(0.65, 3)); }

engine::Routine OnBoardAnimation::FadeOutRoutine(double waitSeconds, int phase) {
    co_await engine::WaitSeconds(waitSeconds);
    // After step 3 there is no next card to bring in, so its elements fade and the shapes stay
    // where they are.
    if (phase == 3) {
        const Root& three = targetThirdTransform;
        FadeTo(three, {1}, 0, 0.15);
        // ResetAllTheAnimations gives the dots their own colour back for the next run.
        for (int i = 0; i < 3; ++i) ColorTo(three, {2, i}, Alpha(nearBlack, 0), 0.18);
        ColorTo(three, {8}, Alpha(nearBlack, 0), 0.18);
        FadeTo(three, {28}, 0, 0.15);
        co_return;
    }
    // Step 1 fades its children 2 and 3, step 2 its children 3 and 4; the shapes move on when
    // the second fade ends.
    const Root& root = phase == 1 ? targetTransform : targetSecondTransform;
    const int first = phase == 1 ? 2 : 3;
    FadeTo(root, {first}, 0, 0.15);
    engine::Handle<OnBoardAnimation> self(this);
    // Both fades last 0.15, so waiting for the second is enough for both to be done before the
    // shapes move.
    Then(FadeTo(root, {first + 1}, 0, 0.15), [self, phase] {
        auto* me = self.Get();
        if (!me) return;
        // Each step owns a pair of shapes, the even one below: leaving step 1 drops Shape0, parks
        // Shape1 and readies Shape2; leaving step 2 does the same with Shape2, Shape3 and Shape4.
        const Shape& falling = phase == 1 ? me->Shape0 : me->Shape2;
        const Shape& parking = phase == 1 ? me->Shape1 : me->Shape3;
        const Shape& next = phase == 1 ? me->Shape2 : me->Shape4;
        MoveY(falling, kFallenY, 0.3);
        MoveY(parking, me->finalPosY1047, 0.3);
        SetY(next, me->finalPosY1047);
    });
}
