#pragma once

// What the parts of MemoEditor (MemoEditor.cpp, MemoEditorView.cpp,
// MemoEditorInput.cpp) share; used by those files alone.

#include <QString>
#include <algorithm>

namespace MemoEditorParts {

// Space between the text and the control's edges.
constexpr int kMargin = 4;
// Texts up to this size have their rows counted at once; bigger ones on
// worker threads, over a snapshot.
constexpr qsizetype kCountAtOnce = 256 * 1024;
// After an edit, this many lines are coloured at once whatever it costs,
// and more while the slice lasts; the rest when the program is idle.
constexpr qsizetype kColourAtOnce = 20000;
// Lines an undo step or a replace measures at once before the idle count
// takes over.
constexpr qsizetype kSpanLinesAtOnce = 2000;
// A line this long keeps its colour spans from the edit to the repaint.
constexpr qsizetype kLongLine = 4096;
constexpr int kSliceMs = 8;

inline qsizetype Bound(qsizetype low, qsizetype value, qsizetype high)
{
    return std::clamp(value, low, std::max(low, high));
}

inline qsizetype CountBreaks(const QString& text)
{
    return text.count(QLatin1Char('\n'));
}

} // namespace MemoEditorParts
