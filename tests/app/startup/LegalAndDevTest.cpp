// The legal text panel, and the developer aids that do nothing unless switched on.
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "support/app/startup/SignInScene.h"
#include "engine/media/ImageCodec.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/AlphaGroup.h"

#include <functional>

namespace {

class Legal : public SignInScene {
  protected:
    std::string Title() const { return landing->titleTermPrivacyTMP->text(); }
    std::string Content() const { return landing->textTermPrivacyTMP->text(); }
    bool Shown() const { return landing->termsPrivacyPanel->activeSelf(); }
};

}  // namespace

TEST_F(Legal, EachLinkOpensItsTextUnderItsTitleAndBackEmptiesIt) {
    LxLocManager::SetTerm("Settings/terms", "English", "Terms of use");
    LxLocManager::SetTerm("Settings/privacyPolicy", "English", "Privacy policy");
    LxLocManager::SetTerm("Settings/privacyPolicy", "French", "Confidentialité");
    // With an empty text, the later check that going back empties the panel would prove nothing.
    ASSERT_FALSE(landing->txtPrivacy.empty());
    ASSERT_FALSE(landing->txtTerms.empty());
    struct Case {
        const char* link;
        const char* arg;
        std::string language;
        std::string title;
        std::string text;
    };
    for (const auto& c : {Case{"Landing/LoginPanel/FloatingLogin/Card/Content/LegalLinks/Terms", "terms", "English",
                               "Terms of use", landing->txtTerms},
                          Case{"Landing/LoginPanel/FloatingLogin/Card/Content/LegalLinks/Privacy", "privacy", "French",
                               "Confidentialité", landing->txtPrivacy}}) {
        SCOPED_TRACE(c.link);
        // Set before the panel opens, because the title is expected in the language current at
        // that moment.
        LxLocManager::SetLanguage(c.language);
        OpenSheet();
        auto* link = scene().Find(c.link);
        ASSERT_TRUE(link);
        ASSERT_TRUE(Tap(*link));
        landing->ClickTermsPrivacy(c.arg);  // a second open leaves one back handler
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Title(), c.title);
        EXPECT_EQ(Content(), c.text);
        EXPECT_EQ(landing->backFromTermPrivacyBtn->onClick.ListenerCount(), 1u);
        ASSERT_TRUE(Tap(landing->backFromTermPrivacyBtn->object()));
        // The panel must still stand 0.2 s after the tap and be gone at 0.3 s; the text is emptied
        // only by then, so it does not vanish during the fade.
        RunFor(0.2);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Content(), c.text);  // still shown while it fades
        RunFor(0.1);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(Content(), "");
        EXPECT_EQ(Title(), c.title);
    }
    // An unknown argument opens the panel with no text and leaves the old title. The switch to
    // English makes that visible: a fresh look-up would give "Privacy policy", not the French
    // title of the last case.
    LxLocManager::SetLanguage("English");
    landing->ClickTermsPrivacy("imprint");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Content(), "");
    EXPECT_EQ(Title(), "Confidentialité");
}

TEST_F(Legal, DeveloperAidsAreOffByDefaultAndActOnlyWhenSwitchedOn) {
    struct Case {
        const char* aid;
        std::function<void()> use;
        std::vector<std::string> connections;  // with the aids on
        // What the profile preference holds after the aid has run: the Space key replaces it with
        // its account id, the test login leaves it alone.
        std::string stored;
    };
    // The aids are kept as functions because the scene is rebuilt before each use; the test login
    // reads landing through this when it is called, not when the table is made.
    const std::vector<Case> cases = {
        {"Space key", [] { engine::Input::PressKey(engine::Key::Space); }, {"77"}, "77"},
        {"test login", [this] { landing->TestingLogin("ignored"); }, {"78"}, "before"},
    };
    for (bool on : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.aid) + (on ? " on" : " off"));
            TearDown();
            SetUp();
            // Both ids are set in the off rounds too, so only the missing switch can keep the aids
            // from connecting.
            ASSERT_TRUE(engine::Settings::Override("dev.testAccountId", "77"));
            ASSERT_TRUE(engine::Settings::Override("dev.testAppleId", "78"));
            if (on) {
                ASSERT_TRUE(engine::Settings::Override("dev.aids", "true"));
            }
            // A known value tells a preference left alone from one that was written or removed.
            engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, "before");
            c.use();
            RunFor(0.1);
            EXPECT_EQ(connections, on ? c.connections : std::vector<std::string>{});
            EXPECT_EQ(engine::Prefs::GetString(PrefKeys::HasBeenCreatedProfile), on ? c.stored : "before");
        }
    }
    // The random user: nothing while the aids are off, else a throwaway account with a blank photo.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        TearDown();
        SetUp();
        if (on) {
            ASSERT_TRUE(engine::Settings::Override("dev.aids", "true"));
        }
        landing->MakeRandomUser();
        RunFor(0.1);
        EXPECT_EQ(StepOneShown(), on);
        EXPECT_EQ(engine::DataFolder::Exists("/profilePic.jpeg"), on);
        // With the aids off there is no photo or name to look at.
        if (!on) continue;
        auto png = engine::DataFolder::ReadBytes("/profilePic.jpeg");
        ASSERT_TRUE(png);
        // The format is read from the bytes: the file holds a PNG although its name ends in .jpeg.
        EXPECT_EQ(engine::media::DetectImageFormat(*png), engine::media::ImageFormat::Png);
        EXPECT_TRUE(engine::media::DecodeImage(*png).Ok());
        // The shown name has to start with a number, else stoi throws and the test fails.
        const int name = std::stoi(NameShown());
        EXPECT_GE(name, 10000);
        EXPECT_LT(name, 999999);
    }
}

TEST_F(Legal, TheConsoleButtonShowsOnTheSecondPressAndHidesOnTheFifth) {
    std::vector<bool> shown;
    for (int press = 1; press <= 10; ++press) {
        landing->OnOffInAppConsole();
        shown.push_back(landing->consolePopupShown);
    }
    // The pattern repeats every five presses: the sixth counts as a first press again, the seventh
    // shows the button and the tenth hides it. Ten presses therefore cover two full rounds and
    // prove that the count starts over.
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, true, false, false, true, true, true, false}));
}
