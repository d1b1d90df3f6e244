#pragma once

#include "settings/ColorIdents.h"
#include "settings/SettingValues.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QSize>

class QWidget;

// How values of the settings file map onto what the window shows: colour
// values onto colours, font sizes and styles onto fonts, window sizes onto
// the desktop.

// The colour `value` stands for. A system colour (top bit set) is looked up
// in `system`, the program's palette; an unknown system colour is black.
// Any other value is 0x00BBGGRR, of which the top byte is ignored.
QColor ColourOfValue(ColorValue value, const QPalette& system);

// The plain colour value (0x00BBGGRR) of `colour`; alpha is dropped.
ColorValue ValueOfColour(const QColor& colour);

// Sets the size of `font` from a file's size: positive is points, negative
// is the character height in pixels; 0 leaves the size alone. Sizes are kept
// at most kMaxFontSize, so that a damaged file cannot ask for glyphs too
// large to draw.
inline constexpr int kMaxFontSize = 500;
void SetFontSize(QFont& font, int size);

// The size of `font` in whole points, a pixel size converted at `dpi`.
int FontSizeInPoints(const QFont& font, qreal dpi);

void SetFontStyle(QFont& font, const FontStyle& style);
FontStyle FontStyleOf(const QFont& font);

// The size a window may take: `wanted`, each side kept at most the desktop's
// (the designed side when the desktop is unknown), so that neither a damaged
// file nor the designed size makes a window larger than the screens.
QSize FitWindowSize(QSize wanted, QSize desktop, QSize designed);

// Sets the editor panel's background (`background`) or text colour. The
// editors have no colours of their own and follow the panel's window and
// text roles alike.
void SetEditorPanelColour(QWidget* panel, bool background, const QColor& colour);
