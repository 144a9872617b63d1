// The frame's layout pass walks a root once, enters only what holds a layout controller, and
// refreshes its signature from the transforms it wrote. Whatever it skips, it must leave every
// rectangle exactly where laying out every object of the tree, width first then height, puts it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/media/Sprite.h"
#include "engine/ui/Builder.h"
#include "engine/ui/LayoutRebuilder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class LayoutPassTest : public testing_support::EngineTest {};

// Lays out every active object below `o`: children first to measure, parents first to place.
void FullCalculate(SceneObject& o, int axis) {
    if (!o.activeInHierarchy()) return;
    for (auto& ch : o.children()) FullCalculate(*ch, axis);
    for (auto& c : o.components()) {
        auto* lc = dynamic_cast<LayoutController*>(c.get());
        if (lc && lc->isActiveAndEnabled() && lc->isGroup()) lc->CalculateLayoutInput(axis);
    }
}
void FullSet(SceneObject& o, int axis) {
    if (!o.activeInHierarchy()) return;
    for (bool groups : {false, true}) {
        for (auto& c : o.components()) {
            auto* lc = dynamic_cast<LayoutController*>(c.get());
            if (lc && lc->isActiveAndEnabled() && lc->isGroup() == groups) lc->SetLayout(axis);
        }
    }
    std::vector<SceneObject*> kids;
    for (auto& ch : o.children()) kids.push_back(ch.get());
    for (auto* ch : kids) FullSet(*ch, axis);
}
void FullPass(SceneObject& root) {
    for (int axis = 0; axis < 2; ++axis) FullCalculate(root, axis), FullSet(root, axis);
}

// A list that sizes itself to its rows; rows with a deep size-fitted badge and a hidden row; a
// row of an uncontrolled fitted label, a picture and a fixed panel; a grid; and a fitted label
// that is a root of its own. A pass reads sizes its children set later in that pass, so a
// second pass over an unchanged root can still move things: only a root that changed is laid
// out again.
SceneObject& BuildScreen(const std::string& name) {
    auto sprite = std::make_shared<media::Sprite>();
    sprite->rect = {0, 0, 120, 80};
    SceneObject& root = ui::Root(name).Stretch();
    auto list =
        ui::Panel(root, "List").Width(600).At(0, 300).Vertical(10, {20, 20, 30, 10}, true).Fit(false, true);
    for (int i = 0; i < 4; ++i) {
        auto row = ui::Panel(list, "Row" + std::to_string(i)).Preferred(-1, 80 + 10 * i);
        ui::Label(row, "Title", "Row " + std::to_string(i)).Size(300, 40);
        auto inner = ui::Panel(row, "Inner").Size(100, 100);
        ui::Label(inner, "Badge", std::to_string(i)).FontSize(30).Fit(true, true);
    }
    list.object().Find("Row3")->SetActive(false);
    auto nested =
        ui::Panel(list, "Nested").Height(120).Horizontal(8, {5, 5, 5, 5}, false, TextAnchor::MiddleCenter);
    ui::Label(nested, "Name", "Ann").FontSize(40).Fit(true, true);
    ui::Image(nested, "Photo").Sprite(sprite, {120, 80}).Size(120, 80);
    ui::Panel(nested, "Fixed").Size(70, 30);
    auto grid = ui::Panel(list, "Grid").Height(250).Grid({90, 90}, {10, 10});
    for (int i = 0; i < 5; ++i) ui::Panel(grid, "Cell" + std::to_string(i));
    ui::Label(root, "Alone", "On its own").At(0, -700).Fit(true, true);
    return root;
}

// The same objects in both trees, at the same rectangles.
void ExpectSameRects(SceneObject& a, SceneObject& b) {
    SCOPED_TRACE(a.Path());
    ASSERT_EQ(a.activeInHierarchy(), b.activeInHierarchy());
    const auto &ra = a.Rect(), &rb = b.Rect();
    EXPECT_EQ(Vec2(ra.sizeDelta), Vec2(rb.sizeDelta));
    EXPECT_EQ(Vec2(ra.anchoredPosition), Vec2(rb.anchoredPosition));
    EXPECT_EQ(Vec2(ra.anchorMin), Vec2(rb.anchorMin));
    EXPECT_EQ(Vec2(ra.anchorMax), Vec2(rb.anchorMax));
    EXPECT_EQ(ra.WorldRect(), rb.WorldRect());
    // A released object leaves its parent at the end of the frame: compare those still there.
    auto kept = [](SceneObject& o) {
        std::vector<SceneObject*> out;
        for (auto& ch : o.children()) {
            if (!ch->IsDestroyed()) out.push_back(ch.get());
        }
        return out;
    };
    const auto ka = kept(a), kb = kept(b);
    ASSERT_EQ(ka.size(), kb.size());
    for (size_t i = 0; i < ka.size(); ++i) ExpectSameRects(*ka[i], *kb[i]);
}

