/*
 * Answers assistive-tool questions about a MemoEditor by turning each text, caret, selection and
 * edit request into the editor's own position-based calls. A factory, installed once per process,
 * makes one of these for any widget whose class name is MemoEditor. Every boundary question goes
 * through Around, which looks only inside the line holding the offset; the before and after
 * questions step one position outside the piece it found and ask again. Edits go through
 * ReplaceRange, which does nothing on a read-only editor and makes line breaks LF first.
 */
#include "documents/MemoAccessible.h"

#include "documents/MemoEditor.h"

#include <QTextBoundaryFinder>

namespace {

// Returning null for any other class lets Qt try its other factories.
QAccessibleInterface* MakeMemoAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("MemoEditor") && object && object->isWidgetType())
        return new MemoAccessible(static_cast<MemoEditor*>(object));
    return nullptr;
}

} // namespace

MemoAccessible::MemoAccessible(MemoEditor* memo)
    : QAccessibleWidget(memo, QAccessible::EditableText)
{ }

void MemoAccessible::Install()
{
    // A function-local static runs its initializer once, so each editor's constructor can call
    // Install without adding the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(MakeMemoAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

MemoEditor* MemoAccessible::Memo() const
{
    return static_cast<MemoEditor*>(widget());
}

// The text and editable-text interfaces are this object itself through its extra bases; other
// types go to the base class.
void* MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !Memo()->ReadOnly();
    s.readOnly = Memo()->ReadOnly();
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString MemoAccessible::text(QAccessible::Text type) const
{
    // The value would be the whole text; the line with the caret is what a
    // reader announces.
    if (type == QAccessible::Value) {
        const MemoEditor* memo = Memo();
        return memo->Line(memo->LineOfPosition(memo->CaretPosition()));
    }
    return QAccessibleWidget::text(type);
}

void MemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    const MemoEditor* memo = Memo();
    if (selectionIndex != 0 || memo->SelectionLength() == 0)
        return;
    // SetSelectionLength puts the caret at anchor plus length, so the length can be negative; qMin
    // and qMax still give start before end.
    const int a = memo->SelectionStart();
    const int b = a + memo->SelectionLength();
    *startOffset = qMin(a, b);
    *endOffset = qMax(a, b);
}

int MemoAccessible::selectionCount() const
{
    return Memo()->SelectionLength() != 0 ? 1 : 0;
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    // SetSelectionStart moves both anchor and caret, so this collapses the selection onto the
    // caret.
    if (selectionIndex == 0)
        Memo()->SetSelectionStart(Memo()->CaretPosition());
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The start becomes the anchor and the end the caret; an end before the start leaves the caret
    // before the anchor.
    Memo()->SetSelectionStart(startOffset);
    Memo()->SetSelectionLength(endOffset - startOffset);
}

int MemoAccessible::cursorPosition() const
{
    return Memo()->CaretPosition();
}

void MemoAccessible::setCursorPosition(int position)
{
    // This also drops any selection, since the anchor moves with the caret.
    Memo()->SetSelectionStart(position);
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    return Memo()->TextRange(startOffset, endOffset - startOffset);
}

void MemoAccessible::Around(
    int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
{
    const MemoEditor* memo = Memo();
    // The line's text has no line break, so lineEnd is where its break (or the text's end) sits.
    offset = qBound(0, offset, memo->TextLength());
    const int line = memo->LineOfPosition(offset);
    const int lineStart = memo->LineStart(line);
    const QString text = memo->Line(line);
    const int lineEnd = lineStart + int(text.size());
    switch (type) {
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        // On a line break the piece is that one character; at the very end of the text it is
        // empty. For "ab\ncd", offset 2 gives 2 to 3.
        if (offset >= lineEnd) {
            *start = offset;
            *end = qMin(offset + 1, memo->TextLength());
            return;
        }
        const auto kind = type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
            : type == QAccessible::WordBoundary             ? QTextBoundaryFinder::Word
                                                            : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(kind, text);
        const int at = offset - lineStart;
        finder.setPosition(at);
        // The finder returns -1 when no boundary lies before or after, hence qMax(0, from) and the
        // fallback to the line's end.
        int from = finder.isAtBoundary() ? at : int(finder.toPreviousBoundary());
        finder.setPosition(at);
        int to = int(finder.toNextBoundary());
        *start = lineStart + qMax(0, from);
        *end = lineStart + (to < 0 ? int(text.size()) : to);
        return;
    }
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        *start = lineStart;
        *end = qMin(lineEnd + 1, memo->TextLength());
        return;
    case QAccessible::NoBoundary:
        *start = 0;
        *end = memo->TextLength();
        return;
    }
}

QString MemoAccessible::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset, int* endOffset) const
{
    Around(offset, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString MemoAccessible::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset, int* endOffset) const
{
    int start = 0;
    int end = 0;
    Around(offset, boundaryType, &start, &end);
    // A piece starting at 0 has nothing before it; otherwise the piece holding the character just
    // before it is asked for.
    if (start <= 0) {
        *startOffset = *endOffset = 0;
        return QString();
    }
    Around(start - 1, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString MemoAccessible::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset, int* endOffset) const
{
    int start = 0;
    int end = 0;
    Around(offset, boundaryType, &start, &end);
    // A piece ending at the text's end has nothing after it.
    if (end >= characterCount()) {
        *startOffset = *endOffset = characterCount();
        return QString();
    }
    Around(end, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

int MemoAccessible::characterCount() const
{
    return Memo()->TextLength();
}

QRect MemoAccessible::characterRect(int offset) const
{
    // The editor's rectangle is in viewport coordinates; the interface wants screen coordinates,
    // and offsetAtPoint maps the other way.
    const QRect r = Memo()->CharacterRect(offset);
    return QRect(Memo()->viewport()->mapToGlobal(r.topLeft()), r.size());
}

int MemoAccessible::offsetAtPoint(const QPoint& point) const
{
    return Memo()->PositionAt(Memo()->viewport()->mapFromGlobal(point));
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Selecting the range moves the caret to its end, which is then scrolled into view.
    Memo()->SetSelectionStart(startIndex);
    Memo()->SetSelectionLength(endIndex - startIndex);
    Memo()->ScrollCaretIntoView();
}

QString MemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = offset;
    return QString();
}

void MemoAccessible::deleteText(int startOffset, int endOffset)
{
    Memo()->ReplaceRange(startOffset, endOffset - startOffset, QString());
}

void MemoAccessible::insertText(int offset, const QString& text)
{
    Memo()->ReplaceRange(offset, 0, text);
}

void MemoAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    Memo()->ReplaceRange(startOffset, endOffset - startOffset, text);
}
