#pragma once

#include "highlight/HighlightTypes.h"

#include <QObject>
#include <QStringView>

// A colouring scheme: an engine that colours one line at a time from the
// state the line before left, and the classes it colours with. One scheme
// object serves every document that uses it; whoever reconfigures it calls
// Changed() so that those documents are coloured anew.
class HighlightScheme : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Appends the spans of `line` to `out` and returns the state the next
    // line starts from. `in` is the previous line's result, or a default
    // HighlightState for the first line.
    virtual HighlightState highlightLine(
        QStringView line, const HighlightState& in, HighlightSpans& out) const = 0;

    // Colours `line` as highlightLine does, but may stop at a column at or
    // after `stopFrom` where colouring can go on from the returned state
    // alone: the columns before it are coloured as in the whole line
    // whatever follows that column's own character, and highlightLine of
    // the rest, started from the returned state, colours it as the whole
    // line would. `*stoppedAt` is that column, or the line's length when
    // all of it was coloured. Engines that cannot stop inside a line (see
    // StopsInsideLines) colour all of it.
    virtual HighlightState highlightUntil(QStringView line, const HighlightState& in,
        qsizetype stopFrom, qsizetype* stoppedAt, HighlightSpans& out) const
    {
        Q_UNUSED(stopFrom);
        *stoppedAt = line.size();
        return highlightLine(line, in, out);
    }
    // Whether highlightUntil may stop inside a line, so that a long line can
    // be coloured in parts.
    virtual bool StopsInsideLines() const { return false; }

    // The classes the spans refer to by index.
    virtual const std::vector<HighlightInfo>& Styles() const { return m_styles; }

    void Changed() { emit changed(); }

    // The scheme that colours lines for display. An adapter that keeps
    // count of the lines it colours hands on the scheme it wraps, so that
    // drawing a line already coloured is not counted again.
    virtual const HighlightScheme& Engine() const { return *this; }

signals:
    void changed();

protected:
    // Engines that build their tables on demand fill it from const members.
    mutable std::vector<HighlightInfo> m_styles;
};
