/*
 * Builds one small widget tree through the ui functions, keeps handles to its parts, then checks
 * path lookup, child order, world geometry and tap routing against that same tree.
 */
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class BuilderTest : public testing_support::EngineTest {};

TEST_F(BuilderTest, BuildsNamedObjectsAndHandsOutHandlesToTheirWidgets) {
    SceneObject& root = ui::Root("Landing").Stretch();
    Handle<TextInput> myCodeInput;
    Handle<TextInput> partnerCodeInput;
    Handle<Button> pairButton;
    Handle<SceneObject> sheetHandle;

    auto sheet = ui::Panel(root, "PairingSheet").Size(1080, 2340).At(0, -2500).Color("#FFFFFF");
    sheetHandle = sheet;
    myCodeInput = ui::Input(sheet, "MyCode").At(0, 420).Size(760, 140);
    partnerCodeInput = ui::Input(sheet, "PartnerCode").At(0, 120).Size(760, 140);
    auto pair = ui::ButtonWithLabel(sheet, "PairButton", "Pair").At(0, -120);
    pairButton = pair;

    EXPECT_EQ(scene().Find("Landing/PairingSheet/PairButton/Text"), &pair.label()->object());
    // The index path follows creation order: child 0 of the root is the sheet, and child 1 of the
    // sheet is PartnerCode.
    EXPECT_EQ(root.ChildAt({0, 1}), &partnerCodeInput->object());
    // At places the centre, so the left edge is 0 - 1080/2 = -540 and the y edge is -2500 - 2340/2
    // = -3670.
    EXPECT_EQ(sheetHandle->Rect().WorldRect(), (Rect{-540, -2500 - 1170, 1080, 2340}));

    EXPECT_FALSE(Input::Tap(*pairButton).received()) << "the sheet is parked off screen";
    sheet.At(0, 0);
    EXPECT_TRUE(Input::Tap(*pairButton).Reached(*pairButton));
}

}  // namespace
