/*
 * Picks what one avatar shows by trying sources in a fixed order, photos before names, and
 * stopping at the first that is present. The partner and the user have separate chains, and the
 * result is left in shownPicture or shownLetter, at most one of which is filled.
 */
#include "app/home/ProfileUI.h"

#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/PrefKeys.h"
#include "engine/media/ImageCodec.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"

namespace {

std::string FirstLetter(const std::string& s) {
    if (s.empty()) return {};
    return std::string(1, s.front());
}

}  // namespace

void ProfileUI::Resign() {
    auto* store = GlobalDataStore::Instance.Get();
    // Without a store the flag stays false, so a later redraw can still register; once set, it
    // keeps the avatar from being listed twice.
    if (store && !registered_) {
        registered_ = true;
        (isPartner ? store->partnerProfilesUI : store->userProfilesUI).push_back(this);
    }
    // Both are cleared first, so a chain that finds nothing leaves the avatar empty and not
    // showing the previous picture or letter.
    shownPicture.reset();
    shownLetter.clear();
    if (isPartner) {
        bool removed = GameData::myPartner && GameData::myPartner->data &&
                       GameData::myPartner->data->deleteMyProfileImage;
        if (!removed && engine::DataFolder::Exists("/partnerPic.jpeg")) {
            if (auto bytes = engine::DataFolder::ReadBytes("/partnerPic.jpeg")) {
                auto decoded =
                    engine::media::DecodeImage(std::span<const uint8_t>(bytes->data(), bytes->size()));
                // A file that can't be read or decoded is no error here: control falls through to
                // the photos in memory and then to the name.
                if (decoded.Ok()) {
                    shownPicture = std::make_shared<engine::media::Sprite>(engine::media::Sprite::Whole(
                        std::make_shared<engine::media::Texture>(std::move(*decoded.value))));
                    return;
                }
            }
        }
        if (store && store->partnerProfilePhoto) {
            shownPicture = store->partnerProfilePhoto;
        } else if (GameData::myPartner && GameData::myPartner->profileImg) {
            shownPicture = GameData::myPartner->profileImg;
        } else if (GameData::myPartner && GameData::myPartner->name) {
            shownLetter = FirstLetter(*GameData::myPartner->name);
        }
        return;
    }
    if (store && store->clientProfilePhoto) {
        shownPicture = store->clientProfilePhoto;
    } else if (store && !store->clientName.empty()) {
        shownLetter = FirstLetter(store->clientName);
    } else if (auto name = engine::Prefs::GetString(PrefKeys::HasUserName, ""); !name.empty()) {
        shownLetter = FirstLetter(name);
    } else {
        // The user's chain ends in a fixed letter, while a partner without photo and name gets
        // none.
        shownLetter.assign(1, 'U');
    }
}
