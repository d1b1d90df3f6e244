#include "editing/EditorKeys.h"

#include "window/StatusLine.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "editing/ClosingTag.h"
#include "editing/MemoContextMenu.h"
#include "editing/TKivoAutoComplete.h"

#include <QApplication>
#include <QCursor>

namespace {

// Whether `key` is the key that types the lower-case letter or punctuation
// character `c`. Qt reports the key through the keyboard layout, so a
// character that needs Shift arrives with Shift held; the tables below only
// match such keys without Shift (Ctrl+Shift+Z is the Z key with Shift), so
// a character that needs Shift never matches its unshifted key.
bool IsCharKey(int key, char c)
{
    const int code = (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : c;
    return key == code;
}

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Alt without Shift: tags that wrap the selection (with a closing text) or
// replace it (without one). The closing-tag key is handled apart.
struct AltTag
{
    char key;
    const char* opening;
    const char* closing;
};
constexpr AltTag kAltTags[] = {
    {'a', "<a href=#>", "</a>"},
    {'u', "<ul>", "</ul>"},
    {'l', "<li>", nullptr},
    {'p', "<p>", nullptr},
    {'b', "<b>", "</b>"},
    {'i', "<i>", "</i>"},
    {'f', "<font color=#000000>", "</font>"},
    {'h', "<hr size=1>", nullptr},
    {'t', "<table cellpadding=0 cellspacing=0 border=0>", "</table>"},
    {'r', "<tr>", "</tr>"},
    {'d', "<td>", "</td>"},
};

// Ctrl without Shift: confirmations of the editor's own keys (left to the
// editor) and insertions (consumed).
struct CtrlKey
{
    char key; // '\r' for Enter
    const char* status;
    const char* opening;
    const char* closing;
};
constexpr CtrlKey kCtrlKeys[] = {
    {'a', "Ctrl + A = SELECT ALL", nullptr, nullptr},
    {'z', "Ctrl + Z = UNDO", nullptr, nullptr},
    {'x', "Ctrl + X = CUT", nullptr, nullptr},
    {'c', "Ctrl + C = COPY", nullptr, nullptr},
    {'v', "Ctrl + V = PASTE", nullptr, nullptr},
    {'\r', nullptr, "<br>", nullptr},
    {',', nullptr, "&lt;", nullptr},
    {'u', nullptr, "<ul>", "</ul>"},
    {'h', nullptr, "<a href=#>", "</a>"},
    {'l', nullptr, "<li>", nullptr},
    {'.', nullptr, "&gt;", nullptr},
};

bool Matches(int key, char c)
{
    return c == '\r' ? IsEnter(key) : IsCharKey(key, c);
}

} // namespace

EditorKeys::EditorKeys(
    Documents& docs, TKivoAutoComplete& completion, const QStringList& noEndTags, QWidget* window)
    : docs(docs)
    , completion(completion)
    , noEndTags(noEndTags)
    , window(window)
    , m_popMemo(std::make_unique<MemoContextMenu>(docs))
{ }

EditorKeys::~EditorKeys() = default;

void EditorKeys::SayStatus(const QString& message) const
{
    ::SayStatus(window, message);
}

// ---------------------------------------------------------------- insertion

void EditorKeys::InsertTxt(const QString& text)
{
    MemoEditor* memo = docs.CurrentEditor();
    if (!memo)
        return;
    memo->SetSelectedText(text);
    docs.MemoModified();
}

void EditorKeys::InsertTag(const QString& opening, const QString& closing)
{
    MemoEditor* memo = docs.CurrentEditor();
    if (!memo)
        return;
    if (memo->SelectionLength() != 0)
        memo->SetSelectedText(opening + memo->SelectedText() + closing);
    else
        memo->SetSelectedText(opening);
    docs.MemoModified();
}

QString EditorKeys::ClosingTag() const
{
    MemoEditor* memo = docs.CurrentEditor();
    if (!memo)
        return {};
    return FindClosingTag(memo->Text(), memo->SelectionStart(), noEndTags);
}

// ---------------------------------------------------------------- key down

void EditorKeys::MemoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    MemoEditor* memo = docs.CurrentEditor();
    if (!memo)
        return;
    const bool ctrl = shift & Qt::ControlModifier;
    const bool alt = shift & Qt::AltModifier;
    const bool withShift = shift & Qt::ShiftModifier;

    // 1. Tab as spaces: the character is typed by MemoKeyPress.
    if (key == Qt::Key_Tab && switches.TabAsSpaces)
        key = 0;
    // 2-3. Scrolling and searching with Ctrl and the arrows.
    if (ctrl && ScrollKeys(key))
        key = 0;
    // 4. Alt without Shift. Its keys count as pressed without Ctrl after it.
    bool ctrlTables = ctrl;
    if (alt && !withShift) {
        AltKeys(key);
        ctrlTables = false;
    }
    // 5-6. Ctrl without and with Shift.
    if (ctrlTables && !withShift && CtrlKeys(key))
        key = 0;
    if (ctrlTables && withShift && CtrlShiftKeys(key))
        key = 0;
    // 7. The completion popup.
    if (switches.AutoComplete)
        CompletionKeys(key);
}

