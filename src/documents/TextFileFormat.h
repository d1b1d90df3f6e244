#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How a document's text is laid out as bytes in its file.
// LF CR pairs, which some old tools write, read as one break like CR LF.
enum class LineEnd { CRLF, LF, CR, LFCR };

struct TextFileFormat
{
    QString encoding = QStringLiteral("none"); // "SJIS", "JIS", "EUC", "UTF8" or "none"
    bool bom = false; // UTF-8 byte-order mark at the start
    LineEnd lineEnd = LineEnd::LF;
    // A 7-bit JIS file returns to ASCII with ESC ( B rather than ESC ( J.
    bool jisAsciiB = false;
};

// How many line breaks of each style a text holds, read the way the editor
// splits lines: CR LF and LF CR are one break each.
struct LineBreakCensus
{
    qsizetype count[4] = {0, 0, 0, 0}; // by LineEnd
    LineEnd first = LineEnd::LF; // the style of the first break

    qsizetype total() const { return count[0] + count[1] + count[2] + count[3]; }
    bool mixed() const; // breaks of more than one style
    // The most frequent style (the earliest of equals); LF when there is none.
    LineEnd mostFrequent() const;
    // "3 CR LF, 1 CR" for the styles present.
    QString describe() const;
};
LineBreakCensus CountLineBreaks(QByteArrayView bytes);

// The most frequent line break style in the bytes; LF when there is none.
LineEnd DetectLineEnd(QByteArrayView bytes);
QString LineEndName(LineEnd lineEnd);
QByteArray LineEndBytes(LineEnd lineEnd);

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF); `multiByte` tells whether any
// character needed more than one byte.
bool IsValidUtf8(QByteArrayView bytes, bool* multiByte = nullptr);

inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
