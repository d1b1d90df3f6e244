#include "jconvert/Windows31J.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <memory>

namespace {

constexpr quint16 kNoCode = kNoWindows31JCode; // never a code: trail bytes end at 0xFC
constexpr char16_t kNoChar = kNoWindows31JChar;

bool IsLeadByte(quint8 b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsTrailByte(quint8 b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

struct Tables
{
    std::array<quint16, 0x10000> code; // character -> code (one or two bytes)
    std::array<char16_t, 0x100> single; // single byte -> character
    std::array<char16_t, 0x10000> pair; // lead << 8 | trail -> character
};

// Asks the platform converter about each character and each code once. Its
// error flag cannot be reset between calls, so failures are recognised by
// their output: the substitute code 0xFC 0xFC when encoding, U+FFFD or a
// control character when decoding.
std::unique_ptr<Tables> BuildTables()
{
    auto t = std::make_unique<Tables>();
    t->code.fill(kNoCode);
    t->single.fill(kNoChar);
    t->pair.fill(kNoChar);
    for (char16_t c = 0; c < 0x80; ++c) {
        t->code[c] = c;
        t->single[c] = c;
    }

    QStringEncoder encoder("windows-31j", QStringEncoder::Flag::Stateless);
    for (uint c = 0x80; c < 0x10000; ++c) {
        const QChar ch(static_cast<char16_t>(c));
        if (ch.isSurrogate())
            continue;
        const QByteArray b = encoder.encode(QStringView(&ch, 1));
        const auto b0 = b.isEmpty() ? 0 : static_cast<quint8>(b.at(0));
        if (b.size() == 1 && b0 >= 0xA1 && b0 <= 0xDF)
            t->code[c] = b0;
        else if (b.size() == 2 && IsLeadByte(b0) && b != QByteArrayLiteral("\xFC\xFC"))
            t->code[c] = static_cast<quint16>((b0 << 8) | static_cast<quint8>(b.at(1)));
    }

    QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
    const auto decodeOne = [&](const char* bytes, int n) -> char16_t {
        const QString s = decoder.decode(QByteArrayView(bytes, n));
        if (s.size() != 1 || s.at(0) == QChar::ReplacementCharacter || s.at(0).unicode() < 0x80)
            return kNoChar;
        return s.at(0).unicode();
    };
    for (int b = 0xA1; b <= 0xDF; ++b) {
        const char one = static_cast<char>(b);
        t->single[b] = decodeOne(&one, 1);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<quint8>(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!IsTrailByte(static_cast<quint8>(trail)))
                continue;
            const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            t->pair[(lead << 8) | trail] = decodeOne(two, 2);
        }
    }
    // Keep only codes that read back as the same character: a one-way
    // approximation would change the text on its way to the file.
    for (uint c = 0x80; c < 0x10000; ++c) {
        const quint16 v = t->code[c];
        if (v != kNoCode && (v > 0xFF ? t->pair[v] : t->single[v]) != c)
            t->code[c] = kNoCode;
    }
    return t;
}

const Tables& Table()
{
    static const std::unique_ptr<Tables> tables = BuildTables();
    return *tables;
}

} // namespace

char16_t Windows31JCharOf(quint8 byte)
{
    return Table().single[byte];
}

char16_t Windows31JCharOf(quint8 lead, quint8 trail)
{
    return IsLeadByte(lead) && IsTrailByte(trail) ? Table().pair[(lead << 8) | trail] : kNoChar;
}

quint16 Windows31JCodeOf(char16_t ch)
{
    return Table().code[ch];
}

bool HasWindows31JCode(char16_t ch)
{
    return Table().code[ch] != kNoCode;
}

QByteArray EncodeWindows31J(QStringView text, bool* failed, qsizetype spare)
{
    const auto& code = Table().code;
    QByteArray out;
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
        quint16 v = code[c];
        if (v == kNoCode) {
            missing = true;
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1]))
                ++i; // one "?" for the whole character
            v = '?';
        }
        if (v > 0xFF)
            *dst++ = static_cast<char>(v >> 8);
        *dst++ = static_cast<char>(v & 0xFF);
    }
    out.truncate(dst - out.constData());
    if (failed)
        *failed = missing;
    return out;
}

QString DecodeWindows31J(QByteArrayView bytes, bool* failed)
{
    const Tables& t = Table();
    QString out;
    out.resize(bytes.size());
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const quint8*>(bytes.data());
    const qsizetype n = bytes.size();
    bool bad = false;
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 b = src[i];
        if (b < 0x80) {
            *dst++ = b;
            continue;
        }
        char16_t c = kNoChar;
        if (IsLeadByte(b) && i + 1 < n && IsTrailByte(src[i + 1])) {
            c = t.pair[(b << 8) | src[i + 1]];
            if (c != kNoChar)
                ++i;
        } else {
            c = t.single[b];
        }
        if (c == kNoChar) {
            bad = true;
            c = QChar::ReplacementCharacter;
        }
        *dst++ = c;
    }
    out.truncate(dst - reinterpret_cast<char16_t*>(out.data()));
    if (failed)
        *failed = bad;
    return out;
}
