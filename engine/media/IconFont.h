#pragma once
// The icon font (Material Design icons): glyphs looked up by their name in the font's list of
// code points and drawn, tinted, into sprites that are rasterised at the size they are shown at.
// This is separate from the text renderer's glyphs: an icon is a picture, not a letter.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Geometry.h"
#include "engine/media/Sprite.h"

namespace engine::media {

class IconFont {
  public:
    static constexpr const char* kFontPath =
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
    // The name-to-code-point map that ships with the font.
    static constexpr const char* kCodepointsPath =
        "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

    // Opens the font and its glyph names; what went wrong is in error().
    IconFont(const std::filesystem::path& font = kFontPath,
             const std::filesystem::path& codepoints = kCodepointsPath);
    ~IconFont();
    IconFont(const IconFont&) = delete;
    IconFont& operator=(const IconFont&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The code point of the glyph named `glyphName` ("favorite"), when the font draws one.
    std::optional<char32_t> CodePoint(std::string_view glyphName) const;

    // The glyph as a `size` x `size` unit sprite in `tint` (coverage as alpha); nothing when
    // the font has no such glyph.
    std::shared_ptr<Sprite> Icon(std::string_view glyphName, float size, Color tint) const;

    // Reads "name": hex pairs (the font's code point list) from `text`.
    static std::map<std::string, char32_t, std::less<>> ParseCodepoints(std::string_view text);

    struct Face;

  private:
    // Glyph, then the bits of the size and of the tint's channels.
    using PictureKey =
        std::tuple<unsigned, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;
    // Past this many glyph, size and tint triples the kept pictures start again.
    static constexpr size_t kKeptPictures = 512;

    std::shared_ptr<Face> face_;
    mutable std::mutex picturesMutex_;
    mutable std::map<PictureKey, std::shared_ptr<VectorPicture>> pictures_;
    std::map<std::string, char32_t, std::less<>> codepoints_;
    std::string error_;
};

}  // namespace engine::media
