/*
 * Turns the bytes of a GIF into finished full-size pictures. giflib pulls the bytes through a
 * small in-memory reader, the whole file is parsed, and then the frames are replayed in file order
 * on one running canvas. What a frame shows depends on the frames before it, so the loop must go
 * from the first to the last and carries the previous frame's disposal and rectangle along. Each
 * step ends in a copy of the canvas, paired with its delay.
 */
#include "engine/media/Gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/media/ImageCodec.h"

namespace engine::media {
namespace {

struct Reader {
    std::span<const std::uint8_t> bytes;
    size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* r = static_cast<Reader*>(gif->UserData);
    // A negative length counts as zero, and a read past the end is cut to what is left: with 10
    // bytes, `at` 8 and length 5, it copies 2 and returns 2. The short count tells giflib that the
    // data ended.
    size_t n = std::min(static_cast<size_t>(std::max(length, 0)), r->bytes.size() - r->at);
    std::memcpy(out, r->bytes.data() + r->at, n);
    r->at += n;
    return static_cast<int>(n);
}

std::string GifError(int code) {
    const char* text = GifErrorString(code);
    return std::string("GIF: ") + (text ? text : "unreadable");
}

}  // namespace

Result<GifAnimation> DecodeGif(std::span<const std::uint8_t> bytes) {
    using R = Result<GifAnimation>;
    Reader reader{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (!gif) return R::Fail(GifError(error));
    // Closes the file on every way out, early failures included. It is declared after `reader`, so
    // it runs while the reader that giflib points to still exists.
    struct Closer {
        GifFileType* g;
        ~Closer() { DGifCloseFile(g, nullptr); }
    } closer{gif};

    if (!detail::SizeAllowed(gif->SWidth, gif->SHeight)) return R::Fail("GIF: picture too large");
    // The whole file is read first: a body that ends early fails here, before any frame is used.
    if (DGifSlurp(gif) != GIF_OK) return R::Fail(GifError(gif->Error));
    if (gif->ImageCount <= 0) return R::Fail("GIF: no frames");
    // Every frame keeps a whole canvas, so the cost is canvas area times frame count. At 1000 x
    // 1000 this lets 268 frames through and refuses 269.
    if (static_cast<std::int64_t>(gif->SWidth) * gif->SHeight * gif->ImageCount > 4 * kMaxPixels) {
        return R::Fail("GIF: animation too large");
    }

    GifAnimation anim;
    anim.width = gif->SWidth;
    anim.height = gif->SHeight;
    Texture canvas(anim.width, anim.height);
    Texture beforeFrame;
    int previousDisposal = DISPOSAL_UNSPECIFIED;
    GifImageDesc previousDesc{};

    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& desc = image.ImageDesc;

        // Undo the previous frame as it asked.
        if (previousDisposal == DISPOSE_BACKGROUND) {
            // Only the previous frame's own rectangle goes back to transparent; the rest of the
            // canvas stays.
            for (int y = previousDesc.Top; y < previousDesc.Top + previousDesc.Height; ++y) {
                for (int x = previousDesc.Left; x < previousDesc.Left + previousDesc.Width; ++x) {
                    canvas.SetPixel(x, y, 0);
                }
            }
        } else if (previousDisposal == DISPOSE_PREVIOUS && !beforeFrame.Empty()) {
            canvas = beforeFrame;
        }

        // The result of the lookup below is ignored, so these values stand for a frame without a
        // control block. A plain zero as the transparent colour would make palette index 0
        // see-through.
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        // Saved after the previous frame was undone and before this one is drawn, which is the
        // state the next round has to bring back.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) beforeFrame = canvas;

        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map) return R::Fail("GIF: a frame has no colour table");
        if (desc.Width < 0 || desc.Height < 0 || !image.RasterBits)
            return R::Fail("GIF: a frame has no pixels");
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                int index = image.RasterBits[static_cast<size_t>(y) * desc.Width + x];
                // A transparent pixel lets the canvas show through, and an index beyond the colour
                // table is skipped rather than read.
                if (index == gcb.TransparentColor || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                canvas.SetPixel(desc.Left + x, desc.Top + y,
                                (std::uint32_t(c.Red) << 24) | (std::uint32_t(c.Green) << 16) |
                                    (std::uint32_t(c.Blue) << 8) | 0xFF);
            }
        }
        // GIF delays are in hundredths of a second: 7 becomes 70 ms.
        anim.frames.push_back(GifFrame{canvas, gcb.DelayTime * 10});
        previousDisposal = gcb.DisposalMode;
        previousDesc = desc;
    }
    return R{std::move(anim), {}};
}

}  // namespace engine::media
