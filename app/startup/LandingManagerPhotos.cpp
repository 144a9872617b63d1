// Profile photos: the source chooser, the pick, the square crop and the cached photo files.
#include <algorithm>

#include "app/core/GameData.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/media/ImageCodec.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/AlphaGroup.h"

namespace {

using engine::media::Sprite;
using engine::media::Texture;

// Turns a picked, downloaded or cached picture into a sprite, and keeps the own photo as a JPEG
// file. PickTask runs the main path: pick a file, load and copy it, crop it to a square, show it,
// encode it and write it, and only then mark the photo as present and close the chooser.
// CropTexture2Sprite answers partly through doReplace, which PickTask must read right after it.
// LoadSprite and ReadPhotoFile serve pictures from the network and from disk, and report failure
// with a null sprite.
constexpr int kJpegQuality = 75;

// Only an empty path gets the default name; PickTask stores the result back, so later saves go to
// the same file.
std::string OwnPhotoPath(const std::string& path) {
    return path.empty() ? engine::DataFolder::Root() + "/profilePic.jpeg" : path;
}

// Opens or closes the cropper view. Opened with a missing or empty picture, the view still shows,
// but its image is cleared.
void ShowCropper(bool shown, const std::shared_ptr<Texture>& picture) {
    auto* landing = LandingManager::Instance.Get();
    auto* view = landing ? landing->cropperView.Get() : nullptr;
    if (!view) return;
    auto* image = view->Find("Picture");
    auto* img = image ? image->GetComponent<engine::Image>() : nullptr;
    // The test for an empty picture also protects the divisions by width and height below.
    if (shown && img && picture && !picture->Empty()) {
        img->SetSprite(LandingManager::Texture2Sprite(picture));
        // The square selection over the picture as it is shown (fitted, aspect kept).
        const engine::Vec2 area = image->Rect().sizeDelta;
        // The smaller ratio fits the whole picture in. A 4000x3000 picture in an 800x800 area
        // gives min(0.2, 0.267) = 0.2, so it is shown at 800x600 and the square has a side of 600.
        const float scale = std::min(area.x / static_cast<float>(picture->Width()),
                                     area.y / static_cast<float>(picture->Height()));
        const float w = static_cast<float>(picture->Width()) * scale;
        const float h = static_cast<float>(picture->Height()) * scale;
        const float side = std::min(w, h);
        const float centreY = image->Rect().anchoredPosition.y;
        if (auto* selection = view->Find("Selection")) selection->Rect().sizeDelta = {side, side};
        // Shades over what the square leaves of the picture: at its sides or above and below.
        const float ex = (w - side) / 2, ey = (h - side) / 2;
        struct Shade {
            const char* name;
            engine::Vec2 size, at;
        };
        for (const auto& s : {Shade{"ShadeLeft", {ex, h}, {-(side + ex) / 2, centreY}},
                              Shade{"ShadeRight", {ex, h}, {(side + ex) / 2, centreY}},
                              Shade{"ShadeTop", {side, ey}, {0, centreY + (side + ey) / 2}},
                              Shade{"ShadeBottom", {side, ey}, {0, centreY - (side + ey) / 2}}}) {
            if (auto* shade = view->Find(s.name)) {
                shade->Rect().sizeDelta = s.size;
                shade->Rect().anchoredPosition = s.at;
            }
        }
    } else if (img) {
        img->ClearSprite();  // the cropper keeps no picture once it closes
    }
    view->SetActive(shown);
}

}  // namespace

void LandingManager::OpenSelectImageUI() {
    if (auto* chooser = SelectImageUIGO.Get()) chooser->SetActive(true);
}

void LandingManager::CloseSelectImageUI() {
    if (auto* chooser = SelectImageUIGO.Get()) chooser->SetActive(false);
}

// Starts the task without waiting for it and ignores the size. PickTask calls this again when the
// person asks for another picture.
void LandingManager::PickImage(int /*maxSize*/, bool camera) { PickTask(camera); }

