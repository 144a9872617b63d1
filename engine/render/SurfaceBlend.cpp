#include "engine/render/SurfaceBlend.h"

#include <atomic>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render {

namespace {

Simd Detect() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return Simd::Avx2;
#endif
#if defined(__SSE2__)
    return Simd::Sse2;
#else
    return Simd::None;
#endif
}

std::atomic<Simd>& Chosen() {
    static std::atomic<Simd> chosen{BestSimd()};
    return chosen;
}

// Rows of a glyph lie a screen's width apart, each on a page of its own, so the machine does
// not fetch the next one ahead by itself: the loops ask for the rows a little before they blend
// them, and the fetches overlap instead of waiting one after another.
constexpr int kRowsAhead = 12;

inline void PrefetchRow(const uint8_t* p, size_t bytes) {
    for (size_t o = 0; o < bytes; o += 64) __builtin_prefetch(p + o, 1);
    __builtin_prefetch(p + bytes - 1, 1);
}

void MaskRowPlain(uint8_t* p, const uint8_t* m, int n, const MaskBlend& j) {
    for (int i = 0; i < n; ++i)
        if (m[i]) BlendPixel(p + i * 4, j.r, j.g, j.b, Div255(m[i] * static_cast<unsigned>(j.alpha)));
}

void BlendRunPlain(uint8_t* p, int n, const uint8_t v[4], int A) {
    for (int i = 0; i < n; ++i) BlendPixel(p + i * 4, v[0], v[1], v[2], static_cast<unsigned>(A));
}

void BlendTexelsPlain(uint8_t* p, int n, const TexelBlend& j) {
    const bool white = j.tint[0] == 255 && j.tint[1] == 255 && j.tint[2] == 255;
    for (int i = 0; i < n; ++i, p += 4) {
        if (j.solid) {
            uint32_t s;
            std::memcpy(&s, j.solid + i * 4, 4);
            if (s) {
                std::memcpy(p, &s, 4);
                continue;
            }
        }
        const uint8_t* t = j.texels + i * 4;
        if (t[3] == 0) continue;
        unsigned c[3] = {t[0], t[1], t[2]};
        if (!white)
            for (int k = 0; k < 3; ++k) c[k] = Div255(c[k] * j.tint[k]);
        BlendPixel(p, c[0], c[1], c[2], Div255(t[3] * j.fade));
    }
}

