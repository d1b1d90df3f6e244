#pragma once

#include "highlight/HighlightScheme.h"
#include "textengine/TextStore.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>

class DisplayLayout;
class LineStateStore;
class UndoHistory;
enum class EditKind;

// The text editor control every document, the search box and the
// replacement box are built on. The rest of the program talks to the text
// only through this class.
//
// Text is exchanged with one LF between lines, and every position is a
// UTF-16 offset into that text: a line break counts as one position.
// Display lines count a wrapped line once per screen line.
class MemoEditor : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit MemoEditor(QWidget* parent = nullptr);
    ~MemoEditor() override;

    // ---- Lines: the whole text
    QString Text() const; // lines joined by LF, none after the last
    void SetText(const QString& text); // split at CR, LF, CR LF or LF CR
    void TakeText(TextStore text); // a text already built (a file read by TextLoader)
    int LineCount() const; // number of text lines (at least 1)
    QString Line(int index) const;
    int LineStart(int index) const; // position of the line's first character
    void BeginUpdate(); // suspend repainting and scrolling
    void EndUpdate();
    void ClearText();
    int TextLength() const;
    // A copy of the text that costs only references, for readers that must
    // not hold up typing (the recovery writer).
    TextStore Snapshot() const { return m_text; }

    bool Modified() const;
    void SetModified(bool modified);

    // ---- Selection. SelectionStart is the fixed end of the selection and
    // the caret sits at SelectionStart + SelectionLength, so the length is
    // negative when the selection extends left of the start.
    int SelectionStart() const { return int(m_anchor); }
    void SetSelectionStart(int start); // also removes the selection
    int SelectionLength() const { return int(m_caret - m_anchor); }
    void SetSelectionLength(int length);
    QString SelectedText() const;
    void SetSelectedText(const QString& text); // replaces the selection, caret after it
    // Replaces the lengths[i] characters at each of starts[i] (ascending, not
    // overlapping) by texts[i], or all by texts[0] when only one text is
    // given, all as one undo step; the caret ends up after the last inserted
    // text.
    void ReplaceEach(
        std::span<const int> starts, std::span<const int> lengths, std::span<const QString> texts);
    // Changes whenever the text changes (typing, commands, undo, SetText),
    // so that a caller can tell whether a text it read is still current.
    quint64 TextVersion() const { return m_textVersion; }
    // Names this editor for the whole run: never given to another one, even
    // after this one is gone and its memory reused.
    quint64 Id() const { return m_id; }
    void SelectWholeText(); // selection start at the end of the text

    void CopySelection();
    void CutSelection();
    void PasteText();
    void Undo();
    void Redo();

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    // ---- Display lines and scrolling
    int CaretLine() const; // display line of the caret, from 0
    int TopLine() const; // first display line on screen
    int DisplayLineCount() const;
    // True once every line's screen lines are counted, so that the calls
    // above answer at once (the idle-time count gets there by itself).
    bool DisplayLinesKnown() const;
    int VerticalOffset() const; // pixels
    void SetVerticalOffset(int pixels);
    int HorizontalOffset() const; // pixels
    void SetHorizontalOffset(int pixels);
    void ScrollToLine(int displayLine);
    void ScrollCaretIntoView();
    QPoint CaretPoint() const; // caret position in pixels within the control
    int LineHeight() const; // pixels per display line

    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wrap);

    // ---- Colouring. Schemes are shared by many editors and owned
    // elsewhere; one made a child of this editor goes when it is replaced.
    void SetHighlighter(HighlightScheme* scheme); // null removes
    HighlightScheme* Highlighter() const { return m_scheme; }
    void ReapplyHighlighting();
    // The colouring of one character (an empty format where none applies).
    QTextCharFormat FormatAt(int line, int column) const;
    // The text line and column under a point of the viewport.
    void TextPointAt(const QPoint& viewportPos, int* line, int* column) const;

    // ---- Events a handler may change or cancel before the control sees them.
    // A key or character set to 0 is consumed.
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(QChar& ch)> OnKeyPress;
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyUp;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseDown;
    std::function<void(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)> OnMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;

    // ---- For the accessibility bridge: the caret and text changes.
    int CaretPosition() const { return int(m_caret); }
    int LineOfPosition(int position) const;
    QString TextRange(int position, int length) const;
    QRect CharacterRect(int position) const; // viewport coordinates
    int PositionAt(const QPoint& viewportPos) const;
    void ReplaceRange(int position, int length, const QString& text);

signals:
    // The text changed by the user or a command (not by SetText/ClearText).
    void modifiedSet();
    // Every later change of the text too, while it stays modified.
    void textEdited();
    // The caret or the selection moved.
    void caretMoved();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

