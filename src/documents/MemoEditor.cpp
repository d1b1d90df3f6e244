#include "documents/MemoEditor.h"

#include "documents/LineBreaks.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <atomic>

namespace {

quint64 NextEditorId()
{
    static std::atomic<quint64> next {0};
    return ++next;
}

} // namespace

MemoEditor::MemoEditor(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_id(NextEditorId())
{
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(false); // Tab is typed into the text
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackgroundVisible(false);
    setCenterOnScroll(false);
    // Keep the selection painted in the active colours without the focus.
    QPalette p = palette();
    p.setColor(
        QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
        p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    SetWordWrap(false);
    // Mouse moves without a button pressed drive focus-follows-mouse.
    viewport()->setMouseTracking(true);
    // The window shows its own context menu; the control shows none.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // An edit invalidates the layout count from the block it starts in.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        const int block = document()->findBlock(position).blockNumber();
        m_laidOutBlocks = qMin(m_laidOutBlocks, qMax(0, block));
        ScheduleBackgroundLayout();
    });
    m_layoutTimer.setSingleShot(true);
    m_layoutTimer.setInterval(0);
    connect(&m_layoutTimer, &QTimer::timeout, this, &MemoEditor::LayOutSomeInBackground);
    connect(document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (modified && !m_loading)
            emit modifiedSet();
    });
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_loading)
            emit textEdited();
    });
    connect(document(), &QTextDocument::contentsChanged, this, [this] { ++m_textVersion; });
}

// ---------------------------------------------------------------- text

QString MemoEditor::Text() const
{
    // toPlainText() would turn non-breaking spaces into spaces; the raw text
    // keeps every character and only marks block ends with U+2029.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void MemoEditor::ReplaceAll(const QString& text)
{
    m_loading = true;
    setPlainText(text);
    document()->setModified(false);
    m_loading = false;
}

void MemoEditor::SetText(const QString& text)
{
    // A line break ends the line before it: a text ending in one has no
    // empty line after it, and saving adds the break back.
    QString lines = NormalizeLineBreaks(text);
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    ReplaceAll(lines);
}

int MemoEditor::LineCount() const
{
    return document()->blockCount();
}

QString MemoEditor::Line(int index) const
{
    const QTextBlock block = document()->findBlockByNumber(index);
    return block.isValid() ? block.text() : QString();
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
    ReplaceAll(QString());
}

int MemoEditor::TextLength() const
{
    // Every block but the last is followed by one line break.
    return document()->characterCount() - 1;
}

bool MemoEditor::Modified() const
{
    return document()->isModified();
}

void MemoEditor::SetModified(bool modified)
{
    document()->setModified(modified);
}

// ---------------------------------------------------------------- selection

int MemoEditor::SelectionStart() const
{
    return textCursor().anchor();
}

void MemoEditor::SetSelectionStart(int start)
{
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, start, TextLength()));
    setTextCursor(c);
}

int MemoEditor::SelectionLength() const
{
    const QTextCursor c = textCursor();
    return c.position() - c.anchor();
}

