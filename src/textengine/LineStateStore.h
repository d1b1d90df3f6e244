#pragma once

#include "highlight/HighlightTypes.h"
#include "textengine/LineCheckpoints.h"

#include <QDeadlineTimer>
#include <QtGlobal>
#include <functional>
#include <unordered_map>
#include <vector>

class HighlightScheme;
class TextStore;

// The colouring state each line hands on to the next, kept for a whole text
// so that any line can be coloured from the state above it.
//
// States are stored as small ids into a table of the distinct states met
// (a text usually has a handful). Lines [0, Frontier()) hold states known
// to be right; an edit pulls the frontier back to the first changed line,
// and Advance() moves it forward in bounded slices. Lines past an edit kept
// their states, so when a recoloured line past the changed ones ends in the
// state it had before, every line after it is right again and the frontier
// jumps ahead.
class LineStateStore
{
public:
    using StateId = quint32;

    LineStateStore() { Reset(1); }

    // Forgets every state: a new text, or a new scheme.
    void Reset(qsizetype lineCount);
    // Lines [first, first + removed) were replaced by `inserted` new lines
    // (a change inside one line is (line, 1, 1)).
    void LinesReplaced(qsizetype first, qsizetype removed, qsizetype inserted);
    // Within one line, `removed` units at `column` became `inserted`: a long
    // line coloured in parts keeps its checkpoints before the edit.
    void LineEdited(qsizetype line, qsizetype column, qsizetype removed, qsizetype inserted);

    // Lines this long are coloured in parts (LineCheckpoints) when the
    // scheme can stop inside a line.
    static constexpr qsizetype kPartsFrom = 16384;
    // The spans of a line coloured in parts, covering at least the columns
    // [from, to); the line must be at or above the frontier. False when the
    // line is not coloured in parts (too short, or the scheme cannot).
    bool PartSpans(const TextStore& text, const HighlightScheme& scheme, qsizetype line,
        qsizetype from, qsizetype to, HighlightSpans& out);

    qsizetype LineCount() const { return qsizetype(m_ids.size()); }
    qsizetype Frontier() const { return m_frontier; }
    bool Complete() const { return m_frontier >= LineCount(); }

    // The state line `line` starts from; valid for line <= Frontier().
    HighlightState StateBefore(qsizetype line) const;
    // The stored end state of a line (right only below the frontier).
    const HighlightState& StateAfter(qsizetype line) const { return m_states[Id(line)]; }

    // Colours lines from the frontier on, through `scheme`, until the text
    // is done, `maxLines` lines are coloured or the deadline passes.
    // Returns the number of lines coloured.
    // When line `keepLine` is coloured, its spans are left in `kept`.
    qsizetype Advance(const TextStore& text, const HighlightScheme& scheme, qsizetype maxLines,
        QDeadlineTimer deadline = QDeadlineTimer::Forever, qsizetype keepLine = -1,
        HighlightSpans* kept = nullptr);

    // Distinct states in the table (for tests and measurements).
    qsizetype DistinctStates() const { return qsizetype(m_states.size()); }
    // Bytes per line the ids take (2 until a text needs more states).
    int IdBytes() const { return m_wide.empty() ? 2 : 4; }

private:
    struct StateHash
    {
        std::size_t operator()(const HighlightState& s) const;
    };

    StateId Intern(const HighlightState& state);
    StateId Id(qsizetype line) const
    {
        return m_wide.empty() ? StateId(m_ids[std::size_t(line)]) : m_wide[std::size_t(line)];
    }
    void SetId(qsizetype line, StateId id);
    template <typename F> void ForIds(F&& f);

    std::vector<quint16> m_ids; // per line, while every id fits 16 bits
    std::vector<quint32> m_wide; // per line, once one does not
    std::vector<HighlightState> m_states; // id 0 is the empty state
    std::unordered_map<HighlightState, StateId, StateHash> m_index;
    // The long lines coloured in parts, by line.
    std::unordered_map<qsizetype, LineCheckpoints> m_parts;

    // [0, m_frontier): right. [m_frontier, m_dirtyEnd): changed lines that
    // must be coloured again. [m_dirtyEnd, m_validEnd): states that were
    // right before the edit and are right again once the line before them
    // ends as it did. From m_validEnd on: never coloured.
    qsizetype m_frontier = 0;
    qsizetype m_dirtyEnd = 0;
    qsizetype m_validEnd = 0;
};
