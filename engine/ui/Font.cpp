/*
 * Opens each font face on first use through Load, keeps the outcome, failures included, and
 * answers glyph, advance and line metric questions from it. Chain narrows a style's preferred
 * faces to those that loaded, and Metrics reads the first of them. Unload drops every face and
 * marks the chains stale, so FreeType and HarfBuzz pointers obtained before OverridePath dangle
 * after it; a changed generation_ is the sign. Nothing here locks, so calls from several threads
 * must not overlap.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <hb.h>

#include "engine/core/Log.h"

namespace engine {

FontCache& FontCache::Get() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        Log::Error("[ui] FreeType could not start; text is measured by estimate");
    }
}

FontCache::~FontCache() {
    // Faces belong to the library, so they are released while it still exists.
    Unload();
    if (library_) FT_Done_FreeType(library_);
}

void FontCache::Unload() {
    for (auto& l : loaded_) {
        if (l.hb) hb_font_destroy(l.hb);
        if (l.ft) FT_Done_Face(l.ft);
        // A fresh entry also clears tried and the glyph caches, so a face that failed earlier gets
        // another attempt.
        l = Loaded{};
    }
    chainBuilt_ = {};
    ++generation_;
}

std::string FontCache::PathOf(Font font) {
    return PathOf(font == Font::Bold    ? Face::InterBold
                  : font == Font::Light ? Face::InterLight
                                        : Face::InterRegular);
}

std::string FontCache::PathOf(Face face) {
    const std::string inter = "/usr/share/fonts/opentype/inter/";
    const std::string noto = "/usr/share/fonts/truetype/noto/";
    switch (face) {
        case Face::InterRegular:
            return inter + "Inter-Regular.otf";
        case Face::InterBold:
            return inter + "Inter-Bold.otf";
        case Face::InterLight:
            return inter + "Inter-Light.otf";
        case Face::NotoRegular:
            return noto + "NotoSans-Regular.ttf";
        case Face::NotoBold:
            return noto + "NotoSans-Bold.ttf";
        case Face::NotoArabicRegular:
            return noto + "NotoSansArabic-Regular.ttf";
        case Face::NotoArabicBold:
            return noto + "NotoSansArabic-Bold.ttf";
        case Face::NotoHebrewRegular:
            return noto + "NotoSansHebrew-Regular.ttf";
        case Face::NotoHebrewBold:
            return noto + "NotoSansHebrew-Bold.ttf";
        case Face::Emoji:
        case Face::kCount:
            break;
    }
    return noto + "NotoColorEmoji.ttf";
}

void FontCache::OverridePath(Face face, std::string path) {
    Unload();
    overrides_[static_cast<int>(face)] = std::move(path);
}

FontCache::Loaded& FontCache::Load(Face face) {
    Loaded& l = loaded_[static_cast<int>(face)];
    if (l.tried) return l;
    // Set before the attempt, so a missing file costs one disk access and one warning until the
    // next Unload.
    l.tried = true;
    if (!library_) return l;
    const std::string& custom = overrides_[static_cast<int>(face)];
    std::string path = custom.empty() ? PathOf(face) : custom;
    if (FT_New_Face(library_, path.c_str(), 0, &l.ft) != 0) {
        l.ft = nullptr;
        Log::Warning("[ui] font not found: {}; its letters fall back to the next font", path);
        return l;
    }
    // A face that is not scalable may report 0 here; 1000 keeps the division in Metrics finite.
    l.unitsPerEm = l.ft->units_per_EM > 0 ? l.ft->units_per_EM : 1000;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    // ft and hb are kept together or not at all, which lets Chain test hb alone and Metrics then
    // use ft without a null check.
    if (!blob) {
        FT_Done_Face(l.ft);
        l.ft = nullptr;
        Log::Warning("[ui] font unreadable: {}; its letters fall back to the next font", path);
        return l;
    }
    hb_face_t* hbFace = hb_face_create(blob, 0);
    l.hb = hb_font_create(hbFace);
    // The font holds a reference to the face and the face one to the blob, so after these two
    // releases hb_font_destroy in Unload frees all three.
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    // Shaping in font units: positions are scaled to each label's size afterwards.
    int upem = static_cast<int>(l.unitsPerEm);
    hb_font_set_scale(l.hb, upem, upem);
    return l;
}

const std::vector<Face>& FontCache::Chain(Font font) {
    int i = static_cast<int>(font);
    if (chainBuilt_[i]) return chains_[i];
    chainBuilt_[i] = true;
    std::vector<Face> wanted;
    switch (font) {
        case Font::Bold:
            wanted = {Face::InterBold, Face::NotoBold, Face::NotoArabicBold, Face::NotoHebrewBold,
                      Face::Emoji};
            break;
        case Font::Light:
            wanted = {Face::InterLight, Face::NotoRegular, Face::NotoArabicRegular, Face::NotoHebrewRegular,
                      Face::Emoji};
            break;
        case Font::Regular:
            wanted = {Face::InterRegular, Face::NotoRegular, Face::NotoArabicRegular, Face::NotoHebrewRegular,
                      Face::Emoji};
            break;
    }
    chains_[i].clear();
    for (Face f : wanted)
        if (Load(f).hb) chains_[i].push_back(f);
    return chains_[i];
}

float FontCache::Advance(Face face, char32_t c) {
    const unsigned glyph = GlyphIndex(face, c);
    FT_Fixed advance = 0;
    // GlyphIndex returns 0 for a missing face, so the first test also keeps a null ft away from
    // FreeType. With FT_LOAD_NO_SCALE the advance is in font units, not 16.16 pixels.
    if (glyph == 0 || FT_Get_Advance(Load(face).ft, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return static_cast<float>(advance);
}

unsigned FontCache::GlyphIndex(Face face, char32_t c) {
    Loaded& l = Load(face);
    if (!l.ft) return 0;
    if (c < 256) {
        int& known = l.latin1[c];
        // A stored 0 means the face lacks the character, so misses are remembered too and only -1
        // leads to a lookup.
        if (known < 0) known = static_cast<int>(FT_Get_Char_Index(l.ft, c));
        return static_cast<unsigned>(known);
    }
    auto it = l.glyphs.find(c);
    if (it != l.glyphs.end()) return it->second;
    unsigned index = FT_Get_Char_Index(l.ft, c);
    l.glyphs.emplace(c, index);
    return index;
}

FontMetrics FontCache::Metrics(Font font, float size) {
    const auto& chain = Chain(font);
    if (chain.empty()) return {0.97f * size, -0.24f * size, 1.21f * size};
    Loaded& l = Load(chain.front());
    // Converts font units to the label's size: with 2048 units per em and size 32, k is 1/64 and
    // an ascender of 1984 becomes 31.
    float k = size / l.unitsPerEm;
    return {l.ft->ascender * k, l.ft->descender * k, l.ft->height * k};
}

float FontCache::EstimatedAdvance(Font font, float size, char32_t c) {
    // Close to Inter's average: bold a little wider, light a little narrower.
    float k = font == Font::Bold ? 0.6f : font == Font::Light ? 0.54f : 0.57f;
    // At size 20 a regular letter counts as 11.4 and a space as 5.6.
    return (c == U' ' ? 0.28f : k) * size;
}

}  // namespace engine