#if defined(__SSE2__)
// In 16-bit lanes x / 255 rounded is (x + 128) * 257 >> 16: the same as Div255 for every x up
// to 255 * 255, in two instructions.
[[gnu::always_inline]] inline __m128i Div255x8(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Four pixels at a time under a mask, over opaque pixels (the usual case under text):
// out = (colour * A + dst * (255 - A)) / 255 rounded in every byte, the alpha byte's colour
// being 255 so it stays 255. Pixels that are not opaque take BlendPixel one by one.
struct MaskSse2 {
    const MaskBlend& j;
    __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255);
    __m128i alpha = _mm_set1_epi16(static_cast<short>(j.alpha));
    __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i src = _mm_setr_epi16(j.r, j.g, j.b, 255, j.r, j.g, j.b, 255);
    __m128i solid = _mm_set1_epi32(static_cast<int>(j.r | j.g << 8 | j.b << 16 | 0xFF000000u));
    bool solidCovers = j.alpha == 255;  // a full coverage writes the colour itself

    explicit MaskSse2(const MaskBlend& job) : j(job) {}

    [[gnu::always_inline]] void Four(uint8_t* p, uint32_t m4) const {
        if (m4 == 0) return;
        if (m4 == 0xFFFFFFFFu && solidCovers) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), solid);
            return;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, opaque), opaque)) != 0xFFFF) {
            for (int k = 0; k < 4; ++k) {
                const unsigned m = (m4 >> (8 * k)) & 0xFF;
                if (m) BlendPixel(p + k * 4, j.r, j.g, j.b, Div255(m * static_cast<unsigned>(j.alpha)));
            }
            return;
        }
        __m128i a = Div255x8(
            _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(m4)), zero), alpha));
        a = _mm_unpacklo_epi16(a, a);
        const __m128i a01 = _mm_unpacklo_epi32(a, a), a23 = _mm_unpackhi_epi32(a, a);
        __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
        lo =
            Div255x8(_mm_add_epi16(_mm_mullo_epi16(src, a01), _mm_mullo_epi16(lo, _mm_sub_epi16(k255, a01))));
        hi =
            Div255x8(_mm_add_epi16(_mm_mullo_epi16(src, a23), _mm_mullo_epi16(hi, _mm_sub_epi16(k255, a23))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
    }

    // The last one to three pixels of a row, through a copy padded with opaque pixels under no
    // coverage, so they take the same arithmetic as the rest.
    [[gnu::always_inline]] void Tail(uint8_t* p, const uint8_t* m, int n) const {
        uint8_t px[16];
        std::memset(px, 0xFF, sizeof px);
        uint32_t m4 = 0;
        for (int k = 0; k < n; ++k) {
            std::memcpy(px + k * 4, p + k * 4, 4);
            m4 |= static_cast<uint32_t>(m[k]) << (8 * k);
        }
        if (m4 == 0) return;
        Four(px, m4);
        for (int k = 0; k < n; ++k) std::memcpy(p + k * 4, px + k * 4, 4);
    }

    // Pixels [i, n) of a row, four at a time.
    [[gnu::always_inline]] void Rest(uint8_t* p, const uint8_t* m, int i, int n) const {
        for (; i + 4 <= n; i += 4) {
            uint32_t m4;
            std::memcpy(&m4, m + i, 4);
            Four(p + i * 4, m4);
        }
        if (i < n) Tail(p + i * 4, m + i, n - i);
    }

    void Row(uint8_t* p, const uint8_t* m, int n) const {
        int i = 0;
        const __m128i full = _mm_set1_epi8(static_cast<char>(0xFF));
        // Sixteen pixels of no coverage (the space around a glyph) are passed over at once, and
        // sixteen wholly covered ones of an opaque colour are the colour.
        for (; i + 16 <= n; i += 16) {
            const __m128i m16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(m16, zero)) == 0xFFFF) continue;
            uint8_t* q = p + i * 4;
            if (solidCovers && _mm_movemask_epi8(_mm_cmpeq_epi8(m16, full)) == 0xFFFF) {
                for (int k = 0; k < 4; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(q + k * 16), solid);
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                uint32_t m4;
                std::memcpy(&m4, m + i + k * 4, 4);
                Four(q + k * 16, m4);
            }
        }
        Rest(p, m, i, n);
    }
};

void BlendMaskSse2(const MaskBlend& j) {
    const MaskSse2 k(j);
    const size_t bytes = static_cast<size_t>(j.w) * 4;
    for (int y = 0; y < std::min(j.h, kRowsAhead); ++y) PrefetchRow(j.dst + y * j.dstPitch, bytes);
    for (int y = 0; y < j.h; ++y) {
        if (y + kRowsAhead < j.h) PrefetchRow(j.dst + (y + kRowsAhead) * j.dstPitch, bytes);
        k.Row(j.dst + y * j.dstPitch, j.mask + y * j.maskPitch, j.w);
    }
}

// Four pixels at a time over opaque pixels: every byte (v * A + d * (255 - A)) / 255 rounded, the
// alpha byte included (255 in, 255 out). Lanes hold at most 255 * 255 plus 128, so 16-bit
// unsigned arithmetic never overflows.
struct RunSse2 {
    const uint8_t* v;
    int A;
    __m128i zero = _mm_setzero_si128();
    __m128i inv = _mm_set1_epi16(static_cast<short>(255 - A));
    __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i src = _mm_setr_epi16(static_cast<short>(v[0] * A), static_cast<short>(v[1] * A),
                                 static_cast<short>(v[2] * A), static_cast<short>(255 * A),
                                 static_cast<short>(v[0] * A), static_cast<short>(v[1] * A),
                                 static_cast<short>(v[2] * A), static_cast<short>(255 * A));

    RunSse2(const uint8_t* colour, int alpha) : v(colour), A(alpha) {}

