#include "engine/render/software_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Eight pixels at a time where the processor has AVX2 (chosen when the program starts; the
// build itself targets any x86-64). The numbers are the same as four at a time.
#define AURADUEL_AVX2 1
#define AURADUEL_TARGET_AVX2 __attribute__((target("avx2")))
#endif

namespace engine {

namespace {

// x / 255, rounded, for x in 0..255 × 255 × 2.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline Rgba8 Modulate(Rgba8 s, Rgba8 c) {
    return {static_cast<uint8_t>(Div255(s.r * c.r)), static_cast<uint8_t>(Div255(s.g * c.g)),
            static_cast<uint8_t>(Div255(s.b * c.b)), static_cast<uint8_t>(Div255(s.a * c.a))};
}

inline uint32_t Pack(Rgba8 p) {
    return std::bit_cast<uint32_t>(p);
}
inline Rgba8 Unpack(uint32_t v) {
    return std::bit_cast<Rgba8>(v);
}
// Two 8-bit channels in the 16-bit lanes of `x` (each at most 255 × 255 + 382), divided by 255.
inline uint32_t Lanes255(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The SDL renderer's blend equations on straight-alpha pixels, two channels per multiply.
template <BlendMode B>
inline void Put(Rgba8& dst, Rgba8 src) {
    if constexpr (B == BlendMode::Opaque) {
        dst = src;
    } else if constexpr (B == BlendMode::Alpha) {
        const uint32_t s = Pack(src), a = s >> 24;
        if (a == 0) return;
        if (a == 255) {
            dst = src;
            return;
        }
        const uint32_t d = Pack(dst), ia = 255 - a;
        // red and blue; green and alpha (the source's alpha term is a × 255).
        const uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia;
        const uint32_t ga = (((s >> 8) & 0xFFu) | 0x00FF0000u) * a + ((d >> 8) & 0x00FF00FFu) * ia;
        dst = Unpack(Lanes255(rb) | (Lanes255(ga) << 8));
    } else if constexpr (B == BlendMode::Additive) {
        const uint32_t s = Pack(src), a = s >> 24;
        if (a == 0) return;
        const uint32_t d = Pack(dst);
        uint32_t rb = (d & 0x00FF00FFu) + Lanes255((s & 0x00FF00FFu) * a);
        uint32_t g = ((d >> 8) & 0xFFu) + Lanes255(((s >> 8) & 0xFFu) * a);
        // Saturate each lane at 255.
        const uint32_t over = rb & 0x01000100u;
        rb = (rb | (over - (over >> 8))) & 0x00FF00FFu;
        g = g > 255 ? 255 : g;
        dst = Unpack(rb | (g << 8) | (d & 0xFF000000u));
    } else {  // Multiply: d × s + d × (1 − a)
        const uint32_t ia = 255 - src.a;
        dst.r = static_cast<uint8_t>(std::min<uint32_t>(255, Div255(src.r * dst.r + dst.r * ia)));
        dst.g = static_cast<uint8_t>(std::min<uint32_t>(255, Div255(src.g * dst.g + dst.g * ia)));
        dst.b = static_cast<uint8_t>(std::min<uint32_t>(255, Div255(src.b * dst.b + dst.b * ia)));
    }
}

#if defined(__SSE2__)
// x / 255 rounded, in each 16-bit lane (x at most 255 × 255).
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Alpha blend of n source pixels (times `tint` when Tint) over n target pixels, four at a time;
// the same numbers as Modulate and Put<Alpha>. Groups wholly clear are skipped and groups
// wholly opaque copied.
template <bool Tint>
void BlendRowAlphaSimd(Rgba8* dst, const Rgba8* src, int n, Rgba8 tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i rgbMask = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i t16 =
        _mm_set_epi16(tint.a, tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        if constexpr (Tint) {
            slo = Div255x8(_mm_mullo_epi16(slo, t16));
            shi = Div255x8(_mm_mullo_epi16(shi, t16));
            s = _mm_packus_epi16(slo, shi);
        }
        const __m128i a = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, full)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        auto half = [&](__m128i s16, __m128i d16) {
            __m128i al = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
            al = _mm_shufflehi_epi16(al, _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i ia = _mm_sub_epi16(c255, al);
            const __m128i sv = _mm_or_si128(_mm_and_si128(s16, rgbMask), alpha255);
            return Div255x8(_mm_add_epi16(_mm_mullo_epi16(sv, al), _mm_mullo_epi16(d16, ia)));
        };
        const __m128i lo = half(slo, _mm_unpacklo_epi8(d, zero));
        const __m128i hi = half(shi, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) Put<BlendMode::Alpha>(dst[i], Tint ? Modulate(src[i], tint) : src[i]);
}

#if defined(AURADUEL_AVX2)
// AURADUEL_NO_AVX2 set (to anything) keeps the four-at-a-time paths, so they can be tested and
// compared on a machine that has AVX2.
const bool kHasAvx2 = [] {
    if (std::getenv("AURADUEL_NO_AVX2")) return false;
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

AURADUEL_TARGET_AVX2 inline __m256i Div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha (16-bit lanes, four channels a pixel) in all four of its channels.
AURADUEL_TARGET_AVX2 inline __m256i SpreadAlpha16(__m256i s16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _MM_SHUFFLE(3, 3, 3, 3));
}

// Source over target for pixels widened to 16-bit lanes: (s × a + d × (255 − a)) / 255, the
// alpha channel's source term a × 255.
AURADUEL_TARGET_AVX2 inline __m256i OverHalf16(__m256i s16, __m256i d16) {
    const __m256i rgbMask = _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll);
    const __m256i alpha255 = _mm256_set1_epi64x(static_cast<long long>(0x00FF000000000000ull));
    const __m256i al = SpreadAlpha16(s16);
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), al);
    const __m256i sv = _mm256_or_si256(_mm256_and_si256(s16, rgbMask), alpha255);
    return Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(sv, al), _mm256_mullo_epi16(d16, ia)));
}

// Colour × alpha for pixels widened to 16-bit lanes, the alpha channel zero.
AURADUEL_TARGET_AVX2 inline __m256i GlowHalf16(__m256i s16) {
    const __m256i rgbMask = _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll);
    return Div255x16(_mm256_mullo_epi16(_mm256_and_si256(s16, rgbMask), SpreadAlpha16(s16)));
}

