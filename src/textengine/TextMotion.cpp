/*
 * Computes caret targets for character, code-point and word steps over a TextStore. Each step
 * first deals with a line break itself, since a break is one position. Otherwise it copies a
 * window of at most kWindow units from the current line (PieceAround, widened by a unit so a
 * surrogate pair stays whole) and lets QTextBoundaryFinder find the grapheme or word boundary
 * inside that window. The result is mapped back by adding the window's start. Word steps then pass
 * runs of spaces, stopping at line breaks.
 */
#include "textengine/TextMotion.h"

#include "textengine/TextStore.h"

#include <QTextBoundaryFinder>

namespace {

// How far around a position the boundary rules look; clusters and words
// longer than this are cut at the window's edge.
constexpr qsizetype kWindow = 256;

bool IsHigh(QChar c)
{
    return c.isHighSurrogate();
}
bool IsLow(QChar c)
{
    return c.isLowSurrogate();
}

// A piece of the line holding `position`: [from, to) with the text.
struct Around
{
    qsizetype from = 0;
    qsizetype to = 0;
    QString text;
};

Around PieceAround(const TextStore& text, qsizetype position, qsizetype before, qsizetype after)
{
    const qsizetype line = text.LineOf(position);
    const qsizetype lineStart = text.LineStart(line);
    const qsizetype lineEnd = text.LineEnd(line);
    Around a;
    // The window is clipped to the line, so the finder never sees a line break; at position 10
    // with before = 256, from is the line start rather than -246.
    a.from = qMax(lineStart, position - before);
    a.to = qMin(lineEnd, position + after);
    // Never cut a surrogate pair at the window's edges.
    if (a.from > lineStart && IsLow(text.At(a.from)))
        --a.from;
    // A low surrogate at `to` is taken into the window, so a pair straddling the edge stays whole.
    if (a.to < lineEnd && IsLow(text.At(a.to)))
        ++a.to;
    a.text = text.Text(a.from, a.to - a.from);
    return a;
}

bool IsSpace(QChar c)
{
    return c.isSpace();
}

} // namespace

namespace TextMotion {

qsizetype NextCharacter(const TextStore& text, qsizetype position)
{
    if (position >= text.Length())
        return text.Length();
    if (text.At(position) == QLatin1Char('\n'))
        return position + 1;
    const Around a = PieceAround(text, position, 0, kWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, a.text);
    finder.setPosition(0);
    const qsizetype next = finder.toNextBoundary();
    // toNextBoundary gives -1 when no boundary follows; the step then moves one unit.
    return next > 0 ? a.from + next : qMin(position + 1, text.Length());
}

qsizetype PreviousCharacter(const TextStore& text, qsizetype position)
{
    if (position <= 0)
        return 0;
    if (text.At(position - 1) == QLatin1Char('\n'))
        return position - 1;
    // The window ends at `position`, so the finder starts at the end of its text and steps back.
    const Around a = PieceAround(text, position, kWindow, 0);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, a.text);
    finder.setPosition(position - a.from);
    const qsizetype previous = finder.toPreviousBoundary();
    return previous >= 0 ? a.from + previous : position - 1;
}

qsizetype PreviousCodePoint(const TextStore& text, qsizetype position)
{
    if (position <= 0)
        return 0;
    // Only a high surrogate followed by a low one counts as one code point; a lone surrogate goes
    // by itself.
    if (position >= 2 && IsLow(text.At(position - 1)) && IsHigh(text.At(position - 2)))
        return position - 2;
    return position - 1;
}

qsizetype NextWordStart(const TextStore& text, qsizetype position)
{
    const qsizetype length = text.Length();
    if (position >= length)
        return length;
    if (text.At(position) == QLatin1Char('\n'))
        ++position;
    else {
        const Around a = PieceAround(text, position, 0, kWindow);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, a.text);
        finder.setPosition(0);
        const qsizetype next = finder.toNextBoundary();
        // With no boundary in the window the step lands at its end, cutting a word longer than
        // kWindow. In "foo  bar" from 0 the boundary is 3, and the loop below carries it over the
        // spaces to 5.
        position = next > 0 ? a.from + next : a.to;
    }
    // Spaces after a word belong to it.
    while (position < length) {
        const QChar c = text.At(position);
        if (c == QLatin1Char('\n') || !IsSpace(c))
            break;
        ++position;
    }
    return position;
}

qsizetype PreviousWordStart(const TextStore& text, qsizetype position)
{
    if (position <= 0)
        return 0;
    // Spaces before the caret go with the word before them.
    while (position > 0) {
        const QChar c = text.At(position - 1);
        if (c == QLatin1Char('\n') || !IsSpace(c))
            break;
        --position;
    }
    if (position <= 0)
        return 0;
    // Once the spaces are passed, a line break right before the position is stepped over alone.
    if (text.At(position - 1) == QLatin1Char('\n'))
        return position - 1;
    const Around a = PieceAround(text, position, kWindow, 0);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, a.text);
    finder.setPosition(position - a.from);
    const qsizetype previous = finder.toPreviousBoundary();
    return previous >= 0 ? a.from + previous : a.from;
}

void WordAt(const TextStore& text, qsizetype position, qsizetype* start, qsizetype* end)
{
    position = qBound<qsizetype>(0, position, text.Length());
    const Around a = PieceAround(text, position, kWindow, kWindow);
    *start = *end = position;
    if (a.text.isEmpty())
        return;
    // At the line's end `at` is pulled back onto the last unit, so a click after the last word
    // selects that word.
    const qsizetype at = qMin(position - a.from, a.text.size() - 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, a.text);
    finder.setPosition(at + 1 <= a.text.size() ? at : a.text.size());
    // The boundary at or before the position, then the one after it.
    qsizetype left = finder.isAtBoundary() ? at : finder.toPreviousBoundary();
    finder.setPosition(at);
    qsizetype right = finder.toNextBoundary();
    if (left < 0)
        left = 0;
    if (right < 0)
        right = a.text.size();
    *start = a.from + left;
    *end = a.from + right;
}

} // namespace TextMotion
