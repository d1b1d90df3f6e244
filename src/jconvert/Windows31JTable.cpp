/*
 * Builds the Windows-31J lookup tables once, by asking the platform's "windows-31j" decoder about
 * every byte and pair, and its encoder about every BMP character. Decoding has to run first:
 * encoding needs lead to recognise pairs and keeps a code only when chars reads it back as the
 * same character. Get creates the single instance on its first call.
 */
#include "jconvert/Windows31JTable.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <memory>

namespace {

bool IsLeadByte(unsigned b)
{
    // Lead bytes are 0x81-0x9F and 0xE0-0xFC; 0xA1-0xDF are single-byte half-width katakana.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsTrailByte(unsigned b)
{
    // Trail bytes are 0x40-0xFC except 0x7F.
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// A character of the Basic Multilingual Plane as Windows31JTable::utf8
// holds it.
std::uint32_t PackUtf8(char16_t c)
{
    // Example: U+00E9 gives 0xC3, then 0xA9, and a count of 2, packed as 0x0200A9C3.
    if (c < 0x80)
        return c | 1u << 24;
    if (c < 0x800)
        return (0xC0u | c >> 6) | (0x80u | (c & 0x3F)) << 8 | 2u << 24;
    return (0xE0u | c >> 12) | (0x80u | (c >> 6 & 0x3F)) << 8 | (0x80u | (c & 0x3F)) << 16
        | 3u << 24;
}

// Asks the platform converter about each code and each character once. Its
// error flag cannot be reset between calls, so failures are recognised by
// their output: U+FFFD or a control character when decoding, the
// substitute code 0xFC 0xFC when encoding.
void ReadPlatformDecoding(Windows31JTable& t)
{
    using T = Windows31JTable;
    QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
    const auto decodeOne = [&](const char* bytes, int n) -> char16_t {
        const QString s = decoder.decode(QByteArrayView(bytes, n));
        if (s.size() != 1 || s.at(0) == QChar::ReplacementCharacter || s.at(0).unicode() < 0x80)
            return kNoWindows31JChar;
        return s.at(0).unicode();
    };
    t.chars.fill(kNoWindows31JChar);
    for (unsigned b = 0; b < 256; ++b) {
        t.lead[b] = IsLeadByte(b);
        char16_t single = kNoWindows31JChar;
        // ASCII maps to itself whatever the platform says. Other non-lead bytes outside 0xA1-0xDF
        // (0x80, 0xA0, 0xFD-0xFF) keep no character.
        if (b < 0x80) {
            single = char16_t(b);
        } else if (b >= 0xA1 && b <= 0xDF) {
            const char one = char(b);
            single = decodeOne(&one, 1);
        }
        for (unsigned next = 0; next < 256; ++next) {
            // A single byte gets the same character for every following byte. A lead byte followed
            // by a non-trail byte keeps the fill value, so it decodes as nothing.
            if (!t.lead[b]) {
                t.chars[T::Index(b, next)] = single;
            } else if (IsTrailByte(next)) {
                const char two[2] = {char(b), char(next)};
                t.chars[T::Index(b, next)] = decodeOne(two, 2);
            }
        }
    }
    // utf8 follows chars entry by entry, with 0 where chars has no character.
    for (unsigned i = 0; i < 0x10000; ++i) {
        const char16_t c = t.chars[i];
        t.utf8[i] = c == kNoWindows31JChar ? 0 : PackUtf8(c);
    }
}

// Keeps only codes that read back as the same character.
void ReadPlatformEncoding(Windows31JTable& t)
{
    using T = Windows31JTable;
    t.codes.fill(kNoWindows31JCode);
    for (char16_t c = 0; c < 0x80; ++c)
        t.codes[c] = c;
    QStringEncoder encoder("windows-31j", QStringEncoder::Flag::Stateless);
    for (unsigned c = 0x80; c < 0x10000; ++c) {
        const QChar ch(static_cast<char16_t>(c));
        // Surrogates are skipped and keep no code, because a lone surrogate has no character to
        // encode.
        if (ch.isSurrogate())
            continue;
        const QByteArray b = encoder.encode(QStringView(&ch, 1));
        // An empty result gives b0 = 0, which is no lead byte, so the character gets no code.
        const unsigned b0 = b.isEmpty() ? 0 : static_cast<std::uint8_t>(b.at(0));
        std::uint16_t code = kNoWindows31JCode;
        if (b.size() == 1 && b0 >= 0xA1 && b0 <= 0xDF)
            code = std::uint16_t(b0);
        else if (b.size() == 2 && t.lead[b0] && b != QByteArrayLiteral("\xFC\xFC"))
            code = std::uint16_t(b0 | static_cast<std::uint8_t>(b.at(1)) << 8);
        // For a one-byte code, code >> 8 is 0, so the check reads Index(b0, 0).
        if (code != kNoWindows31JCode && t.chars[T::Index(code & 0xFF, code >> 8)] == c)
            t.codes[c] = code;
    }
}

std::unique_ptr<Windows31JTable> BuildTable()
{
    auto t = std::make_unique<Windows31JTable>();
    ReadPlatformDecoding(*t);
    ReadPlatformEncoding(*t);
    return t;
}

} // namespace

const Windows31JTable& Windows31JTable::Get()
{
    // The table holds about half a megabyte of arrays, so it lives on the heap. The function-local
    // static builds it on the first call only.
    static const std::unique_ptr<Windows31JTable> table = BuildTable();
    return *table;
}
