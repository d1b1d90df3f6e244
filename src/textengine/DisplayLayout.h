#pragma once

#include "highlight/HighlightTypes.h"
#include "textengine/DisplayLineIndex.h"
#include "textengine/PlainGlyphs.h"
#include "textengine/WrapModel.h"

#include <QDeadlineTimer>
#include <QFont>
#include <QList>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class TextStore;

// The screen side of a text: how many display lines ("rows") each text line
// takes, where its rows break, and one QTextLayout per row for the lines
// near the screen. Rows break where the WrapModel says and each row is laid
// out on its own, so a row count and the painted rows always agree.
//
// Counting every line's rows runs in slices (CountSome) from the first line
// down; the lines [0, Counted()) are exact. An edited line is counted again
// at once, wherever it is.
class DisplayLayout
{
public:
    // The colouring of one line: spans over its columns, each naming one
    // of the formats given with the colourer (a long line keeps its spans,
    // and only its rows on screen turn them into formats).
    // The colourer is asked for the columns [range.from, range.to) and may
    // colour more: it sets `range` to what its spans cover (a long line
    // coloured in parts covers a little more than asked; other lines all).
    struct ColourRange
    {
        qsizetype from = 0;
        qsizetype to = 0;
    };
    using Colourer = std::function<void(
        qsizetype line, QStringView text, ColourRange& range, HighlightSpans&)>;

    static constexpr qreal kTabStop = 80;

    explicit DisplayLayout(const TextStore& text);

    // ---- Settings; each one starts the count anew.
    void SetFont(const QFont& font);
    const QFont& Font() const { return m_font; }
    // The width rows wrap at; 0 or less for no wrap (one row per line).
    void SetWrapWidth(qreal width);
    bool Wrapping() const { return m_wrapWidth > 0; }
    qreal WrapWidth() const { return m_wrapWidth; }
    // `formats` (indexed by a span's style) lives as long as the layout.
    void SetColourer(Colourer colourer, const std::vector<QTextCharFormat>* formats);

    // ---- Text changes
    void TextReset(); // a whole new text
    // Lines [first, first + removed) became `inserted` lines.
    void LinesReplaced(qsizetype first, qsizetype removed, qsizetype inserted);
    // Within one line, `removed` units at `column` became `inserted`: a long
    // line's breaks are found again only around the edit.
    void LineEdited(qsizetype line, qsizetype column, qsizetype removed, qsizetype inserted);
    // Lays out and colours every line again (colours changed).
    void DropLayouts();
    // Lays out lines [first, first + count) again.
    void DropLayouts(qsizetype first, qsizetype count);

    // ---- Long lines filled again after a key
    // Whether some line's display lines past an edit still wait to be
    // filled again (their old starts stand in meanwhile).
    bool Unsettled() const;
    // Fills them until the deadline; returns the lines whose rows changed,
    // each with the column its first changed row starts at, and whether
    // its count of rows changed (moving the lines below it).
    struct Settled
    {
        qsizetype line;
        qsizetype fromColumn;
        bool countChanged;
    };
    std::vector<Settled> SettleSome(QDeadlineTimer deadline);

    // ---- Counting rows
    // Counts lines until the deadline; true once every line is counted.
    bool CountSome(QDeadlineTimer deadline);
    // Counts every line through `line`. This many lines or more past what
    // is counted, while the workers count, it waits for them instead.
    static constexpr qsizetype kWaitForWorkersFrom = 20000;
    void CountThrough(qsizetype line);
    void CountAll() { CountThrough(m_index.LineCount() - 1); }
    bool AllCounted() const { return m_counted >= m_index.LineCount(); }
    qsizetype Counted() const { return m_counted; }
    qsizetype Total() const { return m_index.Total(); }
    qsizetype FirstRowOf(qsizetype line) const { return m_index.FirstDisplayLine(line); }
    qsizetype LineAtRow(qsizetype row, qsizetype* within) const
    {
        return m_index.LineAt(row, within);
    }
    // The rows of one line (exact, counted now if need be).
    int RowCount(qsizetype line);
    // The widest line measured so far, without wrap (for the scroll range).
    qreal WidestLine() const { return m_widest; }

