#pragma once

// UTF-8 read strictly, as the Unicode standard defines a well-formed
// sequence.

#include <cstddef>
#include <cstdint>

struct Utf8Char
{
    char32_t cp = 0;
    std::size_t length = 1; // bytes read; when not valid, those of the bad sequence
    bool valid = false;
};

// The character at p (n >= 1 bytes left). An invalid sequence is the lead
// byte and the continuation bytes that fit it before the fault: a stray
// continuation byte, an overlong form, a surrogate, a value above U+10FFFF
// or a sequence cut short.
inline Utf8Char ReadUtf8(const unsigned char* p, std::size_t n)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return {c, 1, true};
    std::size_t need;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        cp = c & 0x0F;
        if (c == 0xE0)
            low = 0xA0; // shorter forms are overlong
        else if (c == 0xED)
            high = 0x9F; // beyond are the surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        cp = c & 0x07;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F; // beyond is above U+10FFFF
    } else {
        return {0, 1, false};
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (k >= n || p[k] < low || p[k] > high)
            return {0, k, false};
        cp = cp << 6 | (p[k] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {cp, need + 1, true};
}

// The common case of Japanese text first: whether p holds a well-formed
// three-byte sequence (n bytes left), and its code point.
inline bool ReadUtf8ThreeBytes(const unsigned char* p, std::size_t n, char32_t& cp)
{
    if (n < 3 || (p[0] & 0xF0) != 0xE0 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
        return false;
    cp = char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF); // not overlong, no surrogate
}
