/*
 * Implements the integer edit box used by the colour dialog, holding its bounds and page step in
 * an IntRange. Every change, whether typed, stepped by keys or set in code, goes through SetValue,
 * which clamps the value, rewrites the text and emits OnChange. Key presses step the number read
 * from the current text and filter typed characters before the line edit sees them.
 */
#include "colour/IntEdit.h"

#include "colour/TypedCharacter.h"

#include <QKeyEvent>
#include <algorithm>
#include <climits>

TIntEdit::TIntEdit(QWidget* parent)
    : QLineEdit(QStringLiteral("0"), parent)
{
    // textEdited fires only for user edits, not for setText, so SetValue's own text rewrites do
    // not come back through TextEdited.
    connect(this, &QLineEdit::textEdited, this, &TIntEdit::TextEdited);
}

void TIntEdit::SetMin(int min)
{
    m_range.setMin(min);
    // A value left outside the new bounds is pulled back in, which also emits OnChange.
    if (m_value < m_range.min())
        SetValue(m_range.min());
}

void TIntEdit::SetMax(int max)
{
    m_range.setMax(max);
    if (m_value > m_range.max())
        SetValue(m_range.max());
}

void TIntEdit::SetValue(int value)
{
    m_value = m_range.clamp(value);
    const QString shown = QString::number(m_value);
    // Rewriting an equal text would only move the caret.
    if (text() != shown)
        setText(shown);
    // Emitted even when the value is unchanged.
    emit OnChange();
}

void TIntEdit::TextEdited(const QString& text)
{
    // Text that is not a number, such as an empty field, becomes the minimum, and SetValue
    // rewrites the text to show it.
    SetValue(DecimalOr(text, m_range.min()));
}

void TIntEdit::keyPressEvent(QKeyEvent* event)
{
    // Steps start from the text on screen, not from m_value; text that is not a number counts as
    // 0.
    const int read = DecimalOr(text(), 0);
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // Held in 64 bits, so INT_MAX + 1 or INT_MIN - 1 cannot overflow before the clamp below.
    qint64 v = read;
    bool consumed = false;
    switch (event->key()) {
    case Qt::Key_Up:
        v += 1, consumed = true;
        break;
    case Qt::Key_Down:
        v -= 1, consumed = true;
        break;
    case Qt::Key_Plus:
        if (keypad)
            v += 1, consumed = true;
        break;
    case Qt::Key_Minus:
        if (keypad)
            v -= 1, consumed = true;
        break;
    case Qt::Key_PageUp:
        // Page keys are not consumed: after stepping, they still reach the base line edit.
        v += m_range.pageInc();
        break;
    case Qt::Key_PageDown:
        v -= m_range.pageInc();
        break;
    default:
        break;
    }
    // Example: range 0..100 and text "95", PageUp with step 10 gives 105, which is clamped to 100.
    const int stepped = m_range.clamp(int(std::clamp<qint64>(v, INT_MIN, INT_MAX)));
    if (stepped != read) {
        SetValue(stepped);
        // The caret is moved to the end, since setText would otherwise leave it elsewhere.
        setCursorPosition(int(text().size()));
    }
    if (consumed) {
        event->accept();
        return;
    }
    const std::optional<QChar> typed = TypedCharacter(event);
    // Characters the range rejects are swallowed, so they never reach the text.
    if (typed && !m_range.accepts(typed->unicode())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
