/*
 * Exercises the media code by building inputs in memory, encoding or patching them, and decoding
 * them again, so the expected pixels or samples are known exactly. The helpers supply the raw
 * material: a gradient texture, a PNG with a forged size, and a two-frame GIF written through
 * giflib. Each test hands the resulting bytes to a decoder through a borrowed span, then checks
 * the value or the reported error. Broken input has to come back as a failed result, since the
 * tests read failure from the result itself.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/media/Gif.h"
#include "engine/media/ImageCodec.h"
#include "engine/media/Sprite.h"
#include "engine/media/Wav.h"
#include "engine/storage/DataFolder.h"

namespace fs = std::filesystem;
using namespace engine::media;

namespace {

// A smooth picture with a little of everything: gradients in each channel, varying alpha.
Texture Gradient(int w, int h) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Both sides must be at least 2, because the divisors are w - 1 and h - 1. In a 40 x
            // 30 picture the pixel (39, 0) gets red 39 * 255 / 39 = 255, green 0 and blue 39 * 255
            // / 68 = 146.
            std::uint32_t r = x * 255 / (w - 1), g = y * 255 / (h - 1), b = (x + y) * 255 / (w + h - 2);
            // Alpha falls from left to right but stays above 127, as x * 128 / w is less than 128.
            // At x = 39 of 40 it is 255 - 124 = 131.
            t.SetPixel(x, y, (r << 24) | (g << 16) | (b << 8) | (255 - (x * 128 / w)));
        }
    }
    return t;
}

// The span borrows the vector's storage, so the vector must outlive its use. A temporary passed
// here lasts until the end of the full expression, which covers a decode call in the same
// statement.
std::span<const std::uint8_t> Span(const std::vector<std::uint8_t>& v) { return {v.data(), v.size()}; }

TEST(Media, APngStoredUnderAJpegNameDecodesByItsContent) {
    // mkdtemp writes the unique name over the six X characters in place, so the string has to be
    // mutable. Afterwards it holds the real folder, which becomes the data root and is removed at
    // the end.
    std::string pattern = (fs::temp_directory_path() / "velmor-media-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    engine::DataFolder::SetRoot(pattern);

    Texture original = Gradient(40, 30);
    auto png = EncodePng(original);
    ASSERT_TRUE(png.Ok()) << png.error;
    ASSERT_TRUE(engine::DataFolder::Write("/partnerPic.jpeg", *png.value));
    auto bytes = engine::DataFolder::ReadBytes("/partnerPic.jpeg");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(DetectImageFormat(Span(*bytes)), ImageFormat::Png);
    auto decoded = DecodeImage(Span(*bytes));
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    EXPECT_EQ(decoded.value->Width(), 40);
    EXPECT_EQ(decoded.value->Height(), 30);
    EXPECT_EQ(decoded.value->Pixels(), original.Pixels());  // PNG is lossless, alpha included
    // The same bytes go through the path-based loader, which must also ignore the extension.
    auto loaded = LoadImageFile(engine::DataFolder::Root() + "/partnerPic.jpeg");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_EQ(loaded.value->Pixels(), original.Pixels());
    // This name was never written, so the loader has to report a missing file as a failed result.
    EXPECT_FALSE(LoadImageFile(engine::DataFolder::Root() + "/profilePic.jpeg").Ok());
    fs::remove_all(pattern);
}

TEST(Media, ScreenPngsDecodeBackToTheirExactPixels) {
    // Noise (the filter's worst case) at an odd width, and a flat full-size screen with a band of
    // another colour, which the fast settings must still shrink to a few kilobytes.
    Texture noise(257, 31);
    // A fixed seed gives the same noise on each run. The unsigned multiplication wraps modulo
    // 2^32, and the top byte is taken because the low bits of such a generator repeat after short
    // periods.
    std::uint32_t seed = 12345;
    for (std::uint8_t& b : noise.Pixels())
        b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    Texture screen(1080, 2340, 0xF7F3EEFFu);
    for (int y = 400; y < 700; ++y)
        for (int x = 0; x < 1080; ++x) screen.SetPixel(x, y, 0x2D6CDFFFu);
    for (const Texture* t : {&noise, &screen}) {
        auto png = EncodePng(t->Pixels().data(), t->Width(), t->Height());
        ASSERT_TRUE(png.Ok()) << png.error;
        auto back = DecodeImage(Span(*png.value));
        ASSERT_TRUE(back.Ok()) << back.error;
        EXPECT_EQ(back.value->Width(), t->Width());
        EXPECT_EQ(back.value->Height(), t->Height());
        EXPECT_TRUE(back.value->Pixels() == t->Pixels());
        // The raw screen is 1080 * 2340 * 4 = 10,108,800 bytes, so staying under 65,536 needs a
        // ratio of more than 154 to 1. Noise cannot shrink like that and is checked only for its
        // pixels.
        if (t == &screen) {
            EXPECT_LT(png.value->size(), 64u * 1024);
        }
    }
    // A null buffer and a zero side are reported through the result, like any other encoding
    // failure.
    EXPECT_FALSE(EncodePng(nullptr, 4, 4).Ok());
    EXPECT_FALSE(EncodePng(noise.Pixels().data(), 0, 4).Ok());
}

TEST(Media, JpegAtQuality75RoundTripsWithinTolerance) {
    Texture original = Gradient(64, 48);
    auto jpeg = EncodeJpeg(original, 75);
    ASSERT_TRUE(jpeg.Ok()) << jpeg.error;
    EXPECT_EQ(DetectImageFormat(Span(*jpeg.value)), ImageFormat::Jpeg);
    auto decoded = DecodeImage(Span(*jpeg.value));
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    // The sizes are asserted, not just expected, because the loop below indexes both pixel buffers
    // with offsets taken from the original.
    ASSERT_EQ(decoded.value->Width(), 64);
    ASSERT_EQ(decoded.value->Height(), 48);
    double total = 0;
    int worst = 0;
    const auto& a = original.Pixels();
    const auto& b = decoded.value->Pixels();
    for (size_t i = 0; i < a.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(a[i + c]) - int(b[i + c]));
            total += d;
            worst = std::max(worst, d);
        }
        // The source alpha goes down to 255 - 63 * 128 / 64 = 129 at the right edge, so 255 here
        // shows that it was dropped and not carried over.
        EXPECT_EQ(b[i + 3], 255);  // JPEG has no alpha: opaque after decoding
    }
    // The divisor is the number of colour channels compared, 64 * 48 * 3 = 9216, so the summed
    // error has to stay under 27,648. The limit on the worst channel catches a local defect that
    // this mean would hide.
    EXPECT_LT(total / (a.size() / 4 * 3), 3.0);
    EXPECT_LT(worst, 40);
    // A lower quality gives a smaller file.
    EXPECT_LT(EncodeJpeg(original, 20).value->size(), jpeg.value->size());
}

TEST(Media, BodiesThatAreNotWholePicturesAreReportedFailures) {
    Texture original = Gradient(64, 48);
    auto png = *EncodePng(original).value;
    auto jpeg = *EncodeJpeg(original, 75).value;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The cases stop at different depths: no bytes, an unknown format, a bare signature, and real
    // files cut in half. The GIF ends after its 13 bytes of header and screen descriptor, although
    // the flag 0x80 announces a colour table to follow.
    const Case cases[] = {
        {"empty", {}},
        {"html error page", {'<', 'h', 't', 'm', 'l', '>'}},
        {"truncated png",
         std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"png header only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"truncated jpeg",
         std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2))},
        {"jpeg marker only", {0xFF, 0xD8, 0xFF}},
        {"truncated gif", {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0x80, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = DecodeImage(Span(c.bytes));
        EXPECT_FALSE(r.Ok());
        EXPECT_FALSE(r.error.empty());
    }
}

// Bitwise CRC-32 as PNG chunks use it, starting from all ones and complemented at the end.
// Subtracting the low bit from 0u gives a mask of all ones or all zeros, so the polynomial is
// applied only when the bit shifted out is 1.
std::uint32_t Crc32(const std::uint8_t* data, size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small valid PNG whose header claims `w` x `h`: its pixel data is a few bytes.
std::vector<std::uint8_t> PngClaiming(std::uint32_t w, std::uint32_t h) {
    auto png = *EncodePng(Texture(1, 1, 0xFF0000FFu)).value;
    // PNG stores integers with the high byte first: 20000 is 0x4E20 and is written as 00 00 4E 20.
    auto put = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, w);  // IHDR: signature (8), length (4), "IHDR" (4), then width and height
    put(20, h);
    // The checksum must come after both sizes are patched. With a stale one the decoder could
    // refuse the header as corrupt, and the size limit would not be what is tested.
    put(29, Crc32(png.data() + 12, 17));  // over "IHDR" and its 13 bytes
    return png;
}

// The value is the process's highest resident size so far. It never falls, so the difference
// between two readings is the growth beyond the earlier peak.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(Media, APictureClaimingMoreThanTheLimitIsRefusedBeforeItsPixelsAreAllocated) {
    // The same patching with the true size has to decode, which rules out a malformed header as
    // the reason for the refusal below.
    ASSERT_TRUE(DecodeImage(Span(PngClaiming(1, 1))).Ok()) << "the patched header is well formed";
    ASSERT_GT(20000LL * 20000, kMaxPixels);
    long before = PeakKilobytes();
    auto r = DecodeImage(Span(PngClaiming(20000, 20000)));
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;
    // Its pixels would take 1.6 GB.
    EXPECT_LT(PeakKilobytes() - before, 256 * 1024);
}

TEST(Media, CopyCropScaleAndSprite) {
    Texture t = Gradient(8, 6);
    Texture copy = t.Copy();
    copy.SetPixel(0, 0, 0x11223344);
    EXPECT_NE(t.PixelAt(0, 0), 0x11223344u);

    // The arguments are left, top, width and height: columns 2 to 4 and rows 1 to 4, so the crop's
    // last pixel (2, 3) is the source's (4, 4).
    auto crop = t.Crop(2, 1, 3, 4);
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->Width(), 3);
    EXPECT_EQ(crop->PixelAt(0, 0), t.PixelAt(2, 1));
    EXPECT_EQ(crop->PixelAt(2, 3), t.PixelAt(4, 4));
    EXPECT_FALSE(t.Crop(6, 0, 3, 1));  // would reach past the right edge
    EXPECT_FALSE(t.Crop(-1, 0, 2, 2));

    Texture solid(4, 4, 0x336699FF);
    Texture big = solid.Scaled(9, 7);
    EXPECT_EQ(big.Width(), 9);
    EXPECT_EQ(big.PixelAt(8, 6), 0x336699FFu);
    // Half transparent neighbours do not darken the colour of the opaque ones.
    Texture edge(2, 1);
    edge.SetPixel(0, 0, 0xFF0000FF);
    edge.SetPixel(1, 0, 0x00000000);
    // This pixel blends opaque red with fully transparent black. Red has to stay at 0xFF while
    // alpha falls between the two, which needs colours weighted by their alpha; a plain channel
    // average would lower red as well.
    std::uint32_t mid = edge.Scaled(4, 1).PixelAt(1, 0);
    EXPECT_EQ(mid >> 24, 0xFFu);
    EXPECT_GT(mid & 0xFF, 0u);
    EXPECT_LT(mid & 0xFF, 0xFFu);

    auto sprite = Sprite::Whole(std::make_shared<const Texture>(t));
    EXPECT_EQ(sprite.rect.width, 8);
    EXPECT_EQ(sprite.rect.height, 6);
}

// Builds a 4 x 4 GIF: frame 1 all red for 100 ms; frame 2 a transparent-keyed 2 x 2 blue square
// at (2, 2) for 250 ms, drawn over frame 1.
std::vector<std::uint8_t> TwoFrameGif() {
    std::vector<std::uint8_t> out;
    // giflib calls this for each piece of output, with the address of the vector in UserData.
    // Returning n tells it that the whole piece was written; a smaller number counts as an error.
    auto write = [](GifFileType* g, const GifByteType* data, int n) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(g->UserData);
        o->insert(o->end(), data, data + n);
        return n;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    GifColorType colours[4] = {{255, 0, 0}, {0, 0, 255}, {0, 0, 0}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(gif, 4, 4, 2, 0, map);
    for (int frame = 0; frame < 2; ++frame) {
        // A graphics control extension applies to the image that follows it, so it is written
        // before the frame's descriptor. Its delay counts hundredths of a second: 10 becomes 100
        // ms and 25 becomes 250 ms.
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = frame == 0 ? 10 : 25;
        gcb.TransparentColor = frame == 0 ? NO_TRANSPARENT_COLOR : 2;
        GifByteType ext[4];
        size_t len = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
        if (frame == 0) {
            EGifPutImageDesc(gif, 0, 0, 4, 4, false, nullptr);
            GifPixelType row[4] = {0, 0, 0, 0};
            for (int y = 0; y < 4; ++y) EGifPutLine(gif, row, 4);
        } else {
            EGifPutImageDesc(gif, 2, 2, 2, 2, false, nullptr);
            // Index 1 is blue and index 2 is this frame's transparent key, so the canvas pixel (3,
            // 2) is the one left uncovered.
            GifPixelType rows[2][2] = {{1, 2}, {1, 1}};  // one transparent pixel
            for (auto& row : rows) EGifPutLine(gif, row, 2);
        }
    }
    // Closing writes the trailer and releases the encoder. The colour map was made separately and
    // has to be freed separately.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

TEST(Media, GifFramesAreComposedWithTheirDelays) {
    auto bytes = TwoFrameGif();
    auto anim = DecodeGif(Span(bytes));
    ASSERT_TRUE(anim.Ok()) << anim.error;
    ASSERT_EQ(anim.value->frames.size(), 2u);
    EXPECT_EQ(anim.value->frames[0].delayMs, 100);
    EXPECT_EQ(anim.value->frames[1].delayMs, 250);
    const Texture& second = anim.value->frames[1].texture;
    EXPECT_EQ(second.PixelAt(0, 0), 0xFF0000FFu);  // kept from frame 1
    EXPECT_EQ(second.PixelAt(2, 2), 0x0000FFFFu);
    EXPECT_EQ(second.PixelAt(3, 2), 0xFF0000FFu);  // transparent: frame 1 shows through
    // Pixel (3, 3) is red in the first frame and blue in the second, so it tells which of them a
    // still decode returns.
    EXPECT_EQ(DecodeImage(Span(bytes)).value->PixelAt(3, 3), 0xFF0000FFu);  // first frame

    // Twelve bytes take away the trailer and part of the second frame. The first frame is still
    // whole, but a partial animation must not pass as a success.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 12);
    EXPECT_FALSE(DecodeGif(Span(cut)).Ok());
}

TEST(Media, WavRoundTripsAndACutOffBodyFails) {
    // The samples include both ends of the 16-bit range, where a sign or clipping mistake would
    // show.
    PcmAudio audio{16000, 1, {0, 1000, -1000, 32767, -32768}};
    auto bytes = WriteWav(audio);
    // The canonical header takes 44 bytes and the five 16-bit samples take 10.
    EXPECT_EQ(bytes.size(), 44u + 10u);
    auto back = ReadWav(Span(bytes));
    ASSERT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(back.value->sampleRate, 16000);
    EXPECT_EQ(back.value->channels, 1);
    EXPECT_EQ(back.value->samples, audio.samples);
    // Seven data bytes remain while the header still announces ten.
    bytes.resize(bytes.size() - 3);
    EXPECT_FALSE(ReadWav(Span(bytes)).Ok());
}

}  // namespace
