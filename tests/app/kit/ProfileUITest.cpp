// Avatars: which photo or letter a person sees for the user and the partner, from real picture
// files on disk, and how the store's redraws reach them.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/app/core/AppCoreTest.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/PrefKeys.h"
#include "app/kit/ProfileUI.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Builder.h"

namespace {

// A picture of `width` x 1 standing for a photo held in memory.
VelmorClass::Picture Photo(int width) {
    auto texture = std::make_shared<engine::media::Texture>(width, 1, 0xffffffffu);
    return std::make_shared<engine::media::Sprite>(engine::media::Sprite::Whole(texture));
}

std::vector<uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/tests/app/home/fixtures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Avatar : public AppCoreTest {
  protected:
    void SetUp() override {
        AppCoreTest::SetUp();
        store = &engine::SceneObject::Create("Store").AddComponent<GlobalDataStore>();
        RunFor(0.05);
        root = &ui::Root("Main").Stretch().object();
    }
    // An avatar as the screens build it: the photo's image with the initial's label as first child.
    ProfileUI& Make(ProfileUI::ImageProfile who, bool mostlikely = false) {
        auto image = ui::Image(*root, "Avatar", engine::Color::Hex("#C9C9C9")).Size(200, 200);
        ui::Label(image, "Initial", "?");
        auto& avatar = image.object().AddComponent<ProfileUI>();
        avatar.imageProfile = who;
        avatar.mostlikely = mostlikely;
        Step();  // it draws when it starts
        return avatar;
    }
    static engine::Image& ImageOf(ProfileUI& a) { return *a.object().GetComponent<engine::Image>(); }
    static std::string Letter(ProfileUI& a) {
        return a.object().GetChild(0)->GetComponent<engine::Label>()->text();
    }
    // The width of the shown photo, 0 for none.
    static int Shown(ProfileUI& a) {
        auto& image = ImageOf(a);
        return image.hasSprite() && image.enabled ? image.sprite->texture->Width() : 0;
    }
    void Partner(const char* name, bool removed = false) {
        GameData::myPartner = VelmorClass::User{};
        if (name) GameData::myPartner->name = name;
        GameData::myPartner->data = VelmorClass::UserData{};
        GameData::myPartner->data->deleteMyProfileImage = removed;
    }
    void CachedFile(const char* fixture) {
        std::filesystem::remove(engine::DataFolder::Root() + "/partnerPic.jpeg");
        if (fixture) {
            ASSERT_TRUE(engine::DataFolder::Write("/partnerPic.jpeg", Fixture(fixture)));
        }
    }

    GlobalDataStore* store = nullptr;
    engine::SceneObject* root = nullptr;
};

}  // namespace

TEST_F(Avatar, ThePartnerSeesTheFirstSourceThatApplies) {
    struct Case {
        const char* file;  // the cached photo file, nullptr: none
        int stored;        // width of the store's photo, 0: none
        int record;        // width of the record's picture, 0: none
        bool removed;      // the partner removed their photo
        const char* name;  // the record's name, nullptr: none
        const char* pref;  // "HasPartnerName", nullptr: absent
        int shown;         // width of the photo shown, 0: none
        const char* letter;
    };
    auto& avatar = Make(ProfileUI::ImageProfile::Partner);
    for (auto c :
         {Case{"partner.png", 3, 2, false, "Bo", nullptr, 5, ""},
          Case{"partner.jpg", 3, 2, false, "Bo", nullptr, 12, ""},
          Case{"corrupt.jpeg", 3, 2, false, "Bo", nullptr, 3, ""},
          Case{"corrupt.jpeg", 0, 2, false, "Bo", nullptr, 2, ""},
          Case{"partner.png", 3, 2, true, "Bo", nullptr, 0, "B"},
          Case{nullptr, 0, 0, false, "Émile", nullptr, 0, "É"},
          Case{nullptr, 0, 0, false, "", "Cleo", 0, "C"}, Case{nullptr, 0, 0, false, nullptr, "Cleo", 0, "C"},
          Case{nullptr, 0, 0, false, "", "", 0, ""}, Case{nullptr, 0, 0, false, nullptr, nullptr, 0, ""}}) {
        SCOPED_TRACE(std::string(c.file ? c.file : "no file") + " " + (c.name ? c.name : "no name"));
        log().Clear();
        CachedFile(c.file);
        store->partnerProfilePhoto = c.stored ? Photo(c.stored) : nullptr;
        Partner(c.name, c.removed);
        GameData::myPartner->profileImg = c.record ? Photo(c.record) : nullptr;
        engine::Prefs::DeleteKey(PrefKeys::HasPartnerName);
        if (c.pref) engine::Prefs::SetString(PrefKeys::HasPartnerName, c.pref);
        store->ResignAllPartnerProfilePic();
        EXPECT_EQ(Shown(avatar), c.shown);
        if (c.shown) {
            EXPECT_EQ(ImageOf(avatar).color, engine::Color::White());
        }
        EXPECT_EQ(Letter(avatar), c.letter);
        EXPECT_EQ(log().Contains("Failed to load image from file: " + engine::DataFolder::Root() +
                                 "/partnerPic.jpeg"),
                  std::string(c.file ? c.file : "") == "corrupt.jpeg");
        EXPECT_TRUE(avatar.object().activeSelf());
    }
}

