#include "textengine/DisplayLayout.h"

#include "textengine/FontWidths.h"
#include "textengine/LinesReplacedMap.h"
#include "textengine/PlainRowPainter.h"
#include "textengine/TextStore.h"

#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace {

// Rows are never wrapped by QTextLayout itself: the model decides.
constexpr qreal kUnbounded = 1e9;
// Edited lines up to this many keep their breaks in the cache.
constexpr qsizetype kKeptLines = 4;
// A long line without wrap is laid out in pieces of about this many units.
constexpr qsizetype kPieceUnits = 1024;
// A long line coloured in parts is coloured this far either side of the
// part on screen, so that a little scrolling needs no colouring.
constexpr qsizetype kColourSpare = 8192;
// Past this many edits during a background count, its result is dropped
// and the count starts again rather than replaying them all.
constexpr std::size_t kMaxEditsDuringCount = 4096;

// Where a row ends: where the next one starts, or at the line's end.
qsizetype RowEnd(const std::vector<int>& starts, std::size_t row, qsizetype length)
{
    return row + 1 < starts.size() ? qsizetype(starts[row + 1]) : length;
}

} // namespace

// A count running on worker threads over a snapshot of the text: each
// worker counts one range of lines into its own part.
struct DisplayLayout::CountJob
{
    struct Edit
    {
        qsizetype first, removed, inserted;
    };
    struct Part
    {
        qsizetype first = 0, end = 0;
        std::vector<quint32> counts; // with wrap
        qreal widest = 0; // without wrap
    };

    CountJob(const TextStore& snapshot, const WrapModel& wrapModel, bool wrap)
        : text(snapshot)
        , model(wrapModel)
        , wrapping(wrap)
    { }

    void Run(Part& part)
    {
        if (wrapping) {
            part.counts = model.CountLines(text, part.first, part.end, &cancel);
            return;
        }
        QString scratch;
        for (qsizetype line = part.first; line < part.end; ++line) {
            if ((line & 255) == 0 && cancel.load(std::memory_order_relaxed))
                break;
            part.widest = qMax(part.widest, model.TextWidth(text.LineView(line, scratch)));
        }
    }

    // Waits for every worker to end (each one once).
    void Join()
    {
        for (std::thread& thread : threads) {
            if (thread.joinable())
                thread.join();
        }
    }

    const TextStore text;
    const WrapModel model;
    const bool wrapping;
    std::vector<Part> parts;
    std::vector<std::thread> threads;
    std::atomic<bool> cancel {false};
    std::atomic<int> running {0};
    std::vector<Edit> edits; // on the layout's thread only
    bool tooManyEdits = false;
};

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
    for (auto& glyphs : m_glyphs)
        glyphs.reset();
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

DisplayLayout::~DisplayLayout()
{
    CancelCount();
}

void DisplayLayout::CountInBackground(const TextStore& snapshot, std::function<void()> done)
{
    CancelCount();
    m_job = std::make_unique<CountJob>(snapshot, *m_model, Wrapping());
    const qsizetype lines = snapshot.LineCount();
    const int workers = lines < 2 * DisplayLineIndex::kBlock ? 1 : 2;
    m_job->parts.resize(std::size_t(workers));
    for (int i = 0; i < workers; ++i) {
        m_job->parts[std::size_t(i)].first = lines * i / workers;
        m_job->parts[std::size_t(i)].end = lines * (i + 1) / workers;
    }
    m_job->running = workers;
    CountJob* job = m_job.get();
    for (int i = 0; i < workers; ++i) {
        m_job->threads.emplace_back([job, i, done] {
            // The count takes only what the window leaves: the kernel runs
            // an idle-class thread when nothing else wants the core, and
            // puts it aside the moment typing or painting does.
            const sched_param idle {};
            pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
            job->Run(job->parts[std::size_t(i)]);
            if (job->running.fetch_sub(1, std::memory_order_acq_rel) == 1
                && !job->cancel.load(std::memory_order_relaxed))
                done();
        });
    }
}