    [[gnu::always_inline]] void Four(uint8_t* q) const {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, opaque), opaque)) != 0xFFFF) {
            BlendRunPlain(q, 4, v, A);
            return;
        }
        const __m128i lo = Div255x8(_mm_add_epi16(src, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv)));
        const __m128i hi = Div255x8(_mm_add_epi16(src, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm_packus_epi16(lo, hi));
    }

    [[gnu::always_inline]] void Rest(uint8_t* p, int i, int n) const {
        for (; i + 4 <= n; i += 4) Four(p + i * 4);
        BlendRunPlain(p + i * 4, n - i, v, A);
    }
};

// Four source pixels at a time over opaque pixels: each one's alpha, faded, in all four of its
// lanes; its colour tinted, its alpha lane 255 so the result stays opaque. An alpha of 0 leaves
// the pixel under it as it was, as the formula does.
struct TexelsSse2 {
    const TexelBlend& j;
    __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255);
    __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i fade = _mm_set1_epi16(static_cast<short>(j.fade));
    __m128i tint = _mm_setr_epi16(j.tint[0], j.tint[1], j.tint[2], 255, j.tint[0], j.tint[1], j.tint[2], 255);
    __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    bool white = j.tint[0] == 255 && j.tint[1] == 255 && j.tint[2] == 255;
    bool full = white && j.fade == 255;

    explicit TexelsSse2(const TexelBlend& job) : j(job) {}

    // Two pixels' source (16-bit lanes) over two pixels under them.
    [[gnu::always_inline]] __m128i Two(__m128i s, __m128i d) const {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        a = Div255x8(_mm_mullo_epi16(a, fade));
        if (!white) s = Div255x8(_mm_mullo_epi16(s, tint));
        s = _mm_or_si128(_mm_and_si128(s, colourLanes), alphaLane);
        return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(k255, a))));
    }

    [[gnu::always_inline]] void Four(uint8_t* p, int i) const {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(j.texels + i * 4));
        const int alphas = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque));
        // Four clear texels leave what lies under them; four opaque ones at full strength and
        // untinted are themselves, whatever lies under them.
        if (!j.solid && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), zero)) == 0xFFFF) return;
        if (!j.solid && full && alphas == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), s);
            return;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, opaque), opaque)) != 0xFFFF) {
            TexelBlend one = j;
            one.texels += i * 4;
            if (one.solid) one.solid += i * 4;
            return BlendTexelsPlain(p, 4, one);
        }
        __m128i out = _mm_packus_epi16(Two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                       Two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        if (j.solid) {
            const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(j.solid + i * 4));
            const __m128i none = _mm_cmpeq_epi32(k, zero);
            out = _mm_or_si128(_mm_and_si128(none, out), _mm_andnot_si128(none, k));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
    }

    void Run(uint8_t* p, int n) const {
        int i = 0;
        for (; i + 4 <= n; i += 4) Four(p + i * 4, i);
        TexelBlend rest = j;
        rest.texels += i * 4;
        if (rest.solid) rest.solid += i * 4;
        BlendTexelsPlain(p + i * 4, n - i, rest);
    }
};
#endif

