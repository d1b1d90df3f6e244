#pragma once

// Finding the next byte of interest many bytes at a time, for the
// detector's scans: sixteen at once with SSE2, which every x86-64 processor
// has, otherwise eight at once in a 64-bit word (kept built everywhere so
// that it is tested everywhere).

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jconvert_scan {

inline bool IsBinaryByte(unsigned char c)
{
    return c < 0x08 || c == 0xFF;
}

// What the main scan has to look at: ESC, a binary byte, any byte from
// 0x80. Everything else is ASCII that decides nothing.
inline bool IsTellingByte(unsigned char c)
{
    return c < 0x08 || c == 0x1B || c >= 0x80;
}

constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Highs = 0x8080808080808080ULL;

inline std::uint64_t Load8(const unsigned char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
// Nonzero when some byte of w is below n (n at most 0x80).
inline std::uint64_t HasBelow(std::uint64_t w, unsigned n)
{
    return (w - Ones * n) & ~w & Highs;
}
inline std::uint64_t HasByte(std::uint64_t w, unsigned char c)
{
    return HasBelow(w ^ (Ones * c), 1);
}

// The first position in [from, to) whose byte satisfies `is`; to when none.
// `block(p)` tells whether the Block bytes at p may hold such a byte.
template <std::size_t Block, typename BlockTest, typename ByteTest>
std::size_t FindFirst(
    const unsigned char* p, std::size_t from, std::size_t to, BlockTest block, ByteTest is)
{
    std::size_t k = from;
    for (; k + Block <= to; k += Block) {
        if (block(p + k))
            break;
    }
    for (; k < to; ++k) {
        if (is(p[k]))
            return k;
    }
    return to;
}

// Eight bytes at a time, for any processor.
inline std::size_t FindBinaryByteWords(const unsigned char* p, std::size_t from, std::size_t to)
{
    const auto block = [](const unsigned char* q) {
        const std::uint64_t w = Load8(q);
        return (HasBelow(w, 0x08) | HasByte(w, 0xFF)) != 0;
    };
    return FindFirst<8>(p, from, to, block, IsBinaryByte);
}

inline std::size_t FindTellingByteWords(const unsigned char* p, std::size_t from, std::size_t to)
{
    const auto block = [](const unsigned char* q) {
        const std::uint64_t w = Load8(q);
        return ((w & Highs) | HasBelow(w, 0x08) | HasByte(w, 0x1B)) != 0;
    };
    return FindFirst<8>(p, from, to, block, IsTellingByte);
}

#if defined(__SSE2__)
inline std::size_t FindBinaryByteSse2(const unsigned char* p, std::size_t from, std::size_t to)
{
    const auto block = [](const unsigned char* q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        // Bytes 0x00-0x07 saturate to zero when 7 is taken away.
        const __m128i low = _mm_cmpeq_epi8(_mm_subs_epu8(v, _mm_set1_epi8(7)), _mm_setzero_si128());
        const __m128i ff = _mm_cmpeq_epi8(v, _mm_set1_epi8(-1));
        return _mm_movemask_epi8(_mm_or_si128(low, ff)) != 0;
    };
    return FindFirst<16>(p, from, to, block, IsBinaryByte);
}

inline std::size_t FindTellingByteSse2(const unsigned char* p, std::size_t from, std::size_t to)
{
    const auto block = [](const unsigned char* q) {
        // 64 bytes per test: ASCII text is the long case.
        __m128i any = _mm_setzero_si128();
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * i));
            // As signed bytes, 0x80-0xFF are negative: below 0x08 covers them.
            any = _mm_or_si128(any, _mm_cmplt_epi8(v, _mm_set1_epi8(0x08)));
            any = _mm_or_si128(any, _mm_cmpeq_epi8(v, _mm_set1_epi8(0x1B)));
        }
        return _mm_movemask_epi8(any) != 0;
    };
    return FindFirst<64>(p, from, to, block, IsTellingByte);
}
#endif

// The first byte in [from, to) below 0x08 or equal to 0xFF.
inline std::size_t FindBinaryByte(const unsigned char* p, std::size_t from, std::size_t to)
{
#if defined(__SSE2__)
    return FindBinaryByteSse2(p, from, to);
#else
    return FindBinaryByteWords(p, from, to);
#endif
}

// The first telling byte in [from, to).
inline std::size_t FindTellingByte(const unsigned char* p, std::size_t from, std::size_t to)
{
#if defined(__SSE2__)
    return FindTellingByteSse2(p, from, to);
#else
    return FindTellingByteWords(p, from, to);
#endif
}

} // namespace jconvert_scan
