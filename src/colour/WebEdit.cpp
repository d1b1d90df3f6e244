/*
 * Implements the six-digit hex colour field. Every way text can enter it (typed keys, the paste
 * shortcut, the context menu, a middle-click selection) goes through its own handlers into
 * SetValue, which keeps m_value and the padded text in step and raises OnChange. keyPressEvent
 * builds the edited text by hand and then rereads it through TextEdited, the same path that edits
 * made by the line edit itself take.
 */
#include "colour/WebEdit.h"

#include "colour/ColorMath.h"
#include "colour/EditValues.h"
#include "colour/TypedCharacter.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace {

constexpr int kDigits = 6;

bool IsHexDigit(QChar c)
{
    const ushort u = c.toUpper().unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F');
}

} // namespace

TWebEdit::TWebEdit(QWidget* parent)
    : QLineEdit(ColorToHexDigits(0), parent)
{
    setMaxLength(kDigits);
    connect(this, &QLineEdit::textEdited, this, &TWebEdit::TextEdited);
}

void TWebEdit::SetValue(int value)
{
    if (value == m_value)
        return;
    ClampInt(value, 0, 0xFFFFFF);
    m_value = value;
    setText(ColorToHexDigits(m_value));
    emit OnChange();
}

void TWebEdit::TextEdited(const QString& text)
{
    // An emptied field is left as it is and keeps the old value until the user types again.
    if (text.isEmpty())
        return;
    const int value = WebTextValue(text);
    if (value != m_value) {
        SetValue(value);
    } else if (text != ColorToHexDigits(m_value)) {
        // Same colour, shorter text: show it padded as the field always does.
        setText(ColorToHexDigits(m_value));
    }
}

void TWebEdit::PasteColour()
{
    TakePasted(QApplication::clipboard()->text(QClipboard::Clipboard));
}

// The field's own paste would cut "#12ab34" to six characters and read the
// "#" as a zero.
void TWebEdit::TakePasted(const QString& text)
{
    if (isReadOnly())
        return;
    const int colour = PastedWebColour(text);
    if (colour < 0)
        return;
    SetValue(colour);
    // Shown again because SetValue leaves the text alone when the pasted colour equals the current
    // one.
    setText(ColorToHexDigits(m_value));
    setCursorPosition(kDigits);
}

void TWebEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // The standard menu's paste action is cut off from the line edit's own paste and made to
        // read the clipboard as a colour instead; the menu deletes itself once closed.
        paste->disconnect();
        connect(paste, &QAction::triggered, this, &TWebEdit::PasteColour);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The middle button pastes the selection of X11 desktops.
void TWebEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        event->accept();
        TakePasted(QApplication::clipboard()->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TWebEdit::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Paste) {
        event->accept();
        PasteColour();
        return;
    }
    const std::optional<QChar> typed = TypedCharacter(event);
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!IsHexDigit(*typed))
        return;
    const QChar digit = typed->toUpper();
    QString edited = text();
    int caret = cursorPosition();
    // A selection is replaced by the digit; a short field gets the digit inserted at the caret; a
    // full field with the caret at its end shifts left, so "0000FF" plus "A" becomes "000FFA";
    // otherwise the digit after the caret is overwritten.
    if (hasSelectedText()) {
        caret = selectionStart();
        edited.remove(caret, selectedText().size());
        edited.insert(caret, digit);
        ++caret;
    } else if (edited.size() < kDigits) {
        edited.insert(caret, digit);
        ++caret;
    } else if (caret >= kDigits) {
        edited = edited.mid(1) + digit;
    } else {
        edited[caret] = digit;
        ++caret;
    }
    setText(edited);
    TextEdited(edited);
    // A text padded to six digits keeps the caret at its end.
    if (text().size() == edited.size())
        setCursorPosition(caret);
}
