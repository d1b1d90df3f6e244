#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Colours in the settings file: platform colour values 0x00BBGGRR, where a
// set top bit marks a system colour (0x800000nn) to be resolved before use.
// A colour is written by its identifier when it has one, otherwise as "$"
// and eight upper-case hexadecimal digits.

using ColorValue = quint32;

namespace Colors {
inline constexpr ColorValue clBlack = 0x000000;
inline constexpr ColorValue clMaroon = 0x000080;
inline constexpr ColorValue clGreen = 0x008000;
inline constexpr ColorValue clOlive = 0x008080;
inline constexpr ColorValue clNavy = 0x800000;
inline constexpr ColorValue clPurple = 0x800080;
inline constexpr ColorValue clTeal = 0x808000;
inline constexpr ColorValue clGray = 0x808080;
inline constexpr ColorValue clSilver = 0xC0C0C0;
inline constexpr ColorValue clRed = 0x0000FF;
inline constexpr ColorValue clLime = 0x00FF00;
inline constexpr ColorValue clYellow = 0x00FFFF;
inline constexpr ColorValue clBlue = 0xFF0000;
inline constexpr ColorValue clFuchsia = 0xFF00FF;
inline constexpr ColorValue clAqua = 0xFFFF00;
inline constexpr ColorValue clWhite = 0xFFFFFF;
inline constexpr ColorValue clBtnShadow = 0x80000010;
inline constexpr ColorValue clNone = 0x1FFFFFFF;
} // namespace Colors

struct ColorIdent
{
    const char* name;
    ColorValue value;
};

// The 42 identifiers, in the platform's order: the 16 standard colours,
// the 25 system colours 0x80000000 to 0x80000018, then clNone.
const ColorIdent* ColorIdentsBegin();
const ColorIdent* ColorIdentsEnd();

// The identifier of `color`, or "$" and eight upper-case hex digits.
QString ColorToStr(ColorValue color);

// An identifier (letter case ignored) or an integer as StrToInt reads it;
// nothing else converts.
std::optional<ColorValue> StrToColor(QStringView text);