// BlendRowAlphaSimd eight pixels at a time; what is left over goes four at a time.
template <bool Tint>
AURADUEL_TARGET_AVX2 void BlendRowAlphaAvx2(Rgba8* dst, const Rgba8* src, int n, Rgba8 tint) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i t16 =
        _mm256_set1_epi64x(static_cast<long long>(uint64_t{tint.r} | uint64_t{tint.g} << 16 |
                                                  uint64_t{tint.b} << 32 | uint64_t{tint.a} << 48));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
        if constexpr (Tint) {
            slo = Div255x16(_mm256_mullo_epi16(slo, t16));
            shi = Div255x16(_mm256_mullo_epi16(shi, t16));
            s = _mm256_packus_epi16(slo, shi);
        }
        const __m256i a = _mm256_srli_epi32(s, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, full)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i lo = OverHalf16(slo, _mm256_unpacklo_epi8(d, zero));
        const __m256i hi = OverHalf16(shi, _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    // Clean upper halves, or every later SSE instruction waits on them.
    _mm256_zeroupper();
    BlendRowAlphaSimd<Tint>(dst + i, src + i, n - i, tint);
}

void BlendRowAlpha(Rgba8* dst, const Rgba8* src, int n) {
    if (kHasAvx2)
        BlendRowAlphaAvx2<false>(dst, src, n, {});
    else
        BlendRowAlphaSimd<false>(dst, src, n, {});
}
void BlendRowAlphaTinted(Rgba8* dst, const Rgba8* src, int n, Rgba8 tint) {
    if (kHasAvx2)
        BlendRowAlphaAvx2<true>(dst, src, n, tint);
    else
        BlendRowAlphaSimd<true>(dst, src, n, tint);
}
#else
void BlendRowAlpha(Rgba8* dst, const Rgba8* src, int n) {
    BlendRowAlphaSimd<false>(dst, src, n, {});
}
void BlendRowAlphaTinted(Rgba8* dst, const Rgba8* src, int n, Rgba8 tint) {
    BlendRowAlphaSimd<true>(dst, src, n, tint);
}
#endif

// Additive: colour × alpha (times `tint` when Tint) added with saturation, the target's alpha
// kept; as Modulate and Put<Additive>.
template <bool Tint>
void BlendRowAddSimd(Rgba8* dst, const Rgba8* src, int n, Rgba8 tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i rgbMask = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i t16 =
        _mm_set_epi16(tint.a, tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        if constexpr (Tint) {
            slo = Div255x8(_mm_mullo_epi16(slo, t16));
            shi = Div255x8(_mm_mullo_epi16(shi, t16));
        }
        auto half = [&](__m128i s16) {
            __m128i al = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
            al = _mm_shufflehi_epi16(al, _MM_SHUFFLE(3, 3, 3, 3));
            return Div255x8(_mm_mullo_epi16(_mm_and_si128(s16, rgbMask), al));
        };
        const __m128i add = _mm_packus_epi16(half(slo), half(shi));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(d, add));
    }
    for (; i < n; ++i) Put<BlendMode::Additive>(dst[i], Tint ? Modulate(src[i], tint) : src[i]);
}

#if defined(AURADUEL_AVX2)
template <bool Tint>
AURADUEL_TARGET_AVX2 void BlendRowAddAvx2(Rgba8* dst, const Rgba8* src, int n, Rgba8 tint) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i t16 =
        _mm256_set1_epi64x(static_cast<long long>(uint64_t{tint.r} | uint64_t{tint.g} << 16 |
                                                  uint64_t{tint.b} << 32 | uint64_t{tint.a} << 48));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), zero)) == -1)
            continue;
        __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
        if constexpr (Tint) {
            slo = Div255x16(_mm256_mullo_epi16(slo, t16));
            shi = Div255x16(_mm256_mullo_epi16(shi, t16));
        }
        const __m256i add = _mm256_packus_epi16(GlowHalf16(slo), GlowHalf16(shi));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_adds_epu8(d, add));
    }
    _mm256_zeroupper();
    BlendRowAddSimd<Tint>(dst + i, src + i, n - i, tint);
}

void BlendRowAdd(Rgba8* dst, const Rgba8* src, int n) {
    if (kHasAvx2)
        BlendRowAddAvx2<false>(dst, src, n, {});
    else
        BlendRowAddSimd<false>(dst, src, n, {});
}
void BlendRowAddTinted(Rgba8* dst, const Rgba8* src, int n, Rgba8 tint) {
    if (kHasAvx2)
        BlendRowAddAvx2<true>(dst, src, n, tint);
    else
        BlendRowAddSimd<true>(dst, src, n, tint);
}
#else
void BlendRowAdd(Rgba8* dst, const Rgba8* src, int n) {
    BlendRowAddSimd<false>(dst, src, n, {});
}
void BlendRowAddTinted(Rgba8* dst, const Rgba8* src, int n, Rgba8 tint) {
    BlendRowAddSimd<true>(dst, src, n, tint);
}
#endif
#else
void BlendRowAdd(Rgba8* dst, const Rgba8* src, int n) {
    for (int i = 0; i < n; ++i) Put<BlendMode::Additive>(dst[i], src[i]);
}
void BlendRowAddTinted(Rgba8* dst, const Rgba8* src, int n, Rgba8 tint) {
    for (int i = 0; i < n; ++i) Put<BlendMode::Additive>(dst[i], Modulate(src[i], tint));
}
void BlendRowAlpha(Rgba8* dst, const Rgba8* src, int n) {
    for (int i = 0; i < n; ++i) Put<BlendMode::Alpha>(dst[i], src[i]);
}
void BlendRowAlphaTinted(Rgba8* dst, const Rgba8* src, int n, Rgba8 tint) {
    for (int i = 0; i < n; ++i) Put<BlendMode::Alpha>(dst[i], Modulate(src[i], tint));
}
#endif

// Asks for n pixels to be brought into the cache.
inline void Prefetch(const Rgba8* p, int n) {
#if defined(__SSE2__)
    const char* c = reinterpret_cast<const char*>(p);
    const char* end = reinterpret_cast<const char*>(p + n);
    for (; c < end; c += 64) _mm_prefetch(c, _MM_HINT_T0);
#else
    (void)p;
    (void)n;
#endif
}

