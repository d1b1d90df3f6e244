#pragma once

#include "textengine/PrefixSums.h"

#include <QtGlobal>
#include <vector>

// How many display lines each text line wraps into, with running totals so
// that a display line finds its text line (and a text line its first
// display line) in O(log lines). Counts sit in blocks of kBlock lines; only
// the block totals are in the prefix sums, so inserting lines costs a move
// of the counts after them and a pass over the block totals, not a rebuild
// of a tree per line.
class DisplayLineIndex
{
public:
    static constexpr qsizetype kBlock = 256;

    DisplayLineIndex() { Reset(1); }

    // Every line counted as `count` display lines (1: not measured yet).
    void Reset(qsizetype lineCount, quint32 count = 1);
    void Assign(std::vector<quint32> counts);
    void Set(qsizetype line, quint32 count);
    // Lines [first, first + removed) became `inserted` lines of `count`
    // display lines each.
    void LinesReplaced(qsizetype first, qsizetype removed, qsizetype inserted, quint32 count = 1);

    qsizetype LineCount() const { return qsizetype(m_counts.size()); }
    quint32 Count(qsizetype line) const { return m_counts[std::size_t(line)]; }
    qsizetype Total() const { return m_total; }
    // The first display line of a text line.
    qsizetype FirstDisplayLine(qsizetype line) const;
    // The text line holding a display line, and which of its display lines
    // it is. A display line past the end gives the last one.
    qsizetype LineAt(qsizetype displayLine, qsizetype* within = nullptr) const;

private:
    void RebuildFrom(qsizetype block);

    std::vector<quint32> m_counts;
    std::vector<qsizetype> m_blockTotals;
    PrefixSums<qsizetype> m_blocks;
    qsizetype m_total = 0;
};
