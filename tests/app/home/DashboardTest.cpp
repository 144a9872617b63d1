// The home dashboard: the header greeting and the paired screen, the hidden testing gesture, the
// replay reminders of completed games and the poll results' share button.
#include "support/app/home/ShellScene.h"
#include "app/core/DateText.h"
#include "app/home/NotificationCenter.h"

namespace {

class Dashboard : public ShellScene {
  protected:
    void Open() {
        shell->CreatePageMain();
        RunFor(0.1);
        main = MainManager::Instance.Get();
    }
    MainManager* main = nullptr;
};

}  // namespace

TEST_F(Dashboard, TheHeaderGreetsTheUserAndOpensThePairedScreenOncePerFoundPartner) {
    SignIn(true);
    auto photo = std::make_shared<engine::media::Sprite>();
    GameData::myPartner->profileImg = photo;
    Open();
    EXPECT_EQ(main->topTitleTMP->text(), "Good morning, Alice!");
    EXPECT_EQ(store->partnerName, "Bob");
    EXPECT_FALSE(Shown(landing->FinishPairCanvasGroup.Get()));
    EXPECT_EQ(log().Count("new partner myPartnerId: 0"), 1);

    // The partner poll found Bob: the next header step opens the paired screen, later ones not.
    landing->LandingCanvasGroup->SetActive(true);
    main->myPartnerId = 12;
    for (int refresh = 0; refresh < 2; ++refresh) {
        main->SetupDataInTopContainer();
        EXPECT_EQ(main->myPartnerId, 0);
    }
    EXPECT_EQ(log().Count("new partner myPartnerId: 12"), 1);
    EXPECT_EQ(log().Count("partner sprite: set"), 1) << "the paired screen was filled once";
    EXPECT_FALSE(Shown(landing->LandingCanvasGroup.Get())) << "the paired screen stands alone";

    // A partner without any photo opens nothing.
    GameData::myPartner->profileImg = nullptr;
    store->partnerProfilePhoto = nullptr;
    main->myPartnerId = 12;
    main->SetupDataInTopContainer();
    EXPECT_EQ(main->myPartnerId, 12);
    EXPECT_EQ(log().Count("partner sprite: set"), 1);
}

TEST_F(Dashboard, TenQuickTapsOnTheHiddenControlShowTheTestingLabel) {
    SignIn(false);
    Open();
    auto* control = shell->HomePageObject()->Find("TestingControl");
    ASSERT_TRUE(control);
    struct Case {
        int taps;
        double gap;  // seconds between taps
        bool shown;
    };
    // Ten within 2.5 s of the first; nine; ten spread over 3 s (the count starts again after the
    // window, so the last taps never reach ten).
    for (auto c : {Case{10, 0.2, true}, Case{9, 0.1, false}, Case{10, 1.0 / 3, false}}) {
        SCOPED_TRACE(std::to_string(c.taps) + " taps " + std::to_string(c.gap) + " s apart");
        main->CheatingDisableText();
        RunFor(3);
        for (int i = 0; i < c.taps; ++i) {
            EXPECT_TRUE(engine::Input::Tap(*control).Reached(*control));
            RunFor(c.gap);
        }
        EXPECT_EQ(Shown(main->testingInfoText.Get()), c.shown);
    }
}

TEST_F(Dashboard, CompletedGamesOfTheCatalogueGetOneReplayReminderEach) {
    SignIn(true);
    MainManager::replayGames = {true, 3, 1};
    Open();
    // The home page carries the notification list.
    ASSERT_TRUE(NotificationCenter::Instance);
    VelmorClass::VL_SUB_category topic;
    topic.id = 40;
    topic.iconName = "star";
    GameData::packCategories = {topic};
    VelmorClass::Vl_Game game;
    game.id = 12;
    game.type = 2;
    game.subCategory = 40;
    VelmorClass::QuestionContent q;
    q.English = "Who cooks?";
    game.content = VelmorClass::Questions{q};
    GameData::allGames = {game};

    GameData::completedGames = {12, 99};
    main->GetCompletedGames();
    RunFor(0.1);
    auto stored = NotificationCenter::Instance->LoadNotifications();
    ASSERT_TRUE(stored);
    const auto& rows = stored->notifications;
    ASSERT_EQ(rows.size(), 1u) << "99 is not in the catalogue";
    EXPECT_EQ(rows[0].notificationGameId, 12);
    EXPECT_TRUE(rows[0].isReplay);
    EXPECT_EQ(rows[0].showAt, DateText::LocalDay(0)) << "shown from today";
    EXPECT_EQ(log().Count("[Replay Notif] games count: 2"), 1);
    EXPECT_EQ(log().Count("[Replay Notif] all games count: 1"), 1);

    // Nothing without completed games.
    GameData::completedGames.clear();
    main->GetCompletedGames();
    EXPECT_EQ(log().Count("[Replay Notif] OneTime GameComleted!"), 2);
    EXPECT_EQ(log().Count("[Replay Notif] games count:"), 1);
}

TEST_F(Dashboard, TheShareButtonSaysWhatTheResultIsWaitingFor) {
    SignIn(true);
    struct Case {
        const char* status;
        const char* text;  // nullptr: the button shares
    };
    for (auto c : {Case{"notSent", nullptr}, Case{"waitMate", "Waitting for your mate!"},
                   Case{"sent", "See result in chat."}}) {
        SCOPED_TRACE(c.status);
        auto page = ui::Panel(ui::Root("Page" + std::string(c.status)), "Page").Stretch().Active(false);
        auto& dashboard = page.object().AddComponent<MainManager>();
        dashboard.Build(page.object());
        dashboard.pollStatus = c.status;
        auto* label = dashboard.pingPartnerBtn->object().GetChild(0)->GetComponent<engine::Label>();
        const std::string before = label->text();
        page.object().SetActive(true);
        Step();
        EXPECT_EQ(label->text(), c.text ? c.text : before);
        EXPECT_EQ(dashboard.pingPartnerBtn->onClick.ListenerCount(), c.text ? 0u : 1u);
        // One dashboard at a time: the next one would remove itself.
        engine::Destroy(&page.object());
        Step();
    }
}

TEST_F(Dashboard, BackFadesTheDashboardOutAndTheHomeTabMakesItAgain) {
    SignIn(false);
    Open();
    engine::Handle<engine::SceneObject> page = shell->HomePageObject();
    main->Back();
    RunFor(0.1);
    EXPECT_GT(main->thisCanvasGroup->alpha, 0);
    RunFor(0.2);
    EXPECT_FALSE(page) << "faded out, the dashboard's page is gone";
    EXPECT_FALSE(MainManager::Instance);
    shell->CreatePageMain();
    ASSERT_TRUE(MainManager::Instance);
    EXPECT_TRUE(TouchLandsOn(*shell->HomePageObject()));
    EXPECT_EQ(shell->currentPage, 0);
}
