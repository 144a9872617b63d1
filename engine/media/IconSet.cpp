/*
 * Maps the app's icon names to glyph names from a JSON table and lets the icon font draw them. A
 * missing table, font or glyph doesn't stop the app: the request falls through to a plain square
 * and is logged under its name.
 */
#include "engine/media/IconSet.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/media/ArtLibrary.h"

namespace engine::media {

IconSet::IconSet(const std::filesystem::path& table, std::shared_ptr<const IconFont> font, Color placeholder)
    : font_(std::move(font)), placeholder_(placeholder) {
    if (font_ && !font_->Ok()) Log::Error("[icons] {}", font_->error());
    std::ifstream in(table);
    // Parsing without exceptions turns a missing or malformed file into a value that is no object,
    // so one check covers both.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        Log::Error("[icons] cannot read the icon table {}", table.string());
        return;
    }
    for (auto& [name, glyph] : doc.items()) {
        if (glyph.is_string()) table_.emplace(name, glyph.get<std::string>());
    }
}

std::string IconSet::GlyphOf(std::string_view name) const {
    auto it = table_.find(name);
    return it == table_.end() ? std::string() : it->second;
}

bool IconSet::Has(std::string_view name) const {
    auto it = table_.find(name);
    return it != table_.end() && font_ && font_->CodePoint(it->second).has_value();
}

std::shared_ptr<Sprite> IconSet::Icon(std::string_view name, float size, Color tint) const {
    if (auto it = table_.find(name); it != table_.end() && font_) {
        // The font gives null for a glyph it lacks and for a size not above zero; both go on to
        // the placeholder.
        if (auto sprite = font_->Icon(it->second, size, tint)) return sprite;
    }
    {
        std::lock_guard lock(mutex_);
        // The insert succeeds only for a name not seen before, which keeps an icon requested over
        // and over from flooding the log.
        if (reported_.emplace(name).second) Log::Error("[icons] no icon \"{}\"", name);
    }
    return ArtLibrary::Solid(placeholder_, {size > 0 ? size : 1, size > 0 ? size : 1});
}

}  // namespace engine::media
