#include "documents/TextFileFormat.h"

#include "documents/SideTask.h"
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cstring>

LineBreakCensus CountLineBreaks(QByteArrayView bytes)
{
    LineBreakCensus census;
    const char* data = bytes.data();
    const qsizetype n = bytes.size();
    // Most files break lines with LF alone; those are counted in one sweep.
    if (n == 0)
        return census;
    if (!std::memchr(data, '\r', std::size_t(n))) {
        census.count[static_cast<int>(LineEnd::LF)] = std::count(data, data + n, '\n');
        return census;
    }
    bool seen = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        LineEnd style;
        if (c == '\r')
            style = (i + 1 < n && data[i + 1] == '\n') ? LineEnd::CRLF : LineEnd::CR;
        else
            style = (i + 1 < n && data[i + 1] == '\r') ? LineEnd::LFCR : LineEnd::LF;
        if (style == LineEnd::CRLF || style == LineEnd::LFCR)
            ++i;
        ++census.count[static_cast<int>(style)];
        if (!seen) {
            census.first = style;
            seen = true;
        }
    }
    return census;
}

bool LineBreakCensus::mixed() const
{
    int styles = 0;
    for (qsizetype c : count)
        styles += c > 0;
    return styles > 1;
}

LineEnd LineBreakCensus::mostFrequent() const
{
    LineEnd best = first;
    for (int s = 0; s < 4; ++s) {
        if (count[s] > count[static_cast<int>(best)])
            best = static_cast<LineEnd>(s);
    }
    return total() ? best : LineEnd::LF;
}

QString LineBreakCensus::describe() const
{
    QStringList parts;
    for (LineEnd style : {LineEnd::CRLF, LineEnd::LF, LineEnd::CR, LineEnd::LFCR}) {
        if (const qsizetype n = count[static_cast<int>(style)])
            parts << QStringLiteral("%1 %2").arg(n).arg(LineEndName(style));
    }
    return parts.join(QStringLiteral(", "));
}

LineEnd DetectLineEnd(QByteArrayView bytes)
{
    return CountLineBreaks(bytes).mostFrequent();
}

QString LineEndName(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::CRLF:
        return QStringLiteral("CR LF");
    case LineEnd::CR:
        return QStringLiteral("CR");
    case LineEnd::LFCR:
        return QStringLiteral("LF CR");
    case LineEnd::LF:
        break;
    }
    return QStringLiteral("LF");
}

QByteArray LineEndBytes(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::CRLF:
        return QByteArrayLiteral("\r\n");
    case LineEnd::CR:
        return QByteArrayLiteral("\r");
    case LineEnd::LFCR:
        return QByteArrayLiteral("\n\r");
    case LineEnd::LF:
        break;
    }
    return QByteArrayLiteral("\n");
}

namespace {

bool IsValidUtf8Run(QByteArrayView bytes, bool* multiByte)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    bool sawMulti = false;
    qsizetype i = 0;
    while (i < n) {
        // Skip ASCII eight bytes at a time.
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        // Japanese text is mostly three-byte characters, often one after
        // another: a lead byte E1-EC or EE-EF (no range limits on the second
        // byte) and two continuation bytes are checked in one go.
        while (i + 4 <= n) {
            const quint32 word = qFromLittleEndian<quint32>(s + i);
            const unsigned lead = word & 0xFF;
            if ((word & 0x00C0C0F0u) != 0x008080E0u || lead == 0xE0 || lead == 0xED)
                break;
            sawMulti = true;
            i += 3;
        }
        if (i >= n)
            break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            // A short run of ASCII between characters, as in mixed text;
            // a long one goes back to the eight-byte steps.
            const qsizetype stop = qMin(n, i + 16);
            while (++i < stop && s[i] < 0x80) { }
            continue;
        }
        sawMulti = true;
        int len;
        unsigned lo = 0x80, hi = 0xBF; // range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0; // no overlong forms
            else if (c == 0xED)
                hi = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F; // nothing above U+10FFFF
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        if (s[i + 1] < lo || s[i + 1] > hi)
            return false;
        for (int k = 2; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += len;
    }
    if (multiByte)
        *multiByte = sawMulti;
    return true;
}

} // namespace

bool IsValidUtf8(QByteArrayView bytes, bool* multiByte)
{
    // A big text is checked in two parts at once, cut before an ASCII byte:
    // no character runs across one, so the whole is well-formed exactly
    // when both parts are.
    qsizetype cut = bytes.size() / 2;
    const qsizetype lookUntil = qMin(bytes.size(), cut + 4096);
    while (cut < lookUntil && uchar(bytes[cut]) >= 0x80)
        ++cut;
    if (!SideTask::WorthHalving(bytes.size()) || cut == lookUntil)
        return IsValidUtf8Run(bytes, multiByte);
    bool laterValid = false;
    bool laterMulti = false;
    SideTask later(true, [&] { laterValid = IsValidUtf8Run(bytes.sliced(cut), &laterMulti); });
    bool firstMulti = false;
    const bool firstValid = IsValidUtf8Run(bytes.first(cut), &firstMulti);
    later.Wait();
    if (!firstValid || !laterValid)
        return false;
    if (multiByte)
        *multiByte = firstMulti || laterMulti;
    return true;
}
