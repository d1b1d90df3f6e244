#include "textengine/LineStateStore.h"

#include "highlight/HighlightScheme.h"
#include "textengine/LinesReplacedMap.h"
#include "textengine/TextStore.h"

#include <QHashFunctions>

std::size_t LineStateStore::StateHash::operator()(const HighlightState& s) const
{
    std::size_t h = std::size_t(s.Size());
    for (int i = 0; i < s.Size(); ++i)
        h = h * 1000003u ^ std::size_t(quint32(s.At(i)));
    return h;
}

void LineStateStore::Reset(qsizetype lineCount)
{
    m_ids.assign(std::size_t(qMax<qsizetype>(lineCount, 1)), 0);
    m_wide.clear();
    m_wide.shrink_to_fit();
    m_states.assign(1, HighlightState());
    m_index.clear();
    m_index.emplace(HighlightState(), 0);
    m_frontier = m_dirtyEnd = m_validEnd = 0;
    m_parts.clear();
}

LineStateStore::StateId LineStateStore::Intern(const HighlightState& state)
{
    const auto [it, added] = m_index.emplace(state, StateId(m_states.size()));
    if (added) {
        m_states.push_back(state);
        if (m_states.size() > 0x10000 && m_wide.empty())
            m_wide.assign(m_ids.begin(), m_ids.end()); // ids outgrew 16 bits
    }
    return it->second;
}

void LineStateStore::SetId(qsizetype line, StateId id)
{
    if (m_wide.empty())
        m_ids[std::size_t(line)] = quint16(id);
    else
        m_wide[std::size_t(line)] = id;
}

template <typename F> void LineStateStore::ForIds(F&& f)
{
    if (m_wide.empty())
        f(m_ids);
    else
        f(m_wide);
}

void LineStateStore::LineEdited(
    qsizetype line, qsizetype column, qsizetype removed, qsizetype inserted)
{
    const auto it = m_parts.find(line);
    if (it == m_parts.end()) {
        LinesReplaced(line, 1, 1);
        return;
    }
    LineCheckpoints kept = std::move(it->second);
    LinesReplaced(line, 1, 1);
    kept.Edited(column, removed, inserted);
    m_parts.emplace(line, std::move(kept));
}

bool LineStateStore::PartSpans(const TextStore& text, const HighlightScheme& scheme, qsizetype line,
    qsizetype from, qsizetype to, HighlightSpans& out)
{
    if (text.LineLength(line) < kPartsFrom || !scheme.StopsInsideLines() || line > m_frontier)
        return false;
    QString scratch;
    const QStringView view = text.LineView(line, scratch);
    LineCheckpoints& parts = m_parts[line];
    if (!parts.UpToDate())
        parts.Update(scheme, view, StateBefore(line));
    parts.Spans(scheme, view, from, to, out);
    return true;
}

void LineStateStore::LinesReplaced(qsizetype first, qsizetype removed, qsizetype inserted)
{
    first = qBound<qsizetype>(0, first, LineCount());
    removed = qBound<qsizetype>(0, removed, LineCount() - first);
    // Long lines below the change move; the replaced ones start afresh.
    LinesReplacedIn(m_parts, first, removed, inserted);
    // The lines below the edit started from the state the last replaced
    // line ended in; the last new line keeps it, so that colouring can stop
    // there when the line still ends that way.
    const bool keepLast = removed > 0 && inserted > 0 && first + removed <= m_validEnd
        && first + removed - 1 < m_frontier;
    const StateId lastId = keepLast ? Id(first + removed - 1) : 0;
    ForIds([&](auto& ids) {
        using Id = typename std::decay_t<decltype(ids)>::value_type;
        const auto at = ids.begin() + first;
        if (inserted > removed)
            ids.insert(at + removed, std::size_t(inserted - removed), Id(0));
        else if (removed > inserted)
            ids.erase(at + inserted, at + removed);
        std::fill(ids.begin() + first, ids.begin() + first + inserted, Id(0));
    });
    if (keepLast)
        SetId(first + inserted - 1, lastId);
    if (first >= m_validEnd)
        return; // below every coloured line: nothing known changes
    const qsizetype delta = inserted - removed;
    const qsizetype editEnd = first + inserted - (keepLast ? 1 : 0);
    // Where an old line number lands after the edit; a line inside the
    // replaced ones lands at the end of the new ones.
    auto mapEnd = [&](qsizetype line) {
        if (line <= first)
            return line;
        if (line >= first + removed)
            return line + delta;
        return editEnd;
    };
    // Only one run of changed lines is kept: a second edit below the first
    // makes every line between them changed too, which costs time, never
    // correctness.
    const bool nothingChanged = m_dirtyEnd <= m_frontier;
    m_validEnd = mapEnd(m_validEnd);
    m_dirtyEnd = nothingChanged ? editEnd : qMax(mapEnd(m_dirtyEnd), editEnd);
    // Lines from the frontier on were coloured from a state the line above
    // the frontier no longer ends in: their run of kept states only holds
    // together from the frontier on, so an edit above it must not settle
    // before it.
    if (nothingChanged && first < m_frontier && m_frontier < m_validEnd)
        m_dirtyEnd = qMax(m_dirtyEnd, mapEnd(m_frontier));
    m_frontier = qMin(m_frontier, first);
    m_validEnd = qMax(m_validEnd, m_dirtyEnd);
    if (m_validEnd > LineCount())
        m_validEnd = LineCount();
    if (m_dirtyEnd > m_validEnd)
        m_dirtyEnd = m_validEnd;
}

HighlightState LineStateStore::StateBefore(qsizetype line) const
{
    if (line <= 0)
        return HighlightState();
    return m_states[Id(qMin(line, LineCount()) - 1)];
}

qsizetype LineStateStore::Advance(const TextStore& text, const HighlightScheme& scheme,
    qsizetype maxLines, QDeadlineTimer deadline, qsizetype keepLine, HighlightSpans* kept)
{
    qsizetype done = 0;
    QString scratch;
    HighlightSpans spans;
    HighlightState state = StateBefore(m_frontier);
    const qsizetype lines = LineCount();
    while (m_frontier < lines && done < maxLines) {
        // The clock is read every few lines: lines are short to colour.
        if ((done & 15) == 15 && deadline.hasExpired())
            break;
        const qsizetype line = m_frontier;
        const QStringView view = text.LineView(line, scratch);
        if (view.size() >= kPartsFrom && scheme.StopsInsideLines()) {
            // Coloured in parts: only from the checkpoint before an edit
            // until the colouring meets the old one again.
            state = m_parts[line].Update(scheme, view, state);
        } else {
            if (!m_parts.empty())
                m_parts.erase(line);
            spans.clear();
            state = scheme.highlightLine(view, state, spans);
            if (line == keepLine && kept)
                kept->swap(spans);
        }
        const StateId id = Intern(state);
        const bool settles = line >= m_dirtyEnd && line < m_validEnd && Id(line) == id;
        SetId(line, id);
        ++m_frontier;
        ++done;
        if (settles) {
            m_frontier = m_validEnd;
            m_dirtyEnd = m_validEnd;
            state = StateBefore(m_frontier);
        }
        if (m_frontier > m_validEnd)
            m_validEnd = m_frontier;
        if (m_dirtyEnd < m_frontier && m_frontier >= m_validEnd)
            m_dirtyEnd = m_frontier;
    }
    return done;
}
