#pragma once

// Integer arithmetic of scrolling a document by dragging with the right
// mouse button: the pointer acts like a scroll-bar thumb over the editor's
// whole height.
namespace DragScrollMath {

// Half the height of the imaginary thumb: visible lines out of total, as a
// percentage of the control's height, halved.
inline int ThumbHalfHeight(int visibleLines, int totalLines, int controlHeight)
{
    if (totalLines < visibleLines)
        totalLines = visibleLines;
    if (totalLines <= 0)
        return 0;
    return ((visibleLines * 100) / totalLines) * controlHeight / 200;
}

// Where the pointer goes when a drag starts: the thumb's centre for the
// current top line.
inline int ThumbPointerY(int topLine, int lineCount, int controlHeight, int thumbHalfHeight)
{
    if (lineCount < 1)
        lineCount = 1;
    return static_cast<int>(
               (static_cast<long long>(topLine) * 100 * controlHeight) / lineCount / 100)
        + thumbHalfHeight + 1;
}

// The text line to scroll to for the pointer at y.
inline int LineForPointer(int y, int thumbHalfHeight, int lineCount, int controlHeight)
{
    if (controlHeight <= 0)
        return 0;
    const int above = y - thumbHalfHeight > 0 ? y - thumbHalfHeight : 0;
    return static_cast<int>((static_cast<long long>(above) * lineCount) / controlHeight);
}

} // namespace DragScrollMath
