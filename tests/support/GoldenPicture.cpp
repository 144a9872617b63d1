/*
 * Compares a drawn scene with a stored PNG by counting pixels that have no similar pixel nearby in
 * the other picture. CompareWithGolden optionally rewrites the file, loads it, draws the scene and
 * takes the larger of the two one-way counts. It saves the drawn picture only when that count
 * exceeds the tolerance.
 */
#include "support/GoldenPicture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/media/ImageCodec.h"
#include "engine/render/Screenshot.h"

namespace testing_support {

std::filesystem::path GoldenPath(const std::string& name) {
    return std::filesystem::path(VELMOR_SOURCE_DIR) / "tests/engine/golden" / (name + ".png");
}

int UnmatchedPixels(const engine::media::Texture& a, const engine::media::Texture& b, int threshold) {
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            std::uint32_t pa = a.PixelAt(x, y);
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    int qx = x + dx, qy = y + dy;
                    if (qx < 0 || qy < 0 || qx >= b.Width() || qy >= b.Height()) continue;
                    std::uint32_t pb = b.PixelAt(qx, qy);
                    int d = 0;
                    // The largest difference over the upper three bytes decides; the lowest byte
                    // takes no part. At threshold 64, channel values 200 and 136 match, but 200
                    // and 135 don't.
                    for (int shift = 8; shift <= 24; shift += 8)
                        d = std::max(d, std::abs(static_cast<int>((pa >> shift) & 0xFF) -
                                                 static_cast<int>((pb >> shift) & 0xFF)));
                    matched = d <= threshold;
                }
            count += !matched;
        }
    return count;
}

bool WritingGoldens() { return std::getenv("VELMOR_WRITE_GOLDEN") != nullptr; }

int GoldenDifference(const engine::media::Texture& a, const engine::media::Texture& b) {
    // One direction alone can miss a thin element. If only `b` has a one-pixel line, each pixel of
    // `a` still finds background beside it and counts 0, while the line's own pixels find no match
    // in `a`.
    return std::max(UnmatchedPixels(a, b, 64), UnmatchedPixels(b, a, 64));
}

int CompareWithGolden(engine::Scene& scene, float scale, const std::string& name, int tolerance,
                      std::string& where) {
    auto golden = GoldenPath(name);
    if (WritingGoldens()) engine::render::SavePng(scene, golden.string(), scale);
    auto expected = engine::media::LoadImageFile(golden);
    engine::media::Texture drawn = engine::render::DrawTexture(scene, scale);
    // The size check has to precede the pixel count. The -1 lies below any ordinary tolerance, so
    // callers must test for it separately; `where` stays untouched then.
    if (!expected.Ok() || expected.value->Width() != drawn.Width() ||
        expected.value->Height() != drawn.Height())
        return -1;
    int differing = GoldenDifference(drawn, *expected.value);
    if (differing > tolerance) {
        auto out = std::filesystem::temp_directory_path() / (name + ".actual.png");
        engine::render::SavePng(scene, out.string(), scale);
        where = out.string();
    }
    return differing;
}

}  // namespace testing_support
