// The couple's points: the badge sizes, the save in the user record, and the golden popup once
// per new level.
#include "app/core/PrefKeys.h"
#include "support/app/startup/SignInScene.h"

namespace {

class Points : public SignInScene {
  protected:
    void SetUp() override {
        SignInScene::SetUp();
        auto& badge = ui::Panel(*landing->LandingCanvasGroup, "XpBadge").Size(100, 78).object();
        label = ui::Label(badge, "Xp").Size(100, 78);
        landing->xPointsUIText = {label};
    }
    // Signs in an account (with a partner holding `partnerPoints` when given).
    void SignedIn(std::optional<int> partnerPoints = std::nullopt) {
        auto me = NewAccount(true, "", "");
        if (partnerPoints) {
            auto partner = NewAccount(true, "", "");
            partner.data->xPoints = *partnerPoints;
            Await(api->UpdateUser(partner));
            me.data->partnerId = partner.id;
        }
        GameData::myUser = me;
    }
    // Adds to the points and waits for the update to save them and settle its labels.
    void Update(int add) {
        log().Clear();
        landing->xPoints += add;
        landing->UpdateXPointsUI(0);
        // The line before the save and the one after it.
        ASSERT_TRUE(RunUntil([&] { return log().Count("Update the user xpoints in database! and xp:") == 2; }));
        RunFor(0.7);
    }
    bool PopupShown() const { return landing->goldenPopup->activeSelf(); }
    std::string PopupLevel() const { return landing->goldenPopupLevelText->text(); }
    int StoredPoints(int id) {
        auto stored = Await(api->GetUser(id));
        return stored.Payload && stored.Payload->data ? stored.Payload->data->xPoints : -1;
    }

    engine::Handle<engine::Label> label;
};

}  // namespace

TEST_F(Points, TheBadgeGrowsWithTheDigitsAndThePointsAreSaved) {
    SignedIn();
    struct Case {
        int points;
        engine::Vec2 box;
    };
    for (auto c : {Case{9, {147, 78}}, Case{10, {171, 78}}, Case{100, {207, 78}}, Case{1000, {207, 78}}}) {
        SCOPED_TRACE(c.points);
        Update(c.points - landing->xPoints);
        EXPECT_EQ(label->text(), std::to_string(c.points));
        EXPECT_EQ(label->object().parent()->Rect().sizeDelta, c.box);
        EXPECT_FLOAT_EQ(label->object().Rect().localRotation, 0);  // the shake has settled
        EXPECT_EQ(StoredPoints(GameData::myUser->id), c.points);
    }
}

TEST_F(Points, ACoupleAddsThePartnersPointsAndTwoLevelsAtOnceOpenOnePopup) {
    SignedIn(50);  // the partner's 50 and my 15 cross levels 1 (25) and 2 (60) in one update
    Update(15);
    EXPECT_EQ(landing->combainedXPoints, 65);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::GoldenShowIndex), 2);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(PopupLevel(), "Level 3");
    ASSERT_TRUE(Tap(landing->goldenPopupClose->object()));
    Update(5);  // still level 2: nothing more
    EXPECT_FALSE(PopupShown());
}

TEST_F(Points, TheStoredIndexBlocksARepeatAndOutsideHomeThePopupWaits) {
    struct Case {
        const char* what;
        int storedIndex;  // -1: none stored
        std::string screen;
        int points;
        bool popup, owed;
        int indexAfter;
    };
    // Levels: 0, 25, 60, 110, 180.
    for (const auto& c : {Case{"level 3 again", 3, "Main", 110, false, false, 3},
                          Case{"level 4 after 3", 3, "Main", 180, true, false, 4},
                          Case{"first level away from home", -1, "Chat", 25, false, true, 1}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.storedIndex >= 0) engine::Prefs::SetInt(PrefKeys::GoldenShowIndex, c.storedIndex);
        LandingManager::currentScreen = c.screen;
        SignedIn();
        Update(c.points);
        EXPECT_EQ(PopupShown(), c.popup);
        EXPECT_EQ(landing->showGoldenPopup, c.owed);
        EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::GoldenShowIndex), c.indexAfter);
    }
}
