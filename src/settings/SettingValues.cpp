/*
 * Parses and spells the scalar value forms of the settings file by hand, with ASCII only, so
 * Unicode digits, non-ASCII case folding and locale rules never change what a key reads. StrToInt
 * stays within 32 bits by adding up in 64-bit and rejecting as soon as the running value passes
 * the limit.
 */
#include "settings/SettingValues.h"

namespace {

// Only ASCII hex digits are accepted; -1 marks any other character as the caller's cue to reject.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

const QString kBold = QStringLiteral("[fsBold]");
const QString kItalic = QStringLiteral("[fsItalic]");
const QString kBoldItalic = QStringLiteral("[fsItalic, fsBold]");

} // namespace

bool SameNameIgnoringCase(QStringView text, QLatin1StringView name)
{
    if (text.size() != name.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t a = text[i].unicode();
        // The cast through unsigned char keeps Latin-1 bytes above 127 from sign-extending, so
        // they compare by their real value.
        char16_t b = static_cast<unsigned char>(name[i].toLatin1());
        if (a >= 'A' && a <= 'Z')
            a += 'a' - 'A';
        if (b >= 'A' && b <= 'Z')
            b += 'a' - 'A';
        if (a != b)
            return false;
    }
    return true;
}

std::optional<int> StrToInt(QStringView text)
{
    if (text.startsWith(u'$')) {
        const QStringView digits = text.mid(1);
        if (digits.isEmpty())
            return std::nullopt;
        quint64 value = 0;
        for (QChar c : digits) {
            const int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + d;
            // Checking after every digit stops long input before the 64-bit value could overflow;
            // for example, "$100000000" fails at its ninth digit.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // Hexadecimal spells the 32-bit pattern, so the top bit makes it negative.
        return static_cast<int>(static_cast<quint32>(value));
    }

    bool negative = false;
    QStringView digits = text;
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    // The limit is one larger when negative, so "-2147483648" converts while "2147483648" does
    // not.
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        value = value * 10 + (u - '0');
        if (value > limit)
            return std::nullopt;
    }
    // The negation happens in qint64, so -2147483648 never overflows before the cast.
    return static_cast<int>(negative ? -value : value);
}

bool StrToBool(QStringView text)
{
    return text == u"True";
}

QString BoolToStr(bool flag)
{
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

FontStyle StrToFontStyle(QStringView text)
{
    FontStyle style;
    // Comparisons are exact: "[fsBold, fsItalic]" or "[fsbold]" match nothing and leave the
    // regular style.
    if (text == kBold)
        style.bold = true;
    else if (text == kItalic)
        style.italic = true;
    else if (text == kBoldItalic)
        style.bold = style.italic = true;
    return style;
}

QString FontStyleToStr(const FontStyle& style)
{
    // Underline or strike-out makes the whole style "[]", which drops bold and italic too.
    if (style.underline || style.strikeOut)
        return QStringLiteral("[]");
    if (style.bold && style.italic)
        return kBoldItalic;
    if (style.bold)
        return kBold;
    if (style.italic)
        return kItalic;
    return QStringLiteral("[]");
}