TEST_F(Avatar, ThePartnerAvatarBeforePairingKeepsItsLook) {
    auto& avatar = Make(ProfileUI::ImageProfile::Partner);
    EXPECT_EQ(Letter(avatar), "?");
    EXPECT_EQ(ImageOf(avatar).color, engine::Color::Hex("#C9C9C9"));
    ASSERT_EQ(store->partnerProfilesUI.size(), 1u);
    EXPECT_EQ(store->partnerProfilesUI[0].Get(), &avatar);
}

TEST_F(Avatar, TheUserSeesThePhotoOrTheFirstLetterOfTheFirstNameThatIsNotEmpty) {
    struct Case {
        int photo;
        const char* name;
        const char* pref;  // "HasUserName", nullptr: absent
        int shown;
        const char* letter;
    };
    auto& avatar = Make(ProfileUI::ImageProfile::Client);
    for (auto c : {Case{4, "Ana", "Zed", 4, ""}, Case{0, "Ana", "Zed", 4, "A"}, Case{0, "", "Zed", 4, "Z"},
                   Case{0, "", "", 4, "U"}, Case{0, "", nullptr, 4, "U"}}) {
        SCOPED_TRACE(std::string(c.name) + "/" + (c.pref ? c.pref : "absent"));
        store->clientProfilePhoto = c.photo ? Photo(c.photo) : nullptr;
        store->clientName = c.name;
        engine::Prefs::DeleteKey(PrefKeys::HasUserName);
        if (c.pref) engine::Prefs::SetString(PrefKeys::HasUserName, c.pref);
        store->ResignAllUserProfilePic();
        // A removed photo stays under the letter until the settings page clears it.
        EXPECT_EQ(Shown(avatar), c.shown);
        EXPECT_EQ(Letter(avatar), c.letter);
    }
    avatar.SetDefault();
    EXPECT_FALSE(ImageOf(avatar).hasSprite());
    EXPECT_EQ(ImageOf(avatar).color, (engine::Color{162 / 255.f, 149 / 255.f, 149 / 255.f, 1}));
}

TEST_F(Avatar, AnAvatarThatHidesWithoutAPhotoShowsItOnceItComes) {
    struct Case {
        ProfileUI::ImageProfile who;
        bool removed;
        bool objectShown;
    };
    using P = ProfileUI::ImageProfile;
    for (auto c :
         {Case{P::Partner, false, false}, Case{P::Partner, true, true}, Case{P::Client, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.who) * 10 + c.removed);
        CachedFile(nullptr);
        store->partnerProfilePhoto = store->clientProfilePhoto = nullptr;
        Partner("Bo", c.removed);
        auto& avatar = Make(c.who, true);
        EXPECT_FALSE(ImageOf(avatar).enabled);
        EXPECT_EQ(avatar.object().activeSelf(), c.objectShown);
        EXPECT_EQ(Letter(avatar), "?") << "it writes no letter";
        // The photo arrives and some screen shows the avatar again.
        (c.who == P::Partner ? store->partnerProfilePhoto : store->clientProfilePhoto) = Photo(6);
        GameData::myPartner->data->deleteMyProfileImage = false;
        avatar.object().SetActive(false);
        avatar.object().SetActive(true);
        EXPECT_EQ(Shown(avatar), 6);
        EXPECT_EQ(Letter(avatar), "?") << "a shown photo leaves the label";
        engine::Destroy(&avatar.object());
        Step();
    }
}

TEST_F(Avatar, EachAvatarIsInTheListOfEveryPersonItDrewOnce) {
    Partner("Bo");
    auto& avatar = Make(ProfileUI::ImageProfile::Partner);
    avatar.Resign();
    avatar.imageProfile = ProfileUI::ImageProfile::Client;
    avatar.Resign();
    ASSERT_EQ(store->partnerProfilesUI.size(), 1u);
    ASSERT_EQ(store->userProfilesUI.size(), 1u);
    EXPECT_EQ(store->partnerProfilesUI[0].Get(), &avatar);
    EXPECT_EQ(store->userProfilesUI[0].Get(), &avatar);
    // A destroyed avatar stays listed and the redraws pass it by.
    engine::Destroy(&avatar.object());
    Step();
    store->ResignAllPartnerProfilePic();
    store->ResignAllUserProfilePic();
    EXPECT_EQ(store->partnerProfilesUI.size(), 1u);
}
