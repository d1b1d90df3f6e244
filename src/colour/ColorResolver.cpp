/*
 * Connects ColorMath's system-colour lookup to the application palette and converts between colour
 * values and Qt colours. InstallPaletteColorResolver must be called before negative colour values
 * resolve to anything other than black.
 */
#include "colour/ColorResolver.h"

#include "settings/SettingsMapping.h"

#include <QGuiApplication>

namespace {

TColor ResolveFromPalette(TColor systemColor)
{
    // The palette is read on each lookup, so later palette changes show up in later resolutions.
    const QColor c = ColourOfValue(ColorValue(systemColor), QGuiApplication::palette());
    return TColor(ValueOfColour(c));
}

} // namespace

void InstallPaletteColorResolver()
{
    SetSystemColorResolver(&ResolveFromPalette);
}

QColor QColorOf(TColor color)
{
    int r, g, b;
    ColorToRGBBytes(color, r, g, b);
    return QColor(r, g, b);
}

TColor ColorOfPixel(QRgb pixel)
{
    // Alpha is dropped and no flag byte is added.
    return qRed(pixel) + qGreen(pixel) * 256 + qBlue(pixel) * 65536;
}
