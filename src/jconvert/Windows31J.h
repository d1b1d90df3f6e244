#pragma once

#include "jconvert/Windows31JTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The editor's text in Windows-31J, the Windows code page for Japanese that
// its Shift_JIS is, through the tables of Windows31JTable.h: several times
// faster than the platform converter, and with ASCII kept as it is.

// One byte (0x00-0xFF) or two (lead << 8 | trail); kNoWindows31JCode for a
// character without a code.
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
// The same written to `dst`, which has room for bytes.size() units (never
// more are written); returns the end of what was written.
char16_t* DecodeWindows31JTo(QByteArrayView bytes, char16_t* dst, bool* failed = nullptr);