void DisplayLayout::CancelCount()
{
    if (!m_job)
        return;
    m_job->cancel = true;
    m_job->Join();
    m_job.reset();
}

void DisplayLayout::NoteEditForWorkers(qsizetype first, qsizetype removed, qsizetype inserted)
{
    if (!m_job || m_job->tooManyEdits)
        return;
    if (m_job->edits.size() >= kMaxEditsDuringCount) {
        m_job->tooManyEdits = true;
        m_job->edits.clear();
        return;
    }
    m_job->edits.push_back({first, removed, inserted});
}

bool DisplayLayout::AdoptCount()
{
    if (!m_job || m_job->running.load(std::memory_order_acquire) > 0)
        return AllCounted();
    m_job->Join();
    const std::unique_ptr<CountJob> job = std::move(m_job);
    if (job->tooManyEdits || AllCounted())
        return AllCounted();
    const qsizetype lines = m_index.LineCount();
    if (!job->wrapping) {
        // Lines edited since were measured when they changed.
        for (const CountJob::Part& part : job->parts)
            m_widest = qMax(m_widest, part.widest);
        m_counted = lines;
        return true;
    }
    std::vector<quint32> counts;
    counts.reserve(std::size_t(lines));
    for (CountJob::Part& part : job->parts)
        counts.insert(counts.end(), part.counts.begin(), part.counts.end());
    // Lines changed since the snapshot were counted as they changed: a 0
    // marks them, and their counts come from the index.
    for (const CountJob::Edit& edit : job->edits) {
        const auto at = counts.begin() + edit.first;
        counts.erase(at, at + edit.removed);
        counts.insert(counts.begin() + edit.first, std::size_t(edit.inserted), 0);
    }
    if (qsizetype(counts.size()) != lines)
        return AllCounted(); // cannot happen; the idle count carries on
    for (qsizetype line = 0; line < lines; ++line) {
        if (counts[std::size_t(line)] == 0 || line < m_counted)
            counts[std::size_t(line)] = m_index.Count(line);
    }
    m_index.Assign(std::move(counts));
    m_counted = lines;
    return true;
}

