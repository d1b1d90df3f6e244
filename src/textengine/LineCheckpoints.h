#pragma once

#include "highlight/HighlightTypes.h"

#include <QStringView>
#include <limits>
#include <vector>

class HighlightScheme;

// The colouring of one long line kept as checkpoints: columns about every
// kEvery units where the engine stopped and can go on from a state alone
// (HighlightScheme::highlightUntil). A key typed into a megabyte line then
// colours from the checkpoint before it until the colouring meets an old
// checkpoint in the same state, and the rows on screen are coloured from the
// checkpoint before them: a few thousand characters, not the whole line.
class LineCheckpoints
{
public:
    static constexpr qsizetype kEvery = 4096;

    // Brings the checkpoints up to date for `line`, starting in `in`, and
    // returns the state the line ends in.
    HighlightState Update(
        const HighlightScheme& scheme, QStringView line, const HighlightState& in);

    // `removed` units at `column` became `inserted`: checkpoints before the
    // edit stay, those after it move and are checked again by Update.
    void Edited(qsizetype column, qsizetype removed, qsizetype inserted);

    // Spans covering at least the columns [from, to) of the line (up to
    // date: Update ran since the last edit), in order.
    void Spans(const HighlightScheme& scheme, QStringView line, qsizetype from, qsizetype to,
        HighlightSpans& out) const;

    bool UpToDate() const { return m_valid && m_checkedTo == kAll; }
    qsizetype Count() const { return qsizetype(m_points.size()); }

private:
    static constexpr qsizetype kAll = std::numeric_limits<qsizetype>::max();

    struct Point
    {
        qsizetype column;
        HighlightState state;
    };

    // Colours from the point at `index` on, recording new points, until the
    // colouring meets a point at or after `checkedTo` (moved by an edit) in
    // the state it had, or the line ends.
    void ColourFrom(const HighlightScheme& scheme, QStringView line, std::size_t index);

    std::vector<Point> m_points; // the first at column 0, in the line's start state
    HighlightState m_end; // the state the line ends in
    bool m_valid = false;
    // Points before this column are right; those from it on moved with an
    // edit and are right only if colouring reaches them in the same state.
    qsizetype m_checkedTo = kAll;
};
