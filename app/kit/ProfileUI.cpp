#include "app/kit/ProfileUI.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/PrefKeys.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/ImageCodec.h"
#include "engine/media/Sprite.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Utf8.h"

namespace {

// The first character of a name, whole even when it takes several bytes.
std::string FirstCharacter(const std::string& s) {
    auto chars = engine::utf8::Decode(s);
    return chars.empty() ? std::string() : engine::utf8::Encode(chars.front());
}

void Register(std::vector<engine::Handle<ProfileAvatar>>& list, ProfileUI* avatar) {
    if (std::none_of(list.begin(), list.end(), [&](const auto& h) { return h.Get() == static_cast<ProfileAvatar*>(avatar); })) {
        list.emplace_back(avatar);
    }
}

}  // namespace

// Drawn when it starts, once the builder has said whose avatar it is, and on every later enable.
void ProfileUI::Start() { Resign(); }

void ProfileUI::OnEnable() {
    if (started()) Resign();
}

engine::Image* ProfileUI::Picture() const { return object().GetComponent<engine::Image>(); }

engine::Label* ProfileUI::Initial() const {
    auto* child = object().GetChild(0);
    return child ? child->GetComponent<engine::Label>() : nullptr;
}

void ProfileUI::Resign() { imageProfile == ImageProfile::Partner ? ResignPartner() : ResignClient(); }

void ProfileUI::ResignPartner() {
    auto* store = GlobalDataStore::Instance.Get();
    if (store) Register(store->partnerProfilesUI, this);
    const auto& partner = GameData::myPartner;
    if (!partner) return;
    const bool removed = partner->data && partner->data->deleteMyProfileImage;
    if (!removed) {
        if (engine::DataFolder::Exists(pathPartnerImg)) {
            // A file that does not decode gives way to the next source.
            if (auto texture = LoadTextureFromFile(engine::DataFolder::Root() + pathPartnerImg)) {
                auto sprite = std::make_shared<engine::media::Sprite>(engine::media::Sprite::Whole(texture));
                sprite->pivot = {0.5f, 0.5f};
                return ShowPhoto(std::move(sprite));
            }
        }
        if (store && store->partnerProfilePhoto) return ShowPhoto(store->partnerProfilePhoto);
        if (partner->profileImg) return ShowPhoto(partner->profileImg);
    }
    if (mostlikely) return Hide(!removed);
    if (auto* image = Picture()) image->ClearSprite();
    // An empty name gives way to the stored one; with neither the avatar shows no letter.
    std::string name = partner->name.value_or("");
    if (name.empty()) name = engine::Prefs::GetString(PrefKeys::HasPartnerName, "");
    ShowInitial(FirstCharacter(name));
}

void ProfileUI::ResignClient() {
    auto* store = GlobalDataStore::Instance.Get();
    if (store) Register(store->userProfilesUI, this);
    if (store && store->clientProfilePhoto) return ShowPhoto(store->clientProfilePhoto);
    if (mostlikely) return Hide(true);
    // The image keeps what it showed; the letter comes from the first name that is not empty.
    std::string letter = FirstCharacter(store ? store->clientName : std::string());
    if (letter.empty()) letter = FirstCharacter(engine::Prefs::GetString(PrefKeys::HasUserName, ""));
    ShowInitial(letter.empty() ? "U" : letter);
}

void ProfileUI::ShowPhoto(std::shared_ptr<const engine::media::Sprite> photo) {
    if (auto* image = Picture()) {
        // The image only draws the sprite; it never changes it.
        image->SetSprite(std::const_pointer_cast<engine::media::Sprite>(std::move(photo)));
        // Enabled again too: an avatar hidden for want of a photo shows the one it now has.
        image->enabled = image->hasSprite();
        if (image->hasSprite()) image->color = engine::Color::White();
    }
    if (!mostlikely) ShowInitial("");
}

void ProfileUI::ShowInitial(const std::string& letter) {
    if (auto* label = Initial()) label->SetText(letter);
}

void ProfileUI::Hide(bool wholeObject) {
    if (auto* image = Picture()) image->enabled = false;
    if (wholeObject) object().SetActive(false);
}

void ProfileUI::SetDefault() {
    if (auto* image = Picture()) {
        image->ClearSprite();
        image->color = {0.63529414f, 0.58431375f, 0.58431375f, 1};
    }
}

std::shared_ptr<engine::media::Texture> ProfileUI::LoadTextureFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = engine::media::DecodeImage(std::span<const uint8_t>(bytes.data(), bytes.size()));
    if (!in || bytes.empty() || !decoded.Ok()) {
        engine::Log::Error("Failed to load image from file: " + path);
        return nullptr;
    }
    return std::make_shared<engine::media::Texture>(std::move(*decoded.value));
}