void DisplayLayout::RestartCount()
{
    CancelCount();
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
    // A row's layout stays until it is next drawn: it is laid out again
    // only if its colours turn out to differ. A long line's window goes.
    if (!entry.pieceStarts.empty() || entry.rows.size() != entry.starts.size()) {
        entry.rows.clear();
        entry.rows.resize(entry.starts.size());
    }
    entry.stale.assign(entry.rows.size(), 1);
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
    LinesReplacedIn(m_cache, first, removed, inserted);
    m_index.LinesReplaced(first, removed, inserted, 1);
    NoteEditForWorkers(first, removed, inserted);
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

qsizetype DisplayLayout::FillLimitAfter(const Entry& entry, qsizetype column) const
{
    const auto& starts = entry.starts;
    const std::size_t row
        = std::size_t(std::upper_bound(starts.begin(), starts.end(), int(column)) - starts.begin());
    const std::size_t past = row + std::size_t(m_rowsOnScreen) + 2;
    if (past >= starts.size())
        return kFillPastAKey;
    return qBound<qsizetype>(1, starts[past] - column, kFillPastAKey);
}

void DisplayLayout::LineEdited(
    qsizetype line, qsizetype column, qsizetype removed, qsizetype inserted)
{
    const auto it = m_cache.find(line);
    if (it != m_cache.end() && !it->second.pieceStarts.empty() && Windowed(line)) {
        // A long line without wrap: only the pieces around the edit are
        // measured again, unless a tab came in.
        Entry& entry = it->second;
        QString scratch;
        const QStringView text = m_text.LineView(line, scratch);
        if (!text.mid(column, inserted).contains(u'\t')) {
            RepieceAround(entry, text, column, removed, inserted);
            ForgetLayouts(entry);
            m_widest = qMax(m_widest, entry.pieceWidth);
            NoteEditForWorkers(line, 1, 1);
            return;
        }
    }
    if (!Wrapping() || it == m_cache.end() || it->second.starts.empty()) {
        LinesReplaced(line, 1, 1);
        return;
    }
    Entry& entry = it->second;
    QString scratch;
    const QStringView text = m_text.LineView(line, scratch);
    const std::vector<int> oldStarts = entry.starts;
    std::vector<RowDrawn> oldRows = std::move(entry.rows);
    const qsizetype delta = inserted - removed;
    // A key fills the display lines a screen or two past it at once; when
    // they have not met the old ones by then, the rest of the line is
    // filled again in idle slices (SettleSome).
    qsizetype unsettled = entry.unsettled;
    if (unsettled > column)
        unsettled = qMax(column, unsettled + delta);
    const qsizetype filled = m_model->Rebreak(text, column, removed, inserted, entry.starts,
        entry.clean, FillLimitAfter(entry, column + inserted));
    entry.unsettled = filled < 0 ? unsettled : (filled < text.size() ? filled : -1);
    // Rows whose text the edit did not touch keep their layouts (checked
    // for colour when drawn): a key re-lays out the rows it changed, not
    // every row of a long line on screen. Only the few rows laid out are
    // looked for among the new ones.
    entry.rows.clear();
    entry.rows.resize(entry.starts.size());
    const qsizetype oldLength = text.size() - delta;
    for (std::size_t oldRow = 0; oldRow < oldRows.size() && oldRow < oldStarts.size(); ++oldRow) {
        if (!oldRows[oldRow])
            continue;
        const qsizetype oldStart = oldStarts[oldRow];
        const qsizetype oldEnd = RowEnd(oldStarts, oldRow, oldLength);
        if (oldEnd >= column && oldStart <= column + removed)
            continue; // the edit is in this row, or at its edge
        const qsizetype shift = oldStart > column ? delta : 0;
        const auto at
            = std::lower_bound(entry.starts.begin(), entry.starts.end(), int(oldStart + shift));
        if (at == entry.starts.end() || *at != oldStart + shift)
            continue;
        const std::size_t row = std::size_t(at - entry.starts.begin());
        if (RowEnd(entry.starts, row, text.size()) == oldEnd + shift)
            entry.rows[row] = std::move(oldRows[oldRow]);
    }
    ForgetLayouts(entry);
    m_index.Set(line, quint32(entry.starts.size()));
    NoteEditForWorkers(line, 1, 1);
}

bool DisplayLayout::Unsettled() const
{
    return std::any_of(m_cache.begin(), m_cache.end(),
        [](const auto& kept) { return kept.second.unsettled >= 0; });
}

std::vector<DisplayLayout::Settled> DisplayLayout::SettleSome(QDeadlineTimer deadline)
{
    std::vector<Settled> settled;
    QString scratch;
    for (auto& [line, entry] : m_cache) {
        if (entry.unsettled < 0)
            continue;
        const QStringView text = m_text.LineView(line, scratch);
        const auto firstRow
            = std::upper_bound(entry.starts.begin(), entry.starts.end(), int(entry.unsettled))
            - entry.starts.begin();
        const std::size_t rowsBefore = entry.starts.size();
        while (entry.unsettled >= 0 && !deadline.hasExpired()) {
            const qsizetype filled = m_model->Rebreak(
                text, entry.unsettled, 0, 0, entry.starts, entry.clean, kFillPastAKey);
            entry.unsettled = filled >= 0 && filled < text.size() ? filled : -1;
        }
        // The rows from the first one filled again are laid out afresh.
        entry.rows.resize(entry.starts.size());
        entry.stale.resize(entry.starts.size(), 1);
        const std::size_t changedRow
            = std::min(std::size_t(qMax<qsizetype>(0, firstRow - 1)), entry.starts.size() - 1);
        for (std::size_t row = changedRow; row < entry.rows.size(); ++row)
            entry.rows[row].reset();
        m_index.Set(line, quint32(entry.starts.size()));
        settled.push_back({line, entry.starts[changedRow], entry.starts.size() != rowsBefore});
        if (deadline.hasExpired())
            break;
    }
    return settled;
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
    // Far past what is counted while the workers count every line (the
    // caret sent to the end of a big text just opened): waiting for them
    // costs less than counting here what they count too.
    if (m_job && line - m_counted >= kWaitForWorkersFrom) {
        m_job->Join();
        AdoptCount();
    }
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

void DisplayLayout::Colour(qsizetype line, Entry& entry, qsizetype from, qsizetype to)
{
    if (entry.coloured && from >= entry.colouredRange.from && to <= entry.colouredRange.to)
        return;
    // A short line is coloured whole, once per change of it; a long one
    // may be coloured only around what is asked, with room for scrolling.
    entry.spans.clear();
    QString scratch;
    const QStringView text = m_text.LineView(line, scratch);
    entry.colouredRange
        = {qMax<qsizetype>(0, from - kColourSpare), qMin(text.size(), to + kColourSpare)};
    if (m_colourer)
        m_colourer(line, text, entry.colouredRange, entry.spans);
    else
        entry.colouredRange = {0, text.size()};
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
    layout->setFormats(Formats(entry, start, end));
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    if (textLine.isValid()) {
        textLine.setPosition(QPointF(x, 0));
        textLine.setLineWidth(kUnbounded);
    }
    layout->endLayout();
    return layout;
}

template <typename Visit>
void DisplayLayout::ForEachSpanIn(const Entry& entry, int start, int end, Visit&& visit)
{
    // Spans in order along the line (as the engines give them) let a long
    // line's row find its own by binary search.
    auto span = entry.spans.cbegin();
    if (entry.ordered)
        span = std::partition_point(span, entry.spans.cend(),
            [start](const HighlightSpan& r) { return r.start + r.length <= start; });
    for (; span != entry.spans.cend() && (!entry.ordered || span->start < end); ++span) {
        const int from = qMax(span->start, start);
        const int to = qMin(span->start + span->length, end);
        if (from < to)
            visit(from, to, span->style);
    }
}

QList<QTextLayout::FormatRange> DisplayLayout::Formats(const Entry& entry, int start, int end) const
{
    QList<QTextLayout::FormatRange> formats;
    const int formatCount = m_formats ? int(m_formats->size()) : 0;
    ForEachSpanIn(entry, start, end, [&](int from, int to, int style) {
        if (style >= 0 && style < formatCount)
            formats.append({from - start, to - from, (*m_formats)[std::size_t(style)]});
    });
    return formats;
}

void DisplayLayout::MeasurePieces(qsizetype line, Entry& entry)
{
    QString scratch;
    const QStringView text = m_text.LineView(line, scratch);
    entry.hasTabs = text.contains(u'\t');
    entry.pieceWidth = m_model->Pieces(text, kPieceUnits, entry.pieceStarts, entry.pieceX);
    m_widest = qMax(m_widest, entry.pieceWidth);
}

void DisplayLayout::RepieceAround(
    Entry& entry, QStringView text, qsizetype column, qsizetype removed, qsizetype inserted)
{
    std::vector<int>& starts = entry.pieceStarts;
    std::vector<qreal>& xs = entry.pieceX;
    const qsizetype delta = inserted - removed;
    // The piece the edit starts in, and the first one that starts after the
    // removed text: its first character is untouched, so it still starts a
    // piece, only elsewhere.
    const std::size_t first
        = std::size_t(std::upper_bound(starts.begin(), starts.end(), int(column)) - starts.begin())
        - 1;
    std::size_t next = std::size_t(
        std::lower_bound(starts.begin(), starts.end(), int(column + removed)) - starts.begin());
    next = std::max(next, first + 1);
    const qsizetype from = starts[first];
    const qsizetype end = next < starts.size() ? starts[next] + delta : text.size();
    std::vector<int> partStarts;
    std::vector<qreal> partXs;
    const qreal width
        = m_model->Pieces(text.mid(from, end - from), kPieceUnits, partStarts, partXs);
    // Widths add up along a line without tabs: what follows moves by the
    // change in width.
    const qreal x0 = xs[first];
    const qreal dx = x0 + width - (next < starts.size() ? xs[next] : entry.pieceWidth);
    std::vector<int> newStarts(starts.begin(), starts.begin() + qsizetype(first));
    std::vector<qreal> newXs(xs.begin(), xs.begin() + qsizetype(first));
    for (std::size_t i = 0; i < partStarts.size(); ++i) {
        newStarts.push_back(int(from + partStarts[i]));
        newXs.push_back(x0 + partXs[i]);
    }
    for (std::size_t i = next; i < starts.size(); ++i) {
        newStarts.push_back(int(starts[i] + delta));
        newXs.push_back(xs[i] + dx);
    }
    starts.swap(newStarts);
    xs.swap(newXs);
    entry.pieceWidth += dx;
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
    std::unique_ptr<QTextLayout>& layout = entry.rows[0].layout;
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
    Colour(line, entry, entry.windowStart, entry.windowEnd);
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
    bool laidOut = false;
    return RowLayout(line, row, &laidOut);
}

void DisplayLayout::SizeRowSlots(Entry& entry)
{
    if (entry.rows.size() != entry.starts.size())
        entry.rows.resize(entry.starts.size());
    if (entry.stale.size() != entry.rows.size())
        entry.stale.resize(entry.rows.size(), 1);
}

bool DisplayLayout::RefreshRow(qsizetype line, int row)
{
    if (Windowed(line)) {
        bool laidOut = false;
        RowLayout(line, row, &laidOut);
        return laidOut;
    }
    Entry& entry = EntryOf(line);
    row = qBound(0, row, int(entry.starts.size()) - 1);
    SizeRowSlots(entry);
    RowDrawn& drawn = entry.rows[std::size_t(row)];
    char& stale = entry.stale[std::size_t(row)];
    if (!drawn)
        return true;
    if (!stale)
        return false;
    const int start = entry.starts[std::size_t(row)];
    const int end = int(RowEnd(entry.starts, std::size_t(row), m_text.LineLength(line)));
    Colour(line, entry, start, end);
    stale = 0;
    const bool same = drawn.plainColours ? drawn.plainColours == ColourKey(entry, start, end)
                                         : drawn.layout->formats() == Formats(entry, start, end);
    if (!same)
        drawn.reset(); // drawn afresh when painted
    return !same;
}

quint64 DisplayLayout::ColourKey(const Entry& entry, int start, int end) const
{
    quint64 key = 1469598103934665603ULL;
    const auto mix = [&key](quint64 v) { key = (key ^ v) * 1099511628211ULL; };
    ForEachSpanIn(entry, start, end, [&](int from, int to, int style) {
        mix(quint64(from - start));
        mix(quint64(to - from));
        mix(quint64(quint32(style)));
    });
    return key | 1; // never 0, which means "not drawn glyph by glyph"
}

QTextLayout& DisplayLayout::RowLayout(qsizetype line, int row, bool* laidOut)
{
    if (Windowed(line))
        return Window(line, m_visibleLeft, m_visibleRight, true);
    Entry& entry = EntryOf(line);
    row = qBound(0, row, int(entry.starts.size()) - 1);
    SizeRowSlots(entry);
    RowDrawn& drawn = entry.rows[std::size_t(row)];
    std::unique_ptr<QTextLayout>& layout = drawn.layout;
    char& stale = entry.stale[std::size_t(row)];
    if (layout && !stale)
        return *layout;
    const int start = entry.starts[std::size_t(row)];
    const int end = int(RowEnd(entry.starts, std::size_t(row), m_text.LineLength(line)));
    Colour(line, entry, start, end);
    stale = 0;
    if (layout && layout->formats() == Formats(entry, start, end))
        return *layout;
    *laidOut = true;
    drawn.plainColours = 0; // drawn from the layout from now on
    layout = LayOut(line, entry, start, end, 0);
    if (!Wrapping()) {
        const QTextLine textLine = layout->lineAt(0);
        if (textLine.isValid())
            m_widest = qMax(m_widest, textLine.naturalTextWidth());
    }
    return *layout;
}

PlainGlyphs& DisplayLayout::Glyphs(int face)
{
    std::unique_ptr<PlainGlyphs>& glyphs = m_glyphs[face];
    if (!glyphs) {
        QFont font = m_font;
        if (face & PlainLook::kBold)
            font.setWeight(QFont::Bold);
        if (face & PlainLook::kItalic)
            font.setItalic(true);
        glyphs = std::make_unique<PlainGlyphs>(font);
    }
    return *glyphs;
}

bool DisplayLayout::DrawPlainRow(QPainter& painter, qsizetype line, int row, QPointF at)
{
    if (!Wrapping())
        return false;
    if (!Glyphs(0).Usable())
        return false;
    Entry& entry = EntryOf(line);
    row = qBound(0, row, int(entry.starts.size()) - 1);
    const int start = entry.starts[std::size_t(row)];
    const int end = int(RowEnd(entry.starts, std::size_t(row), m_text.LineLength(line)));
    Colour(line, entry, start, end);
    // Spans laid over one another mix their formats; such rows are laid out.
    if (!entry.ordered)
        return false;
    SizeRowSlots(entry);
    const QString text = m_text.Text(m_text.LineStart(line) + start, end - start);

    // The looks of the styles met on this row, found once each.
    const int formatCount = m_formats ? int(m_formats->size()) : 0;
    std::vector<PlainLook> looks(static_cast<std::size_t>(formatCount));
    std::vector<char> known(static_cast<std::size_t>(formatCount), 0);
    const PlainLook penOnly;

    PlainRowPainter glyphs(m_glyphs, painter.pen().color().rgba(), text.size());
    // Adds the columns [from, to) in `look`; false at a character that
    // needs shaping. `stretch` tells one span from the next.
    const auto add = [&](int from, int to, const PlainLook& look, int stretch) {
        for (int column = from; column < to; ++column) {
            const QChar c = text[column - start];
            const PlainGlyphs::Glyph* glyph = m_glyphs[look.face]->Plain(c.unicode());
            if (!glyph)
                return false;
            glyphs.Add(*glyph, c == u' ', look, stretch);
        }
        return true;
    };
    bool plain = true;
    int next = start; // the first column not added yet
    int stretch = 0;
    ForEachSpanIn(entry, start, end, [&](int from, int to, int style) {
        if (!plain)
            return;
        plain = add(next, from, penOnly, -1); // between spans
        const PlainLook* look = &penOnly;
        if (style >= 0 && style < formatCount) {
            const std::size_t k = std::size_t(style);
            if (!known[k]) {
                looks[k] = PlainLook::Of((*m_formats)[k]);
                known[k] = 1;
            }
            look = &looks[k];
            plain = plain && look->plain && Glyphs(look->face).Usable();
        }
        plain = plain && add(from, to, *look, ++stretch);
        next = to;
    });
    if (!plain || !add(next, end, penOnly, -1))
        return false;
    glyphs.Draw(painter, at);
    // A layout whose colours were not checked since may be out of date.
    RowDrawn& drawn = entry.rows[std::size_t(row)];
    if (entry.stale[std::size_t(row)])
        drawn.layout.reset();
    entry.stale[std::size_t(row)] = 0;
    drawn.plainColours = ColourKey(entry, start, end);
    return true;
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
    if (qsizetype(m_cache.size()) <= lines)
        return;
    // A line whose rows past a key were still to be filled again is counted
    // afresh before its breaks go.
    QString scratch;
    for (const auto& [line, entry] : m_cache) {
        if (entry.unsettled >= 0)
            m_index.Set(line, Measure(line, scratch));
    }
    m_cache.clear();
}
