#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How a document's text is laid out as bytes in its file.
enum class LineEnd { CRLF, LF, CR };

struct TextFileFormat
{
    QString encoding = QStringLiteral("none"); // "SJIS", "JIS", "EUC", "UTF8" or "none"
    bool bom = false; // UTF-8 byte-order mark at the start
    LineEnd lineEnd = LineEnd::LF;
};

// The style of the first line break in the bytes (CR LF, LF or CR); LF when
// there is none.
LineEnd DetectLineEnd(QByteArrayView bytes);
QByteArray LineEndBytes(LineEnd lineEnd);

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF); `multiByte` tells whether any
// character needed more than one byte.
bool IsValidUtf8(QByteArrayView bytes, bool* multiByte = nullptr);

inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
