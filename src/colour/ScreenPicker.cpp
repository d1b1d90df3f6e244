/*
 * Reports whether the desktop can be read and copies a square of screen pixels around a point for
 * the colour picker. available() passes the live platform name and session environment to the rule
 * in readableOn(). grabAround() returns a plain white square when that rule fails or no screen is
 * found.
 */
#include "colour/ScreenPicker.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

bool ScreenPicker::available()
{
    return readableOn(QGuiApplication::platformName(), qEnvironmentVariable("XDG_SESSION_TYPE"),
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
}

bool ScreenPicker::readableOn(
    const QString& platformName, const QString& sessionType, bool waylandDisplaySet)
{
    // Wayland plugins never grab; the X11 plugin is refused inside a Wayland session, which either
    // the session type or a set WAYLAND_DISPLAY reveals.
    if (platformName.startsWith(QLatin1String("wayland")))
        return false;
    if (platformName == QLatin1String("xcb"))
        return sessionType != QLatin1String("wayland") && !waylandDisplaySet;
    return true;
}

QString ScreenPicker::unavailableReason()
{
    return QStringLiteral("This desktop does not let programs read the screen, so colors cannot "
                          "be picked from it");
}

QImage ScreenPicker::grabAround(QPoint centre, int size)
{
    QImage square(size, size, QImage::Format_RGB32);
    square.fill(Qt::white);
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || !available())
        return square;
    // Clipped to the screen: centre (2,2) and size 11 on a screen at (0,0) ask for (-3,-3) to
    // (7,7), grab the 8 x 8 area from (0,0) and draw it at (3,3), so three rows and three columns
    // stay white.
    const QRect wanted(centre - QPoint(size / 2, size / 2), QSize(size, size));
    const QRect area = wanted & screen->geometry();
    if (area.isEmpty())
        return square;
    const QPoint origin = screen->geometry().topLeft();
    QImage grabbed = screen
                         ->grabWindow(0, area.x() - origin.x(), area.y() - origin.y(), area.width(),
                             area.height())
                         .toImage();
    // On a scaled screen the grab has more pixels than points; one pixel
    // per point is what the picker shows.
    if (grabbed.size() != area.size())
        grabbed = grabbed.scaled(area.size());
    QPainter p(&square);
    p.drawImage(area.topLeft() - wanted.topLeft(), grabbed);
    return square;
}