public:
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void StepHistory(bool redo); // Undo and Redo
    struct Spot // a display row: the text line and which of its rows
    {
        qsizetype line = 0;
        qsizetype row = 0;
    };

    // ---- Editing
    // Every change of the text goes through here.
    void Edit(qsizetype position, qsizetype removeLength, const QString& text, EditKind kind);
    // An edit within one line, as the layout is told of it.
    struct InLine
    {
        qsizetype column = 0;
        qsizetype removed = 0;
        qsizetype inserted = 0;
    };
    void AfterChange(qsizetype firstLine, qsizetype removedLines, qsizetype insertedLines,
        std::optional<InLine> inLine = std::nullopt);
    void AfterWholeChange();
    // After a step that changed [from, to) of the text as it is now and
    // left `linesBefore` lines before it.
    void AfterSpanChange(qsizetype linesBefore, qsizetype from, qsizetype to);
    void ReplaceAll(TextStore text);
    void InsertAtCaret(const QString& text, EditKind kind);
    void DeleteRange(qsizetype from, qsizetype to, EditKind kind);
    void NoteModified(bool wasModified);

    // ---- Caret
    void MoveCaret(qsizetype position, bool keepAnchor);
    void CaretChanged(); // repaint, blink anew, tell the input method
    void PublishSelection(); // the X11 primary selection
    bool HandleKey(QKeyEvent* event);
    qsizetype VerticalStep(qsizetype position, int rows);
    qsizetype RowStartOf(qsizetype position);
    qsizetype RowEndOf(qsizetype position);

    // ---- Geometry
    int Rows() const; // whole rows on screen
    Spot SpotOf(qsizetype position) const;
    qsizetype RowNumber(const Spot& spot) const; // exact through spot.line
    Spot Step(Spot spot, qsizetype rows) const; // `rows` rows down (or up)
    // How many rows `to` is below `from` (negative: above), or kFarApart
    // when that is more than `limit`.
    static constexpr qsizetype kFarApart = std::numeric_limits<qsizetype>::max();
    qsizetype RowsApart(Spot from, Spot to, qsizetype limit) const;
    // Shows the view from m_top after it was at `before`.
    void ScrollViewFrom(Spot before);
    // After `line` took `rows` rows more (fewer when negative), with the
    // view's top where it was: moves the pixels of the rows below it along;
    // false when that is not worth it (the caller repaints them).
    bool MoveRowsBelow(qsizetype line, qsizetype rows);
    qsizetype PositionAtPoint(const QPointF& viewportPos) const;
    QRectF CaretRect() const; // viewport coordinates
    qreal LeftEdge() const; // x of column 0 on screen
    void SetTop(Spot top);
    // Repaints the rows of lines [first, last] that are on screen.
    // With `firstColumn`, rows of the first line that kept their text are
    // repainted only if their colours changed: those before its row, and
    // when `rowsStayed` (the line has as many rows as before) those after.
    void UpdateLines(
        qsizetype first, qsizetype last, qsizetype firstColumn = 0, bool rowsStayed = false);
    // Whether some row of the line is on screen (or just below it).
    bool LineOnScreen(qsizetype line) const;
    // Repaints the row holding a column of a line, when it is on screen.
    void UpdateRowAt(qsizetype line, qsizetype column);
    void UpdateScrollBars();
    void WrapWidthChanged();
    void ScheduleIdleWork();
    void IdleWork();
    void BackgroundCountDone();
    void EnsureCaretVisible();

    // ---- Colouring
    void ColourFormatsFromScheme();
    // The formats rows are drawn with: the scheme's, less backgrounds of
    // the paper's own colour (the same pixels, and far fewer fills); true
    // when they changed.
    bool PaintFormatsFromScheme();
    // A whole new text or scheme: small texts are coloured through at once.
    void ColourSmallTextAtOnce();
    // Colours at least the columns [from, to) of a line and sets them to
    // what the spans cover.
    void ColourLine(qsizetype line, QStringView text, qsizetype& from, qsizetype& to,
        HighlightSpans& out) const;
    // `keepLine`'s spans, when it is coloured, are kept for its repaint.
    // `keepColumn`: where an edit of `keepLine` began; its rows before that
    // are repainted only if their colours changed.
    void AdvanceColours(qsizetype maxLines, QDeadlineTimer deadline, qsizetype keepLine = -1,
        qsizetype keepColumn = 0);
    void SchemeChanged();

    TextStore m_text;
    std::unique_ptr<UndoHistory> m_undo;
    std::unique_ptr<DisplayLayout> m_layout;
    std::unique_ptr<LineStateStore> m_states;
    QPointer<HighlightScheme> m_scheme;
    std::vector<QTextCharFormat> m_formats;
    std::vector<QTextCharFormat> m_paintFormats;

    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    // The lines the caret and the selection were on when last painted.
    qsizetype m_shownFromLine = 0;
    qsizetype m_shownToLine = 0;
    qsizetype m_shownColumn = 0; // of the caret, in its line
    bool m_shownCaretOnly = false; // no selection and nothing being composed
    qreal m_wantedX = -1; // the x Up and Down keep to
    Spot m_top;
    int m_horizontal = 0;
    bool m_wordWrap = false;
    bool m_readOnly = false;
    int m_updateDepth = 0;
    quint64 m_textVersion = 0;
    // The spans of a long line just edited: colouring it found them while
    // settling the colours below, and its repaint takes them.
    struct KeptSpans
    {
        qsizetype line = -1;
        quint64 version = 0;
        HighlightSpans spans;
    };
    mutable KeptSpans m_kept;
    const quint64 m_id;
    bool m_loading = false;
    bool m_settingScroll = false;

    // Caret blinking.
    QBasicTimer m_blink;
    bool m_caretShown = false;
    // Idle work: counting rows and colouring far lines.
    QTimer m_idle;

    // Mouse selection and dragging.
    enum class Press { None, Select, Word, Line, MaybeDrag };
    Press m_press = Press::None;
    qsizetype m_wordAnchorStart = 0;
    qsizetype m_wordAnchorEnd = 0;
    QPoint m_pressPos;
    QBasicTimer m_tripleClick;
    QPoint m_tripleClickPos;
    QBasicTimer m_autoScroll;
    QPoint m_lastMousePos;
    qsizetype m_dropPosition = -1;

    // Text being composed in an input method: never part of the text.
    QString m_preedit;
    QList<QTextLayout::FormatRange> m_preeditFormats;
    int m_preeditCursor = 0;
};