// Whether every one of n pixels is opaque.
bool AllOpaque(const Rgba8* p, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 16 <= n; i += 16) {
        __m128i all = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        all = _mm_and_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 4)));
        all = _mm_and_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8)));
        all = _mm_and_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 12)));
        const __m128i a = _mm_and_si128(all, alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) != 0xFFFF) return false;
    }
#endif
    for (; i < n; ++i)
        if (p[i].a != 255) return false;
    return true;
}

#if defined(AURADUEL_AVX2)
// A magnified or mirrored row four pixels at a time: four target pixels show at most four
// neighbouring texels, so each group is one 16-byte load at `first[g]` and one byte shuffle
// (`picks[g]`); the plan is the same for every row of a rectangle.
AURADUEL_TARGET_AVX2 void ExpandRow(Rgba8* out, const Rgba8* src, const int* first,
                                    const std::array<uint8_t, 16>* picks, int groups) {
    for (int g = 0; g < groups; ++g) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + first[g]));
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picks[g].data()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * g), _mm_shuffle_epi8(t, p));
    }
}
#endif

// Only the alpha channel changes when the tint is white with some transparency (fades).
inline Rgba8 ModulateAlpha(Rgba8 s, uint32_t a) {
    s.a = static_cast<uint8_t>(Div255(s.a * a));
    return s;
}

// One row: source pixels src[0..n) (texels, gathered by the caller when scaled or mirrored)
// times `tint` when Tint, blended over d[0..n).
template <BlendMode B, bool Tint>
void Span(Rgba8* d, const Rgba8* src, int n, Rgba8 tint) {
    if constexpr (B == BlendMode::Alpha) {
        if constexpr (Tint)
            BlendRowAlphaTinted(d, src, n, tint);
        else
            BlendRowAlpha(d, src, n);
    } else if constexpr (B == BlendMode::Additive) {
        if constexpr (Tint)
            BlendRowAddTinted(d, src, n, tint);
        else
            BlendRowAdd(d, src, n);
    } else {
        const bool alphaOnly = tint.r == 255 && tint.g == 255 && tint.b == 255;
        for (int i = 0; i < n; ++i) {
            Rgba8 s = src[i];
            if constexpr (Tint) s = alphaOnly ? ModulateAlpha(s, tint.a) : Modulate(s, tint);
            Put<B>(d[i], s);
        }
    }
}

// The instance for blend mode `b` of a function templated on it: Table::For<B>().
template <class Table>
auto ByBlend(BlendMode b) {
    switch (b) {
        case BlendMode::Opaque:
            return Table::template For<BlendMode::Opaque>();
        case BlendMode::Additive:
            return Table::template For<BlendMode::Additive>();
        case BlendMode::Multiply:
            return Table::template For<BlendMode::Multiply>();
        case BlendMode::Alpha:
            break;
    }
    return Table::template For<BlendMode::Alpha>();
}

// One row of a smoothly scaled rectangle: each target pixel mixes the four texels around its
// centre; cols[i] / cols[i] + step[i] are the two columns, fx[i] the weight of the right one
// (0..256), rows r0 / r1 with fy the weight of the lower one.
template <BlendMode B, bool Tint>
void SpanLinear(Rgba8* d, const Rgba8* r0, const Rgba8* r1, const int* cols, const int* step,
                const int* fx, int fy, int n, Rgba8 tint) {
    const int gy = 256 - fy;
    for (int i = 0; i < n; ++i) {
        const int c0 = cols[i], c1 = c0 + step[i];
        const int wx = fx[i], gx = 256 - wx;
        const Rgba8 a = r0[c0], b = r0[c1], c = r1[c0], e = r1[c1];
        auto mix = [&](uint8_t p, uint8_t q, uint8_t r, uint8_t t) {
            const int top = p * gx + q * wx, bottom = r * gx + t * wx;
            return static_cast<uint8_t>((top * gy + bottom * fy + 32768) >> 16);
        };
        Rgba8 s{mix(a.r, b.r, c.r, e.r), mix(a.g, b.g, c.g, e.g), mix(a.b, b.b, c.b, e.b),
                mix(a.a, b.a, c.a, e.a)};
        if constexpr (Tint) s = Modulate(s, tint);
        Put<B>(d[i], s);
    }
}

using LinearFn = void (*)(Rgba8*, const Rgba8*, const Rgba8*, const int*, const int*, const int*,
                          int, int, Rgba8);

template <bool Tint>
struct LinearTable {
    template <BlendMode B>
    static LinearFn For() {
        return SpanLinear<B, Tint>;
    }
};
template <bool Tint>
LinearFn PickLinear(BlendMode b) {
    return ByBlend<LinearTable<Tint>>(b);
}

template <BlendMode B>
void FillSpan(Rgba8* d, int n, Rgba8 c) {
    if constexpr (B == BlendMode::Opaque) {
        std::fill(d, d + n, c);
    } else {
        if (B == BlendMode::Alpha && c.a == 255) {
            std::fill(d, d + n, c);
            return;
        }
        for (int i = 0; i < n; ++i) Put<B>(d[i], c);
    }
}

using SpanFn = void (*)(Rgba8*, const Rgba8*, int, Rgba8);
using FillFn = void (*)(Rgba8*, int, Rgba8);

template <bool Tint>
struct SpanTable {
    template <BlendMode B>
    static SpanFn For() {
        return Span<B, Tint>;
    }
};
template <bool Tint>
SpanFn PickSpan(BlendMode b) {
    return ByBlend<SpanTable<Tint>>(b);
}

struct FillTable {
    template <BlendMode B>
    static FillFn For() {
        return FillSpan<B>;
    }
};
FillFn PickFill(BlendMode b) {
    return ByBlend<FillTable>(b);
}

// One row of a triangle: weights, texture coordinates and their steps at the first pixel.
struct TriRow {
    const Image* img;
    float tx0, tx1, ty0, ty1;  // texel clamp (upper bounds just below the next texel)
    Rgba8 ca, cb, cc;
    float wa, wb, dwa, dwb;
    float u, v, dudx, dvdx;
};
using TriRowFn = void (*)(Rgba8*, int, const TriRow&);

