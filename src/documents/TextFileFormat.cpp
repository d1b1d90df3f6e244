#include "documents/TextFileFormat.h"

#include <cstring>

LineEnd DetectLineEnd(QByteArrayView bytes)
{
    const char* data = bytes.data();
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (data[i] == '\n')
            return LineEnd::LF;
        if (data[i] == '\r')
            return (i + 1 < n && data[i + 1] == '\n') ? LineEnd::CRLF : LineEnd::CR;
    }
    return LineEnd::LF;
}

QByteArray LineEndBytes(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::CRLF:
        return QByteArrayLiteral("\r\n");
    case LineEnd::CR:
        return QByteArrayLiteral("\r");
    case LineEnd::LF:
        break;
    }
    return QByteArrayLiteral("\n");
}

bool IsValidUtf8(QByteArrayView bytes, bool* multiByte)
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
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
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
