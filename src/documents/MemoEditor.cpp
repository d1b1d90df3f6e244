#include "documents/MemoEditor.h"

#include "documents/LineBreaks.h"
#include "documents/MemoAccessible.h"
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
#include <atomic>

namespace {

quint64 NextEditorId()
{
    static std::atomic<quint64> next {0};
    return ++next;
}

// Space between the text and the control's edges.
constexpr int kMargin = 4;
// Texts up to this size have their rows counted at once; bigger ones in
// idle slices.
constexpr qsizetype kCountAtOnce = 256 * 1024;
// After an edit, this many lines are coloured at once whatever it costs,
// and more while the slice lasts; the rest when the program is idle.
constexpr qsizetype kColourAtOnce = 20000;
// Lines an undo step or a replace measures at once before the idle count
// takes over.
constexpr qsizetype kSpanLinesAtOnce = 2000;
// A line this long keeps its colour spans from the edit to the repaint.
constexpr qsizetype kLongLine = 4096;
constexpr int kSliceMs = 8;

QColor ColourOf(HighlightColour value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QTextCharFormat FormatOf(const HighlightInfo& info)
{
    QTextCharFormat format;
    if (info.Foreground != kNoColour)
        format.setForeground(ColourOf(info.Foreground));
    if (info.Background != kNoColour)
        format.setBackground(ColourOf(info.Background));
    // The editor has no alternative font; bold stands in for it.
    if ((info.Style & fsBold) || info.AltFont)
        format.setFontWeight(QFont::Bold);
    if (info.Style & fsItalic)
        format.setFontItalic(true);
    if (info.Style & fsUnderline)
        format.setFontUnderline(true);
    if (info.Style & fsStrikeOut)
        format.setFontStrikeOut(true);
    return format;
}

qsizetype Bound(qsizetype low, qsizetype value, qsizetype high)
{
    return std::clamp(value, low, std::max(low, high));
}

qsizetype CountBreaks(const QString& text)
{
    return text.count(QLatin1Char('\n'));
}

} // namespace

MemoEditor::MemoEditor(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_undo(std::make_unique<UndoHistory>(m_text))
    , m_layout(std::make_unique<DisplayLayout>(m_text))
    , m_states(std::make_unique<LineStateStore>())
    , m_id(NextEditorId())
{
    MemoAccessible::Install();
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression, false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setAcceptDrops(true);
    setAcceptDrops(true);
    // Mouse moves without a button pressed drive focus-follows-mouse.
    viewport()->setMouseTracking(true);
    // The window shows its own context menu; the control shows none.
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_layout->SetFont(font());
    m_layout->SetColourer([this](qsizetype line, QStringView text,
                              HighlightSpans& out) { ColourLine(line, text, out); },
        &m_formats);
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &MemoEditor::IdleWork);
    SetWordWrap(false);
    UpdateScrollBars();
}

MemoEditor::~MemoEditor()
{
    // A scheme made for this editor goes with it; it must not call back.
    if (m_scheme)
        disconnect(m_scheme, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- text

QString MemoEditor::Text() const
{
    return m_text.Text();
}

void MemoEditor::ReplaceAll(TextStore text)
{
    m_loading = true;
    m_text = std::move(text);
    m_undo->Clear();
    m_anchor = m_caret = 0;
    m_wantedX = -1;
    m_top = {};
    m_horizontal = 0;
    m_preedit.clear();
    AfterWholeChange();
    m_loading = false;
    CaretChanged();
}

void MemoEditor::SetText(const QString& text)
{
    // A line break ends the line before it: a text ending in one has no
    // empty line after it, and saving adds the break back. The loader makes
    // line breaks LF as it copies the text into the store's one block, so a
    // big file is held once more, not three times.
    ReplaceAll(TextLoader::Load(text));
}

int MemoEditor::LineCount() const
{
    return int(m_text.LineCount());
}

QString MemoEditor::Line(int index) const
{
    if (index < 0 || index >= m_text.LineCount())
        return QString();
    return m_text.Line(index);
}

int MemoEditor::LineStart(int index) const
{
    return int(m_text.LineStart(std::clamp<qsizetype>(index, 0, m_text.LineCount() - 1)));
}

void MemoEditor::BeginUpdate()
{
    if (m_updateDepth++ == 0)
        setUpdatesEnabled(false);
}

void MemoEditor::EndUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        setUpdatesEnabled(true);
}

void MemoEditor::ClearText()
{
    ReplaceAll(TextStore());
}

int MemoEditor::TextLength() const
{
    return int(m_text.Length());
}

bool MemoEditor::Modified() const
{
    return m_undo->Modified();
}

void MemoEditor::SetModified(bool modified)
{
    const bool was = m_undo->Modified();
    m_undo->SetModified(modified);
    NoteModified(was);
}

void MemoEditor::NoteModified(bool wasModified)
{
    if (!wasModified && m_undo->Modified() && !m_loading)
        emit modifiedSet();
}

int MemoEditor::LineOfPosition(int position) const
{
    return int(m_text.LineOf(Bound(0, position, m_text.Length())));
}

QString MemoEditor::TextRange(int position, int length) const
{
    const qsizetype from = Bound(0, position, m_text.Length());
    const qsizetype to = Bound(from, qsizetype(position) + length, m_text.Length());
    return m_text.Text(from, to - from);
}

// ---------------------------------------------------------------- editing

void MemoEditor::Edit(
    qsizetype position, qsizetype removeLength, const QString& text, EditKind kind)
{
    position = Bound(0, position, m_text.Length());
    removeLength = Bound(0, removeLength, m_text.Length() - position);
    if (removeLength == 0 && text.isEmpty())
        return;
    const bool was = m_undo->Modified();
    const qsizetype firstLine = m_text.LineOf(position);
    const qsizetype lastLine = m_text.LineOf(position + removeLength);
    const QString removed
        = QAccessible::isActive() ? m_text.Text(position, removeLength) : QString();
    m_undo->Replace(position, removeLength, text, kind);
    m_anchor = m_caret = position + text.size();
    m_wantedX = -1;
    m_preedit.clear();
    const qsizetype breaks = CountBreaks(text);
    std::optional<InLine> inLine;
    if (firstLine == lastLine && breaks == 0)
        inLine = InLine {position - m_text.LineStart(firstLine), removeLength, text.size()};
    AfterChange(firstLine, lastLine - firstLine + 1, breaks + 1, inLine);
    if (QAccessible::isActive()) {
        if (!removed.isEmpty()) {
            QAccessibleTextRemoveEvent e(this, int(position), removed);
            QAccessible::updateAccessibility(&e);
        }
        if (!text.isEmpty()) {
            QAccessibleTextInsertEvent e(this, int(position), text);
            QAccessible::updateAccessibility(&e);
        }
    }
    NoteModified(was);
    if (!m_loading)
        emit textEdited();
    CaretChanged();
}

void MemoEditor::AfterChange(qsizetype firstLine, qsizetype removedLines, qsizetype insertedLines,
    std::optional<InLine> inLine)
{
    ++m_textVersion;
    const qsizetype rowsBefore = m_layout->Total();
    const Spot topBefore = m_top;
    if (inLine)
        m_layout->LineEdited(firstLine, inLine->column, inLine->removed, inLine->inserted);
    else
        m_layout->LinesReplaced(firstLine, removedLines, insertedLines);
    if (m_top.line > firstLine) {
        m_top.line = Bound(firstLine,
            m_top.line
                + (m_top.line >= firstLine + removedLines ? insertedLines - removedLines : 0),
            m_text.LineCount() - 1);
        m_top.row = 0;
    }
    m_top.row = std::min<qsizetype>(m_top.row, m_layout->RowCount(m_top.line) - 1);
    // Rows below the changed lines stay where they were when the changed
    // lines take as many rows as before; only then is the rest left alone.
    const bool rowsStay = removedLines == insertedLines && m_layout->Total() == rowsBefore
        && m_top.line == topBefore.line && m_top.row == topBefore.row;
    UpdateLines(firstLine, rowsStay ? firstLine + insertedLines - 1 : m_text.LineCount() - 1);
    if (m_scheme) {
        m_states->LinesReplaced(firstLine, removedLines, insertedLines);
        const bool longLine = insertedLines == 1 && m_text.LineLength(firstLine) >= kLongLine;
        AdvanceColours(kColourAtOnce, QDeadlineTimer::Forever, longLine ? firstLine : -1);
        if (!m_states->Complete())
            AdvanceColours(m_text.LineCount(), QDeadlineTimer(kSliceMs / 2));
    }
    ScheduleIdleWork();
    UpdateScrollBars();
}

void MemoEditor::AfterWholeChange()
{
    ++m_textVersion;
    m_layout->TextReset();
    if (m_text.Length() <= kCountAtOnce)
        m_layout->CountAll();
    m_top.line = std::min<qsizetype>(m_top.line, m_text.LineCount() - 1);
    m_top.row = 0;
    m_anchor = qMin(m_anchor, m_text.Length());
    m_caret = qMin(m_caret, m_text.Length());
    if (m_scheme) {
        m_states->Reset(m_text.LineCount());
        ColourSmallTextAtOnce();
    }
    ScheduleIdleWork();
    UpdateScrollBars();
    viewport()->update();
}

void MemoEditor::AfterSpanChange(qsizetype linesBefore, qsizetype from, qsizetype to)
{
    const qsizetype firstLine = m_text.LineOf(from);
    const qsizetype inserted = m_text.LineOf(to) - firstLine + 1;
    const qsizetype removed = inserted + linesBefore - m_text.LineCount();
    // The changed lines are measured at once; past a screenful or so the
    // idle count does it instead.
    if (inserted > kSpanLinesAtOnce || removed > kSpanLinesAtOnce)
        AfterWholeChange();
    else
        AfterChange(firstLine, removed, inserted);
}

void MemoEditor::InsertAtCaret(const QString& text, EditKind kind)
{
    const qsizetype from = qMin(m_anchor, m_caret);
    Edit(from, qAbs(m_caret - m_anchor), text, kind);
}

void MemoEditor::DeleteRange(qsizetype from, qsizetype to, EditKind kind)
{
    if (from > to)
        std::swap(from, to);
    Edit(from, to - from, QString(), kind);
}

void MemoEditor::ReplaceRange(int position, int length, const QString& text)
{
    if (m_readOnly)
        return;
    Edit(position, length, NormalizeLineBreaks(text), EditKind::Command);
}

QString MemoEditor::SelectedText() const
{
    const qsizetype from = qMin(m_anchor, m_caret);
    return m_text.Text(from, qAbs(m_caret - m_anchor));
}

void MemoEditor::SetSelectedText(const QString& text)
{
    InsertAtCaret(NormalizeLineBreaks(text), EditKind::Command);
    EnsureCaretVisible();
}

void MemoEditor::ReplaceEach(
    std::span<const int> starts, std::span<const int> lengths, std::span<const QString> texts)
{
    if (starts.empty() || texts.empty())
        return;
    const bool one = texts.size() == 1;
    const QString same = NormalizeLineBreaks(texts[0]);
    bool uniform = one;
    for (std::size_t i = 1; uniform && i < lengths.size(); ++i)
        uniform = lengths[i] == lengths[0];
    const bool was = m_undo->Modified();
    const qsizetype linesBefore = m_text.LineCount();
    qint64 shift = 0;
    qsizetype lastSize = 0;
    if (uniform) {
        // One pass over the text and one compact undo step.
        std::vector<qsizetype> at(starts.begin(), starts.end());
        m_undo->ReplaceEach(at, lengths[0], same);
        shift = qint64(starts.size() - 1) * (same.size() - lengths[0]);
        lastSize = same.size();
    } else {
        // From the last to the first, so that the earlier positions stay valid.
        m_undo->BeginGroup();
        for (std::size_t i = starts.size(); i-- > 0;) {
            const QString text = one ? same : NormalizeLineBreaks(texts[i]);
            m_undo->Replace(starts[i], lengths[i], text);
            if (i + 1 < starts.size())
                shift += text.size() - lengths[i];
            else
                lastSize = text.size();
        }
        m_undo->EndGroup();
    }
    m_anchor = m_caret = Bound(0, starts.back() + shift + lastSize, m_text.Length());
    m_wantedX = -1;
    AfterSpanChange(linesBefore, qMin<qsizetype>(starts.front(), m_caret), m_caret);
    NoteModified(was);
    if (!m_loading)
        emit textEdited();
    CaretChanged();
    EnsureCaretVisible();
}

void MemoEditor::SelectWholeText()
{
    m_anchor = m_text.Length();
    m_caret = 0;
    m_undo->CloseStep();
    CaretChanged();
    EnsureCaretVisible();
}

void MemoEditor::CopySelection()
{
    if (m_caret != m_anchor)
        QGuiApplication::clipboard()->setText(SelectedText());
}

void MemoEditor::CutSelection()
{
    if (m_caret == m_anchor || m_readOnly)
        return;
    CopySelection();
    DeleteRange(m_anchor, m_caret, EditKind::Command);
    EnsureCaretVisible();
}

void MemoEditor::PasteText()
{
    if (m_readOnly)
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    InsertAtCaret(NormalizeLineBreaks(text), EditKind::Command);
    EnsureCaretVisible();
}

void MemoEditor::Undo()
{
    StepHistory(false);
}

void MemoEditor::Redo()
{
    StepHistory(true);
}

// Undo and redo alike: the caret goes after what the step left behind.
void MemoEditor::StepHistory(bool redo)
{
    const bool was = m_undo->Modified();
    const qsizetype linesBefore = m_text.LineCount();
    const auto change = redo ? m_undo->Redo() : m_undo->Undo();
    if (!change)
        return;
    m_anchor = m_caret = qMin(change->position + change->length, m_text.Length());
    m_wantedX = -1;
    m_preedit.clear();
    AfterSpanChange(linesBefore, change->from, change->to);
    NoteModified(was);
    if (!m_loading)
        emit textEdited();
    CaretChanged();
    EnsureCaretVisible();
}

void MemoEditor::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->update();
}

// ---------------------------------------------------------------- caret and selection

void MemoEditor::SetSelectionStart(int start)
{
    m_anchor = m_caret = Bound(0, start, m_text.Length());
    m_wantedX = -1;
    m_undo->CloseStep();
    CaretChanged();
    EnsureCaretVisible();
}

void MemoEditor::SetSelectionLength(int length)
{
    m_caret = Bound(0, m_anchor + length, m_text.Length());
    m_wantedX = -1;
    m_undo->CloseStep();
    CaretChanged();
    EnsureCaretVisible();
}

void MemoEditor::MoveCaret(qsizetype position, bool keepAnchor)
{
    position = Bound(0, position, m_text.Length());
    m_caret = position;
    if (!keepAnchor)
        m_anchor = position;
    m_undo->CloseStep();
    CaretChanged();
}

void MemoEditor::CaretChanged()
{
    m_caretShown = true;
    if (hasFocus()) {
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        if (flash > 0)
            m_blink.start(flash / 2, this);
        else
            m_blink.stop();
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    }
    // Repaint the rows the caret, the selection and the text being composed
    // were on and are on now, not the whole screen. Lines, not positions, are
    // remembered: an edit shifts positions, and when it changes the number of
    // lines it has repainted everything below itself already.
    const qsizetype from = m_text.LineOf(qMin(m_anchor, m_caret));
    const qsizetype to = m_text.LineOf(qMax(m_anchor, m_caret));
    if (m_shownFromLine == m_shownToLine && from == to) {
        UpdateLines(m_shownFromLine, m_shownFromLine);
        UpdateLines(from, from);
    } else {
        UpdateLines(qMin(m_shownFromLine, from), qMax(m_shownToLine, to));
    }
    m_shownFromLine = from;
    m_shownToLine = to;
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent e(this, int(m_caret));
        QAccessible::updateAccessibility(&e);
        if (m_caret != m_anchor) {
            QAccessibleTextSelectionEvent s(
                this, int(qMin(m_anchor, m_caret)), int(qMax(m_anchor, m_caret)));
            QAccessible::updateAccessibility(&s);
        }
    }
    emit caretMoved();
}

