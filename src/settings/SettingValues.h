#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The value forms of the settings file: how integers, booleans and font
// styles are spelled in "KivoEdit.ini".

// Names and colour identifiers of the file compare ignoring the letter case
// of A to Z only, so that no other character ever folds onto a key's name.
bool SameNameIgnoringCase(QStringView text, QLatin1StringView name);

// Decimal with an optional sign, or "$" followed by hexadecimal digits (at
// most 32 bits; "$FFFFFFFF" is -1). Nothing else converts: no spaces, no
// other prefixes. An empty text does not convert either.
std::optional<int> StrToInt(QStringView text);

// True only for exactly "True"; anything else, "true" and "" included, is
// false. Never fails.
bool StrToBool(QStringView text);
QString BoolToStr(bool flag);

// A font's style as a set of flags. Only bold and italic survive the file.
struct FontStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontStyle&) const = default;
};

// "[fsBold]", "[fsItalic]" and "[fsItalic, fsBold]" name the three
// non-regular styles; any other text, "[fsBold, fsItalic]" included, is the
// regular style. Never fails.
FontStyle StrToFontStyle(QStringView text);

// "[fsBold]" for exactly bold, "[fsItalic]" for exactly italic,
// "[fsItalic, fsBold]" for both, "[]" for every other style (a style with
// underline or strike-out included).
QString FontStyleToStr(const FontStyle& style);
