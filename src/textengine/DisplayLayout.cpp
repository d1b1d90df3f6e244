#include "textengine/DisplayLayout.h"

#include "textengine/FontWidths.h"
#include "textengine/TextStore.h"

#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

// Rows are never wrapped by QTextLayout itself: the model decides.
constexpr qreal kUnbounded = 1e9;
// Edited lines up to this many keep their breaks in the cache.
constexpr qsizetype kKeptLines = 4;
// A long line without wrap is laid out in pieces of about this many units.
constexpr qsizetype kPieceUnits = 1024;

} // namespace

DisplayLayout::DisplayLayout(const TextStore& text)
    : m_text(text)
{
    RebuildModel();
    TextReset();
}

void DisplayLayout::RebuildModel()
{
    m_widths = WidthTableFor(m_font);
    m_model = std::make_unique<WrapModel>(
        m_widths, m_wrapWidth > 0 ? m_wrapWidth : kUnbounded, kTabStop);
}

void DisplayLayout::SetFont(const QFont& font)
{
    if (font == m_font && m_widths)
        return;
    m_font = font;
    RebuildModel();
    m_cache.clear();
    RestartCount();
}

void DisplayLayout::SetWrapWidth(qreal width)
{
    width = width > 0 ? width : 0;
    if (width == m_wrapWidth)
        return;
    m_wrapWidth = width;
    RebuildModel();
    m_cache.clear();
    RestartCount();
}

void DisplayLayout::SetColourer(Colourer colourer, const std::vector<QTextCharFormat>* formats)
{
    m_colourer = std::move(colourer);
    m_formats = formats;
    DropLayouts();
}

void DisplayLayout::RestartCount()
{
    m_index.Reset(m_text.LineCount(), 1);
    m_counted = 0;
    m_widest = 0;
}

void DisplayLayout::TextReset()
{
    m_cache.clear();
    RestartCount();
}

void DisplayLayout::ForgetLayouts(Entry& entry)
{
    entry.rows.clear();
    entry.rows.resize(entry.starts.size());
    entry.coloured = false;
    entry.spans.clear();
}

void DisplayLayout::DropLayouts()
{
    for (auto& [line, entry] : m_cache)
        ForgetLayouts(entry);
}

void DisplayLayout::DropLayouts(qsizetype first, qsizetype count)
{
    // Colours do not move breaks: those stay.
    for (auto& [line, entry] : m_cache) {
        if (line >= first && line < first + count)
            ForgetLayouts(entry);
    }
}

quint32 DisplayLayout::Measure(qsizetype line, QString& scratch)
{
    const QStringView text = m_text.LineView(line, scratch);
    if (Wrapping())
        return quint32(qMax(1, m_model->DisplayLineCount(text)));
    m_widest = qMax(m_widest, m_model->TextWidth(text));
    return 1;
}

void DisplayLayout::LinesReplaced(qsizetype first, qsizetype removed, qsizetype inserted)
{
    if (removed == 1 && inserted == 1) {
        m_cache.erase(first);
    } else {
        // Lines after the change move by the difference.
        std::unordered_map<qsizetype, Entry> kept;
        for (auto& [line, entry] : m_cache) {
            if (line < first)
                kept.emplace(line, std::move(entry));
            else if (line >= first + removed)
                kept.emplace(line + inserted - removed, std::move(entry));
        }
        m_cache.swap(kept);
    }
    m_index.LinesReplaced(first, removed, inserted, 1);
    // The changed lines are counted now, so that the rows around the caret
    // stay exact while the rest of the count goes on.
    // A few lines (typing) get their breaks kept for the repaint that
    // follows; a long line costs its breaks once, not twice.
    QString scratch;
    for (qsizetype line = first; line < first + inserted; ++line) {
        if (Wrapping() && inserted <= kKeptLines)
            m_index.Set(line, quint32(EntryOf(line).starts.size()));
        else if (!Wrapping() && inserted <= kKeptLines
            && m_text.LineLength(line) >= kWindowedFrom) {
            // Its width, and the pieces its window needs, in one pass.
            MeasurePieces(line, EntryOf(line));
            m_index.Set(line, 1);
        } else
            m_index.Set(line, Measure(line, scratch));
    }
    if (m_counted > first + removed)
        m_counted += inserted - removed;
    else if (m_counted >= first)
        m_counted = first + inserted;
}

void DisplayLayout::LineEdited(
    qsizetype line, qsizetype column, qsizetype removed, qsizetype inserted)
{
    const auto it = m_cache.find(line);
    if (!Wrapping() || it == m_cache.end() || it->second.starts.empty()) {
        LinesReplaced(line, 1, 1);
        return;
    }
    Entry& entry = it->second;
    QString scratch;
    m_model->Rebreak(
        m_text.LineView(line, scratch), column, removed, inserted, entry.starts, entry.clean);
    ForgetLayouts(entry);
    m_index.Set(line, quint32(entry.starts.size()));
}