void MemoEditor::SetSelectionLength(int length)
{
    QTextCursor c = textCursor();
    const int anchor = c.anchor();
    c.setPosition(anchor);
    c.setPosition(qBound(0, anchor + length, TextLength()), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString MemoEditor::SelectedText() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void MemoEditor::SetSelectedText(const QString& text)
{
    QTextCursor c = textCursor();
    c.insertText(NormalizeLineBreaks(text));
    setTextCursor(c);
}

void MemoEditor::ReplaceEach(
    std::span<const int> starts, std::span<const int> lengths, std::span<const QString> texts)
{
    if (starts.empty() || texts.empty())
        return;
    const bool one = texts.size() == 1;
    const QString same = NormalizeLineBreaks(texts[0]);
    const auto inserted = [&](std::size_t i) { return one ? same : NormalizeLineBreaks(texts[i]); };
    QTextCursor c = textCursor();
    c.beginEditBlock();
    // From the last to the first, so that the earlier positions stay valid.
    qint64 shift = 0;
    qsizetype lastSize = 0;
    for (std::size_t i = starts.size(); i-- > 0;) {
        const QString text = inserted(i);
        c.setPosition(starts[i]);
        c.setPosition(starts[i] + lengths[i], QTextCursor::KeepAnchor);
        c.insertText(text);
        if (i + 1 < starts.size())
            shift += text.size() - lengths[i];
        else
            lastSize = text.size();
    }
    c.endEditBlock();
    c.setPosition(int(starts.back() + shift + lastSize));
    setTextCursor(c);
}

void MemoEditor::SelectWholeText()
{
    QTextCursor c = textCursor();
    c.setPosition(TextLength());
    c.setPosition(0, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void MemoEditor::CopySelection()
{
    copy();
}

void MemoEditor::CutSelection()
{
    cut();
}

void MemoEditor::PasteText()
{
    paste();
}

void MemoEditor::Undo()
{
    undo();
}

void MemoEditor::Redo()
{
    redo();
}

// ---------------------------------------------------------------- display lines

void MemoEditor::EnsureLaidOutThrough(int blockNumber) const
{
    if (!WordWrap())
        return; // without wrapping every block is exactly one screen line
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
    if (!layout)
        return;
    // A new width or font has made the control throw every layout away.
    const QString fontKey = document()->defaultFont().key();
    if (viewport()->width() != m_laidOutWidth || fontKey != m_laidOutFont) {
        m_laidOutBlocks = 0;
        m_laidOutWidth = viewport()->width();
        m_laidOutFont = fontKey;
    }
    blockNumber = qMin(blockNumber, document()->blockCount() - 1);
    if (blockNumber < m_laidOutBlocks)
        return;
    bool changed = false;
    {
        // One size notice at the end instead of one per block.
        const QSignalBlocker quiet(layout);
        for (QTextBlock b = document()->findBlockByNumber(m_laidOutBlocks);
             b.isValid() && b.blockNumber() <= blockNumber; b = b.next()) {
            if (b.isVisible() && b.layout()->lineCount() == 0) {
                layout->ensureBlockLayout(b);
                changed = true;
            }
        }
    }
    m_laidOutBlocks = blockNumber + 1;
    if (changed)
        emit layout->documentSizeChanged(layout->documentSize());
}

void MemoEditor::EnsureAllLaidOut() const
{
    EnsureLaidOutThrough(document()->blockCount() - 1);
}

void MemoEditor::ScheduleBackgroundLayout()
{
    if (WordWrap() && !m_layoutTimer.isActive())
        m_layoutTimer.start();
}

void MemoEditor::LayOutSomeInBackground()
{
    if (!WordWrap())
        return;
    // Slices short enough not to delay a key press noticeably.
    QElapsedTimer clock;
    clock.start();
    const int blocks = document()->blockCount();
    EnsureLaidOutThrough(m_laidOutBlocks); // resets the count after a new width or font
    while (m_laidOutBlocks < blocks && clock.elapsed() < 8)
        EnsureLaidOutThrough(m_laidOutBlocks + 31);
    if (m_laidOutBlocks < blocks)
        m_layoutTimer.start();
}

void MemoEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    ScheduleBackgroundLayout(); // a new width wraps every line anew
}

int MemoEditor::DisplayLineAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    EnsureLaidOutThrough(block.blockNumber());
    int line = block.firstLineNumber();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine inBlock = layout->lineForTextPosition(position - block.position());
        if (inBlock.isValid())
            line += inBlock.lineNumber();
    }
    return line;
}

int MemoEditor::CaretLine() const
{
    return DisplayLineAt(textCursor().position());
}

int MemoEditor::TopLine() const
{
    // The vertical scroll bar of a plain-text editor counts display lines,
    // once the blocks above the top one are laid out.
    EnsureLaidOutThrough(firstVisibleBlock().blockNumber());
    return verticalScrollBar()->value();
}

bool MemoEditor::DisplayLinesKnown() const
{
    return !WordWrap()
        || (m_laidOutBlocks >= document()->blockCount() && viewport()->width() == m_laidOutWidth
            && document()->defaultFont().key() == m_laidOutFont);
}

int MemoEditor::DisplayLineCount() const
{
    EnsureAllLaidOut();
    return document()->lineCount();
}

int MemoEditor::LineHeight() const
{
    return qMax(1, fontMetrics().lineSpacing());
}

int MemoEditor::VerticalOffset() const
{
    return TopLine() * LineHeight();
}

void MemoEditor::SetVerticalOffset(int pixels)
{
    EnsureAllLaidOut();
    verticalScrollBar()->setValue(qMax(0, pixels) / LineHeight());
}

int MemoEditor::HorizontalOffset() const
{
    return horizontalScrollBar()->value();
}

void MemoEditor::SetHorizontalOffset(int pixels)
{
    horizontalScrollBar()->setValue(pixels);
}

int MemoEditor::LineStart(int index) const
{
    return document()->findBlockByNumber(std::clamp(index, 0, LineCount() - 1)).position();
}

void MemoEditor::ScrollToLine(int displayLine)
{
    EnsureAllLaidOut();
    verticalScrollBar()->setValue(displayLine);
}

void MemoEditor::ScrollCaretIntoView()
{
    ensureCursorVisible();
}

QPoint MemoEditor::CaretPoint() const
{
    return viewport()->mapTo(this, cursorRect().topLeft());
}

bool MemoEditor::WordWrap() const
{
    return lineWrapMode() == QPlainTextEdit::WidgetWidth;
}

void MemoEditor::SetWordWrap(bool wrap)
{
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    ScheduleBackgroundLayout();
}

// ---------------------------------------------------------------- colouring

void MemoEditor::SetHighlighter(QSyntaxHighlighter* highlighter)
{
    if (highlighter == m_highlighter)
        return;
    if (m_highlighter) {
        m_highlighter->setDocument(nullptr);
        delete m_highlighter;
    }
    m_highlighter = highlighter;
    if (m_highlighter) {
        m_highlighter->setParent(this);
        m_highlighter->setDocument(document());
    }
}

void MemoEditor::ReapplyHighlighting()
{
    if (m_highlighter)
        m_highlighter->rehighlight();
}

QTextCharFormat MemoEditor::FormatAt(int line, int column) const
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid() || !block.layout())
        return {};
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (column >= range.start && column < range.start + range.length)
            return range.format;
    }
    return {};
}

