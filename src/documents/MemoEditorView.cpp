// MemoEditor: where text lands on screen (rows, scrolling, the caret's
// rectangle) and painting.
#include "documents/MemoEditor.h"

#include "documents/LineBreaks.h"
#include "documents/MemoAccessible.h"
#include "documents/MemoEditorParts.h"
#include "highlight/HighlightScheme.h"
#include "textengine/DisplayLayout.h"
#include "textengine/LineStateStore.h"
#include "textengine/TextLoader.h"
#include "textengine/TextMotion.h"
#include "textengine/UndoHistory.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <limits>

using namespace MemoEditorParts;

// ---------------------------------------------------------------- geometry

int MemoEditor::LineHeight() const
{
    // The spacing is kept at one pixel or more, so Rows, PositionAtPoint and SetVerticalOffset
    // never divide by zero.
    return qMax(1, fontMetrics().lineSpacing());
}

int MemoEditor::Rows() const
{
    // Counts only whole rows: a 100 px viewport with 16 px spacing gives 6, and the partly shown
    // seventh row is left out. The result is at least 1 even on a viewport shorter than one line.
    return qMax(1, viewport()->height() / LineHeight());
}

qreal MemoEditor::LeftEdge() const
{
    // Gives the x of column 0 in viewport pixels. With margin 4 and a horizontal offset of 30 that
    // is -26; while wrapping there is no horizontal offset.
    return kMargin - (m_wordWrap ? 0 : m_horizontal);
}

MemoEditor::Spot MemoEditor::SpotOf(qsizetype position) const
{
    // Turns a text position into its line and the index of the wrapped row inside that line that
    // holds the column.
    const qsizetype line = m_text.LineOf(position);
    const qsizetype column = position - m_text.LineStart(line);
    return {line, m_layout->RowOf(line, column)};
}

qsizetype MemoEditor::RowNumber(const Spot& spot) const
{
    // Has the layout count rows through the previous line, so that FirstRowOf is exact and the sum
    // is the absolute display row.
    if (spot.line > 0)
        m_layout->CountThrough(spot.line - 1);
    return m_layout->FirstRowOf(spot.line) + spot.row;
}

void MemoEditor::ScrollViewFrom(Spot before)
{
    // A move of a few rows moves the pixels already drawn and paints only
    // the rows it brings in (typing past the last row, the wheel).
    const qsizetype moved = RowsApart(before, m_top, Rows() / 2);
    if (moved != 0 && moved != kFarApart)
        viewport()->scroll(0, int(-moved) * LineHeight());
    else
        viewport()->update();
}

bool MemoEditor::MoveRowsBelow(qsizetype line, qsizetype rows)
{
    // False tells the caller to repaint some other way: the count did not change, the change is
    // more than half a screen, or the line is above the top.
    if (rows == 0 || qAbs(rows) > Rows() / 2 || line < m_top.line)
        return false;
    const qsizetype lastLine = m_text.LineCount() - 1;
    // Where the rows below the line start now; below the screen, there is
    // nothing to move.
    const qsizetype below
        = line < lastLine ? RowsApart(m_top, {line + 1, 0}, Rows() + 1) : kFarApart;
    if (below == kFarApart)
        return true;
    const int lineHeight = LineHeight();
    // `now` is the pixel y where the rows below the line start, and `was` is where they started
    // before the change. With below = 5, 16 px rows and rows = +1, `now` is 80 and `was` is 64, so
    // the band from 64 down moves 16 px.
    const int now = int(below) * lineHeight;
    const int was = now - int(rows) * lineHeight;
    const int from = qMax(0, qMin(now, was));
    if (from < viewport()->height())
        viewport()->scroll(0, int(rows) * lineHeight,
            QRect(0, from, viewport()->width(), viewport()->height() - from));
    return true;
}

qsizetype MemoEditor::RowsApart(Spot from, Spot to, qsizetype limit) const
{
    // Walks one row at a time, at most `limit` steps, and returns the signed count or kFarApart.
    // Step clamps at the text's ends, so a target past them is never reached.
    if (from.line == to.line && from.row == to.row)
        return 0;
    const bool down = to.line > from.line || (to.line == from.line && to.row > from.row);
    Spot s = from;
    for (qsizetype rows = 1; rows <= limit; ++rows) {
        s = Step(s, down ? 1 : -1);
        if (s.line == to.line && s.row == to.row)
            return down ? rows : -rows;
    }
    return kFarApart;
}

