#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// Text geometry of the caption label: a tab-like shape whose right end is
// cut off by a 45-degree slant, (0,0) (W-H,0) (W,H) (0,H).

enum class LabelAlignment { Left, Right, Center };

// The caption's lines: split at each carriage return, line feeds dropped.
QStringList SplitLabelCaption(const QString& caption);

// Top-left corner of each line's text box in a label of `size`, for lines of
// the given widths and a common line height. The lines form a block centred
// vertically; each line is placed left, right or centred before the slant.
QList<QPoint> LabelLinePositions(
    QSize size, const QList<int>& lineWidths, int lineHeight, LabelAlignment alignment);

// How many pixels of row `y` the shape covers, from the left edge: the
// polygon (0,0) (W-H,0) (W,H) (0,H) with its right edge excluded, so row 0
// ends just before x = W - H and the last row just before the right edge.
int LabelShapeRowWidth(QSize size, int y);

// The rectangle every line is clipped to: inside a one-pixel border, ending
// one pixel before the slant starts.
QRect LabelTextClip(QSize size);

// Width of an automatically sized label: the caption's width plus twice the
// label's height, which leaves room for the slant.
int LabelAutoWidth(int captionWidth, int height);
