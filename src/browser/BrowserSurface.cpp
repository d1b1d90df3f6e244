#include "browser/BrowserSurface.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLWidget>

// The browser draws through the window's OpenGL composition. On a desktop
// (X11, Wayland), a window made without it is destroyed and made anew when
// the browser first joins it: a new native window, which flickers, and a
// maximised window loses that state. This never-shown widget makes the
// window composed that way from the start, so the browser can join it later
// as it is. Where OpenGL is not to be had (no GL driver, the offscreen
// platform of the tests) the window would compose through nothing, so it is
// left as it is.
QWidget* AddBrowserSurface(QWidget* parent)
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return nullptr;
    QOpenGLContext probe;
    if (!probe.create())
        return nullptr;
    auto* surface = new QOpenGLWidget(parent);
    surface->setObjectName(QStringLiteral("BrowserSurface"));
    surface->setFixedSize(0, 0);
    surface->hide();
    return surface;
}
