#pragma once

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTimer>
#include <functional>
#include <span>

class QSyntaxHighlighter;

// The text editor control every document, the search box and the
// replacement box are built on. The rest of the program talks to the text
// only through this class, never to QPlainTextEdit, QTextDocument or
// QTextCursor directly.
//
// Text is exchanged with one LF between lines, and every position is a
// UTF-16 offset into that text: a line break counts as one position.
// Display lines count a wrapped line once per screen line.
class MemoEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MemoEditor(QWidget* parent = nullptr);

    // ---- Lines: the whole text
    QString Text() const; // lines joined by LF, none after the last
    void SetText(const QString& text); // split at CR, LF, CR LF or LF CR
    int LineCount() const; // number of text lines (at least 1)
    QString Line(int index) const;
    int LineStart(int index) const; // position of the line's first character
    void BeginUpdate(); // suspend repainting and scrolling
    void EndUpdate();
    void ClearText();
    int TextLength() const;

    bool Modified() const;
    void SetModified(bool modified);

    // ---- Selection. SelectionStart is the fixed end of the selection and
    // the caret sits at SelectionStart + SelectionLength, so the length is
    // negative when the selection extends left of the start.
    int SelectionStart() const;
    void SetSelectionStart(int start); // also removes the selection
    int SelectionLength() const;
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

    // ---- Display lines and scrolling
    int CaretLine() const; // display line of the caret, from 0
    int TopLine() const; // first display line on screen
    int DisplayLineCount() const;
    // True once every line's screen lines are counted, so that the calls
    // above answer at once (the idle-time layout gets there by itself).
    bool DisplayLinesKnown() const;
    int VerticalOffset() const; // pixels
    void SetVerticalOffset(int pixels);
    int HorizontalOffset() const; // pixels
    void SetHorizontalOffset(int pixels);
    void ScrollToLine(int displayLine);
    void ScrollCaretIntoView();
    QPoint CaretPoint() const; // caret position in pixels within the control
    int LineHeight() const; // pixels per display line

    bool WordWrap() const;
    void SetWordWrap(bool wrap);

    // ---- Colouring
    void SetHighlighter(
        QSyntaxHighlighter* highlighter); // the editor takes ownership; null removes
    QSyntaxHighlighter* Highlighter() const { return m_highlighter; }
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

signals:
    // The text changed by the user or a command (not by SetText/ClearText).
    void modifiedSet();
    // Every later change of the text too, while it stays modified.
    void textEdited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint ClientPoint(const QPointF& viewportPos) const;
    void ReplaceAll(const QString& text);
    // The display line of a text position.
    int DisplayLineAt(int position) const;
    // With word wrap, the control lays out only the blocks it has painted
    // and counts every other block as one screen line. These lay out the
    // blocks up to `blockNumber` (or all of them) so that line numbers are
    // exact; blocks laid out once stay counted until an edit or a new width.
    void EnsureLaidOutThrough(int blockNumber) const;
    void EnsureAllLaidOut() const;
    // Lays out a slice of the blocks not laid out yet while the program is
    // idle, so that asking for a line number far down rarely waits.
    void LayOutSomeInBackground();
    void ScheduleBackgroundLayout();

    QSyntaxHighlighter* m_highlighter = nullptr;
    int m_updateDepth = 0;
    quint64 m_textVersion = 0;
    const quint64 m_id;
    bool m_loading = false;
    // Blocks [0, m_laidOutBlocks) are known to be laid out at the width and
    // font recorded with them.
    mutable int m_laidOutBlocks = 0;
    mutable int m_laidOutWidth = -1;
    mutable QString m_laidOutFont;
    QTimer m_layoutTimer;
};
