/*
 * Converts between the file's stored values and Qt objects: packed colour numbers and palette
 * roles to QColor and back, signed font sizes and style flags to QFont, and requested window sizes
 * to a size limited by the desktop. The functions keep no state of their own; each works only on
 * its arguments, and SetEditorPanelColour is the one that changes a widget.
 */
#include "settings/SettingsMapping.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace {

constexpr ColorValue kSystemColour = 0x80000000;

// The platform's system colours 0 to 24, by the palette role closest to
// each one's use.
struct SystemRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr SystemRole kSystemRoles[] = {
    {QPalette::Active, QPalette::Button}, // clScrollBar
    {QPalette::Active, QPalette::Dark}, // clBackground (the desktop)
    {QPalette::Active, QPalette::Highlight}, // clActiveCaption
    {QPalette::Active, QPalette::Mid}, // clInactiveCaption
    {QPalette::Active, QPalette::Window}, // clMenu
    {QPalette::Active, QPalette::Base}, // clWindow
    {QPalette::Active, QPalette::Shadow}, // clWindowFrame
    {QPalette::Active, QPalette::WindowText}, // clMenuText
    {QPalette::Active, QPalette::Text}, // clWindowText
    {QPalette::Active, QPalette::HighlightedText}, // clCaptionText
    {QPalette::Active, QPalette::Window}, // clActiveBorder
    {QPalette::Active, QPalette::Window}, // clInactiveBorder
    {QPalette::Active, QPalette::Dark}, // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight}, // clHighlight
    {QPalette::Active, QPalette::HighlightedText}, // clHighlightText
    {QPalette::Active, QPalette::Button}, // clBtnFace
    {QPalette::Active, QPalette::Dark}, // clBtnShadow
    {QPalette::Disabled, QPalette::Text}, // clGrayText
    {QPalette::Active, QPalette::ButtonText}, // clBtnText
    {QPalette::Inactive, QPalette::WindowText}, // clInactiveCaptionText
    {QPalette::Active, QPalette::Light}, // clBtnHighlight
    {QPalette::Active, QPalette::Shadow}, // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight}, // cl3DLight
    {QPalette::Active, QPalette::ToolTipText}, // clInfoText
    {QPalette::Active, QPalette::ToolTipBase}, // clInfoBk
};

} // namespace

QColor ColourOfValue(ColorValue value, const QPalette& system)
{
    // System colours are indices into kSystemRoles once the top bit is cleared: 0x80000005 gives
    // index 5, the Active Base role.
    if (value & kSystemColour) {
        const ColorValue index = value & ~kSystemColour;
        // An index past the 25 table rows, such as 0x80000019, cannot be looked up and falls back
        // to black.
        if (index >= std::size(kSystemRoles))
            return QColor(Qt::black);
        const SystemRole& r = kSystemRoles[index];
        return system.color(r.group, r.role);
    }
    // Plain values keep red in the low byte: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

ColorValue ValueOfColour(const QColor& colour)
{
    // Converting with toRgb() first lets a colour held as HSV or CMYK still give its red, green
    // and blue, packed in the byte order ColourOfValue reads.
    const QColor rgb = colour.toRgb();
    return ColorValue(rgb.red()) | ColorValue(rgb.green()) << 8 | ColorValue(rgb.blue()) << 16;
}

void SetFontSize(QFont& font, int size)
{
    // For example 12 sets 12 points and 900 sets 500 points; -12 sets 12 pixels and -900 sets 500
    // pixels; 0 changes nothing.
    if (size > 0)
        font.setPointSize(std::min(size, kMaxFontSize));
    else if (size < 0)
        font.setPixelSize(size < -kMaxFontSize ? kMaxFontSize : -size);
}

int FontSizeInPoints(const QFont& font, qreal dpi)
{
    // A font sized in pixels reports a point size of -1, so it is converted instead: 16 pixels at
    // 96 dpi gives 16 * 72 / 96 = 12 points.
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    return qRound(font.pixelSize() * 72 / dpi);
}

void SetFontStyle(QFont& font, const FontStyle& style)
{
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
}

FontStyle FontStyleOf(const QFont& font)
{
    return {.bold = font.bold(),
        .italic = font.italic(),
        .underline = font.underline(),
        .strikeOut = font.strikeOut()};
}

void SetEditorPanelColour(QWidget* panel, bool background, const QColor& colour)
{
    // Both the window roles and the text-entry roles get the same colour, so whichever pair a
    // child editor draws with, it matches the panel.
    QPalette p = panel->palette();
    p.setColor(background ? QPalette::Window : QPalette::WindowText, colour);
    p.setColor(background ? QPalette::Base : QPalette::Text, colour);
    panel->setPalette(p);
}

// boundedTo keeps the smaller of each side: wanted 3000x900 with a 1920x1080 desktop gives
// 1920x900. A default QSize() is invalid, and then the designed size is the bound.
QSize FitWindowSize(QSize wanted, QSize desktop, QSize designed)
{
    // Without a known desktop the designed size is the limit.
    return wanted.boundedTo(desktop.isValid() ? desktop : designed);
}
