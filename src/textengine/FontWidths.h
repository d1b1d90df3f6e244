#pragma once

#include "textengine/CharWidthTable.h"

#include <QFont>
#include <memory>

// The width table of a font, shared by every editor and thread that uses
// the same font; characters are measured with QFontMetricsF.
std::shared_ptr<const CharWidthTable> WidthTableFor(const QFont& font);
