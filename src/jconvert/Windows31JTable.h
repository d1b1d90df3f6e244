#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Windows-31J, the Windows code page for Japanese that the editor's
// Shift_JIS is, in lookup tables made once from the platform's converter.
// They keep the platform's mapping of every two-byte code and of the
// half-width katakana, but map the ASCII range to itself as Windows does:
// the platform converter swaps 0x1A, 0x1C and 0x7F with other control
// characters, which would change such bytes in a file on their way through
// the editor. A character whose code does not read back as the same
// character has no code: a one-way approximation would change the text on
// its way to the file.
//
// The editor converts to and from UTF-16 through these tables and kivoconv
// to and from UTF-8, so that the two never disagree.

inline constexpr char16_t kNoWindows31JChar = 0xFFFF; // the byte or pair means nothing
inline constexpr std::uint16_t kNoWindows31JCode = 0xFFFF; // 0xFF is no lead byte

struct Windows31JTable
{
    // Where the decoding tables keep the character that starts at `byte`
    // when `next` follows it (0 after the last byte of a text): a single
    // byte's character whatever comes next, a lead byte's only with a trail
    // byte after it.
    static constexpr unsigned Index(std::uint8_t byte, std::uint8_t next)
    {
        return unsigned(byte) << 8 | next;
    }

    std::array<bool, 256> lead {}; // starts a two-byte code
    // By Index: the character, kNoWindows31JChar for none.
    std::array<char16_t, 0x10000> chars {};
    // By Index: the same character as UTF-8, its bytes from the low byte up
    // and their count in bits 24-25, so that a converter stores four bytes
    // at once and moves on by the count; 0 for none.
    std::array<std::uint32_t, 0x10000> utf8 {};
    // By character: its code's bytes in the order they are written, the
    // single byte, or the lead byte low and the trail byte high (so more
    // than 0xFF exactly for a pair: a trail byte is at least 0x40);
    // kNoWindows31JCode for none.
    std::array<std::uint16_t, 0x10000> codes {};

    // Built on first use; safe to call from any thread.
    static const Windows31JTable& Get();
};

inline std::size_t Utf8Count(std::uint32_t packedUtf8)
{
    return packedUtf8 >> 24 & 3;
}