MemoEditor::Spot MemoEditor::Step(Spot spot, qsizetype rows) const
{
    const qsizetype lastLine = m_text.LineCount() - 1;
    while (rows > 0) {
        const qsizetype count = m_layout->RowCount(spot.line);
        if (spot.row + rows < count) {
            spot.row += rows;
            return spot;
        }
        if (spot.line == lastLine) {
            spot.row = count - 1;
            return spot;
        }
        // Steps needed to get from spot.row to the next line's row 0. From row 1 of a 3-row line
        // that is 2.
        rows -= count - spot.row;
        ++spot.line;
        spot.row = 0;
    }
    while (rows < 0) {
        if (spot.row + rows >= 0) {
            spot.row += rows;
            return spot;
        }
        if (spot.line == 0) {
            spot.row = 0;
            return spot;
        }
        // Steps needed to get from spot.row to the previous line's last row: row 0 needs one.
        rows += spot.row + 1;
        --spot.line;
        spot.row = m_layout->RowCount(spot.line) - 1;
    }
    return spot;
}

qsizetype MemoEditor::PositionAtPoint(const QPointF& viewportPos) const
{
    // The floor makes a point above the viewport give a negative row count, so Step goes upward
    // from the top.
    const qsizetype rows = qsizetype(std::floor(viewportPos.y() / LineHeight()));
    const Spot spot = Step(m_top, rows);
    if (viewportPos.y() < 0 && m_top.line == 0 && m_top.row == 0)
        return 0;
    const qsizetype column
        = m_layout->ColumnAt(spot.line, int(spot.row), viewportPos.x() - LeftEdge());
    return m_text.LineStart(spot.line) + column;
}

int MemoEditor::PositionAt(const QPoint& viewportPos) const
{
    return int(PositionAtPoint(viewportPos));
}

void MemoEditor::TextPointAt(const QPoint& viewportPos, int* line, int* column) const
{
    // The same lookup as PositionAt, split into line and column.
    const qsizetype position = PositionAtPoint(viewportPos);
    const qsizetype l = m_text.LineOf(position);
    *line = int(l);
    *column = int(position - m_text.LineStart(l));
}

QRectF MemoEditor::CaretRect() const
{
    const Spot spot = SpotOf(m_caret);
    // Rows between the top and the caret: walked when near.
    qsizetype rows = 0;
    // Within about two screens of lines, the exact distance is walked line by line from the top.
    if (qAbs(spot.line - m_top.line) <= 2 * Rows() + 2) {
        Spot s = m_top;
        if (spot.line > s.line || (spot.line == s.line && spot.row >= s.row)) {
            while (s.line < spot.line) {
                // Each line passed adds its rows left from s.row; the caret's own row is added
                // after the loop.
                rows += m_layout->RowCount(s.line) - s.row;
                ++s.line;
                s.row = 0;
            }
            rows += spot.row - s.row;
        } else {
            while (s.line > spot.line) {
                // Going upward, each step to the previous line's last row takes s.row + 1 rows.
                rows -= s.row + 1;
                --s.line;
                s.row = m_layout->RowCount(s.line) - 1;
            }
            rows -= s.row - spot.row;
        }
    } else {
        // Far from the top the caret is off screen whatever the exact
        // distance, and every line takes one row at least: counting the rows
        // in between would read every line there (a replace that leaves the
        // caret at the end of a big text).
        rows = spot.line - m_top.line + spot.row - m_top.row;
    }
    // x comes from the layout; the y is `rows` whole rows below the viewport's top.
    const qsizetype column = m_caret - m_text.LineStart(spot.line);
    qreal x = m_layout->XOf(spot.line, column);
    if (!m_preedit.isEmpty()) {
        // The caret inside the text being composed.
        QTextLayout& row = m_layout->Row(spot.line, int(spot.row));
        // While composing, the row's text is laid out again with the composition inserted at the
        // caret, so that x follows the input method's cursor within it.
        const int inRow = qBound(0, int(column - m_layout->RowTextStart(spot.line, int(spot.row))),
            int(row.text().size()));
        QTextLayout composed(row.text(), m_layout->Font());
        composed.setTextOption(row.textOption());
        composed.setPreeditArea(inRow, m_preedit);
        composed.beginLayout();
        QTextLine l = composed.createLine();
        // The new line takes the row's own position, so its x lines up with the row as drawn.
        if (l.isValid() && row.lineCount() > 0)
            l.setPosition(row.lineAt(0).position());
        composed.endLayout();
        if (l.isValid())
            x = l.cursorToX(inRow + m_preeditCursor);
    }
    // The rectangle is one pixel wide and one line tall, in viewport coordinates.
    return QRectF(LeftEdge() + x, qreal(rows * LineHeight()), 1, LineHeight());
}