void MemoEditor::PublishSelection()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_caret != m_anchor && clipboard->supportsSelection())
        clipboard->setText(SelectedText(), QClipboard::Selection);
}

// ---------------------------------------------------------------- geometry

int MemoEditor::LineHeight() const
{
    return qMax(1, fontMetrics().lineSpacing());
}

int MemoEditor::Rows() const
{
    return qMax(1, viewport()->height() / LineHeight());
}

qreal MemoEditor::LeftEdge() const
{
    return kMargin - (m_wordWrap ? 0 : m_horizontal);
}

MemoEditor::Spot MemoEditor::SpotOf(qsizetype position) const
{
    const qsizetype line = m_text.LineOf(position);
    const qsizetype column = position - m_text.LineStart(line);
    return {line, m_layout->RowOf(line, column)};
}

qsizetype MemoEditor::RowNumber(const Spot& spot) const
{
    if (spot.line > 0)
        m_layout->CountThrough(spot.line - 1);
    return m_layout->FirstRowOf(spot.line) + spot.row;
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
        rows += spot.row + 1;
        --spot.line;
        spot.row = m_layout->RowCount(spot.line) - 1;
    }
    return spot;
}

qsizetype MemoEditor::PositionAtPoint(const QPointF& viewportPos) const
{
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
    if (qAbs(spot.line - m_top.line) <= 2 * Rows() + 2) {
        Spot s = m_top;
        if (spot.line > s.line || (spot.line == s.line && spot.row >= s.row)) {
            while (s.line < spot.line) {
                rows += m_layout->RowCount(s.line) - s.row;
                ++s.line;
                s.row = 0;
            }
            rows += spot.row - s.row;
        } else {
            while (s.line > spot.line) {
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
    const qsizetype column = m_caret - m_text.LineStart(spot.line);
    qreal x = m_layout->XOf(spot.line, column);
    if (!m_preedit.isEmpty()) {
        // The caret inside the text being composed.
        QTextLayout& row = m_layout->Row(spot.line, int(spot.row));
        const int inRow = qBound(0, int(column - m_layout->RowTextStart(spot.line, int(spot.row))),
            int(row.text().size()));
        QTextLayout composed(row.text(), m_layout->Font());
        composed.setTextOption(row.textOption());
        composed.setPreeditArea(inRow, m_preedit);
        composed.beginLayout();
        QTextLine l = composed.createLine();
        if (l.isValid() && row.lineCount() > 0)
            l.setPosition(row.lineAt(0).position());
        composed.endLayout();
        if (l.isValid())
            x = l.cursorToX(inRow + m_preeditCursor);
    }
    return QRectF(LeftEdge() + x, qreal(rows * LineHeight()), 1, LineHeight());
}

QRect MemoEditor::CharacterRect(int position) const
{
    const qsizetype saved = m_caret;
    const_cast<MemoEditor*>(this)->m_caret = Bound(0, position, m_text.Length());
    QRectF r = CaretRect();
    const_cast<MemoEditor*>(this)->m_caret = saved;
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
    return viewport()->mapTo(this, CaretRect().topLeft().toPoint());
}

int MemoEditor::CaretLine() const
{
    return int(RowNumber(SpotOf(m_caret)));
}

int MemoEditor::TopLine() const
{
    return int(RowNumber(m_top));
}

int MemoEditor::DisplayLineCount() const
{
    m_layout->CountAll();
    return int(m_layout->Total());
}

bool MemoEditor::DisplayLinesKnown() const
{
    return m_layout->AllCounted();
}

int MemoEditor::VerticalOffset() const
{
    return TopLine() * LineHeight();
}

void MemoEditor::SetVerticalOffset(int pixels)
{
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
    UpdateScrollBars();
    m_horizontal = qBound(0, pixels, horizontalScrollBar()->maximum());
    UpdateScrollBars();
    viewport()->update();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void MemoEditor::ScrollToLine(int displayLine)
{
    m_layout->CountAll();
    qsizetype within = 0;
    const qsizetype line = m_layout->LineAtRow(qMax(0, displayLine), &within);
    SetTop({line, within});
}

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
    m_top = top;
    UpdateScrollBars();
    viewport()->update();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void MemoEditor::ScrollCaretIntoView()
{
    EnsureCaretVisible();
}

void MemoEditor::EnsureCaretVisible()
{
    const Spot spot = SpotOf(m_caret);
    if (spot.line < m_top.line || (spot.line == m_top.line && spot.row < m_top.row)) {
        SetTop(spot);
    } else {
        const qreal y = CaretRect().top();
        if (y / LineHeight() >= Rows())
            SetTop(Step(spot, -(Rows() - 1)));
    }
    if (!m_wordWrap) {
        const qreal x = m_layout->XOf(spot.line, m_caret - m_text.LineStart(spot.line));
        const int room = qMax(1, viewport()->width() - 2 * kMargin);
        int offset = m_horizontal;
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

void MemoEditor::UpdateLines(qsizetype first, qsizetype last)
{
    if (last < m_top.line)
        return;
    // Walks the rows on screen: a handful of lookups per row.
    const int lineHeight = LineHeight();
    const int height = viewport()->height();
    const qsizetype lastLine = m_text.LineCount() - 1;
    int top = -1;
    int bottom = -1;
    Spot s = m_top;
    for (int y = 0; y < height && s.line <= last; y += lineHeight) {
        if (s.line >= first) {
            if (top < 0)
                top = y;
            bottom = y + lineHeight;
        }
        if (s.line == lastLine && s.row == m_layout->RowCount(lastLine) - 1)
            break;
        s = Step(s, 1);
    }
    if (top >= 0)
        viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

void MemoEditor::UpdateScrollBars()
{
    m_settingScroll = true;
    QScrollBar* v = verticalScrollBar();
    const qsizetype total = m_layout->Total();
    v->setRange(0, int(std::max<qsizetype>(0, total - Rows())));
    v->setPageStep(Rows());
    v->setSingleStep(1);
    v->setValue(int(m_layout->FirstRowOf(m_top.line) + m_top.row));
    QScrollBar* h = horizontalScrollBar();
    if (m_wordWrap) {
        h->setRange(0, 0);
    } else {
        const int room = viewport()->width() - 2 * kMargin;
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
    if (m_settingScroll)
        return;
    qsizetype within = 0;
    const qsizetype line = m_layout->LineAtRow(verticalScrollBar()->value(), &within);
    m_top = {line, within};
    if (!m_wordWrap)
        m_horizontal = horizontalScrollBar()->value();
    viewport()->update();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void MemoEditor::SetWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    m_horizontal = 0;
    setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    WrapWidthChanged();
}

void MemoEditor::WrapWidthChanged()
{
    const qreal width = m_wordWrap ? qMax(1, viewport()->width() - 2 * kMargin) : 0;
    if (width == m_layout->WrapWidth() && m_layout->Font() == font()) {
        UpdateScrollBars();
        return;
    }
    m_layout->SetFont(font());
    m_layout->SetWrapWidth(width);
    if (m_text.Length() <= kCountAtOnce)
        m_layout->CountAll();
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
    if (!m_idle.isActive() && (!m_layout->AllCounted() || (m_scheme && !m_states->Complete())))
        m_idle.start();
}

void MemoEditor::IdleWork()
{
    // Slices short enough not to delay a key press noticeably.
    if (m_scheme && !m_states->Complete())
        AdvanceColours(m_text.LineCount(), QDeadlineTimer(kSliceMs));
    else if (!m_layout->AllCounted()) {
        m_layout->CountSome(QDeadlineTimer(kSliceMs));
        UpdateScrollBars();
    }
    ScheduleIdleWork();
}

// ---------------------------------------------------------------- colouring

void MemoEditor::SetHighlighter(HighlightScheme* scheme)
{
    if (scheme == m_scheme)
        return;
    if (m_scheme) {
        disconnect(m_scheme, nullptr, this, nullptr);
        // A scheme made for this editor alone goes with it.
        if (m_scheme->parent() == this)
            delete m_scheme.data();
    }
    m_scheme = scheme;
    if (m_scheme)
        connect(m_scheme, &HighlightScheme::changed, this, &MemoEditor::SchemeChanged);
    SchemeChanged();
}

void MemoEditor::SchemeChanged()
{
    ColourFormatsFromScheme();
    m_states->Reset(m_text.LineCount());
    ColourSmallTextAtOnce();
    m_layout->DropLayouts();
    ScheduleIdleWork();
    viewport()->update();
}

void MemoEditor::ReapplyHighlighting()
{
    SchemeChanged();
}

void MemoEditor::ColourSmallTextAtOnce()
{
    // A big text is coloured as far as the screen when it is painted, and
    // further in idle slices: opening it waits for no more.
    if (m_scheme && m_text.LineCount() <= kColourAtOnce)
        AdvanceColours(kColourAtOnce, QDeadlineTimer::Forever);
}

void MemoEditor::ColourFormatsFromScheme()
{
    m_formats.clear();
    if (!m_scheme)
        return;
    for (const HighlightInfo& info : m_scheme->Styles())
        m_formats.push_back(FormatOf(info));
}

void MemoEditor::AdvanceColours(qsizetype maxLines, QDeadlineTimer deadline, qsizetype keepLine)
{
    if (!m_scheme || m_states->Complete())
        return;
    if (keepLine >= 0) {
        m_kept.line = -1;
        m_kept.spans.clear();
    }
    const qsizetype from = m_states->Frontier();
    const qsizetype done = m_states->Advance(
        m_text, *m_scheme, maxLines, deadline, keepLine, keepLine >= 0 ? &m_kept.spans : nullptr);
    if (keepLine >= 0 && !m_kept.spans.empty()) {
        m_kept.line = keepLine;
        m_kept.version = m_textVersion;
    }
    if (done > 0) {
        // Lines below the coloured ones start from new states.
        m_layout->DropLayouts(from, m_states->Frontier() - from + 1);
        UpdateLines(from, m_states->Frontier());
    }
}

void MemoEditor::ColourLine(qsizetype line, QStringView text, HighlightSpans& out) const
{
    if (!m_scheme)
        return;
    if (line == m_kept.line && m_kept.version == m_textVersion) {
        out.insert(out.end(), m_kept.spans.begin(), m_kept.spans.end());
        m_kept.line = -1;
        return;
    }
    if (m_states->Frontier() < line)
        m_states->Advance(m_text, *m_scheme, line - m_states->Frontier());
    m_scheme->Engine().highlightLine(text, m_states->StateBefore(line), out);
}

QTextCharFormat MemoEditor::FormatAt(int line, int column) const
{
    if (!m_scheme || line < 0 || line >= m_text.LineCount())
        return {};
    if (m_states->Frontier() < line)
        const_cast<MemoEditor*>(this)->AdvanceColours(
            line - m_states->Frontier(), QDeadlineTimer::Forever);
    QString scratch;
    HighlightSpans spans;
    ColourLine(line, m_text.LineView(line, scratch), spans);
    for (const HighlightSpan& span : spans) {
        if (column >= span.start && column < span.start + span.length && span.style >= 0
            && span.style < int(m_formats.size()))
            return m_formats[std::size_t(span.style)];
    }
    return {};
}

// ---------------------------------------------------------------- painting

void MemoEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int lineHeight = LineHeight();
    const int rows = viewport()->height() / lineHeight + 1;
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
    const bool drawCaret = hasFocus() && m_caretShown && !m_readOnly;
    const qsizetype lastLine = m_text.LineCount() - 1;
    const qreal left = LeftEdge();
    const QRect clip = event->rect();
    m_layout->SetVisibleX(-left, viewport()->width() - left);

    Spot s = m_top;
    for (int y = 0; y < viewport()->height() && s.line <= lastLine; y += lineHeight) {
        if (y + lineHeight >= clip.top() && y <= clip.bottom()) {
            QTextLayout& row = m_layout->Row(s.line, int(s.row));
            const qsizetype lineStart = m_text.LineStart(s.line);
            const qsizetype rowStart = lineStart + m_layout->RowTextStart(s.line, int(s.row));
            const qsizetype rowEnd = rowStart + row.text().size();
            QList<QTextLayout::FormatRange> selections;
            if (selFrom < rowEnd && selTo > rowStart)
                selections.append({int(qMax(selFrom, rowStart) - rowStart),
                    int(qMin(selTo, rowEnd) - qMax(selFrom, rowStart)), selected});
            const QPointF at(left, y);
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
                for (QTextLayout::FormatRange f : row.formats()) {
                    if (f.start >= inRow)
                        f.start += int(m_preedit.size());
                    else if (f.start + f.length > inRow)
                        f.length += int(m_preedit.size());
                    formats.append(f);
                }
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
            if (m_dropPosition >= rowStart && m_dropPosition <= rowEnd) {
                const Spot drop = SpotOf(m_dropPosition);
                if (drop.line == s.line && drop.row == s.row)
                    row.drawCursor(&painter, at, int(m_dropPosition - rowStart), 1);
            }
        }
        if (s.line == lastLine && s.row == m_layout->RowCount(lastLine) - 1)
            break;
        s = Step(s, 1);
    }
}

// ---------------------------------------------------------------- keys

bool MemoEditor::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Ctrl+Tab switches documents: let the window's action have it.
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            && (ke->modifiers() & Qt::ControlModifier)) {
            e->ignore();
            return false;
        }
        // Keys the control types or edits with come here before any
        // shortcut of the window.
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
            if (ke->key() < Qt::Key_Escape) {
                ke->accept();
                return true;
            }
            switch (ke->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Delete:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Backspace:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Tab:
                ke->accept();
                return true;
            default:
                break;
            }
        } else if (ke == QKeySequence::Copy || ke == QKeySequence::Paste || ke == QKeySequence::Cut
            || ke == QKeySequence::Redo || ke == QKeySequence::Undo
            || ke == QKeySequence::MoveToNextWord || ke == QKeySequence::MoveToPreviousWord
            || ke == QKeySequence::MoveToStartOfDocument || ke == QKeySequence::MoveToEndOfDocument
            || ke == QKeySequence::SelectNextWord || ke == QKeySequence::SelectPreviousWord
            || ke == QKeySequence::SelectStartOfLine || ke == QKeySequence::SelectEndOfLine
            || ke == QKeySequence::SelectStartOfBlock || ke == QKeySequence::SelectEndOfBlock
            || ke == QKeySequence::SelectStartOfDocument || ke == QKeySequence::SelectEndOfDocument
            || ke == QKeySequence::SelectAll) {
            ke->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

bool MemoEditor::focusNextPrevChild(bool next)
{
    // Tab is typed into the text.
    if (!m_readOnly)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void MemoEditor::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(key, event->modifiers());
    // Alt combinations are commands and type no character (AltGr, which
    // types characters, is not Alt here).
    QString text = event->modifiers() & Qt::AltModifier ? QString() : event->text();
    // The character of a key follows its key down even when a handler
    // consumed the key, so that the key-down and character handlers can
    // share one keystroke (Tab as spaces).
    bool charConsumed = false;
    if (OnKeyPress && !text.isEmpty()) {
        QChar ch = text.at(0);
        OnKeyPress(ch);
        if (ch.isNull())
            charConsumed = true;
        else if (ch != text.at(0))
            text = QString(ch);
    }
    if (key == 0 || charConsumed) {
        event->accept();
        return;
    }
    bool handled = false;
    if (key == event->key() && text == event->text()) {
        handled = HandleKey(event);
    } else {
        QKeyEvent changed(event->type(), key, event->modifiers(), event->nativeScanCode(),
            event->nativeVirtualKey(), event->nativeModifiers(), text, event->isAutoRepeat(),
            event->count());
        handled = HandleKey(&changed);
    }
    event->setAccepted(handled);
    if (handled)
        EnsureCaretVisible();
}

qsizetype MemoEditor::RowStartOf(qsizetype position)
{
    const Spot spot = SpotOf(position);
    return m_text.LineStart(spot.line) + m_layout->RowStarts(spot.line)[std::size_t(spot.row)];
}

qsizetype MemoEditor::RowEndOf(qsizetype position)
{
    const Spot spot = SpotOf(position);
    const std::vector<int>& starts = m_layout->RowStarts(spot.line);
    if (std::size_t(spot.row) + 1 >= starts.size())
        return m_text.LineEnd(spot.line);
    // The end of a wrapped row is drawn as the start of the next one: stop
    // before its last character.
    return TextMotion::PreviousCharacter(
        m_text, m_text.LineStart(spot.line) + starts[std::size_t(spot.row) + 1]);
}

qsizetype MemoEditor::VerticalStep(qsizetype position, int rows)
{
    const Spot from = SpotOf(position);
    if (m_wantedX < 0)
        m_wantedX = m_layout->XOf(from.line, position - m_text.LineStart(from.line));
    const Spot to = Step(from, rows);
    if (to.line == from.line && to.row == from.row)
        return rows < 0 ? (from.line == 0 && from.row == 0 ? 0 : position)
                        : (to.line == m_text.LineCount() - 1 ? m_text.Length() : position);
    return m_text.LineStart(to.line) + m_layout->ColumnAt(to.line, int(to.row), m_wantedX);
}

bool MemoEditor::HandleKey(QKeyEvent* e)
{
    const bool hasSelection = m_caret != m_anchor;
    const qsizetype selFrom = qMin(m_anchor, m_caret);
    const qsizetype selTo = qMax(m_anchor, m_caret);
    const auto go = [&](qsizetype to, bool select) {
        const qreal wanted = m_wantedX;
        MoveCaret(to, select);
        m_wantedX = wanted;
        if (select)
            PublishSelection();
        return true;
    };
    const auto goFlat = [&](qsizetype to, bool select) {
        m_wantedX = -1;
        MoveCaret(to, select);
        if (select)
            PublishSelection();
        return true;
    };
    const bool editable = !m_readOnly;

    if (e == QKeySequence::SelectAll) {
        m_anchor = 0;
        m_caret = m_text.Length();
        m_undo->CloseStep();
        CaretChanged();
        PublishSelection();
        return true;
    }
    if (e == QKeySequence::Copy) {
        CopySelection();
        return true;
    }
    if (e == QKeySequence::Cut) {
        if (editable)
            CutSelection();
        return true;
    }
    if (e == QKeySequence::Paste) {
        if (editable)
            PasteText();
        return true;
    }
    if (e == QKeySequence::Undo) {
        if (editable)
            Undo();
        return true;
    }
    if (e == QKeySequence::Redo) {
        if (editable)
            Redo();
        return true;
    }
    // Movement.
    if (e == QKeySequence::MoveToNextChar)
        return goFlat(hasSelection ? selTo : TextMotion::NextCharacter(m_text, m_caret), false);
    if (e == QKeySequence::MoveToPreviousChar)
        return goFlat(
            hasSelection ? selFrom : TextMotion::PreviousCharacter(m_text, m_caret), false);
    if (e == QKeySequence::SelectNextChar)
        return goFlat(TextMotion::NextCharacter(m_text, m_caret), true);
    if (e == QKeySequence::SelectPreviousChar)
        return goFlat(TextMotion::PreviousCharacter(m_text, m_caret), true);
    if (e == QKeySequence::MoveToNextWord || e == QKeySequence::SelectNextWord)
        return goFlat(
            TextMotion::NextWordStart(m_text, m_caret), e == QKeySequence::SelectNextWord);
    if (e == QKeySequence::MoveToPreviousWord || e == QKeySequence::SelectPreviousWord)
        return goFlat(
            TextMotion::PreviousWordStart(m_text, m_caret), e == QKeySequence::SelectPreviousWord);
    if (e == QKeySequence::MoveToNextLine || e == QKeySequence::SelectNextLine)
        return go(VerticalStep(m_caret, 1), e == QKeySequence::SelectNextLine);
    if (e == QKeySequence::MoveToPreviousLine || e == QKeySequence::SelectPreviousLine)
        return go(VerticalStep(m_caret, -1), e == QKeySequence::SelectPreviousLine);
    if (e == QKeySequence::MoveToNextPage || e == QKeySequence::SelectNextPage
        || e == QKeySequence::MoveToPreviousPage || e == QKeySequence::SelectPreviousPage) {
        const bool down = e == QKeySequence::MoveToNextPage || e == QKeySequence::SelectNextPage;
        const int rows = down ? Rows() : -Rows();
        const qsizetype to = VerticalStep(m_caret, rows);
        SetTop(Step(m_top, rows));
        return go(to, e == QKeySequence::SelectNextPage || e == QKeySequence::SelectPreviousPage);
    }
    if (e == QKeySequence::MoveToStartOfLine || e == QKeySequence::SelectStartOfLine)
        return goFlat(RowStartOf(m_caret), e == QKeySequence::SelectStartOfLine);
    if (e == QKeySequence::MoveToEndOfLine || e == QKeySequence::SelectEndOfLine)
        return goFlat(RowEndOf(m_caret), e == QKeySequence::SelectEndOfLine);
    if (e == QKeySequence::MoveToStartOfBlock || e == QKeySequence::SelectStartOfBlock)
        return goFlat(
            m_text.LineStart(m_text.LineOf(m_caret)), e == QKeySequence::SelectStartOfBlock);
    if (e == QKeySequence::MoveToEndOfBlock || e == QKeySequence::SelectEndOfBlock)
        return goFlat(m_text.LineEnd(m_text.LineOf(m_caret)), e == QKeySequence::SelectEndOfBlock);
    if (e == QKeySequence::MoveToStartOfDocument || e == QKeySequence::SelectStartOfDocument)
        return goFlat(0, e == QKeySequence::SelectStartOfDocument);
    if (e == QKeySequence::MoveToEndOfDocument || e == QKeySequence::SelectEndOfDocument)
        return goFlat(m_text.Length(), e == QKeySequence::SelectEndOfDocument);

    // Deleting.
    if (e == QKeySequence::DeleteStartOfWord) {
        if (editable) {
            if (hasSelection)
                DeleteRange(m_anchor, m_caret, EditKind::Command);
            else
                DeleteRange(
                    TextMotion::PreviousWordStart(m_text, m_caret), m_caret, EditKind::Command);
        }
        return true;
    }
    if (e == QKeySequence::DeleteEndOfWord) {
        if (editable) {
            if (hasSelection)
                DeleteRange(m_anchor, m_caret, EditKind::Command);
            else
                DeleteRange(m_caret, TextMotion::NextWordStart(m_text, m_caret), EditKind::Command);
        }
        return true;
    }
    if (e == QKeySequence::Delete) {
        if (editable) {
            if (hasSelection)
                DeleteRange(m_anchor, m_caret, EditKind::Command);
            else if (m_caret < m_text.Length())
                DeleteRange(
                    m_caret, TextMotion::NextCharacter(m_text, m_caret), EditKind::Deleting);
        }
        return true;
    }
    if (e->key() == Qt::Key_Backspace
        && !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        if (editable) {
            if (hasSelection)
                DeleteRange(m_anchor, m_caret, EditKind::Command);
            else if (m_caret > 0)
                DeleteRange(
                    TextMotion::PreviousCodePoint(m_text, m_caret), m_caret, EditKind::Deleting);
        }
        return true;
    }
    if (e == QKeySequence::InsertParagraphSeparator || e == QKeySequence::InsertLineSeparator) {
        if (editable)
            InsertAtCaret(QStringLiteral("\n"), EditKind::Typing);
        return true;
    }

    // Characters.
    const QString text = e->text();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrlOnly = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    if (!text.isEmpty() && !ctrlOnly
        && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t') || text.at(0).isSurrogate())) {
        if (!editable)
            return false;
        InsertAtCaret(text, EditKind::Typing);
        return true;
    }
    return false;
}

void MemoEditor::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    if (OnKeyUp) {
        OnKeyUp(key, event->modifiers());
        if (key == 0) {
            event->accept();
            return;
        }
    }
    event->ignore();
}

// ---------------------------------------------------------------- mouse

void MemoEditor::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_lastMousePos = at;
    if (event->button() == Qt::LeftButton) {
        const qsizetype position = PositionAtPoint(event->position());
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        const qsizetype selFrom = qMin(m_anchor, m_caret);
        const qsizetype selTo = qMax(m_anchor, m_caret);
        m_wantedX = -1;
        if (m_tripleClick.isActive()
            && (at - m_tripleClickPos).manhattanLength() < QApplication::startDragDistance()) {
            // A third click selects the whole line with its break.
            const qsizetype line = m_text.LineOf(position);
            m_wordAnchorStart = m_text.LineStart(line);
            m_wordAnchorEnd = qMin(m_text.LineEnd(line) + 1, m_text.Length());
            m_anchor = m_wordAnchorStart;
            MoveCaret(m_wordAnchorEnd, true);
            m_press = Press::Line;
            m_tripleClick.stop();
        } else if (shift) {
            MoveCaret(position, true);
            m_press = Press::Select;
        } else if (selFrom != selTo && position >= selFrom && position < selTo && !m_readOnly) {
            m_press = Press::MaybeDrag;
            m_pressPos = at;
        } else {
            MoveCaret(position, false);
            m_press = Press::Select;
        }
    } else if (event->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && !m_readOnly) {
            const QString text = clipboard->text(QClipboard::Selection);
            if (!text.isEmpty()) {
                MoveCaret(PositionAtPoint(event->position()), false);
                InsertAtCaret(NormalizeLineBreaks(text), EditKind::Command);
            }
        }
    }
    event->accept();
    if (OnMouseDown) {
        const QPoint p = viewport()->mapTo(this, at);
        OnMouseDown(event->button(), event->modifiers(), p.x(), p.y());
    }
}

void MemoEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const qsizetype position = PositionAtPoint(event->position());
    qsizetype start = 0;
    qsizetype end = 0;
    TextMotion::WordAt(m_text, position, &start, &end);
    m_wordAnchorStart = start;
    m_wordAnchorEnd = end;
    m_anchor = start;
    MoveCaret(end, true);
    PublishSelection();
    m_press = Press::Word;
    m_tripleClickPos = event->position().toPoint();
    m_tripleClick.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    event->accept();
}

void MemoEditor::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_lastMousePos = at;
    if (OnMouseMove) {
        const QPoint p = viewport()->mapTo(this, at);
        OnMouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
    }
    // A right-button drag scrolls the document; it must not select text.
    if (!(event->buttons() & Qt::LeftButton) || (event->buttons() & Qt::RightButton))
        return;
    if (m_press == Press::MaybeDrag) {
        if ((at - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        m_press = Press::None;
        const qsizetype from = qMin(m_anchor, m_caret);
        const qsizetype to = qMax(m_anchor, m_caret);
        const quint64 version = m_textVersion;
        auto* data = new QMimeData;
        data->setText(SelectedText());
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        // Moved elsewhere: the text leaves here, unless it changed meanwhile.
        if (action == Qt::MoveAction && drag->target() != viewport() && drag->target() != this
            && version == m_textVersion && !m_readOnly)
            DeleteRange(from, to, EditKind::Command);
        return;
    }
    if (m_press == Press::None)
        return;
    const qsizetype position = PositionAtPoint(event->position());
    if (m_press == Press::Select) {
        const qreal wanted = m_wantedX;
        const qsizetype anchor = m_anchor;
        m_caret = position;
        m_anchor = anchor;
        MoveCaret(position, true);
        m_wantedX = wanted;
    } else {
        qsizetype start = position;
        qsizetype end = position;
        if (m_press == Press::Word) {
            TextMotion::WordAt(m_text, position, &start, &end);
        } else {
            const qsizetype line = m_text.LineOf(position);
            start = m_text.LineStart(line);
            end = qMin(m_text.LineEnd(line) + 1, m_text.Length());
        }
        if (start < m_wordAnchorStart) {
            m_anchor = m_wordAnchorEnd;
            MoveCaret(start, true);
        } else {
            m_anchor = m_wordAnchorStart;
            MoveCaret(qMax(end, m_wordAnchorEnd), true);
        }
    }
    // Outside the view the text scrolls towards the pointer.
    if (!viewport()->rect().contains(at)) {
        if (!m_autoScroll.isActive())
            m_autoScroll.start(50, this);
    } else {
        m_autoScroll.stop();
        EnsureCaretVisible();
    }
}

void MemoEditor::mouseReleaseEvent(QMouseEvent* event)
{
    m_autoScroll.stop();
    if (event->button() == Qt::LeftButton) {
        if (m_press == Press::MaybeDrag)
            MoveCaret(PositionAtPoint(event->position()), false);
        m_press = Press::None;
        PublishSelection();
    }
    event->accept();
    if (OnMouseUp) {
        const QPoint p = viewport()->mapTo(this, event->position().toPoint());
        OnMouseUp(event->button(), event->modifiers(), p.x(), p.y());
    }
}

void MemoEditor::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        viewport()->update(CaretRect().toAlignedRect().adjusted(-2, 0, 2, 0));
    } else if (event->timerId() == m_autoScroll.timerId()) {
        const QRect r = viewport()->rect();
        const QPoint at = m_lastMousePos;
        if (at.y() < r.top())
            SetTop(Step(m_top, -1));
        else if (at.y() > r.bottom())
            SetTop(Step(m_top, 1));
        if (!m_wordWrap && (at.x() < r.left() || at.x() > r.right()))
            SetHorizontalOffset(m_horizontal + (at.x() < r.left() ? -20 : 20));
        const QPoint inside(
            qBound(r.left(), at.x(), r.right()), qBound(r.top(), at.y(), r.bottom()));
        MoveCaret(PositionAtPoint(inside), true);
    } else if (event->timerId() == m_tripleClick.timerId()) {
        m_tripleClick.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// ---------------------------------------------------------------- drag and drop

void MemoEditor::dragEnterEvent(QDragEnterEvent* event)
{
    // Files dropped go to the window.
    if (m_readOnly || !event->mimeData()->hasText() || event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void MemoEditor::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_readOnly || !event->mimeData()->hasText() || event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    m_dropPosition = PositionAtPoint(event->position());
    viewport()->update();
    event->acceptProposedAction();
}

void MemoEditor::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropPosition = -1;
    viewport()->update();
}

void MemoEditor::dropEvent(QDropEvent* event)
{
    m_dropPosition = -1;
    if (m_readOnly || !event->mimeData()->hasText() || event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    const QString text = NormalizeLineBreaks(event->mimeData()->text());
    qsizetype position = PositionAtPoint(event->position());
    const bool fromHere = event->source() == this && event->dropAction() == Qt::MoveAction;
    const qsizetype selFrom = qMin(m_anchor, m_caret);
    const qsizetype selTo = qMax(m_anchor, m_caret);
    if (fromHere && position >= selFrom && position <= selTo) {
        event->ignore(); // dropped onto itself
        viewport()->update();
        return;
    }
    m_undo->BeginGroup();
    if (fromHere) {
        DeleteRange(selFrom, selTo, EditKind::Command);
        if (position > selTo)
            position -= selTo - selFrom;
    }
    m_anchor = m_caret = position;
    InsertAtCaret(text, EditKind::Command);
    m_undo->EndGroup();
    m_anchor = position;
    CaretChanged();
    event->acceptProposedAction();
    setFocus();
}

// ---------------------------------------------------------------- focus, fonts

void MemoEditor::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    CaretChanged();
    viewport()->update();
}

void MemoEditor::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    m_caretShown = false;
    viewport()->update();
}

void MemoEditor::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_layout->SetFont(font());
        WrapWidthChanged();
        if (m_text.Length() <= kCountAtOnce)
            m_layout->CountAll();
        ScheduleIdleWork();
        UpdateScrollBars();
        viewport()->update();
    } else if (event->type() == QEvent::PaletteChange) {
        viewport()->update();
    }
}

