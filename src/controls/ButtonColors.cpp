/*
 * Supplies the system colours that menu buttons are drawn with, and the wrapped channel shift
 * behind the down face.
 */
#include "controls/ButtonColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

int WrapChannel(int value, int delta)
{
    // The second modulo keeps the result positive: 10 with delta -20 gives -10 % 256 = -10, then
    // (-10 + 256) % 256 = 246.
    return ((value + delta) % 256 + 256) % 256;
}

QColor SystemColor(QPalette::ColorRole role)
{
    return QGuiApplication::palette().color(QPalette::Active, role);
}

} // namespace

QColor ShiftChannelsWrapped(const QColor& color, int delta)
{
    const QColor rgb = color.toRgb();
    return QColor(WrapChannel(rgb.red(), delta), WrapChannel(rgb.green(), delta),
        WrapChannel(rgb.blue(), delta), rgb.alpha());
}

QColor DownFaceColor(const QColor& face)
{
    return ShiftChannelsWrapped(face, 25);
}

QColor SystemButtonFace()
{
    return SystemColor(QPalette::Button);
}

QColor SystemButtonHighlight()
{
    return SystemColor(QPalette::Light);
}

QColor SystemButtonShadow()
{
    return SystemColor(QPalette::Dark);
}
