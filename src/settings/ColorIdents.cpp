/*
 * Maps colour values to and from the identifiers the settings file uses, through one table
 * searched linearly in both directions. ColorToStr falls back to a "$" hex spelling, and
 * StrToColor falls back to StrToInt, which reads that same spelling back.
 */
#include "settings/ColorIdents.h"

#include "settings/SettingValues.h"

#include <iterator>

namespace {

// Lookups take the first match, so each value and each name appears only once. The table's order
// is also the order ColorIdentsBegin and ColorIdentsEnd expose.
const ColorIdent kIdents[] = {
    {"clBlack", Colors::clBlack},
    {"clMaroon", Colors::clMaroon},
    {"clGreen", Colors::clGreen},
    {"clOlive", Colors::clOlive},
    {"clNavy", Colors::clNavy},
    {"clPurple", Colors::clPurple},
    {"clTeal", Colors::clTeal},
    {"clGray", Colors::clGray},
    {"clSilver", Colors::clSilver},
    {"clRed", Colors::clRed},
    {"clLime", Colors::clLime},
    {"clYellow", Colors::clYellow},
    {"clBlue", Colors::clBlue},
    {"clFuchsia", Colors::clFuchsia},
    {"clAqua", Colors::clAqua},
    {"clWhite", Colors::clWhite},
    {"clScrollBar", 0x80000000},
    {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C},
    {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F},
    {"clBtnShadow", Colors::clBtnShadow},
    {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},
    {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},
    {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
    {"clNone", Colors::clNone},
};

} // namespace

const ColorIdent* ColorIdentsBegin()
{
    return std::begin(kIdents);
}

const ColorIdent* ColorIdentsEnd()
{
    return std::end(kIdents);
}

QString ColorToStr(ColorValue color)
{
    for (const ColorIdent& ident : kIdents) {
        if (ident.value == color)
            return QLatin1StringView(ident.name);
    }
    // Example: 0x00A0A0A0, the clLblInactive default, has no identifier and becomes "$00A0A0A0".
    // The width 8 with '0' fill keeps leading zeros, and toUpper makes the digits capitals.
    return QLatin1Char('$') + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<ColorValue> StrToColor(QStringView text)
{
    for (const ColorIdent& ident : kIdents) {
        // Only A to Z fold, so "CLRED" finds clRed.
        if (SameNameIgnoringCase(text, QLatin1StringView(ident.name)))
            return ident.value;
    }
    // StrToInt returns a signed int, and the cast restores the 32-bit pattern. For example,
    // "$80000000" comes back negative and ends as 0x80000000 again, and decimal "-1" gives
    // 0xFFFFFFFF.
    if (const std::optional<int> number = StrToInt(text))
        return static_cast<ColorValue>(*number);
    return std::nullopt;
}