// The texels under pixels k0 .. k0 + m of a triangle row. Each pixel's coordinate is worked out
// on its own (start + k × step) rather than by a running sum: the sum's rounding drifted along
// the row, and its chain of dependent additions was the whole cost of a row.
#if defined(AURADUEL_AVX2)
// Eight at a time with the processor's gather, the same operations lane for lane (no fused
// multiply-add: the numbers are those of the four-at-a-time loop). Returns the pixels done.
AURADUEL_TARGET_AVX2 int GatherRowAvx2(Rgba8* out, int k0, int m, const TriRow& r) {
    const int* base = reinterpret_cast<const int*>(r.img->data());
    const __m256 u = _mm256_set1_ps(r.u), du = _mm256_set1_ps(r.dudx);
    const __m256 v = _mm256_set1_ps(r.v), dv = _mm256_set1_ps(r.dvdx);
    const __m256 lox = _mm256_set1_ps(r.tx0), hix = _mm256_set1_ps(r.tx1);
    const __m256 loy = _mm256_set1_ps(r.ty0), hiy = _mm256_set1_ps(r.ty1);
    const __m256 wf = _mm256_set1_ps(static_cast<float>(r.img->width()));
    const __m256 eight = _mm256_set1_ps(8.0f);
    const int lastStart = r.img->width() * r.img->height() - 8;  // a load of eight stays inside
    __m256 kf = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(k0)),
                              _mm256_set_ps(7, 6, 5, 4, 3, 2, 1, 0));
    int k = 0;
    for (; k + 8 <= m; k += 8) {
        const __m256 x =
            _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(u, _mm256_mul_ps(kf, du)), lox), hix);
        const __m256 y =
            _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(v, _mm256_mul_ps(kf, dv)), loy), hiy);
        const __m256 tx = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(x));
        const __m256 ty = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(y));
        const __m256i idx = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(ty, wf), tx));
        // Mostly the eight texels lie within eight of each other on one texel row (a layer
        // turned by a fraction of a degree in a shake, magnified): one load and a shuffle, much
        // cheaper than the gather. Indices along a row are monotonic, so the least is an end.
        const int first = _mm256_extract_epi32(idx, 0), last = _mm256_extract_epi32(idx, 7);
        const int lo = std::min(first, last);
        const __m256i rel = _mm256_sub_epi32(idx, _mm256_set1_epi32(lo));
        __m256i texels;
        if (lo <= lastStart && _mm256_testz_si256(rel, _mm256_set1_epi32(~7)))
            texels = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + lo)), rel);
        else
            texels = _mm256_i32gather_epi32(base, idx, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), texels);
        kf = _mm256_add_ps(kf, eight);
    }
    return k;
}
#endif

void GatherRow(Rgba8* out, int k0, int m, const TriRow& r) {
    const Rgba8* base = r.img->data();
    const int w = r.img->width();
    int k = 0;
#if defined(__SSE2__)
    // Texel indices are exact in floats below 2^24.
    if (static_cast<int64_t>(w) * r.img->height() < (int64_t{1} << 24)) {
#if defined(AURADUEL_AVX2)
        if (kHasAvx2) k = GatherRowAvx2(out, k0, m, r);
#endif
        const __m128 u = _mm_set1_ps(r.u), du = _mm_set1_ps(r.dudx);
        const __m128 v = _mm_set1_ps(r.v), dv = _mm_set1_ps(r.dvdx);
        const __m128 lox = _mm_set1_ps(r.tx0), hix = _mm_set1_ps(r.tx1);
        const __m128 loy = _mm_set1_ps(r.ty0), hiy = _mm_set1_ps(r.ty1);
        const __m128 wf = _mm_set1_ps(static_cast<float>(w)), four = _mm_set1_ps(4.0f);
        __m128 kf = _mm_add_ps(_mm_set1_ps(static_cast<float>(k0 + k)), _mm_set_ps(3, 2, 1, 0));
        alignas(16) int idx[4];
        for (; k + 4 <= m; k += 4) {
            const __m128 x = _mm_min_ps(_mm_max_ps(_mm_add_ps(u, _mm_mul_ps(kf, du)), lox), hix);
            const __m128 y = _mm_min_ps(_mm_max_ps(_mm_add_ps(v, _mm_mul_ps(kf, dv)), loy), hiy);
            const __m128 tx = _mm_cvtepi32_ps(_mm_cvttps_epi32(x));
            const __m128 ty = _mm_cvtepi32_ps(_mm_cvttps_epi32(y));
            _mm_store_si128(reinterpret_cast<__m128i*>(idx),
                            _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(ty, wf), tx)));
            out[k] = base[idx[0]];
            out[k + 1] = base[idx[1]];
            out[k + 2] = base[idx[2]];
            out[k + 3] = base[idx[3]];
            kf = _mm_add_ps(kf, four);
        }
    }
#endif
    for (; k < m; ++k) {
        const float kf = static_cast<float>(k0 + k);
        const int tx = static_cast<int>(std::clamp(r.u + kf * r.dudx, r.tx0, r.tx1));
        const int ty = static_cast<int>(std::clamp(r.v + kf * r.dvdx, r.ty0, r.ty1));
        out[k] = base[static_cast<size_t>(ty) * w + tx];
    }
}

