// MemoEditor: keys, the mouse, dragging and dropping, and input methods.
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

using namespace MemoEditorParts;

// ---------------------------------------------------------------- keys

bool MemoEditor::event(QEvent* e)
{
    // Qt sends ShortcutOverride before it fires a window shortcut. Accepting the event makes the
    // key arrive here as an ordinary key press. Ignoring it lets the shortcut run.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Ctrl+Tab switches documents: let the window's action have it.
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            && (ke->modifiers() & Qt::ControlModifier)) {
            // Ignored and false, so the window's Ctrl+Tab and Ctrl+Shift+Tab actions switch
            // documents rather than the control typing a tab.
            e->ignore();
            return false;
        }
        // Keys the control types or edits with come here before any
        // shortcut of the window.
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
        // The keypad flag is masked out, so keypad digits and arrows count as unmodified keys.
        if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
            // Qt gives every special key a code from Key_Escape upwards. Any code below it is a
            // character key, so each unmodified or shifted character is typed, not taken by a
            // window shortcut.
            if (ke->key() < Qt::Key_Escape) {
                ke->accept();
                return true;
            }
            // Editing and movement keys, alone or with Shift, are likewise kept from window
            // shortcuts. Shift+Tab arrives as Key_Backtab and is not listed here.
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
            // These standard combinations (clipboard, history, word, line and document movement,
            // select all) are claimed too, so HandleKey runs them whatever shortcuts the window
            // defines.
            ke->accept();
            return true;
        }
    }
    // Every other event, and every key not claimed above, takes the normal scroll-area path.
    return QAbstractScrollArea::event(e);
}

