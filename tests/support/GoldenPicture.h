#pragma once
// Golden pictures: a drawn scene compared with a PNG under tests/engine/golden/, tolerantly, so
// that an edge moved by a library version or its hinting counts for nothing and a missing or
// resized element for hundreds of pixels. VELMOR_WRITE_GOLDEN=1 writes the goldens afresh (look
// at them before committing).
#include <filesystem>
#include <string>

#include "engine/media/Texture.h"

namespace engine {
class Scene;
}

namespace testing_support {

std::filesystem::path GoldenPath(const std::string& name);
// Whether this run writes the goldens afresh. A picture compared with the file it has just written
// always matches, so a test that wrote its golden skips instead of passing.
bool WritingGoldens();

// Pixels of `a` unlike every pixel of `b` within one pixel of them (by more than `threshold` in
// a colour channel).
int UnmatchedPixels(const engine::media::Texture& a, const engine::media::Texture& b, int threshold);
// The larger of the unmatched counts either way, at the threshold goldens use.
int GoldenDifference(const engine::media::Texture& a, const engine::media::Texture& b);

// Draws `scene` at `scale` and returns how many pixels differ from the golden `name` (writing
// it first when asked to); -1 when the golden cannot be read or has another size. A picture
// that differs is saved beside the temporary files, and `where` says where.
int CompareWithGolden(engine::Scene& scene, float scale, const std::string& name, int tolerance,
                      std::string& where);

}  // namespace testing_support