template <BlendMode B, bool Textured, bool Uniform, bool Tint>
void TriSpan(Rgba8* d, int n, const TriRow& r) {
    if constexpr (Textured && Uniform) {
        // The texels a chunk at a time, then the chunk blended as a rectangle's row is.
        constexpr int kChunk = 256;
        Rgba8 gathered[kChunk];
        for (int i = 0; i < n; i += kChunk) {
            const int m = std::min(kChunk, n - i);
            GatherRow(gathered, i, m, r);
            Span<B, Tint>(d + i, gathered, m, r.ca);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const float kf = static_cast<float>(i);
        Rgba8 s = r.ca;
        if constexpr (!Uniform) {
            const float wa = r.wa + kf * r.dwa, wb = r.wb + kf * r.dwb, wc = 1.0f - wa - wb;
            auto mix = [&](uint8_t ca, uint8_t cb, uint8_t cc) {
                const float m = ca * wa + cb * wb + cc * wc;
                return static_cast<uint8_t>(std::clamp(m + 0.5f, 0.0f, 255.0f));
            };
            s = {mix(r.ca.r, r.cb.r, r.cc.r), mix(r.ca.g, r.cb.g, r.cc.g),
                 mix(r.ca.b, r.cb.b, r.cc.b), mix(r.ca.a, r.cb.a, r.cc.a)};
        }
        if constexpr (Textured) {
            const int tx = static_cast<int>(std::clamp(r.u + kf * r.dudx, r.tx0, r.tx1));
            const int ty = static_cast<int>(std::clamp(r.v + kf * r.dvdx, r.ty0, r.ty1));
            const Rgba8 t = r.img->Row(ty)[tx];
            if constexpr (Tint)
                s = Modulate(t, s);
            else
                s = t;
        }
        Put<B>(d[i], s);
    }
}

template <BlendMode B>
TriRowFn PickTriRowFor(bool textured, bool uniform, bool tint) {
    if (!textured)
        return uniform ? TriSpan<B, false, true, false> : TriSpan<B, false, false, false>;
    if (!uniform) return TriSpan<B, true, false, true>;
    return tint ? TriSpan<B, true, true, true> : TriSpan<B, true, true, false>;
}

struct TriTable {
    template <BlendMode B>
    static TriRowFn (*For())(bool, bool, bool) {
        return PickTriRowFor<B>;
    }
};
TriRowFn PickTriRow(BlendMode b, bool textured, bool uniform, bool tint) {
    return ByBlend<TriTable>(b)(textured, uniform, tint);
}

constexpr Rgba8 kWhite{255, 255, 255, 255};

// The texel range [lo, hi] that coordinates a..b (texels, either order) span, inside 0..size-1.
void TexelRange(float a, float b, int size, int& lo, int& hi) {
    const float mn = std::min(a, b), mx = std::max(a, b);
    lo = static_cast<int>(std::floor(mn));
    hi = mx > mn ? static_cast<int>(std::ceil(mx)) - 1 : lo;
    lo = std::clamp(lo, 0, size - 1);
    hi = std::clamp(hi, lo, size - 1);
}

}  // namespace

void SoftwareRaster::SetTarget(Rgba8* pixels, int width, int height, int pitch) {
    Settle();
    pixels_ptr_ = pixels;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pitch_ = pitch;
    SetClip({});
    if (columns_.size() < static_cast<size_t>(width_)) {
        columns_.resize(static_cast<size_t>(width_));
        steps_.resize(static_cast<size_t>(width_));
        weights_.resize(static_cast<size_t>(width_));
    }
    if (rowTexels_.size() < static_cast<size_t>(width_))
        rowTexels_.resize(static_cast<size_t>(width_));
    const size_t groups = static_cast<size_t>(width_) / 4 + 1;
    if (groupFirst_.size() < groups) {
        groupFirst_.resize(groups);
        groupPicks_.resize(groups);
    }
}

void SoftwareRaster::SetClip(const RectInt& r) {
    if (r.width <= 0 || r.height <= 0) {
        clipX0_ = clipY0_ = 0;
        clipX1_ = width_;
        clipY1_ = height_;
        return;
    }
    clipX0_ = std::clamp(r.x, 0, width_);
    clipY0_ = std::clamp(r.y, 0, height_);
    clipX1_ = std::clamp(r.x + r.width, clipX0_, width_);
    clipY1_ = std::clamp(r.y + r.height, clipY0_, height_);
}

void SoftwareRaster::ClearLater(Rgba8 color) {
    clearPending_ = pixels_ptr_ != nullptr;
    clearColor_ = color;
}

void SoftwareRaster::Settle() {
    if (!clearPending_) return;
    clearPending_ = false;
    FillRows(0, height_);
}

void SoftwareRaster::FillRows(int y0, int y1) {
    // Locals: the byte stores could alias the members, which would then be read again for every
    // pixel (four times slower).
    const Rgba8 c = clearColor_;
    Rgba8* const base = pixels_ptr_;
    const size_t w = static_cast<size_t>(width_), pitch = static_cast<size_t>(pitch_);
    if (pitch == w) {
        std::fill(base + static_cast<size_t>(y0) * w, base + static_cast<size_t>(y1) * w, c);
        return;
    }
    for (int y = y0; y < y1; ++y) std::fill_n(base + static_cast<size_t>(y) * pitch, w, c);
}

void SoftwareRaster::Clear(Rgba8 color) {
    Settle();
    for (int y = clipY0_; y < clipY1_; ++y) std::fill(Row(y) + clipX0_, Row(y) + clipX1_, color);
    pixels_ += static_cast<int64_t>(clipX1_ - clipX0_) * (clipY1_ - clipY0_);
}