    // ---- Counting rows on worker threads (big texts)
    // Counts every line of `snapshot` (the text as it is now) on worker
    // threads. `done` runs on the last worker to finish and must bring the
    // layout's own thread to AdoptCount. Any change of font, width or whole
    // text cancels the workers.
    void CountInBackground(const TextStore& snapshot, std::function<void()> done);
    bool CountingInBackground() const { return m_job != nullptr; }
    // On the layout's thread, once `done` ran: takes the workers' counts,
    // carrying over the lines edited since the snapshot. True when every
    // line is counted now.
    bool AdoptCount();
    // Stops the workers and waits for them (a few hundred lines at most).
    void CancelCount();
    ~DisplayLayout();

    // ---- One line's rows
    // Where its rows start (the first at 0).
    const std::vector<int>& RowStarts(qsizetype line);
    // The row holding a column; a column where a row breaks is on the row after.
    int RowOf(qsizetype line, qsizetype column);
    // The laid-out row, coloured; valid until the next change or Trim().
    QTextLayout& Row(qsizetype line, int row);
    // Draws a wrapped row at `at` glyph by glyph, without laying it out,
    // when each of its characters needs no shaping and its colours set only
    // pens, backgrounds, bold and italic; false, with nothing drawn, when it
    // must be laid out. Drawn either way, a row shows the same pixels.
    bool DrawPlainRow(QPainter& painter, qsizetype line, int row, QPointF at);
    // Whether what is on screen of the row may be out of date: its text
    // changed, or its colours did since it was drawn. Lays out nothing.
    bool RefreshRow(qsizetype line, int row);
    qreal XOf(qsizetype line, qsizetype column);
    // The column nearest to x on a row (never the break at its end, which is
    // drawn on the next row).
    qsizetype ColumnAt(qsizetype line, int row, qreal x);

    // ---- Long lines without wrap
    // A line this long, without wrap and without tabs, is laid out only in
    // a window around what is on screen (or the column asked about): a key
    // typed into a megabyte line shapes a few thousand characters, not the
    // whole line.
    static constexpr qsizetype kWindowedFrom = 8192;
    // The x range on screen, in the lines' own coordinates.
    void SetVisibleX(qreal left, qreal right);
    // How many rows the screen shows: a key in a long wrapped line fills
    // at once only the display lines that many rows past it.
    void SetRowsOnScreen(int rows) { m_rowsOnScreen = qMax(1, rows); }
    // The column the row's laid-out text starts at: its first column, or
    // where a long line's window starts. Valid until the next Row(),
    // XOf() or ColumnAt() of the line.
    int RowTextStart(qsizetype line, int row);

    // Keeps the cache to about `lines` lines.
    void Trim(qsizetype lines);

private:
    // How a row was last drawn: from its layout, or glyph by glyph in
    // colours summed up by a key (0: not drawn so). Either stays as long as
    // the row's text does.
    struct RowDrawn
    {
        std::unique_ptr<QTextLayout> layout;
        quint64 plainColours = 0;
        explicit operator bool() const { return layout || plainColours; }
        void reset()
        {
            layout.reset();
            plainColours = 0;
        }
    };
    struct Entry
    {
        std::vector<int> starts;
        std::vector<char> clean; // per start: WrapModel::Breaks' flags
        std::vector<RowDrawn> rows;
        // Per row: its layout's text is right but its colours are unchecked.
        std::vector<char> stale;
        HighlightSpans spans;
        bool coloured = false;
        ColourRange colouredRange; // the columns the spans cover
        bool ordered = true; // spans ascending and not overlapping
        // A long line without wrap: its pieces, and the part laid out.
        std::vector<int> pieceStarts;
        std::vector<qreal> pieceX;
        int windowStart = 0;
        int windowEnd = 0;
        bool hasTabs = false; // known with the pieces
        qreal pieceWidth = 0; // the whole line's
        // Where the display lines still to be filled again after a key
        // start (they keep their old starts meanwhile), or -1.
        qsizetype unsettled = -1;
    };
    // How far past a key a long line's display lines are filled at once at
    // most (more than a screen of them), and how far in idle slices.
    static constexpr qsizetype kFillPastAKey = 24 * 1024;
    // How far past an edit at `column` of `entry`'s line the display lines
    // must be filled at once for every row on screen to be exact: to the
    // end of the row a screen and a little past the one holding the edit.
    qsizetype FillLimitAfter(const Entry& entry, qsizetype column) const;