#if defined(__x86_64__)
// Eight pixels at a time in 256-bit lanes, the same arithmetic as the four-pixel loops.
[[gnu::always_inline, gnu::target("avx2")]] inline __m256i Div255x16(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

[[gnu::target("avx2")]] void BlendMaskAvx2(const MaskBlend& j) {
    const MaskSse2 four(j);
    const __m256i zero = _mm256_setzero_si256(), k255 = _mm256_set1_epi16(255);
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(j.alpha));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i src =
        _mm256_setr_epi16(j.r, j.g, j.b, 255, j.r, j.g, j.b, 255, j.r, j.g, j.b, 255, j.r, j.g, j.b, 255);
    const __m256i solid = _mm256_set1_epi32(static_cast<int>(j.r | j.g << 8 | j.b << 16 | 0xFF000000u));
    // Each pixel's alpha (a 16-bit lane of eight) spread over its four channels: pixels 0, 1 | 4, 5
    // for the low halves of the 128-bit lanes, 2, 3 | 6, 7 for the high ones, as unpacking the
    // destination's bytes lays them out.
    auto spread = [](int a, int b) {
        return _mm_setr_epi8(
            static_cast<char>(2 * a), static_cast<char>(2 * a + 1), static_cast<char>(2 * a),
            static_cast<char>(2 * a + 1), static_cast<char>(2 * a), static_cast<char>(2 * a + 1),
            static_cast<char>(2 * a), static_cast<char>(2 * a + 1), static_cast<char>(2 * b),
            static_cast<char>(2 * b + 1), static_cast<char>(2 * b), static_cast<char>(2 * b + 1),
            static_cast<char>(2 * b), static_cast<char>(2 * b + 1), static_cast<char>(2 * b),
            static_cast<char>(2 * b + 1));
    };
    const __m256i spreadLo = _mm256_setr_m128i(spread(0, 1), spread(4, 5));
    const __m256i spreadHi = _mm256_setr_m128i(spread(2, 3), spread(6, 7));
    const bool solidCovers = j.alpha == 255;
    const size_t bytes = static_cast<size_t>(j.w) * 4;
    for (int y = 0; y < std::min(j.h, kRowsAhead); ++y) PrefetchRow(j.dst + y * j.dstPitch, bytes);
    for (int y = 0; y < j.h; ++y) {
        if (y + kRowsAhead < j.h) PrefetchRow(j.dst + (y + kRowsAhead) * j.dstPitch, bytes);
        uint8_t* p = j.dst + y * j.dstPitch;
        const uint8_t* m = j.mask + y * j.maskPitch;
        int i = 0;
        for (; i + 8 <= j.w; i += 8) {
            uint64_t m8;
            std::memcpy(&m8, m + i, 8);
            if (m8 == 0) continue;
            uint8_t* q = p + i * 4;
            if (m8 == ~uint64_t{0} && solidCovers) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), solid);
                continue;
            }
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, opaque), opaque)) != -1) {
                four.Four(q, static_cast<uint32_t>(m8));
                four.Four(q + 16, static_cast<uint32_t>(m8 >> 32));
                continue;
            }
            const __m128i a8 = Div255x8(
                _mm_mullo_epi16(_mm_cvtepu8_epi16(_mm_cvtsi64_si128(static_cast<long long>(m8))), alpha));
            const __m256i both = _mm256_broadcastsi128_si256(a8);
            const __m256i aLo = _mm256_shuffle_epi8(both, spreadLo),
                          aHi = _mm256_shuffle_epi8(both, spreadHi);
            __m256i lo = _mm256_unpacklo_epi8(d, zero), hi = _mm256_unpackhi_epi8(d, zero);
            lo = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(src, aLo),
                                            _mm256_mullo_epi16(lo, _mm256_sub_epi16(k255, aLo))));
            hi = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(src, aHi),
                                            _mm256_mullo_epi16(hi, _mm256_sub_epi16(k255, aHi))));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), _mm256_packus_epi16(lo, hi));
        }
        four.Rest(p, m, i, j.w);
    }
}

[[gnu::target("avx2")]] void BlendRunAvx2(uint8_t* p, int n, const uint8_t v[4], int A) {
    const RunSse2 four(v, A);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i inv = _mm256_set1_epi16(static_cast<short>(255 - A));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i src = _mm256_broadcastsi128_si256(four.src);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint8_t* q = p + i * 4;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, opaque), opaque)) != -1) {
            four.Four(q);
            four.Four(q + 16);
            continue;
        }
        const __m256i lo =
            Div255x16(_mm256_add_epi16(src, _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inv)));
        const __m256i hi =
            Div255x16(_mm256_add_epi16(src, _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inv)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), _mm256_packus_epi16(lo, hi));
    }
    four.Rest(p, i, n);
}
#endif

}  // namespace

Simd BestSimd() {
    static const Simd best = Detect();
    return best;
}

Simd ActiveSimd() { return Chosen().load(std::memory_order_relaxed); }

Simd UseSimd(Simd simd) { return Chosen().exchange(std::min(simd, BestSimd())); }