QRect MemoEditor::CharacterRect(int position) const
{
    const qsizetype saved = m_caret;
    // m_caret is swapped for a moment to reuse CaretRect and is then restored. The position is
    // clamped to 0..Length first.
    const_cast<MemoEditor*>(this)->m_caret = Bound(0, position, m_text.Length());
    QRectF r = CaretRect();
    const_cast<MemoEditor*>(this)->m_caret = saved;
    // Inside the text, the width reaches the next character's x, with 1 px at least; at the end of
    // the text it stays 1.
    if (position < m_text.Length()) {
        const Spot spot = SpotOf(position);
        const qsizetype column = position - m_text.LineStart(spot.line);
        const qreal next = m_layout->XOf(spot.line, column + 1);
        r.setWidth(qMax<qreal>(1, next + LeftEdge() - r.left()));
    }
    return r.toAlignedRect();
}

QPoint MemoEditor::CaretPoint() const
{
    // Same corner as CaretRect, in the widget's coordinates rather than the viewport's.
    return viewport()->mapTo(this, CaretRect().topLeft().toPoint());
}

int MemoEditor::CaretLine() const
{
    // A display row, counted across wrapped rows, not a text line.
    return int(RowNumber(SpotOf(m_caret)));
}

int MemoEditor::TopLine() const
{
    return int(RowNumber(m_top));
}

int MemoEditor::DisplayLineCount() const
{
    // Counts every line first, which reads the whole text; DisplayLinesKnown lets a caller check
    // beforehand.
    m_layout->CountAll();
    return int(m_layout->Total());
}

bool MemoEditor::DisplayLinesKnown() const
{
    return m_layout->AllCounted();
}

int MemoEditor::VerticalOffset() const
{
    // Pixels are whole rows times the spacing: top row 12 with 16 px lines gives 192.
    return TopLine() * LineHeight();
}

void MemoEditor::SetVerticalOffset(int pixels)
{
    // Rounds down to a whole row: 50 px with 16 px lines gives row 3; a negative value gives row
    // 0.
    ScrollToLine(qMax(0, pixels) / LineHeight());
}

int MemoEditor::HorizontalOffset() const
{
    return m_wordWrap ? 0 : m_horizontal;
}

