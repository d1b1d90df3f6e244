#include "textengine/LineCheckpoints.h"

#include "highlight/HighlightScheme.h"

#include <algorithm>

HighlightState LineCheckpoints::Update(
    const HighlightScheme& scheme, QStringView line, const HighlightState& in)
{
    if (!m_valid || m_points.empty() || !(m_points.front().state == in)) {
        m_points.assign(1, Point {0, in});
        m_checkedTo = 0;
        m_valid = true;
    }
    if (m_checkedTo == kAll)
        return m_end;
    // The last point before the edit, whose state nothing changed.
    const auto after = std::lower_bound(m_points.begin() + 1, m_points.end(), m_checkedTo,
        [](const Point& p, qsizetype column) { return p.column < column; });
    ColourFrom(scheme, line, std::size_t(after - m_points.begin()) - 1);
    m_checkedTo = kAll;
    return m_end;
}

void LineCheckpoints::ColourFrom(const HighlightScheme& scheme, QStringView line, std::size_t index)
{
    // Points after `index` that an edit moved: the colouring is right again
    // once it stops on one of them in the state it had there.
    std::vector<Point> moved(m_points.begin() + qsizetype(index) + 1, m_points.end());
    m_points.resize(index + 1);
    auto next = moved.begin();
    qsizetype column = m_points.back().column;
    HighlightState state = m_points.back().state;
    HighlightSpans spans; // not kept: the screen colours its own part
    while (true) {
        while (next != moved.end() && next->column <= column)
            ++next;
        const qsizetype stopFrom
            = std::min(kEvery, next != moved.end() ? next->column - column : kEvery);
        qsizetype stopped = 0;
        spans.clear();
        state = scheme.highlightUntil(line.mid(column), state, stopFrom, &stopped, spans);
        if (column + stopped >= line.size()) {
            m_end = state;
            return;
        }
        column += stopped;
        if (next != moved.end() && next->column == column && next->state == state) {
            // Met an old point in its old state: the rest is as it was.
            m_points.insert(m_points.end(), next, moved.end());
            return;
        }
        m_points.push_back({column, state});
    }
}

void LineCheckpoints::Edited(qsizetype column, qsizetype removed, qsizetype inserted)
{
    if (!m_valid)
        return;
    // A point's state depends on the text before it and on its own
    // character: a point at the edit or inside it goes, one after it moves.
    std::vector<Point> kept;
    kept.reserve(m_points.size());
    for (const Point& p : m_points) {
        if (p.column < column || p.column == 0)
            kept.push_back(p);
        else if (p.column >= column + removed)
            kept.push_back({p.column + inserted - removed, p.state});
    }
    m_points.swap(kept);
    m_checkedTo = std::min(m_checkedTo, column);
}

void LineCheckpoints::Spans(const HighlightScheme& scheme, QStringView line, qsizetype from,
    qsizetype to, HighlightSpans& out) const
{
    if (m_points.empty())
        return;
    const auto after = std::upper_bound(m_points.begin() + 1, m_points.end(), from,
        [](qsizetype column, const Point& p) { return column < p.column; });
    const Point& start = *(after - 1);
    HighlightSpans spans;
    qsizetype stopped = 0;
    scheme.highlightUntil(line.mid(start.column), start.state,
        std::max<qsizetype>(0, to - start.column), &stopped, spans);
    for (HighlightSpan span : spans) {
        span.start += int(start.column);
        out.push_back(span);
    }
}
