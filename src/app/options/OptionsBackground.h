#pragma once

#include <QPixmap>

// The Options panel's background picture: a title band with the program's
// name above a pale card for its name and version lines. Drawn rather than
// loaded, so that it needs no image file.
QPixmap OptionsBackground(QSize size);