    Entry& EntryOf(qsizetype line);
    // Gives the line one drawn record and one colour check flag per row.
    static void SizeRowSlots(Entry& entry);
    bool Windowed(qsizetype line);
    // A long line's pieces, whether it holds tabs, and its width for the
    // widest line: one read of the line.
    void MeasurePieces(qsizetype line, Entry& entry);
    // After an edit of a long line without tabs: measures again only the
    // pieces the edit touched and moves the rest.
    void RepieceAround(
        Entry& entry, QStringView text, qsizetype column, qsizetype removed, qsizetype inserted);
    // Drops a line's layouts and colours, keeping its breaks.
    static void ForgetLayouts(Entry& entry);
    // Colours at least the columns [from, to) of the line.
    void Colour(qsizetype line, Entry& entry, qsizetype from, qsizetype to);
    QTextLayout& RowLayout(qsizetype line, int row, bool* laidOut);
    // The glyph table of a face (PlainLook::kBold | kItalic), made once.
    PlainGlyphs& Glyphs(int face);
    // Calls visit(from, to, style) for the part of each span of the line
    // within the columns [start, end), in the spans' order.
    template <typename Visit>
    static void ForEachSpanIn(const Entry& entry, int start, int end, Visit&& visit);
    // A summary of the colours of the columns [start, end), from the row's
    // start: equal keys, equal colours.
    quint64 ColourKey(const Entry& entry, int start, int end) const;
    // The formats of the columns [start, end), from the row's start.
    QList<QTextLayout::FormatRange> Formats(const Entry& entry, int start, int end) const;
    // A row's layout for the columns [start, end), its line placed at x.
    std::unique_ptr<QTextLayout> LayOut(
        qsizetype line, const Entry& entry, int start, int end, qreal x) const;
    // A long line's window: the one for the x range [left, right] when
    // `exact` (what is painted depends on the screen alone), else one that
    // holds the range, or the column `column` when that is not negative.
    QTextLayout& Window(qsizetype line, qreal left, qreal right, bool exact, qsizetype column = -1);
    void RestartCount();
    void RebuildModel();
    // Lines [first, first + removed) became `inserted` since the workers'
    // snapshot: their counts are the layout's own, not the workers'.
    void NoteEditForWorkers(qsizetype first, qsizetype removed, qsizetype inserted);
    quint32 Measure(qsizetype line, QString& scratch);

    const TextStore& m_text;
    QFont m_font;
    qreal m_wrapWidth = 0;
    std::shared_ptr<const CharWidthTable> m_widths;
    std::unique_ptr<WrapModel> m_model;
    // The font's glyphs in each face (PlainLook::kBold | kItalic), made
    // when first drawn with (Glyphs).
    std::unique_ptr<PlainGlyphs> m_glyphs[4];
    Colourer m_colourer;
    const std::vector<QTextCharFormat>* m_formats = nullptr;
    DisplayLineIndex m_index;
    qsizetype m_counted = 0;
    qreal m_widest = 0;
    int m_rowsOnScreen = 64;
    qreal m_visibleLeft = 0;
    qreal m_visibleRight = 0;
    std::unordered_map<qsizetype, Entry> m_cache;
    struct CountJob;
    std::unique_ptr<CountJob> m_job;
};
