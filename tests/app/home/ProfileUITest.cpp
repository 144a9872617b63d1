// An avatar shows the partner's photo file unless the partner removed the photo.
#include "app/core/AppCoreTest.h"
#include "app/core/GlobalDataStore.h"
#include "app/home/ProfileUI.h"
#include "engine/media/ImageCodec.h"
#include "engine/storage/DataFolder.h"

// One partner avatar goes through two refreshes. Resign with a stored photo file gives it a
// picture; once the partner's removal flag is set, the store's refresh of its registered avatars
// drops the picture and the avatar falls back to a letter.
TEST_F(AppCoreTest, PartnerAvatarPrefersThePhotoFileUnlessThePartnerRemovedIt) {
    auto& store = engine::SceneObject::Create("Store").AddComponent<GlobalDataStore>();
    RunFor(0.05);
    auto& avatarObj = engine::SceneObject::Create("Avatar");
    auto& avatar = avatarObj.AddComponent<ProfileUI>();
    avatar.isPartner = true;
    GameData::myPartner = VelmorClass::User{};
    GameData::myPartner->name = "Bo";
    GameData::myPartner->data = VelmorClass::UserData{};
    auto png = engine::media::EncodePng(engine::media::Texture(4, 3, 0x00ff00ffu));
    ASSERT_TRUE(engine::DataFolder::Write("/partnerPic.jpeg", *png.value));
    avatar.Resign();
    ASSERT_TRUE(avatar.shownPicture);
    // The width of 4 matches the PNG written above, so the picture came from that file, whose
    // .jpeg name does not say its format.
    EXPECT_EQ(avatar.shownPicture->texture->Width(), 4);
    EXPECT_EQ(store.partnerProfilesUI.size(), 1u);
    GameData::myPartner->data->deleteMyProfileImage = true;
    store.ResignAllPartnerProfilePic();
    EXPECT_FALSE(avatar.shownPicture);
    EXPECT_EQ(avatar.shownLetter, "B");
    // Still one entry: a second refresh does not register the avatar twice.
    EXPECT_EQ(store.partnerProfilesUI.size(), 1u);
}