void MemoEditor::SetHorizontalOffset(int pixels)
{
    if (m_wordWrap)
        return;
    // The first call refreshes the range so the clamp uses the current widest line; the second
    // writes the new value into the bar.
    UpdateScrollBars();
    m_horizontal = qBound(0, pixels, horizontalScrollBar()->maximum());
    UpdateScrollBars();
    viewport()->update();
    // The input method is told that the caret rectangle has moved with the text.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void MemoEditor::ScrollToLine(int displayLine)
{
    // LineAtRow can map any display row only once every line is counted.
    m_layout->CountAll();
    qsizetype within = 0;
    const qsizetype line = m_layout->LineAtRow(qMax(0, displayLine), &within);
    SetTop({line, within});
}

// Clamps the top so the last row comes no higher than the bottom row. With 10 rows on screen and
// 25 display rows in all, the top goes no lower than row 15.
void MemoEditor::SetTop(Spot top)
{
    // The last row may come up to the bottom, no further.
    const qsizetype lastLine = m_text.LineCount() - 1;
    const Spot last {lastLine, m_layout->RowCount(lastLine) - 1};
    const Spot highest = Step(last, -(Rows() - 1));
    if (top.line > highest.line || (top.line == highest.line && top.row > highest.row))
        top = highest;
    if (top.line < 0)
        top = {};
    top.row = Bound(0, top.row, m_layout->RowCount(top.line) - 1);
    const Spot before = m_top;
    m_top = top;
    // Updating the bars first under m_settingScroll keeps scrollContentsBy from moving the top a
    // second time.
    UpdateScrollBars();
    // A move of a few rows moves the pixels already drawn and paints only
    // the rows it brings in, as typing past the last row does.
    ScrollViewFrom(before);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void MemoEditor::ScrollCaretIntoView()
{
    EnsureCaretVisible();
}

// A caret above the top becomes the top row; a caret below the last whole row puts it on the
// bottom row.
void MemoEditor::EnsureCaretVisible()
{
    const Spot spot = SpotOf(m_caret);
    if (spot.line < m_top.line || (spot.line == m_top.line && spot.row < m_top.row)) {
        SetTop(spot);
    } else {
        const qreal y = CaretRect().top();
        // The caret's screen row index reaching Rows() means it sits on or past the partly shown
        // row.
        if (y / LineHeight() >= Rows())
            SetTop(Step(spot, -(Rows() - 1)));
    }
    if (!m_wordWrap) {
        const qreal x = m_layout->XOf(spot.line, m_caret - m_text.LineStart(spot.line));
        const int room = qMax(1, viewport()->width() - 2 * kMargin);
        int offset = m_horizontal;
        // Scrolls so the caret lands a third of the room in from the edge it crossed. Room 600, x
        // 1000, offset 0 gives 600, putting the caret 400 px in; x 50 with offset 300 gives max(0,
        // -150) = 0.
        if (x < offset)
            offset = qMax(0, int(x) - room / 3);
        else if (x > offset + room - 1)
            offset = int(x) - room + room / 3;
        if (offset != m_horizontal) {
            m_horizontal = qMax(0, offset);
            UpdateScrollBars();
            viewport()->update();
        }
    }
}

// Repaints one band over the on-screen rows of lines first..last. Rows of `first` that are marked
// checked are repainted only if RefreshRow reports them laid out again. With rowsStayed every row
// of `first` is checked; otherwise only those before firstRow are.
void MemoEditor::UpdateLines(
    qsizetype first, qsizetype last, qsizetype firstColumn, bool rowsStayed)
{
    if (last < m_top.line)
        return;
    // Rows of the first line before `firstColumn`'s row kept their text,
    // and so did those after the rows an edit re-broke when the line has as
    // many rows as before: they are repainted only if they had to be laid
    // out again (their colours changed).
    const int firstRow = firstColumn > 0 ? m_layout->RowOf(first, firstColumn) : 0;
    const int checkedFrom = rowsStayed ? firstRow : std::numeric_limits<int>::max();
    // Walks the rows on screen: a handful of lookups per row.
    const int lineHeight = LineHeight();
    const int height = viewport()->height();
    const qsizetype lastLine = m_text.LineCount() - 1;
    int top = -1;
    int bottom = -1;
    Spot s = m_top;
    // Walks the screen row by row until it leaves the viewport or passes `last`. Rows after
    // `first` are always taken into the band.
    for (int y = 0; y < height && s.line <= last; y += lineHeight) {
        const bool checked = s.line == first && (s.row < firstRow || s.row >= checkedFrom);
        if (s.line >= first && (!checked || m_layout->RefreshRow(first, int(s.row)))) {
            if (top < 0)
                top = y;
            bottom = y + lineHeight;
        }
        // The text's last row ends the walk; Step would return that same row again.
        if (s.line == lastLine && s.row == m_layout->RowCount(lastLine) - 1)
            break;
        s = Step(s, 1);
    }
    if (top >= 0)
        viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

bool MemoEditor::LineOnScreen(qsizetype line) const
{
    // Reaches one row past the screen, so a line that is only partly shown at the bottom counts.
    return line >= m_top.line && line <= Step(m_top, Rows() + 1).line;
}

void MemoEditor::UpdateRowAt(qsizetype line, qsizetype column)
{
    // Off screen, nothing to repaint (and no rows to count down to it).
    if (!LineOnScreen(line))
        return;
    // Screen row = absolute row of the column's row minus the top's absolute row.
    const qsizetype row = RowNumber({line, m_layout->RowOf(line, column)}) - RowNumber(m_top);
    const int lineHeight = LineHeight();
    if (row >= 0 && row * lineHeight < viewport()->height())
        viewport()->update(QRect(0, int(row) * lineHeight, viewport()->width(), lineHeight));
}

void MemoEditor::UpdateScrollBars()
{
    // setValue makes Qt call scrollContentsBy; the flag makes that call a no-op while the bars are
    // set here.
    m_settingScroll = true;
    QScrollBar* v = verticalScrollBar();
    const qsizetype total = m_layout->Total();
    // Measured in display rows: 100 rows in all with 20 on screen gives a range of 0..80, and the
    // value is the top's absolute row.
    v->setRange(0, int(std::max<qsizetype>(0, total - Rows())));
    v->setPageStep(Rows());
    v->setSingleStep(1);
    v->setValue(int(m_layout->FirstRowOf(m_top.line) + m_top.row));
    QScrollBar* h = horizontalScrollBar();
    if (m_wordWrap) {
        h->setRange(0, 0);
    } else {
        const int room = viewport()->width() - 2 * kMargin;
        // One pixel is added past the widest line for the caret after its last character. The
        // maximum never drops below the current offset: widest 1000.3 gives 1002, and with room
        // 600 that is 402.
        const int widest = int(std::ceil(m_layout->WidestLine())) + 1;
        h->setRange(0, qMax(0, qMax(widest - room, m_horizontal)));
        h->setPageStep(qMax(1, room));
        h->setSingleStep(20);
        h->setValue(m_horizontal);
    }
    m_settingScroll = false;
}

void MemoEditor::scrollContentsBy(int, int)
{
    // The deltas are ignored; the top is read back from the bar values, which are in rows and
    // pixels.
    if (m_settingScroll)
        return;
    qsizetype within = 0;
    const qsizetype line = m_layout->LineAtRow(verticalScrollBar()->value(), &within);
    const Spot before = m_top;
    m_top = {line, within};
    // A horizontal change repaints the whole viewport; a vertical change alone can move the pixels
    // already drawn.
    if (!m_wordWrap && m_horizontal != horizontalScrollBar()->value()) {
        m_horizontal = horizontalScrollBar()->value();
        viewport()->update();
    } else
        ScrollViewFrom(before);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void MemoEditor::SetWordWrap(bool wrap)
{
    // The horizontal offset is reset, and the horizontal bar is hidden while wrapping.
    m_wordWrap = wrap;
    m_horizontal = 0;
    setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    WrapWidthChanged();
}

void MemoEditor::WrapWidthChanged()
{
    // Width 0 means no wrapping; otherwise it is the viewport minus both margins, at least 1.
    const qreal width = m_wordWrap ? qMax(1, viewport()->width() - 2 * kMargin) : 0;
    // With no change in width or font, only the scroll bars are refreshed.
    if (width == m_layout->WrapWidth() && m_layout->Font() == font()) {
        UpdateScrollBars();
        return;
    }
    m_layout->SetFont(font());
    m_layout->SetWrapWidth(width);
    // Small texts are counted at once; bigger ones are left to ScheduleIdleWork's background
    // count.
    if (m_text.Length() <= kCountAtOnce)
        m_layout->CountAll();
    // A re-wrap can leave the top line with fewer rows than the top's row index.
    m_top.row = std::min<qsizetype>(m_top.row, m_layout->RowCount(m_top.line) - 1);
    ScheduleIdleWork();
    UpdateScrollBars();
    viewport()->update();
}

void MemoEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    WrapWidthChanged(); // a new width wraps every line anew
}

void MemoEditor::ScheduleIdleWork()
{
    // A big text's rows are counted on worker threads, over a snapshot that
    // costs only references; typing goes on meanwhile.
    if (!m_layout->AllCounted() && !m_layout->CountingInBackground()
        && m_text.Length() > kCountAtOnce) {
        // The done call is queued, so BackgroundCountDone runs later from the editor's event loop
        // and not inside this callback.
        m_layout->CountInBackground(m_text, [this] {
            QMetaObject::invokeMethod(this, &MemoEditor::BackgroundCountDone, Qt::QueuedConnection);
        });
    }
    // Counting on the idle timer happens only when no background count is running.
    const bool counting = !m_layout->AllCounted() && !m_layout->CountingInBackground();
    // The timer is started only if work is left: counting, states not complete under a scheme, or
    // unsettled rows.
    if (!m_idle.isActive()
        && (counting || (m_scheme && !m_states->Complete()) || m_layout->Unsettled()))
        m_idle.start();
}

// Each call does one kind of work within kSliceMs, in this order: settling rows, then colouring,
// then counting.
void MemoEditor::IdleWork()
{
    // Slices short enough not to delay a key press noticeably.
    if (m_layout->Unsettled()) {
        // A long line's rows past a key, filled again: the scroll range
        // follows, and the rows that changed are drawn again where they
        // are on screen (mostly they are below it).
        const auto settled = m_layout->SettleSome(QDeadlineTimer(kSliceMs));
        // Settling can leave the top line with fewer rows than before.
        m_top.row = std::min<qsizetype>(m_top.row, m_layout->RowCount(m_top.line) - 1);
        for (const DisplayLayout::Settled& s : settled)
            UpdateLines(
                s.line, s.countChanged ? m_text.LineCount() - 1 : s.line, s.fromColumn, false);
        UpdateScrollBars();
    } else if (m_scheme && !m_states->Complete())
        AdvanceColours(m_text.LineCount(), QDeadlineTimer(kSliceMs));
    else if (!m_layout->AllCounted() && !m_layout->CountingInBackground()) {
        m_layout->CountSome(QDeadlineTimer(kSliceMs));
        UpdateScrollBars();
    }
    // Starts the timer again only if it is not running and work is left.
    ScheduleIdleWork();
}

void MemoEditor::BackgroundCountDone()
{
    // When the worker's counts are taken, the scroll range and the screen follow them.
    if (m_layout->AdoptCount()) {
        UpdateScrollBars();
        viewport()->update();
    }
    ScheduleIdleWork();
}

// ---------------------------------------------------------------- painting

void MemoEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int lineHeight = LineHeight();
    // One extra row covers the partly shown bottom row.
    const int rows = viewport()->height() / lineHeight + 1;
    // Trim gets a bound of four screens of rows plus 64.
    m_layout->Trim(4 * rows + 64);
    // The lines on screen are coloured from the states above them.
    if (m_scheme && !m_states->Complete()) {
        const Spot bottom = Step(m_top, rows);
        if (m_states->Frontier() <= bottom.line)
            AdvanceColours(bottom.line - m_states->Frontier() + 1, QDeadlineTimer::Forever);
    }
    const QPalette& pal = palette();
    painter.setPen(pal.color(QPalette::Text));
    painter.setFont(font());
    QTextCharFormat selected;
    selected.setBackground(pal.brush(QPalette::Active, QPalette::Highlight));
    selected.setForeground(pal.brush(QPalette::Active, QPalette::HighlightedText));
    const qsizetype selFrom = qMin(m_anchor, m_caret);
    const qsizetype selTo = qMax(m_anchor, m_caret);
    const Spot caret = SpotOf(m_caret);
    // The caret is drawn only with focus, while m_caretShown is on, and when not read-only.
    const bool drawCaret = hasFocus() && m_caretShown && !m_readOnly;
    const qsizetype lastLine = m_text.LineCount() - 1;
    const qreal left = LeftEdge();
    const QRect clip = event->rect();
    // The visible x span is given relative to column 0.
    m_layout->SetVisibleX(-left, viewport()->width() - left);
    m_layout->SetRowsOnScreen(rows);

    Spot s = m_top;
    for (int y = 0; y < viewport()->height() && s.line <= lastLine; y += lineHeight) {
        // Rows outside the clip are still walked so that `s` keeps in step with y.
        const bool shown = y + lineHeight >= clip.top() && y <= clip.bottom();
        bool drawn = false;
        if (shown && m_wordWrap) {
            // A row with nothing on it but its text is drawn without being
            // laid out when it can be.
            const qsizetype lineStart = m_text.LineStart(s.line);
            const std::vector<int>& starts = m_layout->RowStarts(s.line);
            const std::size_t r = std::size_t(s.row);
            const qsizetype rowStart = lineStart + starts[r];
            const qsizetype rowEnd
                = lineStart + (r + 1 < starts.size() ? starts[r + 1] : m_text.LineLength(s.line));
            // The range includes both ends, so a caret or drop mark at a row's end keeps the row
            // off the plain path.
            const auto within = [&](qsizetype p) { return p >= rowStart && p <= rowEnd; };
            const bool bare = !(selFrom < rowEnd && selTo > rowStart)
                && !(s.line == caret.line && s.row == caret.row && within(m_caret))
                && !within(m_dropPosition);
            // DrawPlainRow can decline, in which case the row goes through the full path below.
            drawn = bare && m_layout->DrawPlainRow(painter, s.line, int(s.row), QPointF(left, y));
        }
        if (shown && !drawn) {
            const qsizetype lineStart = m_text.LineStart(s.line);
            const QPointF at(left, y);
            QTextLayout& row = m_layout->Row(s.line, int(s.row));
            const qsizetype rowStart = lineStart + m_layout->RowTextStart(s.line, int(s.row));
            const qsizetype rowEnd = rowStart + row.text().size();
            QList<QTextLayout::FormatRange> selections;
            // The selection is clipped to the row: selection 10..50 over row 30..80 gives start 0,
            // length 20.
            if (selFrom < rowEnd && selTo > rowStart)
                selections.append({int(qMax(selFrom, rowStart) - rowStart),
                    int(qMin(selTo, rowEnd) - qMax(selFrom, rowStart)), selected});
            // (A long line's row holds only the part of it near the screen.)
            const bool caretRow = s.line == caret.line && s.row == caret.row && m_caret >= rowStart
                && m_caret <= rowEnd;
            if (caretRow && !m_preedit.isEmpty()) {
                // The text being composed, drawn at the caret with the input
                // method's own formats over the colouring.
                const int inRow = int(m_caret - rowStart);
                QTextLayout composed(row.text(), m_layout->Font());
                composed.setTextOption(row.textOption());
                composed.setPreeditArea(inRow, m_preedit);
                QList<QTextLayout::FormatRange> formats;
                // Colour formats at or after the insertion point shift by the composition's
                // length, and a format spanning it grows. With 3 composed characters at 5, a
                // format at 8 moves to 11, and one over 2..7 grows by 3.
                for (QTextLayout::FormatRange f : row.formats()) {
                    if (f.start >= inRow)
                        f.start += int(m_preedit.size());
                    else if (f.start + f.length > inRow)
                        f.length += int(m_preedit.size());
                    formats.append(f);
                }
                // The input method's formats are relative to the composition, so they are offset
                // by its place in the row.
                for (QTextLayout::FormatRange f : m_preeditFormats) {
                    f.start += inRow;
                    formats.append(f);
                }
                composed.setFormats(formats);
                composed.beginLayout();
                QTextLine l = composed.createLine();
                if (l.isValid()) {
                    if (row.lineCount() > 0)
                        l.setPosition(row.lineAt(0).position());
                    // A very wide line keeps the composed text on a single line.
                    l.setLineWidth(1e9);
                }
                composed.endLayout();
                composed.draw(&painter, at);
                if (drawCaret)
                    composed.drawCursor(&painter, at, inRow + m_preeditCursor, 1);
            } else {
                row.draw(&painter, at, selections);
                if (caretRow && drawCaret)
                    row.drawCursor(&painter, at, int(m_caret - rowStart), 1);
            }
            // A position at a row boundary lies in two rows; SpotOf picks the one the drop mark is
            // drawn on.
            if (m_dropPosition >= rowStart && m_dropPosition <= rowEnd) {
                const Spot drop = SpotOf(m_dropPosition);
                if (drop.line == s.line && drop.row == s.row)
                    row.drawCursor(&painter, at, int(m_dropPosition - rowStart), 1);
            }
        }
        // Stops after the text's final row; Step would otherwise return it again.
        if (s.line == lastLine && s.row == m_layout->RowCount(lastLine) - 1)
            break;
        s = Step(s, 1);
    }
}
