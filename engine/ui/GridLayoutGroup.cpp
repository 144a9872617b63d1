/*
 * Reports the grid's size in CalculateLayoutInput and places the children in SetLayout, one axis
 * per call. The horizontal axis has to be settled first, because the height of a Flexible grid is
 * derived from the width the object has by then. The horizontal SetLayout only writes cell widths;
 * the vertical one sets both x and y, since a child's cell depends on both cell counts.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/RectTransform.h"

namespace engine {

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int n = static_cast<int>(Children().size());
    int count = std::max(1, constraintCount);
    if (axis == 0) {
        int minCols = 1, prefCols = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minCols = prefCols = count;
        } else if (constraint == Constraint::FixedRowCount) {
            // The 0.001 stops float error from rounding an exact quotient up: 6 children in 3 rows
            // give 2 columns, 7 give 3.
            minCols = prefCols = static_cast<int>(std::ceil(n / static_cast<float>(count) - 0.001f));
        } else {
            // Prefers a roughly square grid, so 10 children ask for 4 columns, while the minimum
            // stays at one.
            prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        float mn = padding.horizontal() + (cellSize.x + spacing.x) * minCols - spacing.x;
        float pf = padding.horizontal() + (cellSize.x + spacing.x) * prefCols - spacing.x;
        SetTotals(0, mn, std::max(mn, pf), -1);
        return;
    }
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        rows = static_cast<int>(std::ceil(n / static_cast<float>(count) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
    } else {
        float width = Self().rect().width;
        // One extra gap is added to the width so that each cell pairs with a gap: width 320
        // without padding, cells of 100 and gaps of 10 give 330 / 110, so 3 per row.
        int perRow =
            std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                    (cellSize.x + spacing.x))));
        rows = static_cast<int>(std::ceil(n / static_cast<float>(perRow)));
    }
    float mn = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    SetTotals(1, mn, mn, -1);
}

void GridLayoutGroup::SetLayout(int axis) {
    auto kids = Children();
    if (axis == 0) {
        for (auto* c : kids) c->sizeDelta.x = cellSize.x;
        return;
    }
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    Rect r = Self().rect();
    int count = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        if (n > cellsX) cellsY = n / cellsX + (n % cellsX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        if (n > cellsY) cellsX = n / cellsY + (n % cellsY > 0 ? 1 : 0);
    } else {
        auto fit = [](float avail, float cell, float gap) {
            // Cells without extent all fit; the clamps below bring the count down to the cells in
            // use.
            if (cell + gap <= 0) return INT_MAX;
            return std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / (cell + gap))));
        };
        cellsX = fit(r.width - padding.horizontal(), cellSize.x, spacing.x);
        cellsY = fit(r.height - padding.vertical(), cellSize.y, spacing.y);
    }
    // Relies on the order of Corner: odd values are the right corners, values from 2 up the lower
    // ones.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = cellsX;
        // Counts occupied cells rather than available ones, so alignment moves the block of
        // children: with room for 5 and 3 children, actualX is 3.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMain))));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMain))));
    }
    float startX = StartOffset(0, actualX * cellSize.x + (actualX - 1) * spacing.x);
    float startY = StartOffset(1, actualY * cellSize.y + (actualY - 1) * spacing.y);
    for (int i = 0; i < n; ++i) {
        int px = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int py = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        // Mirrors within the occupied columns: with 3 per row, child 3 has px 0 and py 1, and a
        // right corner turns px into 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(*kids[i], 0, startX + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(*kids[i], 1, startY + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

}  // namespace engine