void SoftwareRaster::DrawRect(const Image* image, float x0, float y0, float x1, float y1, float u0,
                              float v0, float u1, float v1, Rgba8 color, BlendMode blend,
                              bool smooth, uint64_t cacheKey) {
    if (!pixels_ptr_ || !(x0 == x0) || !(y0 == y0) || !(x1 == x1) || !(y1 == y1)) return;
    // Keep the texel mapping while putting the corners in order.
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(u0, u1);
    }
    if (y1 < y0) {
        std::swap(y0, y1);
        std::swap(v0, v1);
    }
    // Pixels whose centres lie in [x0, x1) × [y0, y1), inside the clip.
    const float fx0 = std::ceil(x0 - 0.5f), fx1 = std::ceil(x1 - 0.5f);
    const float fy0 = std::ceil(y0 - 0.5f), fy1 = std::ceil(y1 - 0.5f);
    const int ix0 = static_cast<int>(std::clamp<float>(fx0, clipX0_, clipX1_));
    const int ix1 = static_cast<int>(std::clamp<float>(fx1, clipX0_, clipX1_));
    const int iy0 = static_cast<int>(std::clamp<float>(fy0, clipY0_, clipY1_));
    const int iy1 = static_cast<int>(std::clamp<float>(fy1, clipY0_, clipY1_));
    if (ix0 >= ix1 || iy0 >= iy1) return;
    const int n = ix1 - ix0;
    pixels_ += static_cast<int64_t>(n) * (iy1 - iy0);

    // A pending clear waits for the rows this rectangle leaves uncovered when it spans the
    // target's width and writes its pixels whatever is under them (opaque blend, or alpha blend
    // with an opaque tint where the texels are opaque); otherwise it is done first.
    const bool coversBelow =
        blend == BlendMode::Opaque || (blend == BlendMode::Alpha && color.a == 255);
    const bool textured = image && !image->empty();
    bool deferring = false;
    if (clearPending_) {
        if (ix0 == 0 && ix1 == width_ && coversBelow && !(textured && smooth)) {
            FillRows(0, iy0);
            FillRows(iy1, height_);
            clearPending_ = false;
            deferring = textured;
        } else {
            Settle();
        }
    }

    if (!textured) {
        const FillFn fill = PickFill(blend);
        for (int y = iy0; y < iy1; ++y) fill(Row(y) + ix0, n, color);
        return;
    }

    int tx0, tx1, ty0, ty1;
    TexelRange(u0, u1, image->width(), tx0, tx1);
    TexelRange(v0, v1, image->height(), ty0, ty1);
    const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
    const bool tint = !(color == kWhite);
    if (smooth && !(std::fabs(du) == 1.0f && std::fabs(dv) == 1.0f)) {
        // The whole rectangle resampled once and kept while it is drawn the same way: a HUD
        // panel or button is the same size in the same place frame after frame. The tint is
        // applied to the mixed texels either way, so it may be in the copy or wait for it.
        const float fullW = fx1 - fx0, fullH = fy1 - fy0;
        if (cacheKey != 0 && fullW > 0 && fullH > 0 && fullW <= kMaxCachedSide &&
            fullH <= kMaxCachedSide && fullW * fullH <= kMaxCachedPixels) {
            const int w = static_cast<int>(fullW), h = static_cast<int>(fullH);
            ScaledCopy probe;
            probe.key = cacheKey;
            probe.u0 = u0;
            probe.v0 = v0;
            probe.u1 = u1;
            probe.v1 = v1;
            probe.ox = x0 - fx0;
            probe.oy = y0 - fy0;
            probe.w = x1 - x0;
            probe.h = y1 - y0;
            if (const ScaledCopy* c =
                    FindOrMakeScaled(probe, color, *image, w, h, tx0, tx1, ty0, ty1)) {
                const SpanFn copy =
                    c->tint == color ? PickSpan<false>(blend) : PickSpan<true>(blend);
                const int sx = ix0 - static_cast<int>(fx0), sy = iy0 - static_cast<int>(fy0);
                for (int y = iy0; y < iy1; ++y)
                    copy(Row(y) + ix0,
                         c->pixels.data() + static_cast<size_t>(y - iy0 + sy) * w + sx, n, color);
                return;
            }
        }
        const LinearFn span = tint ? PickLinear<true>(blend) : PickLinear<false>(blend);
        Resample(*image, span, x0, y0, u0, v0, du, dv, ix0, iy0, n, iy1 - iy0, tx0, tx1, ty0, ty1,
                 Row(iy0) + ix0, pitch_, color);
        return;
    }
    int* cols = columns_.data();
    bool contiguous = du == 1.0f;
    for (int i = 0; i < n; ++i) {
        const float u = u0 + (static_cast<float>(ix0 + i) + 0.5f - x0) * du;
        cols[i] = std::clamp(static_cast<int>(std::floor(u)), tx0, tx1);
        if (i > 0 && cols[i] != cols[i - 1] + 1) contiguous = false;
    }
    const SpanFn span = tint ? PickSpan<true>(blend) : PickSpan<false>(blend);
    // Columns are monotonic; when no texel is skipped (not minified) the row's texels are
    // exactly the run between the first and the last column.
    const int firstCol = std::min(cols[0], cols[n - 1]);
    const int texels = std::max(cols[0], cols[n - 1]) - firstCol + 1;
    const bool everyTexel = std::fabs(du) <= 1.0f;
    // A magnified picture repeats texel rows; where a row covers what is below it (opaque
    // texels, or the opaque blend), the next target row showing the same texels is a copy.
    // Otherwise the texels gathered for a row serve the rows repeating it.
    const bool mayRepeat = std::fabs(dv) < 1.0f && coversBelow;
    // With AVX2 (and so byte shuffles), a row that skips no texel is expanded four pixels at a
    // time from a plan made once for the rectangle; each group's load stays inside the row.
    int groups = 0;
#if defined(AURADUEL_AVX2)
    if (kHasAvx2 && !contiguous && everyTexel && image->width() >= 4) {
        groups = n / 4;
        int* first = groupFirst_.data();
        for (int g = 0; g < groups; ++g) {
            const int* c = cols + 4 * g;
            const int lo = std::min({c[0], c[1], c[2], c[3], image->width() - 4});
            if (std::max({c[0], c[1], c[2], c[3]}) - lo > 3) {  // rounding spread a group wider
                groups = 0;
                break;
            }
            first[g] = lo;
            std::array<uint8_t, 16>& pick = groupPicks_[static_cast<size_t>(g)];
            for (int t = 0; t < 4; ++t)
                for (int b = 0; b < 4; ++b)
                    pick[static_cast<size_t>(4 * t + b)] =
                        static_cast<uint8_t>(4 * (c[t] - lo) + b);
        }
    }