bool EditorKeys::ScrollKeys(int key)
{
    MemoEditor* memo = docs.CurrentEditor();
    switch (key) {
    case Qt::Key_Up:
        memo->ScrollToLine(qMax(memo->TopLine() - 3, 0));
        return true;
    case Qt::Key_Down:
        memo->ScrollToLine(memo->TopLine() + 3);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        return SearchOrShiftView(key);
    default:
        return false;
    }
}

// Ctrl+Left and Ctrl+Right: with a selection, search for it to that side;
// without one and without word wrap, move the view 20 pixels.
bool EditorKeys::SearchOrShiftView(int key)
{
    MemoEditor* memo = docs.CurrentEditor();
    const bool right = key == Qt::Key_Right;
    if (memo->SelectionLength() != 0) {
        if (SetFindText)
            SetFindText(memo->SelectedText());
        if (memo->SelectionLength() > 0)
            memo->SetSelectionStart(memo->SelectionStart() + memo->SelectionLength());
        const auto& search = right ? KivoEditSearchRight : KivoEditSearchLeft;
        if (search)
            search();
        return true;
    }
    if (memo->WordWrap())
        return false; // the editor's own word step
    memo->SetHorizontalOffset(
        right ? memo->HorizontalOffset() + 20 : qMax(memo->HorizontalOffset() - 20, 0));
    return true;
}

void EditorKeys::AltKeys(int key)
{
    if (IsCharKey(key, '/')) {
        InsertTxt(ClosingTag());
        return;
    }
    for (const AltTag& tag : kAltTags) {
        if (!IsCharKey(key, tag.key))
            continue;
        if (tag.closing)
            InsertTag(QString::fromLatin1(tag.opening), QString::fromLatin1(tag.closing));
        else
            InsertTxt(QString::fromLatin1(tag.opening));
        return;
    }
}

bool EditorKeys::CtrlKeys(int key)
{
    if (IsCharKey(key, '/')) {
        InsertTxt(ClosingTag());
        return true;
    }
    for (const CtrlKey& entry : kCtrlKeys) {
        if (!Matches(key, entry.key))
            continue;
        if (entry.status) {
            SayStatus(QString::fromLatin1(entry.status));
            if (entry.key == 'a')
                docs.CurrentEditor()->SelectWholeText();
            return false;
        }
        if (entry.closing)
            InsertTag(QString::fromLatin1(entry.opening), QString::fromLatin1(entry.closing));
        else
            InsertTxt(QString::fromLatin1(entry.opening));
        return true;
    }
    return false;
}

bool EditorKeys::CtrlShiftKeys(int key)
{
    if (IsCharKey(key, 'z')) {
        SayStatus(QStringLiteral("Shift + Ctrl + Z = REDO"));
        return false;
    }
    if (IsEnter(key)) {
        InsertTxt(QStringLiteral("<p>"));
        return true;
    }
    return false;
}

void EditorKeys::CompletionKeys(int& key)
{
    if (!completion.PopupVisible()) {
        if (key == Qt::Key_Shift && completion.ShowCandidates(completion.WordBeforeCaret()))
            key = 0;
        return;
    }
    if (key == Qt::Key_Shift || key == Qt::Key_Down) {
        completion.SelectNext();
        key = 0;
    } else if (key == Qt::Key_Up) {
        completion.SelectPrevious();
        key = 0;
    } else if (!IsEnter(key)) {
        completion.HidePopup(); // the candidate is taken on the Enter character
    }
}

// ---------------------------------------------------------------- characters

void EditorKeys::MemoKeyPress(QChar& ch)
{
    if (EdtNameExit)
        EdtNameExit();
    if (ch == u'\t' && switches.TabAsSpaces) {
        if (MemoEditor* memo = docs.CurrentEditor())
            memo->SetSelectedText(switches.IndentText);
        ch = QChar(0);
    } else if (ch == u'\r' && completion.PopupVisible()) {
        completion.AcceptCandidate();
        ch = QChar(0);
    }
}

void EditorKeys::MemoKeyUp(int& key, Qt::KeyboardModifiers shift)
{
    if (MemoEditor* memo = docs.CurrentEditor(); memo && memo->Modified())
        docs.MemoSetModified();
    if (key != Qt::Key_Control && !(shift & Qt::ControlModifier))
        docs.MemoSayStatus();
}

// ---------------------------------------------------------------- mouse

void EditorKeys::MemoMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    completion.HidePopup();
    docs.MemoSayStatus();
}

void EditorKeys::MemoMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    // A right-button drag scroll keeps its sizing cursor until the next
    // move, so a drag never ends in the menu.
    if (button == Qt::RightButton && !QApplication::overrideCursor())
        m_popMemo->PopupAt(QCursor::pos());
}
