#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-31J, the Windows code page for Japanese that the editor's
// Shift_JIS is, by tables made once from the platform's converter. The
// tables keep the platform's mapping of every two-byte code and of the
// half-width katakana, but map the ASCII range to itself as Windows does:
// the platform converter swaps 0x1A, 0x1C and 0x7F with other control
// characters, which would change such bytes in a file on their way through
// the editor. They are also several times faster than the converter.

// The mapping itself, for code that converts in other forms than UTF-16.
inline constexpr char16_t kNoWindows31JChar = 0xFFFF; // the byte or pair means nothing
inline constexpr quint16 kNoWindows31JCode = 0xFFFF; // the character has no code
char16_t Windows31JCharOf(quint8 byte); // a single byte
char16_t Windows31JCharOf(quint8 lead, quint8 trail); // a two-byte code
// One byte (0x00-0xFF) or two (lead << 8 | trail).
quint16 Windows31JCodeOf(char16_t ch);

// Whether the character has a Windows-31J code. Characters outside the
// Basic Multilingual Plane never do.
bool HasWindows31JCode(char16_t ch);

// The text in Windows-31J. `failed`, when given, tells whether some
// character had no code (it is written as "?"). `spare` extra bytes are
// reserved after the text, for the caller to append.
QByteArray EncodeWindows31J(QStringView text, bool* failed = nullptr, qsizetype spare = 0);

// The bytes as text. `failed`, when given, tells whether some byte sequence
// is not Windows-31J (each such byte becomes U+FFFD).
QString DecodeWindows31J(QByteArrayView bytes, bool* failed = nullptr);
