#include "documents/MemoEditor.h"

#include "documents/LineBreaks.h"
#include "documents/MemoAccessible.h"
#include "documents/MemoEditorParts.h"
#include "documents/SteadyScrollBar.h"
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

using namespace MemoEditorParts;

namespace {

quint64 NextEditorId()
{
    static std::atomic<quint64> next {0};
    return ++next;
}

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

} // namespace

MemoEditor::MemoEditor(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_undo(std::make_unique<UndoHistory>(m_text))
    , m_layout(std::make_unique<DisplayLayout>(m_text))
    , m_states(std::make_unique<LineStateStore>())
    , m_id(NextEditorId())
{
    MemoAccessible::Install();
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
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
    m_layout->SetColourer(
        [this](qsizetype line, QStringView text, DisplayLayout::ColourRange& range,
            HighlightSpans& out) { ColourLine(line, text, range.from, range.to, out); },
        &m_paintFormats);
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &MemoEditor::IdleWork);
    SetWordWrap(false);
    UpdateScrollBars();
}

MemoEditor::~MemoEditor()
{
    // Counting workers post back to this editor: they stop first.
    m_layout->CancelCount();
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

void MemoEditor::TakeText(TextStore text)
{
    ReplaceAll(std::move(text));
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
    const bool topStays = m_top.line == topBefore.line && m_top.row == topBefore.row;
    bool rowsStay = removedLines == insertedLines && m_layout->Total() == rowsBefore && topStays;
    // A line that took a row more or less moves the pixels below it.
    if (inLine && topStays && !rowsStay && MoveRowsBelow(firstLine, m_layout->Total() - rowsBefore))
        rowsStay = true;
    const qsizetype lastChanged = rowsStay ? firstLine + insertedLines - 1 : m_text.LineCount() - 1;
    // An edit inside a long line repaints from its own row on, once the
    // line's colours are known, so that rows above it are only checked.
    const bool longLine = insertedLines == 1 && m_text.LineLength(firstLine) >= kLongLine;
    const qsizetype editColumn = inLine && longLine ? inLine->column : 0;
    if (editColumn == 0)
        UpdateLines(firstLine, lastChanged);
    if (m_scheme) {
        if (inLine)
            m_states->LineEdited(firstLine, inLine->column, inLine->removed, inLine->inserted);
        else
            m_states->LinesReplaced(firstLine, removedLines, insertedLines);
        AdvanceColours(
            kColourAtOnce, QDeadlineTimer::Forever, longLine ? firstLine : -1, editColumn);
        if (!m_states->Complete())
            AdvanceColours(m_text.LineCount(), QDeadlineTimer(kSliceMs / 2));
    }
    if (editColumn > 0)
        UpdateLines(firstLine, lastChanged, editColumn, rowsStay);
    ScheduleIdleWork();
    // While a long line's rows past the key are still provisional, the
    // scroll bar waits for them (idle work sets it when they settle):
    // its range would only change twice.
    if (!m_layout->Unsettled() || !topStays)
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
    const qsizetype column = m_caret - m_text.LineStart(from);
    // A caret alone moving inside a long line repaints the row it left and
    // the row it is on, not every row of the line.
    const bool withinLongLine = from == to && m_shownFromLine == from && m_shownToLine == from
        && m_anchor == m_caret && m_shownCaretOnly && m_preedit.isEmpty()
        && m_text.LineLength(from) >= kLongLine;
    if (withinLongLine) {
        UpdateRowAt(from, qMin(m_shownColumn, m_text.LineLength(from)));
        UpdateRowAt(from, column);
    } else if (m_shownFromLine == m_shownToLine && from == to) {
        UpdateLines(m_shownFromLine, m_shownFromLine);
        UpdateLines(from, from);
    } else {
        UpdateLines(qMin(m_shownFromLine, from), qMax(m_shownToLine, to));
    }
    m_shownFromLine = from;
    m_shownToLine = to;
    m_shownColumn = column;
    m_shownCaretOnly = m_anchor == m_caret && m_preedit.isEmpty();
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
    if (m_scheme) {
        for (const HighlightInfo& info : m_scheme->Styles())
            m_formats.push_back(FormatOf(info));
    }
    PaintFormatsFromScheme();
}

bool MemoEditor::PaintFormatsFromScheme()
{
    std::vector<QTextCharFormat> formats = m_formats;
    // The paper is the same whether the window is active or not.
    const QPalette& look = palette();
    const QColor paper = look.color(QPalette::Active, QPalette::Base);
    const bool onePaper = look.color(QPalette::Inactive, QPalette::Base) == paper;
    for (QTextCharFormat& format : formats) {
        const QBrush background = format.background();
        if (onePaper && format.hasProperty(QTextFormat::BackgroundBrush)
            && background.style() == Qt::SolidPattern && background.color() == paper)
            format.clearBackground();
    }
    if (formats == m_paintFormats)
        return false;
    m_paintFormats = std::move(formats);
    return true;
}

void MemoEditor::AdvanceColours(
    qsizetype maxLines, QDeadlineTimer deadline, qsizetype keepLine, qsizetype keepColumn)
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
        // The edited long line's own rows are repainted after the edit.
        if (from == keepLine && keepColumn > 0)
            UpdateLines(from + 1, m_states->Frontier());
        else
            UpdateLines(from, m_states->Frontier());
    }
}

void MemoEditor::ColourLine(
    qsizetype line, QStringView text, qsizetype& from, qsizetype& to, HighlightSpans& out) const
{
    if (m_scheme && m_states->Frontier() < line)
        m_states->Advance(m_text, *m_scheme, line - m_states->Frontier());
    // A long line is coloured from the checkpoint before `from` to at least
    // `to`; any other line whole.
    if (m_scheme && m_states->PartSpans(m_text, m_scheme->Engine(), line, from, to, out))
        return;
    from = 0;
    to = text.size();
    if (!m_scheme)
        return;
    if (line == m_kept.line && m_kept.version == m_textVersion) {
        out.insert(out.end(), m_kept.spans.begin(), m_kept.spans.end());
        m_kept.line = -1;
        return;
    }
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
    qsizetype from = column;
    qsizetype to = column + 1;
    ColourLine(line, m_text.LineView(line, scratch), from, to, spans);
    for (const HighlightSpan& span : spans) {
        if (column >= span.start && column < span.start + span.length && span.style >= 0
            && span.style < int(m_formats.size()))
            return m_formats[std::size_t(span.style)];
    }
    return {};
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
        if (PaintFormatsFromScheme())
            m_layout->DropLayouts();
        viewport()->update();
    }
}