// ---------------------------------------------------------------- input methods

void MemoEditor::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    if (!event->commitString().isEmpty() || event->replacementLength() != 0) {
        qsizetype from = qMin(m_anchor, m_caret);
        qsizetype length = qAbs(m_caret - m_anchor);
        if (event->replacementLength() != 0 || event->replacementStart() != 0) {
            from = Bound(0, m_caret + event->replacementStart(), m_text.Length());
            length = Bound(0, event->replacementLength(), m_text.Length() - from);
        }
        // The commit is one step of its own.
        m_undo->CloseStep();
        Edit(from, length, NormalizeLineBreaks(event->commitString()), EditKind::Command);
        m_undo->CloseStep();
    }
    m_preedit = event->preeditString();
    m_preeditFormats.clear();
    m_preeditCursor = int(m_preedit.size());
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (f.isValid())
                m_preeditFormats.append({a.start, a.length, f});
        } else if (a.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = qBound(0, a.start, int(m_preedit.size()));
        }
    }
    EnsureCaretVisible();
    CaretChanged();
    event->accept();
}

QVariant MemoEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const qsizetype line = m_text.LineOf(m_caret);
    const qsizetype lineStart = m_text.LineStart(line);
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImCursorRectangle:
        return CaretRect().toAlignedRect().translated(viewport()->pos());
    case Qt::ImAnchorRectangle:
        return CharacterRect(int(m_anchor)).translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImHints:
        return int(inputMethodHints() | Qt::ImhMultiLine);
    case Qt::ImCursorPosition:
        return int(m_caret - lineStart);
    case Qt::ImAnchorPosition:
        return int(qBound(lineStart, m_anchor, m_text.LineEnd(line)) - lineStart);
    case Qt::ImAbsolutePosition:
        return int(m_caret);
    case Qt::ImSurroundingText:
        return m_text.Line(line);
    case Qt::ImCurrentSelection:
        return SelectedText();
    case Qt::ImTextBeforeCursor:
        return m_text.Text(lineStart, m_caret - lineStart);
    case Qt::ImTextAfterCursor:
        return m_text.Text(m_caret, m_text.LineEnd(line) - m_caret);
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImReadOnly:
        return m_readOnly;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
