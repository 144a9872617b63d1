#pragma once
// The grid packer: lays tiles of one to three 100-unit slots in width and height onto a grid
// three slots wide, each at the first row (from the top) that has room for its width, when its
// object starts. A tile spanning several rows takes them from its top row down, without testing
// them (so it may cover a tile placed there before); rows past the last row are not made.
#include <array>
#include <functional>
#include <vector>

#include "app/kit/UIElement.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"

class UIOrder : public engine::Behaviour {
  public:
    struct Line {
        std::array<bool, 3> lineOrdersBool{};
        void CreateOrder() { lineOrdersBool = {false, false, false}; }
    };
    // A tile template: its size in units and the builder that makes one under the packer.
    struct Tile {
        engine::Vec2 size{100, 100};
        std::function<UIElement&(engine::SceneObject& parent)> build;
    };

    std::vector<Tile> uiElements;
    // One entry per row; only their number counts.
    std::vector<int> lines;
    std::vector<Line> lineOrders;
    // Extra spacing per column (x) and per row (y).
    engine::Vec2 offset{0, 0};

    void Start() override;
    // Places tile `elementIndex` if its size is 100, 200 or 300 each way and a row has room.
    void CheckLine(float elementWidth, float elementHeight, int elementIndex);
    // Makes tile `index` and puts it at row lineNumber, column lineOrder.
    void PlaceUI(int index, int lineNumber, int lineOrder);
};
