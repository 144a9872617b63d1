#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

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
    for (auto& l : loaded_) {
        if (l.face) FT_Done_Face(l.face);
    }
    if (library_) FT_Done_FreeType(library_);
}

std::string FontCache::PathOf(Font font) {
    const char* dir = "/usr/share/fonts/opentype/inter/";
    switch (font) {
        case Font::Bold:
            return std::string(dir) + "Inter-Bold.otf";
        case Font::Light:
            return std::string(dir) + "Inter-Light.otf";
        case Font::Regular:
            break;
    }
    return std::string(dir) + "Inter-Regular.otf";
}

FontCache::Loaded& FontCache::Load(Font font) {
    Loaded& l = loaded_[static_cast<int>(font)];
    if (l.tried) return l;
    l.tried = true;
    if (!library_) return l;
    std::string path = PathOf(font);
    if (FT_New_Face(library_, path.c_str(), 0, &l.face) != 0) {
        l.face = nullptr;
        Log::Warning("[ui] font not found: {}; text is measured by estimate", path);
        return l;
    }
    l.unitsPerEm = l.face->units_per_EM > 0 ? l.face->units_per_EM : 1000;
    return l;
}

FT_Face FontCache::Face(Font font) { return Load(font).face; }

const std::pair<unsigned, float>& FontCache::Glyph(Font font, char32_t c) {
    Loaded& l = Load(font);
    auto it = l.glyphs.find(c);
    if (it != l.glyphs.end()) return it->second;
    unsigned index = 0;
    float advance = 0;
    if (l.face) {
        index = FT_Get_Char_Index(l.face, c);
        FT_Fixed adv = 0;
        if (FT_Get_Advance(l.face, index, FT_LOAD_NO_SCALE, &adv) == 0) advance = static_cast<float>(adv);
    } else {
        // An estimate close to Inter's average: bold a little wider, light a little narrower.
        float k = font == Font::Bold ? 0.6f : font == Font::Light ? 0.54f : 0.57f;
        advance = (c == U' ' ? 0.28f : k) * l.unitsPerEm;
    }
    return l.glyphs.emplace(c, std::make_pair(index, advance)).first->second;
}

float FontCache::Advance(Font font, float size, char32_t c) {
    const auto& g = Glyph(font, c);
    return g.second * size / Load(font).unitsPerEm;
}

unsigned FontCache::GlyphIndex(Font font, char32_t c) { return Glyph(font, c).first; }

FontMetrics FontCache::Metrics(Font font, float size) {
    Loaded& l = Load(font);
    if (!l.face) return {0.97f * size, -0.24f * size, 1.21f * size};
    float k = size / l.unitsPerEm;
    return {l.face->ascender * k, l.face->descender * k, l.face->height * k};
}

}  // namespace engine