#endif
    Rgba8* gathered = rowTexels_.data();
    int lastTy = -1;
    bool lastCovers = false;
    bool rowCovers = false;  // the texel row lastTy's
    for (int y = iy0; y < iy1; ++y) {
        const float v = v0 + (static_cast<float>(y) + 0.5f - y0) * dv;
        const int ty = std::clamp(static_cast<int>(std::floor(v)), ty0, ty1);
        Rgba8* out = Row(y) + ix0;
        if (ty == lastTy && lastCovers) {
            std::copy(out - pitch_, out - pitch_ + n, out);
            continue;
        }
        const Rgba8* src = image->Row(ty);
        if (ty != lastTy && everyTexel) {
            // The texel row after this one is the next to be read: ask for it now, so it is on
            // its way from memory while this row is blended.
            const int next = dv >= 0 ? std::min(ty + 1, ty1) : std::max(ty - 1, ty0);
            if (next != ty) Prefetch(image->Row(next) + firstCol, texels);
        }
        if (!contiguous && ty != lastTy) {
            int i = 0;
#if defined(AURADUEL_AVX2)
            if (groups > 0) {
                ExpandRow(gathered, src, groupFirst_.data(), groupPicks_.data(), groups);
                i = 4 * groups;
            }
#endif
            for (; i < n; ++i) gathered[i] = src[cols[i]];
        }
        if (ty != lastTy && (mayRepeat || deferring)) {
            rowCovers = blend == BlendMode::Opaque ||
                        (everyTexel ? AllOpaque(src + firstCol, texels)
                                    : AllOpaque(contiguous ? src + cols[0] : gathered, n));
        }
        // The pending clear under a row whose texels let it show through.
        if (deferring && !rowCovers) FillRows(y, y + 1);
        span(out, contiguous ? src + cols[0] : gathered, n, color);
        if (ty != lastTy && mayRepeat) lastCovers = rowCovers;
        lastTy = ty;
    }
}

void SoftwareRaster::Resample(const Image& image, LinearFn span, float x0, float y0, float u0,
                              float v0, float du, float dv, int px, int py, int n, int rows,
                              int tx0, int tx1, int ty0, int ty1, Rgba8* out, int outPitch,
                              Rgba8 color) {
    // Texel centres sit at whole + 0.5: a sample between two centres mixes both.
    if (columns_.size() < static_cast<size_t>(n)) {
        columns_.resize(static_cast<size_t>(n));
        steps_.resize(static_cast<size_t>(n));
        weights_.resize(static_cast<size_t>(n));
    }
    int* cols = columns_.data();
    for (int i = 0; i < n; ++i) {
        const float u = u0 + (static_cast<float>(px + i) + 0.5f - x0) * du - 0.5f;
        const float fl = std::floor(u);
        const int c = static_cast<int>(fl);
        int w = static_cast<int>((u - fl) * 256.0f + 0.5f);
        int c0 = std::clamp(c, tx0, tx1), c1 = std::clamp(c + 1, tx0, tx1);
        if (w >= 256) {
            c0 = c1;
            w = 0;
        }
        cols[i] = c0;
        steps_[static_cast<size_t>(i)] = c1 - c0;
        weights_[static_cast<size_t>(i)] = w;
    }
    for (int r = 0; r < rows; ++r) {
        const float v = v0 + (static_cast<float>(py + r) + 0.5f - y0) * dv - 0.5f;
        const float fl = std::floor(v);
        const int t = static_cast<int>(fl);
        const int wy = std::min(255, static_cast<int>((v - fl) * 256.0f + 0.5f));
        const int r0 = std::clamp(t, ty0, ty1), r1 = std::clamp(t + 1, ty0, ty1);
        span(out + static_cast<ptrdiff_t>(r) * outPitch, image.Row(r0), image.Row(r1), cols,
             steps_.data(), weights_.data(), wy, n, color);
    }
}

void SoftwareRaster::ResampleCopy(ScaledCopy& copy, const Image& image, int w, int h, int tx0,
                                  int tx1, int ty0, int ty1) {
    const bool tinted = !(copy.tint == kWhite);
    Resample(image,
             tinted ? SpanLinear<BlendMode::Opaque, true> : SpanLinear<BlendMode::Opaque, false>,
             copy.ox, copy.oy, copy.u0, copy.v0, (copy.u1 - copy.u0) / copy.w,
             (copy.v1 - copy.v0) / copy.h, 0, 0, w, h, tx0, tx1, ty0, ty1, copy.pixels.data(), w,
             copy.tint);
}

const SoftwareRaster::ScaledCopy* SoftwareRaster::FindOrMakeScaled(const ScaledCopy& probe,
                                                                   Rgba8 tint, const Image& image,
                                                                   int w, int h, int tx0, int tx1,
                                                                   int ty0, int ty1) {
    auto same = [&](const ScaledCopy& c) {
        return c.key == probe.key && c.u0 == probe.u0 && c.v0 == probe.v0 && c.u1 == probe.u1 &&
               c.v1 == probe.v1 && c.ox == probe.ox && c.oy == probe.oy && c.w == probe.w &&
               c.h == probe.h;
    };
    ScaledCopy* slot = nullptr;
    for (ScaledCopy& c : scaled_) {
        if (same(c)) {
            c.used = frame_;
            if (!(c.tint == tint) && !(c.tint == kWhite)) {
                // The tint changes from frame to frame: keep the copy untinted from now on.
                c.tint = kWhite;
                ResampleCopy(c, image, w, h, tx0, tx1, ty0, ty1);
            }
            return &c;
        }
    }
    // Only what was drawn the same way in the frame before is kept: a zooming banner or a
    // filling bar changes every frame and would only churn the copies.
    ScaledCopy* seen = nullptr;
    ScaledCopy* oldestSeen = nullptr;
    for (ScaledCopy& c : seen_) {
        if (same(c)) seen = &c;
        if (!oldestSeen || c.used < oldestSeen->used) oldestSeen = &c;
    }
    if (!seen || seen->used + 1 < frame_) {
        if (seen) {
            seen->used = frame_;
        } else if (seen_.size() < kMaxScaledCopies) {
            seen_.push_back(probe);
            seen_.back().used = frame_;
        } else if (oldestSeen && oldestSeen->used < frame_) {
            *oldestSeen = probe;
            oldestSeen->used = frame_;
        }
        return nullptr;
    }
    seen->used = frame_;
    // Room within the budget: copies not drawn in this frame go, least recently used first.
    const size_t want = static_cast<size_t>(w) * h;
    while (scaledPixels_ + want > kMaxScaledPixels || scaled_.size() >= kMaxScaledCopies) {
        ScaledCopy* oldest = nullptr;
        for (ScaledCopy& c : scaled_)
            if (!c.pixels.empty() && (!oldest || c.used < oldest->used)) oldest = &c;
        if (!oldest || oldest->used == frame_) break;
        scaledPixels_ -= oldest->pixels.size();
        slot = oldest;
        if (scaledPixels_ + want <= kMaxScaledPixels) break;
        oldest->pixels.clear();  // keeps its capacity for the next copy made in this slot
        oldest->used = 0;
    }
    if (scaledPixels_ + want > kMaxScaledPixels) return nullptr;  // draw directly
    if (!slot) {
        for (ScaledCopy& c : scaled_)
            if (c.pixels.empty() && c.used == 0) slot = &c;
    }
    if (!slot) {
        if (scaled_.size() >= kMaxScaledCopies) return nullptr;
        slot = &scaled_.emplace_back();
    }
    scaledPixels_ += want;
    std::vector<Rgba8> pixels = std::move(slot->pixels);
    *slot = probe;
    pixels.resize(static_cast<size_t>(w) * h);  // keeps the old capacity
    slot->pixels = std::move(pixels);
    slot->used = frame_;
    slot->tint = tint;
    ResampleCopy(*slot, image, w, h, tx0, tx1, ty0, ty1);
    return slot;
}