// Returning false keeps Tab from moving focus while the text is editable, so it reaches
// keyPressEvent and is typed. A read-only editor passes Tab on and focus moves.
bool MemoEditor::focusNextPrevChild(bool next)
{
    // Tab is typed into the text.
    if (!m_readOnly)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void MemoEditor::keyPressEvent(QKeyEvent* event)
{
    // `key` is a copy the OnKeyDown handler may change. The event itself is left alone until a
    // changed event is built below.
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
    // Only the first character of the event's text goes to OnKeyPress. If the handler changes it,
    // the text becomes that single character. If it sets it to null, the keystroke is consumed.
    if (OnKeyPress && !text.isEmpty()) {
        QChar ch = text.at(0);
        OnKeyPress(ch);
        if (ch.isNull())
            charConsumed = true;
        else if (ch != text.at(0))
            text = QString(ch);
    }
    // A consumed key or character is accepted with nothing typed or moved, so it does not reach
    // the parent either.
    if (key == 0 || charConsumed) {
        event->accept();
        return;
    }
    bool handled = false;
    // When neither handler changed anything, the original event goes to HandleKey. Otherwise a
    // copy with the new key and text, but the same modifiers and native data, goes there, so
    // QKeySequence matching sees the handler's key.
    if (key == event->key() && text == event->text()) {
        handled = HandleKey(event);
    } else {
        QKeyEvent changed(event->type(), key, event->modifiers(), event->nativeScanCode(),
            event->nativeVirtualKey(), event->nativeModifiers(), text, event->isAutoRepeat(),
            event->count());
        handled = HandleKey(&changed);
    }
    // An unhandled key stays unaccepted and propagates to the parent widget.
    event->setAccepted(handled);
    if (handled)
        EnsureCaretVisible();
}

qsizetype MemoEditor::RowStartOf(qsizetype position)
{
    // The start of the display row is the line's start plus the layout's offset for that row.
    // Example: a line at position 100 wrapped at offsets {0, 40}, with the caret in row 1, gives
    // 140.
    const Spot spot = SpotOf(position);
    return m_text.LineStart(spot.line) + m_layout->RowStarts(spot.line)[std::size_t(spot.row)];
}

qsizetype MemoEditor::RowEndOf(qsizetype position)
{
    const Spot spot = SpotOf(position);
    const std::vector<int>& starts = m_layout->RowStarts(spot.line);
    // On the last row of the line, the end is the line's end, before its break.
    if (std::size_t(spot.row) + 1 >= starts.size())
        return m_text.LineEnd(spot.line);
    // The end of a wrapped row is drawn as the start of the next one: stop
    // before its last character.
    return TextMotion::PreviousCharacter(
        m_text, m_text.LineStart(spot.line) + starts[std::size_t(spot.row) + 1]);
}

// m_wantedX is the x that a run of Up, Down and page keys keeps to. -1 means unset, so the first
// vertical move takes it from the caret's current x.
qsizetype MemoEditor::VerticalStep(qsizetype position, int rows)
{
    const Spot from = SpotOf(position);
    if (m_wantedX < 0)
        m_wantedX = m_layout->XOf(from.line, position - m_text.LineStart(from.line));
    const Spot to = Step(from, rows);
    // Step could not move (at the first or last row, or a zero-row page). Moving up from the very
    // first row goes to position 0, and moving down on the last line goes to the end of the text.
    // Otherwise the caret stays.
    if (to.line == from.line && to.row == from.row)
        return rows < 0 ? (from.line == 0 && from.row == 0 ? 0 : position)
                        : (to.line == m_text.LineCount() - 1 ? m_text.Length() : position);
    // In the target row, the layout picks the column nearest the remembered x. A short line puts
    // the caret at its end, and a later long line returns it to the wanted x.
    return m_text.LineStart(to.line) + m_layout->ColumnAt(to.line, int(to.row), m_wantedX);
}

bool MemoEditor::HandleKey(QKeyEvent* e)
{
    const bool hasSelection = m_caret != m_anchor;
    const qsizetype selFrom = qMin(m_anchor, m_caret);
    const qsizetype selTo = qMax(m_anchor, m_caret);
    // Vertical moves restore m_wantedX after MoveCaret, so a run of Up and Down keys keeps the x
    // of the first.
    const auto go = [&](qsizetype to, bool select) {
        const qreal wanted = m_wantedX;
        MoveCaret(to, select);
        m_wantedX = wanted;
        if (select)
            PublishSelection();
        return true;
    };
    // Every other move clears m_wantedX, so the next vertical move measures x afresh from where
    // the caret lands.
    const auto goFlat = [&](qsizetype to, bool select) {
        m_wantedX = -1;
        MoveCaret(to, select);
        if (select)
            PublishSelection();
        return true;
    };
    const bool editable = !m_readOnly;

    // Select All puts the anchor at 0 and the caret at the end. The undo step is closed so that
    // later typing starts a new step.
    if (e == QKeySequence::SelectAll) {
        m_anchor = 0;
        m_caret = m_text.Length();
        m_undo->CloseStep();
        CaretChanged();
        PublishSelection();
        return true;
    }
    // Clipboard and history: all but Copy change the text.
    static constexpr struct
    {
        QKeySequence::StandardKey key;
        bool edits;
        void (MemoEditor::*run)();
    } kCommands[] = {
        {QKeySequence::Copy, false, &MemoEditor::CopySelection},
        {QKeySequence::Cut, true, &MemoEditor::CutSelection},
        {QKeySequence::Paste, true, &MemoEditor::PasteText},
        {QKeySequence::Undo, true, &MemoEditor::Undo},
        {QKeySequence::Redo, true, &MemoEditor::Redo},
    };
    for (const auto& command : kCommands) {
        if (e == command.key) {
            if (editable || !command.edits)
                (this->*command.run)();
            return true;
        }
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
    // Page keys move the caret and the view's top by one screen of rows each, so the caret keeps
    // its place on screen. The caret's target is computed before the top moves.
    if (e == QKeySequence::MoveToNextPage || e == QKeySequence::SelectNextPage
        || e == QKeySequence::MoveToPreviousPage || e == QKeySequence::SelectPreviousPage) {
        const bool down = e == QKeySequence::MoveToNextPage || e == QKeySequence::SelectNextPage;
        const int rows = down ? Rows() : -Rows();
        const qsizetype to = VerticalStep(m_caret, rows);
        SetTop(Step(m_top, rows));
        return go(to, e == QKeySequence::SelectNextPage || e == QKeySequence::SelectPreviousPage);
    }
    // Start and end of line follow the display row, here the wrapped screen line. The Block
    // sequences below use the whole text line.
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
        // With a selection, word deletion removes the selection instead of a word.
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
    // A single-character Delete is recorded as Deleting, so successive presses may join one undo
    // step. Deleting a selection is a Command. At the end of the text nothing happens.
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
    // Backspace is matched by key, so Shift+Backspace deletes too. It removes one code point, not
    // a whole character as NextCharacter defines it, so a combined sequence is taken apart one
    // piece at a time.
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
    // Both paragraph and line separators insert the single LF the text uses between lines.
    if (e == QKeySequence::InsertParagraphSeparator || e == QKeySequence::InsertLineSeparator) {
        if (editable)
            InsertAtCaret(QStringLiteral("\n"), EditKind::Typing);
        return true;
    }

    // Characters.
    const QString text = e->text();
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Ctrl without Alt marks a command, so no character is typed for it even if the event carries
    // one.
    const bool ctrlOnly = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    // Printable characters, tab and surrogate halves are typed. A character outside the BMP
    // arrives as a surrogate pair, and each half on its own is not printable.
    if (!text.isEmpty() && !ctrlOnly
        && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t') || text.at(0).isSurrogate())) {
        // A character key in read-only text goes unhandled and on to the parent.
        if (!editable)
            return false;
        InsertAtCaret(text, EditKind::Typing);
        return true;
    }
    // Unknown keys are unhandled, and keyPressEvent leaves them for the parent.
    return false;
}

void MemoEditor::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    // Only OnKeyUp can consume a key release. Every other release goes on to the parent.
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
    // Remembered for the auto-scroll timer, which moves the caret towards the last pointer
    // position.
    m_lastMousePos = at;
    if (event->button() == Qt::LeftButton) {
        const qsizetype position = PositionAtPoint(event->position());
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        const qsizetype selFrom = qMin(m_anchor, m_caret);
        const qsizetype selTo = qMax(m_anchor, m_caret);
        m_wantedX = -1;
        // A third click counts only while the timer started by the double click runs and near that
        // click's point.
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
        // The middle button pastes the primary selection, where the platform has one, at the
        // clicked point as one Command edit with normalised line breaks.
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
    // Handlers get control coordinates rather than viewport ones, and are called after the editor
    // has acted on the press.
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
    // A double click selects the word under the pointer. m_wordAnchorStart and m_wordAnchorEnd
    // keep that word selected while a drag extends the selection by whole words.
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
    // Opens the triple-click window for the double-click interval. mousePressEvent checks it.
    m_tripleClick.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    event->accept();
}

void MemoEditor::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_lastMousePos = at;
    // The handler sees every move, even those below that do no selecting.
    if (OnMouseMove) {
        const QPoint p = viewport()->mapTo(this, at);
        OnMouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
    }
    // A right-button drag scrolls the document; it must not select text.
    if (!(event->buttons() & Qt::LeftButton) || (event->buttons() & Qt::RightButton))
        return;
    // Nothing happens until the pointer has moved the start-drag distance from the press.
    if (m_press == Press::MaybeDrag) {
        if ((at - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        m_press = Press::None;
        const qsizetype from = qMin(m_anchor, m_caret);
        const qsizetype to = qMax(m_anchor, m_caret);
        // QDrag::exec blocks until the drop, and events meanwhile may change the text. The version
        // tells whether the dragged range still holds the dragged text.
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
    // No press in progress, for example after a drag has ended or when another button was pressed
    // first.
    if (m_press == Press::None)
        return;
    const qsizetype position = PositionAtPoint(event->position());
    // Plain selection: the anchor stays and the caret follows the pointer. The wanted x is kept.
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
        // The word or line range is extended without losing the first one. Example: in "one two
        // three" with "two" [4,7) double-clicked, dragging to "one" gives anchor 7 and caret 0,
        // and dragging to "three" gives anchor 4 and caret 13.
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
        // A press inside the selection that never became a drag acts as a click: the caret goes to
        // the point and the selection is dropped.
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
        // A blink tick toggles the caret and repaints only its rectangle, widened by 2 pixels on
        // each side.
        m_caretShown = !m_caretShown;
        viewport()->update(CaretRect().toAlignedRect().adjusted(-2, 0, 2, 0));
    } else if (event->timerId() == m_autoScroll.timerId()) {
        const QRect r = viewport()->rect();
        const QPoint at = m_lastMousePos;
        // Each auto-scroll tick moves the view by one row towards the pointer, and sideways by 20
        // pixels only when lines are not wrapped.
        if (at.y() < r.top())
            SetTop(Step(m_top, -1));
        else if (at.y() > r.bottom())
            SetTop(Step(m_top, 1));
        if (!m_wordWrap && (at.x() < r.left() || at.x() > r.right()))
            SetHorizontalOffset(m_horizontal + (at.x() < r.left() ? -20 : 20));
        // The caret goes to the text under the pointer clamped into the view, so the selection
        // grows with the scrolling.
        const QPoint inside(
            qBound(r.left(), at.x(), r.right()), qBound(r.top(), at.y(), r.bottom()));
        MoveCaret(PositionAtPoint(inside), true);
    } else if (event->timerId() == m_tripleClick.timerId()) {
        // When the triple-click window ends, the next click is again a single one.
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
        // Read-only editors, drags without text and file drops (URLs) are refused, so the window
        // can take dropped files.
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
    // m_dropPosition marks where the text would land, and the view is repainted for it.
    m_dropPosition = PositionAtPoint(event->position());
    viewport()->update();
    event->acceptProposedAction();
}

void MemoEditor::dragLeaveEvent(QDragLeaveEvent*)
{
    // -1 means no drop is pending.
    m_dropPosition = -1;
    viewport()->update();
}

void MemoEditor::dropEvent(QDropEvent* event)
{
    // Cleared before any return, so the drop mark goes away whether or not the drop is taken.
    m_dropPosition = -1;
    if (m_readOnly || !event->mimeData()->hasText() || event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    const QString text = NormalizeLineBreaks(event->mimeData()->text());
    qsizetype position = PositionAtPoint(event->position());
    // A move out of this same editor: the selection is deleted and the text inserted elsewhere.
    const bool fromHere = event->source() == this && event->dropAction() == Qt::MoveAction;
    const qsizetype selFrom = qMin(m_anchor, m_caret);
    const qsizetype selTo = qMax(m_anchor, m_caret);
    if (fromHere && position >= selFrom && position <= selTo) {
        // Ignored, so the drag reports no move and its source deletes nothing.
        event->ignore(); // dropped onto itself
        viewport()->update();
        return;
    }
    // The deletion and insertion are grouped in the undo history between BeginGroup and EndGroup.
    m_undo->BeginGroup();
    if (fromHere) {
        DeleteRange(selFrom, selTo, EditKind::Command);
        // A drop after the selection moves left by the deleted length. Example: selection [2, 5)
        // dropped at 9 inserts at 6.
        if (position > selTo)
            position -= selTo - selFrom;
    }
    m_anchor = m_caret = position;
    InsertAtCaret(text, EditKind::Command);
    m_undo->EndGroup();
    // After the insertion the caret is after the dropped text. Moving the anchor back to its start
    // leaves the dropped text selected.
    m_anchor = position;
    CaretChanged();
    event->acceptProposedAction();
    setFocus();
}

// ---------------------------------------------------------------- input methods

void MemoEditor::inputMethodEvent(QInputMethodEvent* event)
{
    // Ignored, so nothing is committed or composed in read-only text.
    if (m_readOnly) {
        event->ignore();
        return;
    }
    if (!event->commitString().isEmpty() || event->replacementLength() != 0) {
        // By default the commit replaces the selection. A replacement from the input method
        // instead counts from the caret and is clamped into the text. Example: caret 10, start -2,
        // length 2 replaces [8, 10).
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
    // The preedit is only drawn, never stored in the text. Its cursor defaults to its end unless a
    // Cursor attribute places it. Invalid formats are dropped.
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
    // The input method sees only the caret's line, so the positions below are columns within it.
    const qsizetype line = m_text.LineOf(m_caret);
    const qsizetype lineStart = m_text.LineStart(line);
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImCursorRectangle:
        // The caret rectangle is in viewport coordinates, so it is moved by the viewport's offset
        // into the control's coordinates.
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
        // The anchor is clamped into the caret's line. A selection starting on an earlier line
        // reports column 0.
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
        // An empty QVariant: no length limit.
        return QVariant();
    case Qt::ImReadOnly:
        return m_readOnly;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
