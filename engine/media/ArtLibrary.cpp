/*
 * Turns picture names into shared sprites, loading an SVG on the first request and answering later
 * ones from a map. Picture and Has both go through Find, so either call may read the disk. A
 * failure is stored as well, with a solid-colour sprite in the picture's place and the real flag
 * left false.
 */
#include "engine/media/ArtLibrary.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/media/SvgPicture.h"

namespace engine::media {

namespace {

class SolidPicture final : public VectorPicture {
  public:
    SolidPicture(Color color, Vec2 size) : color_(color), size_(size) {}
    Vec2 NaturalSize() const override { return size_; }

  protected:
    // Channels are clamped to 0..1 and rounded to a byte, so 0.5 becomes 128; red lands in the top
    // byte and alpha in the lowest.
    std::optional<Texture> Rasterise(int width, int height) const override {
        auto byte = [](float v) {
            return static_cast<std::uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
        };
        return Texture(width, height,
                       byte(color_.r) << 24 | byte(color_.g) << 16 | byte(color_.b) << 8 | byte(color_.a));
    }

  private:
    Color color_;
    Vec2 size_;
};

// Letters, digits, '_', '-' and '/' between non-empty parts: a name can only reach a file
// below the folder.
bool PlainName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
    char previous = '/';
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '/';
        // Dots are refused, so ".." cannot climb out of the folder, and "a//b" fails on its second
        // slash.
        if (!ok || (c == '/' && previous == '/')) return false;
        previous = c;
    }
    return true;
}

}  // namespace

ArtLibrary::ArtLibrary(std::filesystem::path folder, Color placeholder)
    : folder_(std::move(folder)), placeholder_(placeholder) {}

std::shared_ptr<media::Sprite> ArtLibrary::Solid(Color color, Vec2 size) {
    return std::make_shared<media::Sprite>(
        media::Sprite::Outline(std::make_shared<SolidPicture>(color, size)));
}

const ArtLibrary::Entry& ArtLibrary::Find(std::string_view name) {
    // Held through the load, so two threads asking for one name parse it once. The returned
    // reference stays valid after unlocking because map nodes do not move and stored entries are
    // never changed or erased.
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(name); it != entries_.end()) return it->second;
    Entry entry;
    if (!PlainName(name)) {
        Log::Error("[art] \"{}\" is not a picture name", name);
    } else if (auto svg = SvgPicture::Load(folder_ / (std::string(name) + ".svg")); !svg.Ok()) {
        Log::Error("[art] cannot load \"{}\": {}", name, svg.error);
    } else {
        entry.sprite = std::make_shared<media::Sprite>(media::Sprite::Outline(std::move(*svg.value)));
        entry.real = true;
    }
    if (!entry.sprite) entry.sprite = Solid(placeholder_, {kPlaceholderSize, kPlaceholderSize});
    return entries_.emplace(std::string(name), std::move(entry)).first->second;
}

std::shared_ptr<media::Sprite> ArtLibrary::Picture(std::string_view name) { return Find(name).sprite; }

bool ArtLibrary::Has(std::string_view name) { return Find(name).real; }

}  // namespace engine::media
