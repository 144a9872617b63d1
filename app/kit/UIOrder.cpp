/*
 * Start empties an occupancy grid with one row per entry of `lines`, then offers the tile
 * templates to it in list order. CheckLine finds the slots, has PlaceUI build the tile there and
 * marks them in lineOrders, which the next search reads. Earlier templates therefore get first
 * choice, and reordering uiElements changes the layout.
 */
#include "app/kit/UIOrder.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

// 1, 2 or 3 slots for 100, 200 or 300 units; 0 for any other size.
int Span(float units) { return units == 100 ? 1 : units == 200 ? 2 : units == 300 ? 3 : 0; }

}  // namespace

void UIOrder::Start() {
    lineOrders.assign(lines.size(), Line{});
    for (auto& line : lineOrders) line.CreateOrder();
    if (!lineOrders.empty()) {
        engine::Log::Info(std::string("Line 1 order 2 is: ") +
                          (lineOrders[0].lineOrdersBool[1] ? "True" : "False"));
    }
    for (size_t i = 0; i < uiElements.size(); ++i) {
        CheckLine(uiElements[i].size.x, uiElements[i].size.y, static_cast<int>(i));
    }
}

void UIOrder::CheckLine(float elementWidth, float elementHeight, int elementIndex) {
    const int sw = Span(elementWidth), sh = Span(elementHeight);
    if (sw == 0 || sh == 0) return;
    const int rows = static_cast<int>(lineOrders.size());
    for (int r = 0; r < rows; ++r) {
        auto& slots = lineOrders[static_cast<size_t>(r)].lineOrdersBool;
        // The last start column keeps the tile inside the three slots: a 200-unit tile spans 2, so
        // c is tried at 0 and 1.
        for (int c = 0; c <= 3 - sw; ++c) {
            bool free = true;
            for (int k = c; k < c + sw; ++k) free = free && !slots[static_cast<size_t>(k)];
            if (!free) continue;
            PlaceUI(elementIndex, r, c);
            for (int down = r; down < r + sh && down < rows; ++down) {
                for (int k = c; k < c + sw; ++k)
                    lineOrders[static_cast<size_t>(down)].lineOrdersBool[static_cast<size_t>(k)] = true;
            }
            const char* block = sh == 2   ? " with block 1 order down!"
                                : sh == 3 ? " with block 2 order down!"
                                          : "";
            engine::Log::Info(fmt::format("Place element in line {} order {}{}", r, c, block));
            // Stops at the first fit; going on would build the same tile again.
            return;
        }
    }
}

void UIOrder::PlaceUI(int index, int lineNumber, int lineOrder) {
    // An empty builder must not be called, since std::function throws then.
    if (index < 0 || index >= static_cast<int>(uiElements.size()) ||
        !uiElements[static_cast<size_t>(index)].build)
        return;
    UIElement& tile = uiElements[static_cast<size_t>(index)].build(object());
    auto& rect = tile.object().Rect();
    if (tile.object().parent() != &object()) rect.SetParent(&object());
    const float col = static_cast<float>(lineOrder), row = static_cast<float>(lineNumber);
    // offset.y is added as it stands while rows step down, so a negative value widens the gap: row
    // 2 with offset.y -10 lands at -200 - 20 = -220.
    rect.anchoredPosition = {col * 100 + offset.x * col, -row * 100 + offset.y * row};
}