TEST_F(LayoutPassTest, AfterAnEditTheFramesPassGivesTheRectanglesOfAFullPass) {
    auto find = [](SceneObject& root, const char* path) { return root.Find(path); };
    struct Case {
        const char* name;
        const char* root;  // the layout root the edit changes; the other one is left as it was
        std::function<void(SceneObject&)> edit;
    };
    const std::vector<Case> cases = {
        {"a text in an uncontrolled row", "List",
         [&](SceneObject& r) { find(r, "List/Nested/Name")->GetComponent<Label>()->SetText("Annabelle"); }},
        {"a deep badge's text", "List",
         [&](SceneObject& r) { find(r, "List/Row1/Inner/Badge")->GetComponent<Label>()->SetText("1234"); }},
        {"a font size", "Alone",
         [&](SceneObject& r) { find(r, "Alone")->GetComponent<Label>()->fontSize = 50; }},
        {"a row's preferred height", "List",
         [&](SceneObject& r) {
             find(r, "List/Row0")->GetComponent<LayoutElement>()->preferredHeightValue = 150;
         }},
        {"a fixed size", "List",
         [&](SceneObject& r) {
             find(r, "List/Nested/Fixed")->Rect().sizeDelta = Vec2{90, 60};
         }},
        {"a picture's size", "List",
         [&](SceneObject& r) {
             find(r, "List/Nested/Photo")->GetComponent<Image>()->spriteSize = {60, 140};
         }},
        {"a row hidden", "List", [&](SceneObject& r) { find(r, "List/Row1")->SetActive(false); }},
        {"a hidden row shown", "List", [&](SceneObject& r) { find(r, "List/Row3")->SetActive(true); }},
        {"rows reordered", "List", [&](SceneObject& r) { find(r, "List/Row2")->SetSiblingIndex(0); }},
        {"a row added", "List",
         [&](SceneObject& r) {
             ui::Panel(*find(r, "List"), "Row4").Preferred(-1, 55).object().SetSiblingIndex(1);
         }},
        {"a row removed", "List", [&](SceneObject& r) { Destroy(find(r, "List/Row0")); }},
        {"a nested group's spacing", "List",
         [&](SceneObject& r) {
             find(r, "List/Nested")->GetComponent<HorizontalLayoutGroup>()->spacing = 30;
         }},
        {"a cell added", "List", [&](SceneObject& r) { ui::Panel(*find(r, "List/Grid"), "Cell5"); }},
        {"a fitter's mode", "List",
         [&](SceneObject& r) {
             find(r, "List")->GetComponent<ContentSizeFitter>()->verticalFit =
                 ContentSizeFitter::FitMode::MinSize;
         }},
        {"a fitter switched off", "List",
         [&](SceneObject& r) {
             find(r, "List/Nested/Name")->GetComponent<ContentSizeFitter>()->SetEnabled(false);
         }},
        {"the list's width", "List", [&](SceneObject& r) { find(r, "List")->Rect().sizeDelta.x = 420; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Laid out by the frames: a first pass, the edit, the next frame's pass.
        SceneObject& framed = BuildScreen("Framed");
        Step();
        c.edit(framed);
        Step();
        // A laid-out row moved by hand stays moved: the pass left a signature that matches.
        auto& moved = framed.Find("List/Nested")->Rect();
        const float x = moved.anchoredPosition.x;
        moved.anchoredPosition.x = x + 7;
        Step();
        EXPECT_EQ(moved.anchoredPosition.x, x + 7) << "a frame with no change laid the root out again";
        moved.anchoredPosition.x = x;

        // The same screen laid out in full, with no frame in between.
        SceneObject& full = BuildScreen("Full");
        FullPass(*full.Find("List")), FullPass(*full.Find("Alone"));
        c.edit(full);
        FullPass(*full.Find(c.root));
        ExpectSameRects(framed, full);
        Destroy(framed), Destroy(full);
        Step();
    }
}

TEST_F(LayoutPassTest, ForcedLayoutOfARootIsUpToDateForTheFrame) {
    SceneObject& root = BuildScreen("Framed");
    Step();
    auto& list = root.Find("List")->Rect();
    root.Find("List/Row0")->GetComponent<LayoutElement>()->preferredHeightValue = 200;
    ForceRebuildLayout(list);
    auto& row = root.Find("List/Row1")->Rect();
    const float y = row.anchoredPosition.y;
    row.anchoredPosition.y = y + 5;
    Step();
    EXPECT_EQ(row.anchoredPosition.y, y + 5) << "the frame laid out again what was already laid out";

    SceneObject& full = BuildScreen("Full");
    FullPass(*full.Find("List")), FullPass(*full.Find("Alone"));
    full.Find("List/Row0")->GetComponent<LayoutElement>()->preferredHeightValue = 200;
    FullPass(*full.Find("List"));
    full.Find("List/Row1")->Rect().anchoredPosition.y = y + 5;
    ExpectSameRects(root, full);
}

}  // namespace
