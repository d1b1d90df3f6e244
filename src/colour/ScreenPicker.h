#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

// Reads pixels of the whole desktop for the colour picker.
class ScreenPicker
{
public:
    // False where the desktop does not let programs read the screen (a
    // Wayland session), with the reason in unavailableReason().
    static bool available();
    static QString unavailableReason();
    // The rule behind available(): not on a Wayland platform, nor on X11
    // inside a Wayland session (XWayland reads the screen as black).
    static bool readableOn(
        const QString& platformName, const QString& sessionType, bool waylandDisplaySet);

    // The square of `size` pixels centred on the screen point `centre`,
    // white where it reaches past the screen.
    static QImage grabAround(QPoint centre, int size);
};