engine::Task<void> LandingManager::PickTask(bool camera) {
    auto self = co_await engine::Bind(this);
    std::optional<std::string> path;
    if (camera) {
        path =
            co_await engine::device::Device::TakePicture({.maxSize = -1, .jpeg = true, .frontCamera = false});
    } else {
        path = co_await engine::device::Device::PickFromGallery(engine::device::MediaKind::Image,
                                                                "Select Profile Photo", "image/*");
    }
    engine::Log::Info("Image path: {}", path.value_or(""));
    if (!path) co_return;  // cancelled: the chooser stays open
    profileImgPath = *path;
    engine::Log::Info("[Upload profile pic] create texture from path: {}", *path);
    auto loaded = engine::media::LoadImageFile(*path);
    if (!loaded.Ok() || !loaded.value) {
        engine::Log::Info("Couldn't load texture from {}", *path);
        co_return;
    }
    // The loaded picture is local to this task, so a copy is kept as a member. It replaces the
    // former one even if the crop is cancelled afterwards.
    myTexture = createReadabeTexture2D(*loaded.value);
    auto sprite = co_await CropTexture2Sprite(myTexture);
    // This must come before the null test: a wish to replace also returns no sprite and would
    // otherwise be taken for a cancel. The pick then starts over with the same source, camera or
    // gallery.
    if (doReplace) {
        PickImage(0, camera);
        co_return;
    }
    if (!sprite) {
        engine::Log::Info("Selecting image cancle!");
        co_return;
    }
    if (auto* img = profilePicImg.Get()) {
        // The photo is shown before it is stored. If encoding or writing fails, it stays on
        // screen, but hasProfilePic is not set and the chooser stays open.
        img->SetSprite(sprite);
        if (auto* group = img->object().GetComponent<engine::AlphaGroup>()) group->alpha = 1;
    }
    engine::Log::Info("Sprite: {}x{} picture", static_cast<int>(sprite->rect.width),
                      static_cast<int>(sprite->rect.height));
    // Reduces the sprite to just its own pixels, so the file holds the crop and nothing around it.
    auto readable = textureFromSprite(*sprite);
    auto jpeg = engine::media::EncodeJpeg(*readable, kJpegQuality);
    if (!jpeg.Ok() || !jpeg.value) {
        engine::Log::Error("[Upload profile pic] could not encode the photo: {}", jpeg.error);
        co_return;
    }
    pathProfileImg = OwnPhotoPath(pathProfileImg);
    bool written = co_await SaveTextureInBackground(std::move(*jpeg.value), pathProfileImg);
    if (!written) co_return;  // the photo shown stays; the file keeps what it had
    engine::Log::Info("Save new pic to storage");
    GameData::hasProfilePic = true;
    CloseSelectImageUI();
}

// Needs a non-null texture. Returns the cropped sprite, or null for a cancel, an unusable
// selection or a wish to replace; only doReplace tells the last one apart.
engine::Task<std::shared_ptr<Sprite>> LandingManager::CropTexture2Sprite(std::shared_ptr<Texture> tex) {
    engine::device::CropRequest request;
    request.sourceWidth = tex->Width();
    request.sourceHeight = tex->Height();
    // Equal lower and upper limits leave 1:1 as the only allowed shape.
    request.minAspect = 1;
    request.maxAspect = 1;
    request.ovalSelection = false;
    request.autoZoom = true;
    request.backgroundRgba = 0x00000000;
    ShowCropper(true, tex);
    engine::device::CropResult result = co_await engine::device::Device::Crop(request);
    // Closed before the result is looked at, so the view goes away whatever the answer was.
    ShowCropper(false, nullptr);
    // Looked up after the wait, since the manager may have gone while the cropper was open.
    auto* landing = LandingManager::Instance.Get();
    if (result.replace) {
        if (landing) landing->doReplace = true;
        co_return nullptr;
    }
    if (!result.success) co_return nullptr;  // cancelled: doReplace keeps its value
    // The cropper's selection, kept inside the picture; nothing left of it counts as cancelled.
    auto r = result.rect;
    // For an 800x600 picture and a selection at (-20, 50) of 400x400, the corners become (0, 50)
    // and (380, 450), so 380x400 is cut out. A selection that reached over the edge is therefore
    // no longer exactly square.
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(tex->Width(), r.x + r.width), y1 = std::min(tex->Height(), r.y + r.height);
    if (x1 <= x0 || y1 <= y0) co_return nullptr;
    auto cropped = tex->Crop(x0, y0, x1 - x0, y1 - y0);
    if (!cropped) co_return nullptr;
    // Cleared only once the cut-out exists; the ways out above leave the flag alone.
    if (landing) landing->doReplace = false;
    co_return Texture2Sprite(std::make_shared<const Texture>(std::move(*cropped)));
}

