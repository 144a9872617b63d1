#pragma once
// The app's illustrations: SVG files under one folder, asked for by name ("topics/topicFood" is
// topics/topicFood.svg), each parsed once and kept, and rasterised per size as it is shown. A
// picture that cannot be loaded is logged as an error once and stands in as a plain placeholder
// of the placeholder colour, so a screen shows a calm patch where it belongs, never a hole.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/media/Sprite.h"

namespace engine::media {

class ArtLibrary {
  public:
    // The placeholder's natural size in units.
    static constexpr float kPlaceholderSize = 256;

    ArtLibrary(std::filesystem::path folder, Color placeholder);

    // The picture `name` as a sprite at its natural size; never null (the placeholder when the
    // file is missing, unreadable or not an SVG, or the name is not a plain relative name).
    std::shared_ptr<media::Sprite> Picture(std::string_view name);
    // Whether `name` loaded as a real picture (loads it when not yet asked for).
    bool Has(std::string_view name);
    const std::filesystem::path& folder() const { return folder_; }

    // A plain rectangle of `color` at `size` units, the same at every size it is drawn.
    static std::shared_ptr<media::Sprite> Solid(Color color, Vec2 size);

  private:
    struct Entry {
        std::shared_ptr<media::Sprite> sprite;
        bool real = false;
    };
    const Entry& Find(std::string_view name);

    std::filesystem::path folder_;
    Color placeholder_;
    std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine::media