void MemoEditor::TextPointAt(const QPoint& viewportPos, int* line, int* column) const
{
    const QTextCursor at = cursorForPosition(viewportPos);
    *line = at.blockNumber();
    *column = at.positionInBlock();
}

// ---------------------------------------------------------------- events

QPoint MemoEditor::ClientPoint(const QPointF& viewportPos) const
{
    return viewport()->mapTo(this, viewportPos.toPoint());
}

bool MemoEditor::event(QEvent* e)
{
    // Ctrl+Tab switches documents: let the window's action have it.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            && (ke->modifiers() & Qt::ControlModifier)) {
            e->ignore();
            return false;
        }
    }
    return QPlainTextEdit::event(e);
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
    if (key == event->key() && text == event->text()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent changed(event->type(), key, event->modifiers(), event->nativeScanCode(),
        event->nativeVirtualKey(), event->nativeModifiers(), text, event->isAutoRepeat(),
        event->count());
    QPlainTextEdit::keyPressEvent(&changed);
    event->setAccepted(changed.isAccepted());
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
    QPlainTextEdit::keyReleaseEvent(event);
}

void MemoEditor::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    if (OnMouseDown) {
        const QPoint p = ClientPoint(event->position());
        OnMouseDown(event->button(), event->modifiers(), p.x(), p.y());
    }
}

void MemoEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove) {
        const QPoint p = ClientPoint(event->position());
        OnMouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
    }
    // A right-button drag scrolls the document; it must not select text.
    if (!(event->buttons() & Qt::RightButton))
        QPlainTextEdit::mouseMoveEvent(event);
}

void MemoEditor::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (OnMouseUp) {
        const QPoint p = ClientPoint(event->position());
        OnMouseUp(event->button(), event->modifiers(), p.x(), p.y());
    }
}