namespace {

// A block of 64 pixels is written once and copied along the run, so the source of every copy
// stays in the nearest cache and the run costs about what a memset does.
void FillPixelsPlain(uint8_t* p, size_t n, const uint8_t v[4]) {
    if (v[0] == v[1] && v[1] == v[2] && v[2] == v[3]) {
        std::memset(p, v[0], n * 4);
        return;
    }
    constexpr size_t kBlock = 64;
    uint8_t block[kBlock * 4];
    for (size_t i = 0; i < kBlock; ++i) std::memcpy(block + i * 4, v, 4);
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) std::memcpy(p + i * 4, block, sizeof block);
    std::memcpy(p + i * 4, block, (n - i) * 4);
}

// The pixel stored straight from a register, all but the first and last stores aligned: a run
// of whole pixels starting on a pixel boundary repeats its four bytes from every aligned address.
// The first store may overlap the aligned ones and the last one ends the run exactly.
#if defined(__SSE2__)
void FillPixelsSse2(uint8_t* p, size_t n, uint32_t pixel) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(pixel));
    uint8_t* const end = p + n * 4;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    uint8_t* q = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 16) & ~uintptr_t{15});
    for (; q + 64 <= end; q += 64)
        for (int k = 0; k < 4; ++k) _mm_store_si128(reinterpret_cast<__m128i*>(q + k * 16), v);
    for (; q + 16 <= end; q += 16) _mm_store_si128(reinterpret_cast<__m128i*>(q), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 16), v);
}
#endif

#if defined(__x86_64__)
[[gnu::target("avx2")]] void FillPixelsAvx2(uint8_t* p, size_t n, uint32_t pixel) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(pixel));
    uint8_t* const end = p + n * 4;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    uint8_t* q = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 32) & ~uintptr_t{31});
    for (; q + 128 <= end; q += 128)
        for (int k = 0; k < 4; ++k) _mm256_store_si256(reinterpret_cast<__m256i*>(q + k * 32), v);
    for (; q + 32 <= end; q += 32) _mm256_store_si256(reinterpret_cast<__m256i*>(q), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 32), v);
}
#endif

}  // namespace

void FillPixels(uint8_t* p, size_t n, const uint8_t v[4], Simd simd) {
    if (n == 0) return;
    uint32_t pixel;
    std::memcpy(&pixel, v, 4);
    // The wide stores need a run of at least one register's width starting on a pixel boundary.
    const bool onPixels = reinterpret_cast<uintptr_t>(p) % 4 == 0;
    switch (simd) {
#if defined(__x86_64__)
        case Simd::Avx2:
            if (onPixels && n >= 8) return FillPixelsAvx2(p, n, pixel);
            [[fallthrough]];
#endif
#if defined(__SSE2__)
        case Simd::Sse2:
            if (onPixels && n >= 4) return FillPixelsSse2(p, n, pixel);
            break;
#endif
        default:
            break;
    }
    if (n < 4) {
        for (size_t i = 0; i < n; ++i) std::memcpy(p + i * 4, &pixel, 4);
        return;
    }
    FillPixelsPlain(p, n, v);
}

void BlendRun(uint8_t* p, int n, const uint8_t v[4], int A, Simd simd) {
    switch (simd) {
#if defined(__x86_64__)
        case Simd::Avx2:
            return BlendRunAvx2(p, n, v, A);
#endif
#if defined(__SSE2__)
        case Simd::Sse2:
            return RunSse2(v, A).Rest(p, 0, n);
#endif
        default:
            return BlendRunPlain(p, n, v, A);
    }
}

void BlendMask(const MaskBlend& j, Simd simd) {
    if (j.w <= 0 || j.h <= 0 || j.alpha <= 0) return;
    switch (simd) {
#if defined(__x86_64__)
        case Simd::Avx2:
            return BlendMaskAvx2(j);
#endif
#if defined(__SSE2__)
        case Simd::Sse2:
            return BlendMaskSse2(j);
#endif
        default:
            for (int y = 0; y < j.h; ++y)
                MaskRowPlain(j.dst + y * j.dstPitch, j.mask + y * j.maskPitch, j.w, j);
    }
}

void BlendTexels(uint8_t* p, int n, const TexelBlend& j, Simd simd) {
    if (n <= 0 || (j.fade == 0 && !j.solid)) return;
#if defined(__SSE2__)
    if (simd != Simd::None) return TexelsSse2(j).Run(p, n);
#endif
    (void)simd;
    BlendTexelsPlain(p, n, j);
}

}  // namespace engine::render