bool DisplayLayout::CountSome(QDeadlineTimer deadline)
{
    const qsizetype lines = m_index.LineCount();
    QString scratch;
    int sinceClock = 0;
    while (m_counted < lines) {
        m_index.Set(m_counted, Measure(m_counted, scratch));
        ++m_counted;
        if (++sinceClock == 64) {
            sinceClock = 0;
            if (deadline.hasExpired())
                break;
        }
    }
    return AllCounted();
}

void DisplayLayout::CountThrough(qsizetype line)
{
    line = qMin(line, m_index.LineCount() - 1);
    QString scratch;
    while (m_counted <= line) {
        m_index.Set(m_counted, Measure(m_counted, scratch));
        ++m_counted;
    }
}

int DisplayLayout::RowCount(qsizetype line)
{
    if (!Wrapping())
        return 1;
    return int(RowStarts(line).size());
}

DisplayLayout::Entry& DisplayLayout::EntryOf(qsizetype line)
{
    Entry& entry = m_cache[line];
    if (entry.starts.empty()) {
        entry.starts.push_back(0);
        entry.clean.push_back(1);
        if (Wrapping()) {
            QString scratch;
            m_model->Breaks(m_text.LineView(line, scratch), entry.starts, &entry.clean);
        }
        entry.rows.resize(entry.starts.size());
        // A line met here is counted as it is drawn.
        if (line < m_index.LineCount() && m_index.Count(line) != entry.starts.size() && Wrapping())
            m_index.Set(line, quint32(entry.starts.size()));
    }
    return entry;
}

const std::vector<int>& DisplayLayout::RowStarts(qsizetype line)
{
    return EntryOf(line).starts;
}

int DisplayLayout::RowOf(qsizetype line, qsizetype column)
{
    const std::vector<int>& starts = RowStarts(line);
    const auto it = std::upper_bound(starts.begin(), starts.end(), int(column));
    return int(it - starts.begin()) - 1;
}

void DisplayLayout::Colour(qsizetype line, Entry& entry)
{
    if (entry.coloured)
        return;
    // Colouring reads the whole line, once per change of it.
    entry.spans.clear();
    QString scratch;
    if (m_colourer)
        m_colourer(line, m_text.LineView(line, scratch), entry.spans);
    entry.coloured = true;
    entry.ordered = std::adjacent_find(entry.spans.cbegin(), entry.spans.cend(),
                        [](const auto& a, const auto& b) { return b.start < a.start + a.length; })
        == entry.spans.cend();
}