void SoftwareRaster::DrawTriangle(const Image* image, const Vertex& a, const Vertex& b0,
                                  const Vertex& c0, BlendMode blend) {
    if (!pixels_ptr_) return;
    Settle();
    // Counter-clockwise on the screen (y down): the edge functions below are then >= 0 inside.
    const Vertex* pb = &b0;
    const Vertex* pc = &c0;
    float area = (pb->x - a.x) * (pc->y - a.y) - (pb->y - a.y) * (pc->x - a.x);
    if (!(std::fabs(area) > 1e-6f)) return;
    if (area < 0) {
        std::swap(pb, pc);
        area = -area;
    }
    const Vertex& b = *pb;
    const Vertex& c = *pc;
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    if (!(minX == minX) || !(maxY == maxY)) return;
    const int iy0 = static_cast<int>(std::clamp<float>(std::ceil(minY - 0.5f), clipY0_, clipY1_));
    const int iy1 =
        static_cast<int>(std::clamp<float>(std::floor(maxY - 0.5f) + 1, clipY0_, clipY1_));
    const int cx0 = static_cast<int>(std::clamp<float>(std::ceil(minX - 0.5f), clipX0_, clipX1_));
    const int cx1 =
        static_cast<int>(std::clamp<float>(std::floor(maxX - 0.5f) + 1, clipX0_, clipX1_));
    if (iy0 >= iy1 || cx0 >= cx1) return;

    // Edge e(p) = (q1 - q0) × (p - q0), > 0 inside. An edge owns its pixel centres (>= 0) when it
    // bounds the triangle from the left or the top, so a shared edge belongs to one side only.
    struct Edge {
        float ax, ay, bx, by;  // e(p) = ax * p.y - ay * p.x + c
        float cst;
        bool owns;
    };
    auto makeEdge = [](const Vertex& p, const Vertex& q) {
        Edge e;
        e.ax = q.x - p.x;  // d e / d y
        e.ay = q.y - p.y;  // - d e / d x
        e.cst = -(e.ax * p.y - e.ay * p.x);
        e.bx = -e.ay;  // d e / d x
        e.by = e.ax;
        e.owns = e.bx > 0 || (e.bx == 0 && e.by > 0);
        return e;
    };
    const Edge edges[3] = {makeEdge(b, c), makeEdge(c, a), makeEdge(a, b)};  // weights of a, b, c

    const Image* img = image && !image->empty() ? image : nullptr;
    int tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;
    if (img) {
        int lo, hi;
        TexelRange(std::min({a.u, b.u, c.u}), std::max({a.u, b.u, c.u}), img->width(), lo, hi);
        tx0 = lo;
        tx1 = hi;
        TexelRange(std::min({a.v, b.v, c.v}), std::max({a.v, b.v, c.v}), img->height(), lo, hi);
        ty0 = lo;
        ty1 = hi;
    }
    const bool uniform = a.color == b.color && b.color == c.color;
    const bool tint = !(uniform && a.color == kWhite);
    const float inv = 1.0f / area;
    TriRowFn rowFn = PickTriRow(blend, img != nullptr, uniform, tint);
    TriRow r;
    r.img = img;
    r.tx0 = static_cast<float>(tx0);
    r.tx1 = static_cast<float>(tx1) + 0.999f;
    r.ty0 = static_cast<float>(ty0);
    r.ty1 = static_cast<float>(ty1) + 0.999f;
    r.ca = a.color;
    r.cb = b.color;
    r.cc = c.color;

    for (int y = iy0; y < iy1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // The span of pixel centres where every edge holds.
        float lo = static_cast<float>(cx0), hi = static_cast<float>(cx1 - 1);
        bool empty = false;
        for (const Edge& e : edges) {
            const float base = e.by * py + e.cst;  // e at x = 0
            if (e.bx == 0) {
                if (base < 0 || (base == 0 && !e.owns)) empty = true;
                continue;
            }
            const float x = -base / e.bx;  // where e crosses zero, a pixel centre coordinate
            if (e.bx > 0) {
                float first = std::ceil(x - 0.5f);
                if (!e.owns && first + 0.5f == x) first += 1;
                lo = std::max(lo, first);
            } else {
                float last = std::floor(x - 0.5f);
                if (!e.owns && last + 0.5f == x) last -= 1;
                hi = std::min(hi, last);
            }
        }
        if (empty || lo > hi) continue;
        const int x0 = static_cast<int>(lo), x1 = static_cast<int>(hi);
        pixels_ += x1 - x0 + 1;
        // Barycentric weights are linear along the row: step them.
        const float px0 = static_cast<float>(x0) + 0.5f;
        r.wa = (edges[0].bx * px0 + edges[0].by * py + edges[0].cst) * inv;
        r.wb = (edges[1].bx * px0 + edges[1].by * py + edges[1].cst) * inv;
        r.dwa = edges[0].bx * inv;
        r.dwb = edges[1].bx * inv;
        r.u = a.u * r.wa + b.u * r.wb + c.u * (1.0f - r.wa - r.wb);
        r.v = a.v * r.wa + b.v * r.wb + c.v * (1.0f - r.wa - r.wb);
        r.dudx = (a.u - c.u) * r.dwa + (b.u - c.u) * r.dwb;
        r.dvdx = (a.v - c.v) * r.dwa + (b.v - c.v) * r.dwb;
        rowFn(Row(y) + x0, x1 - x0 + 1, r);
    }
}

}  // namespace engine
