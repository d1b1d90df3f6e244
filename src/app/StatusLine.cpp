/*
 * Writes a status message into the window caption, after the fixed prefix.
 */
#include "app/StatusLine.h"

#include <QWidget>

void SayStatus(QWidget* window, const QString& message)
{
    if (!window || window->windowTitle() == message)
        return;
    window->setWindowTitle(kStatusPrefix + message);
}
