/*
 * Opens an icon font through FreeType, reads a text list of glyph names, and hands out tinted
 * sprites by name. A request goes from name to code point to glyph index, then to a picture kept
 * per glyph, size and tint; pixels are drawn only when that picture is asked to rasterise. Two
 * locks are at work: one guards the FreeType face, shared by lookups and drawing, the other the
 * map of kept pictures. Pictures share ownership of the face, so they can still draw after the
 * font object is gone.
 */
#include "engine/media/IconFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

namespace engine::media {

struct IconFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::mutex mutex;  // a FreeType face draws one glyph at a time

    // The face goes first, because closing the library also frees the faces it opened. The checks
    // cover a constructor that stopped halfway.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 128, 1.7 gives 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// One glyph of the icon font. The font's em square is the icon's box, its baseline the box's
// bottom edge; a box that is not square draws the icon centred at the shorter side.
class GlyphPicture final : public VectorPicture {
  public:
    GlyphPicture(std::shared_ptr<IconFont::Face> face, unsigned glyph, float size, Color tint)
        : face_(std::move(face)), glyph_(glyph), size_(size), tint_(tint) {}

    Vec2 NaturalSize() const override { return {size_, size_}; }

  protected:
    std::optional<Texture> Rasterise(int width, int height) const override {
        const int side = std::min(width, height);
        // Held until the pixels are copied, since the face has a single glyph slot that the next
        // load overwrites.
        std::lock_guard lock(face_->mutex);
        FT_Face f = face_->face;
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(side)) != 0) return std::nullopt;
        if (FT_Load_Glyph(f, glyph_, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) return std::nullopt;
        if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
        const FT_Bitmap& bm = f->glyph->bitmap;
        Texture out(width, height);
        // The square is centred and the glyph placed by its bearings. For a 100 x 60 box the side
        // is 60, so drawing starts at x 20 plus the left bearing. With a bitmap top of 50 the
        // first row is 0 + 60 - 50 = 10.
        const int ox = (width - side) / 2 + f->glyph->bitmap_left;
        const int oy = (height - side) / 2 + side - f->glyph->bitmap_top;
        const std::uint8_t r = Byte(tint_.r), g = Byte(tint_.g), b = Byte(tint_.b);
        auto& px = out.Pixels();
        for (unsigned y = 0; y < bm.rows; ++y) {
            int ty = oy + static_cast<int>(y);
            // A glyph may reach outside its em square; rows and columns beyond the texture are
            // dropped.
            if (ty < 0 || ty >= height) continue;
            // Rows are `pitch` bytes apart, which can differ from the bitmap's width.
            const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
            for (unsigned x = 0; x < bm.width; ++x) {
                int tx = ox + static_cast<int>(x);
                if (tx < 0 || tx >= width || row[x] == 0) continue;
                std::uint8_t* p = px.data() + (static_cast<size_t>(ty) * width + tx) * 4;
                p[0] = r, p[1] = g, p[2] = b;
                // Coverage goes into alpha only and the colour stays unscaled, as straight alpha
                // needs. Coverage 128 under a tint alpha of 0.5 gives 64.
                p[3] = Byte(row[x] / 255.f * tint_.a);
            }
        }
        return out;
    }

  private:
    std::shared_ptr<IconFont::Face> face_;
    unsigned glyph_;
    float size_;
    Color tint_;
};

}  // namespace

IconFont::IconFont(const std::filesystem::path& font, const std::filesystem::path& codepoints) {
    // The face is built in a local and stored only once the font is open, so after a FreeType
    // failure `face_` stays null and lookups find nothing. An empty or unreadable name list also
    // sets the error, but the face is kept.
    auto face = std::make_shared<Face>();
    if (FT_Init_FreeType(&face->library) != 0) {
        error_ = "cannot start FreeType";
        return;
    }
    if (FT_New_Face(face->library, font.c_str(), 0, &face->face) != 0) {
        error_ = "cannot open the icon font " + font.string();
        return;
    }
    face_ = std::move(face);
    std::ifstream in(codepoints);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    codepoints_ = ParseCodepoints(text);
    if (codepoints_.empty()) error_ = "no glyph names in " + codepoints.string();
}

IconFont::~IconFont() = default;

// Scans for quoted names followed by a colon and hex digits, and ignores all other text. From
// "favorite": e87d it stores 0xE87D under favorite. When a name comes twice, the first entry wins.
std::map<std::string, char32_t, std::less<>> IconFont::ParseCodepoints(std::string_view text) {
    std::map<std::string, char32_t, std::less<>> out;
    size_t pos = 0;
    while ((pos = text.find('"', pos)) != std::string_view::npos) {
        size_t end = text.find('"', pos + 1);
        if (end == std::string_view::npos) break;
        std::string_view name = text.substr(pos + 1, end - pos - 1);
        size_t i = end + 1;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        // Moved on before the checks, so a quoted string that turns out to be no entry is passed
        // over and the search goes on behind it.
        pos = end + 1;
        if (i >= text.size() || text[i] != ':') continue;
        ++i;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        char32_t cp = 0;
        int digits = 0;
        // Up to seven digits are read although six are the most accepted: a longer number is then
        // refused instead of being cut to a wrong code point. Seven hex digits still fit in 32
        // bits.
        for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])) && digits < 7;
             ++i, ++digits) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
            cp = cp * 16 + static_cast<char32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        if (digits > 0 && digits <= 6 && cp <= 0x10FFFF && !name.empty()) out.emplace(std::string(name), cp);
    }
    return out;
}

std::optional<char32_t> IconFont::CodePoint(std::string_view glyphName) const {
    if (!face_) return std::nullopt;
    auto it = codepoints_.find(glyphName);
    if (it == codepoints_.end()) return std::nullopt;
    std::lock_guard lock(face_->mutex);
    // FreeType returns index 0 for a character the font lacks, so a listed name without a glyph
    // counts as missing.
    if (FT_Get_Char_Index(face_->face, it->second) == 0) return std::nullopt;
    return it->second;
}

std::shared_ptr<Sprite> IconFont::Icon(std::string_view glyphName, float size, Color tint) const {
    // Must come before the lock below: CodePoint takes the same mutex, which is not recursive.
    auto cp = CodePoint(glyphName);
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
    if (!cp || !(size > 0)) return nullptr;
    unsigned glyph;
    {
        std::lock_guard lock(face_->mutex);
        glyph = FT_Get_Char_Index(face_->face, *cp);
    }
    // One picture per glyph, size and tint, so a screen built again (a panel made anew on each
    // opening) finds its icons already rasterised. Each caller gets a sprite of its own.
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    // Comparing the bits gives the map a strict order for any float, NaN included. Values must
    // match exactly to share a picture.
    const PictureKey key{glyph, bits(size), bits(tint.r), bits(tint.g), bits(tint.b), bits(tint.a)};
    std::shared_ptr<VectorPicture> picture;
    {
        std::lock_guard lock(picturesMutex_);
        auto& kept = pictures_[key];
        if (!kept) {
            if (pictures_.size() > kKeptPictures) {
                pictures_.clear();
                kept = pictures_[key];
            }
            kept = std::make_shared<GlyphPicture>(face_, glyph, size, tint);
        }
        picture = kept;
    }
    return std::make_shared<Sprite>(Sprite::Outline(std::move(picture)));
}

}  // namespace engine::media
