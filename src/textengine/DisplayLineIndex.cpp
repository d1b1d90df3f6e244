/*
 * Keeps each text line's display-line count in a vector, grouped into blocks of kBlock lines whose
 * totals feed the prefix sums. Set changes one count in place, while LinesReplaced splices the
 * vector and recomputes block totals from the first touched block on. Queries add a block prefix
 * to a short scan inside one block. The vector is never left empty.
 */
#include "textengine/DisplayLineIndex.h"

#include <numeric>

void DisplayLineIndex::Reset(qsizetype lineCount, quint32 count)
{
    // At least one line, so LineAt past the end always has a last line to return.
    m_counts.assign(std::size_t(qMax<qsizetype>(lineCount, 1)), count);
    RebuildFrom(0);
}

void DisplayLineIndex::Assign(std::vector<quint32> counts)
{
    m_counts = std::move(counts);
    if (m_counts.empty())
        m_counts.push_back(1);
    RebuildFrom(0);
}

void DisplayLineIndex::RebuildFrom(qsizetype block)
{
    // Rounds up: 300 lines with kBlock 256 give 2 blocks, the second holding 44 lines.
    const qsizetype blocks = (LineCount() + kBlock - 1) / kBlock;
    m_blockTotals.resize(std::size_t(blocks));
    // Earlier blocks keep their totals; the edit shifted only lines from `block` on.
    for (qsizetype b = block; b < blocks; ++b) {
        const auto begin = m_counts.begin() + b * kBlock;
        const auto end = m_counts.begin() + qMin(LineCount(), (b + 1) * kBlock);
        m_blockTotals[std::size_t(b)] = std::accumulate(begin, end, qsizetype(0));
    }
    m_blocks.Build(std::size_t(blocks), [&](std::size_t b) { return m_blockTotals[b]; });
    m_total = m_blocks.Prefix(std::size_t(blocks));
}

void DisplayLineIndex::Set(qsizetype line, quint32 count)
{
    // Signed: 1 to 3 gives +2, 3 to 1 gives -2, applied alike to the block total, prefix sums and
    // m_total.
    const qsizetype delta = qsizetype(count) - qsizetype(m_counts[std::size_t(line)]);
    if (delta == 0)
        return;
    m_counts[std::size_t(line)] = count;
    m_blockTotals[std::size_t(line / kBlock)] += delta;
    m_blocks.Add(std::size_t(line / kBlock), delta);
    m_total += delta;
}

void DisplayLineIndex::LinesReplaced(
    qsizetype first, qsizetype removed, qsizetype inserted, quint32 count)
{
    first = qBound<qsizetype>(0, first, LineCount());
    removed = qBound<qsizetype>(0, removed, LineCount() - first);
    // Same line count: nothing shifts, so per-line Set avoids a splice and rebuild.
    if (removed == inserted) {
        for (qsizetype i = 0; i < inserted; ++i)
            Set(first + i, count);
        return;
    }
    const auto at = m_counts.begin() + first;
    m_counts.erase(at, at + removed);
    m_counts.insert(m_counts.begin() + first, std::size_t(inserted), count);
    if (m_counts.empty())
        m_counts.push_back(1);
    RebuildFrom(first / kBlock);
}

qsizetype DisplayLineIndex::FirstDisplayLine(qsizetype line) const
{
    line = qBound<qsizetype>(0, line, LineCount());
    const qsizetype block = line / kBlock;
    qsizetype sum = m_blocks.Prefix(std::size_t(block));
    for (qsizetype i = block * kBlock; i < line; ++i)
        sum += m_counts[std::size_t(i)];
    return sum;
}

qsizetype DisplayLineIndex::LineAt(qsizetype displayLine, qsizetype* within) const
{
    if (displayLine >= m_total) {
        if (within)
            *within = qsizetype(m_counts.back()) - 1;
        return LineCount() - 1;
    }
    displayLine = qMax<qsizetype>(0, displayLine);
    qsizetype before = 0;
    const std::size_t block = m_blocks.CountNotAbove(displayLine, &before);
    qsizetype line = qsizetype(block) * kBlock;
    // Starts at the block's first line with `before` display lines behind it, stopping at the line
    // whose count passes displayLine.
    for (;; ++line) {
        const qsizetype c = m_counts[std::size_t(line)];
        if (before + c > displayLine)
            break;
        before += c;
    }
    if (within)
        *within = displayLine - before;
    return line;
}
