/*
 * Builds small screens with the ui helpers, lets layout run, and compares rectangles with
 * positions worked out by hand. Coordinates start at the screen's centre and y grows upwards, so
 * stacking downwards lowers y. Groups and fitters take effect when Step() runs a frame or
 * ForceRebuildLayout is called, so a rectangle they control must be read after one of these. The
 * last test fixes the other side of this: a frame in which no layout input changed leaves
 * hand-moved children alone.
 */
#include "engine/media/Sprite.h"
#include "engine/ui/Builder.h"
#include "engine/ui/LayoutRebuilder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class LayoutTest : public testing_support::EngineTest {};

// Top-left corner of an object on the screen.
Vec2 TopLeft(SceneObject& o) {
    // A Rect's y is its bottom edge, so the top comes from yMax().
    Rect r = o.Rect().WorldRect();
    return {r.x, r.yMax()};
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenBelowPaddingWithSpacing) {
    SceneObject& root = ui::Root("Main").Stretch();
    // A 1000 x 1000 panel centred on the screen: its top-left corner is (-500, 500).
    auto list = ui::Panel(root, "List").Size(1000, 1000).Vertical(10, {20, 20, 30, 0});
    auto& a = ui::Panel(list, "A").Size(200, 100).object();
    auto& b = ui::Panel(list, "B").Size(300, 50).object();
    auto& c = ui::Panel(list, "C").Size(100, 80).object();
    Step();
    // x is -500 + 20 of left padding, and y is 500 - 30 of top padding. Each next child starts
    // lower by the previous height plus 10: 470 - 100 - 10 = 360, then 360 - 50 - 10 = 300.
    EXPECT_EQ(TopLeft(a), (Vec2{-480, 470}));
    EXPECT_EQ(TopLeft(b), (Vec2{-480, 360}));
    EXPECT_EQ(TopLeft(c), (Vec2{-480, 300}));
    EXPECT_EQ(b.Rect().rect().size(), (Vec2{300, 50})) << "without control the group keeps their sizes";

    // Controlling the width stretches every child across the padded width.
    list->object().GetComponent<VerticalLayoutGroup>()->childControlWidth = true;
    list->object().GetComponent<VerticalLayoutGroup>()->childForceExpandWidth = true;
    b.SetActive(false);
    // Applies the new settings at once, so the checks below need no frame.
    ForceRebuildLayout(list.rect());
    // 1000 less 20 of padding on each side.
    EXPECT_EQ(a.Rect().WorldRect().width, 960);
    // C moves up to where B was, so neither B's height nor its spacing is counted.
    EXPECT_EQ(TopLeft(c), (Vec2{-480, 360})) << "an inactive child takes no room";
}

TEST_F(LayoutTest, HorizontalAndGridGroupsPlaceChildrenInRowsAndCells) {
    SceneObject& root = ui::Root("Main").Stretch();
    auto row =
        ui::Panel(root, "Row").Size(1000, 200).Horizontal(20, {10, 0, 0, 0}, false, TextAnchor::MiddleLeft);
    auto& x = ui::Panel(row, "X").Size(100, 100).object();
    auto& y = ui::Panel(row, "Y").Size(100, 50).object();
    // The last argument limits a row to 2 cells. Three would fit in the width (3 * 100 + 2 * 10 =
    // 320 of 400), so the third cell wraps because of the limit.
    auto grid = ui::Panel(root, "Grid").Size(400, 400).At(0, -600).Grid({100, 100}, {10, 10}, 2);
    for (int i = 0; i < 3; ++i) ui::Panel(grid, "Cell" + std::to_string(i));
    Step();
    EXPECT_EQ(TopLeft(x), (Vec2{-490, 50}));
    // x is -490 + 100 + 20; half of the height of 50 lies above the row's middle at y = 0.
    EXPECT_EQ(TopLeft(y), (Vec2{-370, 25})) << "vertically centred in the row";
    // The grid's top-left is (-200, -400); cells go left to right, then down.
    EXPECT_EQ(TopLeft(*grid.object().GetChild(1)), (Vec2{-90, -400}));
    // One cell and one gap further down: -400 - 100 - 10.
    EXPECT_EQ(TopLeft(*grid.object().GetChild(2)), (Vec2{-200, -510}));
}

TEST_F(LayoutTest, SizeFitterSizesToLabelAndGroupContent) {
    SceneObject& root = ui::Root("Main").Stretch();
    auto label = ui::Label(root, "Name", "Hi").FontSize(40).Fit(true, false);
    auto column = ui::Panel(root, "Column").Width(500).Vertical(5, {0, 0, 10, 10}).Fit(false, true);
    ui::Panel(column, "A").Height(100);
    ui::Panel(column, "B").Height(60);
    Step();
    // Kept as a copy, because the label's rectangle changes with the longer text below.
    float shortWidth = label.rect().rect().width;
    EXPECT_NEAR(shortWidth, label->preferredWidth(), 0.01);
    EXPECT_EQ(column.rect().rect().height, 10 + 100 + 5 + 60 + 10);

    label->SetText("Hi there, how are you?");
    Step();
    EXPECT_GT(label.rect().rect().width, shortWidth * 3);
}

}  // namespace

namespace {

TEST_F(LayoutTest, ImageNativeSizeComesFromTheSpriteAndPreserveAspectLetterboxes) {
    SceneObject& root = ui::Root("Main").Stretch();
    auto sprite = std::make_shared<media::Sprite>();
    sprite->rect = {0, 0, 200, 100};
    auto image = ui::Image(root, "Photo").Sprite(sprite).NativeSize();
    // Read without a frame: NativeSize sets the size directly and does not wait for layout.
    EXPECT_EQ(image.rect().rect().size(), (Vec2{200, 100}));
    image.Size(300, 300).PreserveAspect();
    // The sprite is twice as wide as high, so in a 300 x 300 box it fills the width and draws 150
    // high, leaving 75 free above and below.
    EXPECT_EQ(image->DrawRect(), (Rect{-150, -75, 300, 150}));
}

}  // namespace

namespace {

TEST_F(LayoutTest, LayoutRunsOnlyWhenSomethingItDependsOnChanged) {
    SceneObject& root = ui::Root("Main").Stretch();
    auto list = ui::Panel(root, "List").Size(1000, 1000).Vertical(10);
    auto& a = ui::Panel(list, "A").Size(200, 100).object();
    auto& b = ui::Panel(list, "B").Size(200, 100).object();
    auto label = ui::Label(list, "Note", "x").Fit(false, true);
    Step();
    float placed = a.Rect().anchoredPosition.x;

    a.Rect().anchoredPosition.x += 30;  // a shake moves a laid-out child
    Step();
    EXPECT_EQ(a.Rect().anchoredPosition.x, placed + 30) << "nothing layout depends on changed";

    // A child's size is a layout input, unlike its position. Changing B lays out the whole list
    // again, which also puts A back in its place.
    b.Rect().sizeDelta.y = 150;
    Step();
    EXPECT_EQ(a.Rect().anchoredPosition.x, placed);
    float noteTop = label.rect().WorldRect().yMax();
    // The list's top at 500, less A, B's new height and two gaps, gives 230.
    EXPECT_EQ(noteTop, 500 - 100 - 10 - 150 - 10);

    label->SetText("x\ny");
    float oneLine = label.rect().rect().height;
    Step();
    EXPECT_GT(label.rect().rect().height, oneLine * 1.9) << "a text change is a layout change";
}

}  // namespace