std::shared_ptr<Texture> LandingManager::createReadabeTexture2D(const Texture& texture2d) {
    return std::make_shared<Texture>(texture2d.Copy());
}

// Wraps the whole texture without copying pixels: the sprite shares ownership of it, so the caller
// may drop its own pointer.
std::shared_ptr<Sprite> LandingManager::Texture2Sprite(std::shared_ptr<const Texture> texture2D) {
    auto sprite = std::make_shared<Sprite>(Sprite::Whole(std::move(texture2D)));
    sprite->pivot = {0, 0};
    sprite->pixelsPerUnit = 100;
    return sprite;
}

// Never returns null: a sprite without a texture or a failed cut gives an empty texture instead,
// which lets PickTask dereference the result and leave the error to the encoder.
std::shared_ptr<const Texture> LandingManager::textureFromSprite(const Sprite& sprite) {
    if (!sprite.texture) return std::make_shared<const Texture>();
    // Sprites from Texture2Sprite span their whole texture and get it back as it is, without a
    // copy.
    if (static_cast<int>(sprite.rect.width) == sprite.texture->Width()) return sprite.texture;
    auto part =
        sprite.texture->Crop(static_cast<int>(sprite.rect.x), static_cast<int>(sprite.rect.y),
                             static_cast<int>(sprite.rect.width), static_cast<int>(sprite.rect.height));
    return std::make_shared<const Texture>(part ? std::move(*part) : Texture());
}

engine::Task<std::shared_ptr<Sprite>> LandingManager::LoadSprite(std::string url, std::string saveto) {
    auto self = co_await engine::Bind(this);
    engine::net::HttpRequest request;
    request.url = std::move(url);
    request.responseKind = engine::net::ResponseKind::Bytes;
    request.timeoutSeconds = 3;
    // The answer carries both forms: the decoded picture becomes the sprite, while the raw bytes
    // go to disk as received, with no second encoding.
    auto answer = co_await engine::net::HttpClient::Default()->SendDecoded<engine::net::Picture>(
        std::move(request), engine::net::DecodePicture);
    if (!answer.result.IsCompleted()) {
        engine::Log::Info("{}", answer.result.error);
        co_return nullptr;
    }
    // A body that is no picture would leave a file no reader can show: keep none.
    if (!answer.value || !*answer.value) {
        engine::Log::Info("{}", answer.error.empty() ? "the download is no picture" : answer.error);
        co_return nullptr;
    }
    bool written = co_await SaveTextureInBackground(std::move(answer.result.bytes), std::move(saveto));
    // A failed write does not fail the load: the sprite is returned all the same, only the cached
    // file is missing.
    if (!written) engine::Log::Info("could not keep the downloaded picture");
    co_return Texture2Sprite(*answer.value);
}

// Expects the bytes of an already encoded image file, not raw pixels, and takes them over; the
// result tells whether the write succeeded.
engine::Task<bool> LandingManager::SaveTextureInBackground(std::vector<std::uint8_t> tex, std::string path) {
    return engine::DataFolder::WriteAsync(std::move(path), std::move(tex));
}

std::shared_ptr<Sprite> LandingManager::ReadPhotoFile(const std::string& path) {
    auto bytes = engine::DataFolder::ReadBytes(path);
    // A file that cannot be read returns null without a log entry; one that does not decode leaves
    // a warning as well.
    if (!bytes) return nullptr;
    auto decoded = engine::media::DecodeImage(std::span<const std::uint8_t>(*bytes));
    if (!decoded.Ok() || !decoded.value) {
        engine::Log::Warning("[photo] {} is no picture: {}", path, decoded.error);
        return nullptr;
    }
    return Texture2Sprite(std::make_shared<const Texture>(std::move(*decoded.value)));
}
