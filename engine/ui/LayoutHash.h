#pragma once
// A running hash of everything layout depends on (sizes, anchors, texts, group settings, which
// children are active), so layout runs only when one of them changed. Positions are not in it:
// moving a laid-out child (a shake) lasts until something marks the layout dirty.
#include <bit>
#include <cstdint>
#include <string_view>

#include "engine/core/Geometry.h"

namespace engine {

struct LayoutHash {
    uint64_t value = 1469598103934665603ull;

    void Add(uint64_t v) { value ^= v + 0x9e3779b97f4a7c15ull + (value << 6) + (value >> 2); }
    void Add(float f) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(f))); }
    void Add(bool b) { Add(static_cast<uint64_t>(b ? 1 : 2)); }
    void Add(int i) { Add(static_cast<uint64_t>(static_cast<uint32_t>(i))); }
    void Add(Vec2 v) { Add(v.x), Add(v.y); }
    void Add(std::string_view s) { Add(Of(s)); }

    // A text's own hash, for a component that keeps it with its text rather than hashing the
    // text on every pass.
    static uint64_t Of(std::string_view s) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        return h;
    }
};

}  // namespace engine
