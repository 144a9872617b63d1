#pragma once
// The app's icons by the app's own names: a table (a JSON object of icon name to glyph name of
// the icon font) and the font that draws them. An icon the table does not name, or whose glyph
// the font lacks, is logged as an error once and drawn as a placeholder square.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/media/IconFont.h"
#include "engine/media/Sprite.h"

namespace engine::media {

class IconSet {
  public:
    // Reads the table; a table that cannot be read leaves the set empty with a logged error.
    IconSet(const std::filesystem::path& table, std::shared_ptr<const IconFont> font, Color placeholder);

    // The icon `name` as a `size` x `size` unit sprite in `tint`; never null.
    std::shared_ptr<Sprite> Icon(std::string_view name, float size, Color tint) const;
    // The glyph name the table gives `name`, empty when none.
    std::string GlyphOf(std::string_view name) const;
    // Whether the font draws the glyph the table gives `name`.
    bool Has(std::string_view name) const;
    const std::map<std::string, std::string, std::less<>>& table() const { return table_; }

  private:
    std::map<std::string, std::string, std::less<>> table_;
    std::shared_ptr<const IconFont> font_;
    Color placeholder_;
    mutable std::mutex mutex_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine::media
