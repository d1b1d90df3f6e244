/*
 * Holds the value rules behind the colour dialog's number and web-colour edits, without any widget
 * code. IntRange keeps its minimum no greater than its maximum and its page step no greater than
 * the span between them. The text helpers turn typed or pasted text into a value, with a fallback
 * or -1 on failure.
 */
#include "colour/EditValues.h"

#include "colour/ColorMath.h"

#include <QString>
#include <algorithm>

void IntRange::setMin(int min)
{
    // Capped at the current maximum, so the pair can never cross.
    m_min = std::min(min, m_max);
    fitPageInc();
}

void IntRange::setMax(int max)
{
    m_max = std::max(max, m_min);
    fitPageInc();
}

void IntRange::setPageInc(int pageInc)
{
    m_pageInc = pageInc;
    fitPageInc();
}

int IntRange::clamp(int value) const
{
    ClampInt(value, m_min, m_max);
    return value;
}

bool IntRange::accepts(char16_t c) const
{
    // Codes below 32 are control characters such as backspace, which must always pass.
    return c < 32 || (c >= '0' && c <= '9') || (c == '-' && m_min < 0);
}

void IntRange::fitPageInc()
{
    // In 64 bits: max - min of two ints can pass the int range.
    const qint64 span = qint64(m_max) - m_min;
    // Example: min 0, max 5 and a page step of 10 leave a page step of 5.
    if (m_pageInc > span)
        m_pageInc = int(span);
}

int DecimalOr(QStringView text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // Empty text, stray characters and out-of-range numbers all give `fallback`.
    return ok ? value : fallback;
}

int WebTextValue(QStringView text)
{
    QString padded = text.toString();
    if (padded.size() < 6)
        padded = QString(6 - padded.size(), QChar('0')) + padded;
    int value = HexTextToColor(padded);
    ClampInt(value, 0, 0xFFFFFF);
    return value;
}

int PastedWebColour(QStringView text)
{
    QString digits = text.trimmed().toString();
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    for (const QChar c : digits) {
        const char16_t u = c.toUpper().unicode();
        // Any character other than a hex digit, blanks inside the text included, rejects the whole
        // text.
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F')))
            return -1;
    }
    if (digits.size() == 3) {
        // Example: "f0a" becomes "ff00aa".
        QString doubled;
        for (const QChar c : digits)
            doubled += QString(2, c);
        digits = doubled;
    }
    if (digits.size() != 6)
        return -1;
    return WebTextValue(digits);
}
