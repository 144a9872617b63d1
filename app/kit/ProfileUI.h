#pragma once
// One avatar of the user or of the partner. The object carries the photo's image and, as its
// first child, the label with the first letter of the name. It draws the first photo source that
// applies, else the initial (or, with mostlikely, hides), and registers itself with the store
// when it first draws so that later changes of a photo or a name redraw it.
#include <memory>
#include <string>

#include "app/core/ProfileAvatar.h"

namespace engine {
class Image;
class Label;
namespace media {
class Sprite;
class Texture;
}  // namespace media
}  // namespace engine

class ProfileUI : public ProfileAvatar {
  public:
    enum class ImageProfile { Client = 0, Partner = 1 };

    ImageProfile imageProfile = ImageProfile::Client;
    // An avatar without a photo hides instead of showing an initial, and a shown photo leaves
    // the initial's label as it is.
    bool mostlikely = false;
    // The partner's cached photo in the persistent data folder.
    std::string pathPartnerImg = "/partnerPic.jpeg";

    void Start() override;
    void OnEnable() override;

    // Redraws the avatar from the current photos and names.
    void Resign() override;
    // The settings page's look of a user without a photo: no sprite, the avatar's grey.
    void SetDefault();
    // The decoded PNG or JPEG at `path` (a full path); none, with an error logged, when the file
    // cannot be read or decoded.
    static std::shared_ptr<engine::media::Texture> LoadTextureFromFile(const std::string& path);

  private:
    void ResignPartner();
    void ResignClient();
    void ShowPhoto(std::shared_ptr<const engine::media::Sprite> photo);
    void ShowInitial(const std::string& name);
    void Hide(bool wholeObject);
    engine::Image* Picture() const;
    engine::Label* Initial() const;
};
