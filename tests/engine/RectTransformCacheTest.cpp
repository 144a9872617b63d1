#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using RectTransformCacheTest = testing_support::EngineTest;

// A canvas with a panel inset in it, a row in the panel's top-left corner and an item in the row,
// beside a second root the item can move to.
struct Tree {
    SceneObject* root;
    SceneObject* panel;
    SceneObject* row;
    SceneObject* item;
    SceneObject* other;

    Tree() {
        root = &SceneObject::Create("Canvas");
        root->Rect().StretchToParent();
        panel = &root->CreateChild("Panel");
        panel->Rect().anchorMin = {0.1f, 0.1f};
        panel->Rect().anchorMax = {0.9f, 0.8f};
        panel->Rect().sizeDelta = {-20, -40};
        row = &panel->CreateChild("Row");
        row->Rect().anchorMin = row->Rect().anchorMax = {0, 1};
        row->Rect().pivot = {0, 1};
        row->Rect().sizeDelta = {400, 120};
        row->Rect().anchoredPosition = {30, -50};
        item = &row->CreateChild("Item");
        item->Rect().sizeDelta = {80, 60};
        item->Rect().anchoredPosition = {100, 0};
        other = &SceneObject::Create("Other");
        other->Rect().anchoredPosition = {-300, 700};
        other->Rect().localScale = {2, 2, 1};
    }
    SceneObject* all(int i) const {
        SceneObject* list[] = {root, panel, row, item, other};
        return list[i];
    }
};

void ExpectSameGeometry(const Tree& a, const Tree& b) {
    for (int i = 0; i < 5; ++i) {
        const RectTransform& x = a.all(i)->Rect();
        const RectTransform& y = b.all(i)->Rect();
        SCOPED_TRACE(a.all(i)->name());
        EXPECT_EQ(x.WorldRect(), y.WorldRect());
        EXPECT_EQ(x.WorldPosition(), y.WorldPosition());
        EXPECT_EQ(x.WorldScale(), y.WorldScale());
        EXPECT_EQ(x.rect(), y.rect());
    }
}

// Each change is made on a tree whose geometry has been read (and kept) and on a twin never read:
// the kept answers must equal the fresh ones, for the changed transform and everything below it.
TEST_F(RectTransformCacheTest, AChangeAnywhereAboveIsSeenBelow) {
    struct Case {
        const char* change;
        std::function<void(Tree&)> apply;
    };
    const Case cases[] = {
        {"one coordinate of the item's position", [](Tree& t) { t.item->Rect().anchoredPosition.x += 30; }},
        {"the row's size",
         [](Tree& t) {
             t.row->Rect().sizeDelta = {500, 200};
         }},
        {"the row's pivot", [](Tree& t) { t.row->Rect().pivot.y = 0; }},
        {"the panel's stretched anchors", [](Tree& t) { t.panel->Rect().anchorMin.x = 0.3f; }},
        {"the canvas's scale",
         [](Tree& t) {
             t.root->Rect().localScale = {0.5f, 2, 1};
         }},
        {"the canvas's scale, one axis", [](Tree& t) { t.root->Rect().localScale.y *= 0.25f; }},
        {"the row's offsets",
         [](Tree& t) {
             t.row->Rect().SetOffsetMin({10, -300});
         }},
        {"the item's world position",
         [](Tree& t) {
             t.item->Rect().SetWorldPosition({200, -100});
         }},
        {"the row's anchors copied from the panel's",
         [](Tree& t) { t.row->Rect().anchorMax = t.panel->Rect().anchorMax; }},
        {"the row moved to the other root", [](Tree& t) { t.row->SetParent(t.other); }},
        {"the row made a root", [](Tree& t) { t.row->Rect().SetParent(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Tree kept, fresh;
        Rect before = kept.item->Rect().WorldRect();
        for (int i = 0; i < 5; ++i) (void)kept.all(i)->Rect().WorldRect();
        c.apply(kept);
        c.apply(fresh);
        ExpectSameGeometry(kept, fresh);
        EXPECT_NE(kept.item->Rect().WorldRect(), before) << "the change moves the item";
        Destroy(kept.root), Destroy(kept.other), Destroy(kept.row);
        Destroy(fresh.root), Destroy(fresh.other), Destroy(fresh.row);
        Step();
    }
}

// A copy of a field is a plain value: changing it leaves the transform where it was.
TEST_F(RectTransformCacheTest, ACopiedFieldIsAPlainValue) {
    Tree t;
    Rect before = t.item->Rect().WorldRect();
    auto position = t.item->Rect().anchoredPosition;
    position.x += 500;
    EXPECT_EQ(t.item->Rect().WorldRect(), before);
    t.item->Rect().anchoredPosition = position;
    EXPECT_EQ(t.item->Rect().WorldRect().x, before.x + 500);
}

}  // namespace