std::unique_ptr<QTextLayout> DisplayLayout::LayOut(
    qsizetype line, const Entry& entry, int start, int end, qreal x) const
{
    // A row reads only its own part of the line.
    auto layout = std::make_unique<QTextLayout>(
        m_text.Text(m_text.LineStart(line) + start, end - start), m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(kTabStop);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    // Spans in order along the line (as the engines give them) let a long
    // line's row find its own by binary search.
    QList<QTextLayout::FormatRange> formats;
    const int formatCount = m_formats ? int(m_formats->size()) : 0;
    auto span = entry.spans.cbegin();
    if (entry.ordered)
        span = std::partition_point(span, entry.spans.cend(),
            [start](const HighlightSpan& r) { return r.start + r.length <= start; });
    for (; span != entry.spans.cend() && (!entry.ordered || span->start < end); ++span) {
        const int from = qMax(span->start, start);
        const int to = qMin(span->start + span->length, end);
        if (from < to && span->style >= 0 && span->style < formatCount)
            formats.append({from - start, to - from, (*m_formats)[std::size_t(span->style)]});
    }
    layout->setFormats(formats);
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    if (textLine.isValid()) {
        textLine.setPosition(QPointF(x, 0));
        textLine.setLineWidth(kUnbounded);
    }
    layout->endLayout();
    return layout;
}

void DisplayLayout::MeasurePieces(qsizetype line, Entry& entry)
{
    QString scratch;
    const QStringView text = m_text.LineView(line, scratch);
    entry.hasTabs = text.contains(u'\t');
    m_widest = qMax(m_widest, m_model->Pieces(text, kPieceUnits, entry.pieceStarts, entry.pieceX));
}

bool DisplayLayout::Windowed(qsizetype line)
{
    if (Wrapping() || m_text.LineLength(line) < kWindowedFrom)
        return false;
    // A part laid out on its own sets its tab stops from where it starts:
    // a line with tabs is laid out whole.
    Entry& entry = EntryOf(line);
    if (entry.pieceStarts.empty())
        MeasurePieces(line, entry);
    return !entry.hasTabs;
}

void DisplayLayout::SetVisibleX(qreal left, qreal right)
{
    m_visibleLeft = left;
    m_visibleRight = qMax(left, right);
}

QTextLayout& DisplayLayout::Window(
    qsizetype line, qreal left, qreal right, bool exact, qsizetype column)
{
    Entry& entry = EntryOf(line); // its pieces are there: Windowed() made them
    const std::vector<int>& starts = entry.pieceStarts;
    const std::vector<qreal>& xs = entry.pieceX;
    const int length = int(m_text.LineLength(line));
    const auto pieceAtX = [&](qreal x) {
        return qMax(0, int(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin()) - 1);
    };
    const int pieces = int(starts.size());
    const auto endOf
        = [&](int after) { return after < pieces ? starts[std::size_t(after)] : length; };
    std::unique_ptr<QTextLayout>& layout = entry.rows[0];
    // A window asked for a column (the caret's x) or an x (a click) may be
    // any that holds it.
    if (column >= 0) {
        if (layout && column >= entry.windowStart && column <= entry.windowEnd)
            return *layout;
        const qsizetype piece
            = std::upper_bound(starts.begin(), starts.end(), int(column)) - starts.begin() - 1;
        left = right = xs[std::size_t(piece)];
    } else if (!exact && layout) {
        const int first = pieceAtX(left);
        if (entry.windowStart <= starts[std::size_t(first)]
            && entry.windowEnd >= endOf(pieceAtX(right) + 1))
            return *layout;
    }
    // Some room to spare on each side, and windows that start and end on a
    // grid of pieces: the same part of the screen is always laid out the
    // same way, and a little scrolling keeps the window.
    constexpr qreal kSpare = 1000;
    constexpr int kGrid = 4;
    const int first = pieceAtX(left - kSpare) / kGrid * kGrid;
    const int after = qMin(pieces, (pieceAtX(right + kSpare) / kGrid + 1) * kGrid);
    if (layout && entry.windowStart == starts[std::size_t(first)]
        && entry.windowEnd == endOf(after))
        return *layout;
    entry.windowStart = starts[std::size_t(first)];
    entry.windowEnd = endOf(after);
    Colour(line, entry);
    layout = LayOut(line, entry, entry.windowStart, entry.windowEnd, xs[std::size_t(first)]);
    return *layout;
}

int DisplayLayout::RowTextStart(qsizetype line, int row)
{
    if (Windowed(line))
        return EntryOf(line).windowStart;
    const std::vector<int>& starts = RowStarts(line);
    return starts[std::size_t(qBound(0, row, int(starts.size()) - 1))];
}

QTextLayout& DisplayLayout::Row(qsizetype line, int row)
{
    if (Windowed(line))
        return Window(line, m_visibleLeft, m_visibleRight, true);
    Entry& entry = EntryOf(line);
    row = qBound(0, row, int(entry.starts.size()) - 1);
    if (entry.rows.size() != entry.starts.size())
        entry.rows.resize(entry.starts.size());
    std::unique_ptr<QTextLayout>& layout = entry.rows[std::size_t(row)];
    if (layout)
        return *layout;
    Colour(line, entry);
    const int start = entry.starts[std::size_t(row)];
    const int end = std::size_t(row) + 1 < entry.starts.size() ? entry.starts[std::size_t(row) + 1]
                                                               : int(m_text.LineLength(line));
    layout = LayOut(line, entry, start, end, 0);
    if (!Wrapping()) {
        const QTextLine textLine = layout->lineAt(0);
        if (textLine.isValid())
            m_widest = qMax(m_widest, textLine.naturalTextWidth());
    }
    return *layout;
}

qreal DisplayLayout::XOf(qsizetype line, qsizetype column)
{
    if (Windowed(line)) {
        QTextLayout& layout = Window(line, 0, 0, false, column);
        const QTextLine textLine = layout.lineAt(0);
        return textLine.isValid() ? textLine.cursorToX(int(column - EntryOf(line).windowStart)) : 0;
    }
    const int row = RowOf(line, column);
    QTextLayout& layout = Row(line, row);
    const int start = RowStarts(line)[std::size_t(row)];
    const QTextLine textLine = layout.lineAt(0);
    return textLine.isValid() ? textLine.cursorToX(int(column - start)) : 0;
}

qsizetype DisplayLayout::ColumnAt(qsizetype line, int row, qreal x)
{
    if (Windowed(line)) {
        QTextLayout& layout = Window(line, x, x, false);
        const QTextLine textLine = layout.lineAt(0);
        return EntryOf(line).windowStart + (textLine.isValid() ? textLine.xToCursor(x) : 0);
    }
    const std::vector<int>& starts = RowStarts(line);
    row = qBound(0, row, int(starts.size()) - 1);
    QTextLayout& layout = Row(line, row);
    const QTextLine textLine = layout.lineAt(0);
    int column = textLine.isValid() ? textLine.xToCursor(x) : 0;
    const int length = layout.text().size();
    if (std::size_t(row) + 1 < starts.size() && column >= length && length > 0) {
        // The end of a wrapped row is the start of the next one: stay on
        // this row, before its last character.
        column = layout.previousCursorPosition(length);
    }
    return starts[std::size_t(row)] + column;
}

void DisplayLayout::Trim(qsizetype lines)
{
    if (qsizetype(m_cache.size()) > lines)
        m_cache.clear();
}
