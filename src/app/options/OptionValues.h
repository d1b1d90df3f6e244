#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

// The values the Options panel checks before it applies them.

// The tab width a Tab key inserts as spaces: the designed width, and the
// bounds a typed width is kept within (a width of thousands of spaces would
// make each Tab a paste of a page).
inline constexpr int kDefaultTabWidth = 3;
inline constexpr int kMinTabWidth = 2;
inline constexpr int kMaxTabWidth = 32;

struct TabWidthCheck
{
    int spaces = kDefaultTabWidth;
    // The text the box must show instead of what was typed; empty when the
    // typed text stands.
    QString boxText;
};

// Reads the tab width box: decimal, or hexadecimal after "$", after any
// blanks. Anything
// else, or a width below kMinTabWidth, is the designed width of 3; a width
// above kMaxTabWidth is kMaxTabWidth.
TabWidthCheck CheckTabWidth(QStringView text);

// The status line's report of a width: "! tab = 8 spaces".
QString TabWidthStatus(int spaces);

// The typed characters the two number boxes take: the digits, Backspace,
// Enter and "%", "'" and ".". Any other character is refused (a null
// QChar). The three marks pass but make the number invalid, which the
// box's own check then handles.
QChar NumericKeyFilter(QChar typed);
// Whether every character of `text` (pasted or dropped) would pass.
bool PassesNumericKeyFilter(QStringView text);

// The entries of the font size list, "7" to "14".
QStringList FontSizeEntries();

// A font family name without the maker the font system adds in brackets
// when several makers ship a family of that name ("C059 [urw]" is "C059").
QString FamilyWithoutFoundry(const QString& family);

// The entries of the font name list: each family once, without its maker,
// in the order given.
QStringList FontFamilyEntries(const QStringList& families);
