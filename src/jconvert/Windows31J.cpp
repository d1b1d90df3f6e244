/*
 * Converts between UTF-16 text and Windows-31J bytes by plain lookups in the shared table from
 * Windows31JTable::Get(), with ASCII copied straight through. Encoding reads the per-character
 * codes table, whose lead byte is low and trail byte high. Decoding reads chars by Index(byte,
 * next) and uses lead to decide whether the trail byte was consumed.
 */
#include "jconvert/Windows31J.h"

quint16 Windows31JCodeOf(char16_t ch)
{
    // Example: a pair stored as 0x4082 (lead 0x82 low, trail 0x40 high) comes back as 0x8240, lead
    // << 8 | trail.
    const quint16 code = Windows31JTable::Get().codes[ch];
    // The table keeps a pair's bytes in the order they are written.
    return code != kNoWindows31JCode && code > 0xFF ? quint16((code & 0xFF) << 8 | code >> 8)
                                                    : code;
}

bool HasWindows31JCode(char16_t ch)
{
    return Windows31JTable::Get().codes[ch] != kNoWindows31JCode;
}

QByteArray EncodeWindows31J(QStringView text, bool* failed, qsizetype spare)
{
    const auto& codes = Windows31JTable::Get().codes;
    // Two bytes a character at most; each code is stored as two bytes and
    // the cursor moves on by its length.
    QByteArray out;
    // Each UTF-16 unit yields at most two bytes, so the loop never checks for room; the excess is
    // cut off at the end.
    out.resize(text.size() * 2 + spare);
    char* dst = out.data();
    bool missing = false;
    const char16_t* src = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            *dst++ = static_cast<char>(c);
            continue;
        }
        quint16 v = codes[c];
        if (v == kNoWindows31JCode) {
            missing = true;
            // Surrogates have no entry in codes, so a pair's high half always lands here.
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1]))
                ++i; // one "?" for the whole character
            v = '?';
        }
        // Both bytes are written even for a one-byte code (v >> 8 is then 0); the stray byte is
        // overwritten by the next step or removed by the truncate below.
        dst[0] = static_cast<char>(v & 0xFF);
        dst[1] = static_cast<char>(v >> 8);
        dst += v > 0xFF ? 2 : 1;
    }
    out.truncate(dst - out.constData());
    if (failed)
        *failed = missing;
    return out;
}

char16_t* DecodeWindows31JTo(QByteArrayView bytes, char16_t* dst, bool* failed)
{
    const Windows31JTable& t = Windows31JTable::Get();
    const auto* src = reinterpret_cast<const quint8*>(bytes.data());
    const qsizetype n = bytes.size();
    bool bad = false;
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 b = src[i];
        if (b < 0x80) {
            *dst++ = b;
            continue;
        }
        // A lead byte at the end reads Index(b, 0), which has no character because 0 is no trail
        // byte, so it becomes U+FFFD.
        const quint8 next = i + 1 < n ? src[i + 1] : 0;
        char16_t c = t.chars[Windows31JTable::Index(b, next)];
        // On failure only this byte is consumed, so a would-be trail byte is decoded again on its
        // own.
        if (c == kNoWindows31JChar) {
            bad = true;
            c = QChar::ReplacementCharacter;
        } else if (t.lead[b]) {
            ++i;
        }
        *dst++ = c;
    }
    if (failed)
        *failed = bad;
    return dst;
}

QString DecodeWindows31J(QByteArrayView bytes, bool* failed)
{
    QString out;
    // A pair yields one unit, so there is never more than one unit per byte.
    out.resize(bytes.size());
    char16_t* begin = reinterpret_cast<char16_t*>(out.data());
    out.truncate(DecodeWindows31JTo(bytes, begin, failed) - begin);
    return out;
}
