#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

class QWidget;

// A colour no control draws, so untouched pixels can be told apart.
inline const QColor kSentinel(255, 0, 255);

// Renders `widget` alone, without any background, onto the sentinel colour.
QImage RenderOnSentinel(QWidget* widget);

// Bounding box of the pixels in `area` whose colour differs from every
// colour in `background`; empty when there is none.
QRect InkBounds(const QImage& image, const QRect& area, std::initializer_list<QColor> background);
