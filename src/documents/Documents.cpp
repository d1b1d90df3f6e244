/*
 * Keeps the open documents as tabs on the tab bar, each tab's data holding its editor, with three
 * lists (files, encodings, file states) indexed like the tabs. MemoCreate appends to all three and
 * TabDelete removes from all, so an index names one document everywhere. Switching goes through
 * TCChanging, which hides the shown editor, and TCChange, which shows and focuses the new one and
 * refreshes buttons and status. Program switches block the tab bar's signals and call both
 * directly. Edits reach SetModifiedMark, which keeps caption mark, save button and signals in
 * step; a right-button drag scrolls the editor.
 */
#include "documents/Documents.h"

#include "controls/KivoMenuButton.h"
#include "documents/DocumentTabBar.h"
#include "documents/DragScrollMath.h"
#include "documents/EditorEvents.h"
#include "documents/MemoEditor.h"
#include "documents/PathNames.h"
#include "documents/StatusReport.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace {

bool IsDown(const TKivoMenuButton* button)
{
    // A missing button counts as up.
    return button && button->isDown();
}

} // namespace

Documents::Documents(const DocumentWidgets& widgets, QObject* parent)
    : QObject(parent)
    , w(widgets)
{
    connect(w.TC, &DocumentTabBar::changing, this, &Documents::TCChanging);
    // A user's click reaches TCChange through currentChanged; the `changing` signal has already
    // hidden the old editor.
    connect(w.TC, &QTabBar::currentChanged, this, [this](int) { TCChange(); });
    connect(w.TC, &DocumentTabBar::mouseDown, this, &Documents::TCMouseDown);
    connect(w.TC, &DocumentTabBar::mouseUp, this, &Documents::TCMouseUp);
}

void Documents::SayStatus(const QString& message) const
{
    ::ReportStatus(w.window, message);
}

void Documents::Freeze(bool frozen)
{
    // Counted, so nested freezes, such as AddFile around OpenFile around MNewClick, re-enable
    // updates only when the outermost ends: depth 0→1 disables, 1→2 and 2→1 change nothing, 1→0
    // enables. Calls must pair.
    m_freezeDepth += frozen ? 1 : -1;
    if (!w.window)
        return;
    if (frozen && m_freezeDepth == 1)
        w.window->setUpdatesEnabled(false);
    else if (!frozen && m_freezeDepth == 0)
        w.window->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- slots

int Documents::Count() const
{
    return w.TC->count();
}

int Documents::CurrentIndex() const
{
    return w.TC->currentIndex();
}

MemoEditor* Documents::Editor(int index) const
{
    // Null for an index out of range, including -1 with no tabs; a tab not yet given an editor by
    // MemoCreate also gives null.
    if (index < 0 || index >= Count())
        return nullptr;
    return qobject_cast<MemoEditor*>(w.TC->tabData(index).value<QObject*>());
}

MemoEditor* Documents::CurrentEditor() const
{
    return Editor(CurrentIndex());
}

QString Documents::Caption(int index) const
{
    return w.TC->tabText(index);
}

void Documents::SetCaption(int index, const QString& caption)
{
    w.TC->setTabText(index, caption);
}

bool Documents::IsModified(int index) const
{
    // From the document, never from its caption: a file may be called
    // "!notes.txt".
    return index >= 0 && index < DocumentStates.size() && DocumentStates.at(index).modified;
}

void Documents::SetModifiedMark(int index, bool modified)
{
    if (index < 0 || index >= DocumentStates.size())
        return;
    DocumentFileState& state = DocumentStates[index];
    // Returns when the flag already has this value, so the mark is never added twice. Clearing
    // strips it only while the caption still starts with it.
    if (state.modified == modified)
        return;
    state.modified = modified;
    if (modified)
        SetCaption(index, kModifiedMark + Caption(index));
    else if (Caption(index).startsWith(kModifiedMark))
        SetCaption(index, Caption(index).mid(kModifiedMark.size()));
    // The save button reflects only the shown tab.
    if (index == CurrentIndex() && w.BtnSave)
        w.BtnSave->setEnabled(modified);
    if (modified)
        emit documentEdited(Editor(index));
    else
        emit documentSettled(Editor(index));
}

TextFileFormat Documents::FormatOf(int index) const
{
    const DocumentFileState& state = DocumentStates.at(index);
    // `at` requires a valid index in both lists.
    return TextFileFormat {DocumentEncodings.at(index), state.bom, state.lineEnd, state.jisAsciiB};
}

void Documents::SetTabNote(int index, const QString& note)
{
    w.TC->setTabToolTip(index, note);
}

int Documents::IndexOfFile(const QString& path, int except) const
{
    // By the file itself where it exists, else by the cleaned absolute path
    // (letter case counts: Linux file names differ by case).
    const FileIdentity id = FileIdentity::Of(path);
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int i = 0; i < DocumentFiles.size(); ++i) {
        // `except` skips one tab, and untitled entries never match; the lowest matching index is
        // returned, or -1.
        if (i == except || DocumentFiles.at(i) == kUntitledFile)
            continue;
        const QString other = DocumentFiles.at(i);
        if (id.exists ? id.SameFileAs(FileIdentity::Of(other))
                      : QDir::cleanPath(QFileInfo(other).absoluteFilePath()) == clean)
            return i;
    }
    return -1;
}

QString Documents::curFile() const
{
    return DocumentFiles.value(CurrentIndex());
}

QString Documents::curEncoding() const
{
    return DocumentEncodings.value(CurrentIndex());
}

int Documents::AddTab(const QString& caption)
{
    // Blocked so that addTab making a first tab current does not reach TCChange before the tab has
    // an editor.
    const QSignalBlocker block(w.TC);
    return w.TC->addTab(caption);
}

// Creates the editor for tab `index` and appends its entries to the three lists. The lists are
// appended, not inserted, so this matches the tabs only when `index` is the newest tab.
void Documents::MemoCreate(int index)
{
    auto* memo = new MemoEditor(w.memoArea);
    memo->hide();
    memo->setMinimumHeight(10);
    memo->setFocusPolicy(Qt::ClickFocus); // no tab stop
    memo->setToolTip(QString());
    // No font or colours of its own: the editor follows the editor panel's.
    memo->SetWordWrap(IsDown(w.BtnWordWrap));
    if (auto* grid = qobject_cast<QGridLayout*>(w.memoArea->layout()))
        grid->addWidget(memo, 0, 0); // every editor fills the same area

    // Key and mouse handlers forward to m_events when it is set and are dropped otherwise; mouse
    // moves stay here for drag scrolling.
    memo->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        if (m_events)
            m_events->MemoKeyDown(key, shift);
    };
    memo->OnKeyPress = [this](QChar& ch) {
        if (m_events)
            m_events->MemoKeyPress(ch);
    };
    memo->OnKeyUp = [this](int& key, Qt::KeyboardModifiers shift) {
        if (m_events)
            m_events->MemoKeyUp(key, shift);
    };
    memo->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        if (m_events)
            m_events->MemoMouseDown(b, s, x, y);
    };
    memo->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        if (m_events)
            m_events->MemoMouseUp(b, s, x, y);
    };
    memo->OnMouseMove = [this](Qt::MouseButtons b, Qt::KeyboardModifiers s, int x, int y) {
        MemoMouseMove(b, s, x, y);
    };
    // Any change of the text marks its document, however it was made (typing,
    // dropping text, pasting with the mouse), so that closing asks about it.
    connect(memo, &MemoEditor::modifiedSet, this, [this, memo] {
        // The tab is found by its editor, since indexes shift as tabs are removed; the current tab
        // goes through MemoSetModified, which also enables the save button.
        for (int i = 0; i < Count(); ++i) {
            if (Editor(i) != memo)
                continue;
            // Any edit drops the bytes kept at load, so PrepareSave encodes the text instead.
            DocumentStates[i].pristine.clear();
            if (i == CurrentIndex())
                MemoSetModified();
            else
                SetModifiedMark(i, true);
        }
    });
    connect(memo, &MemoEditor::textEdited, this, [this, memo] { emit documentEdited(memo); });

    DocumentFiles.append(kUntitledFile);
    // "none" is shown as SJIS by UpdateBtnCharset.
    DocumentEncodings.append(QStringLiteral("none"));
    DocumentStates.append(DocumentFileState());
    w.TC->setTabData(index, QVariant::fromValue(static_cast<QObject*>(memo)));
}

// ---------------------------------------------------------------- switching

void Documents::TabChange(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Does what a click does: hide the old editor, switch with signals blocked so TCChange runs
    // exactly once, then show the new one.
    TCChanging();
    {
        const QSignalBlocker block(w.TC);
        w.TC->setCurrentIndex(index);
    }
    TCChange();
}

void Documents::TabNext()
{
    Freeze(true);
    // Wraps around: with three tabs, index 2 goes to 0.
    TabChange((CurrentIndex() + 1) % Count());
    Freeze(false);
}

void Documents::TCChanging()
{
    if (MemoEditor* memo = CurrentEditor())
        memo->hide();
}

void Documents::TCChange()
{
    MemoEditor* memo = CurrentEditor();
    if (!memo)
        return;
    // Every other editor is hidden, as all of them share one grid cell.
    for (int i = 0; i < Count(); ++i) {
        if (Editor(i) != memo)
            Editor(i)->hide();
    }
    memo->SetWordWrap(IsDown(w.BtnWordWrap));
    memo->show();
    memo->repaint();
    // Typing goes on in the document now shown, also while a question box
    // that led here is still going away and the window is not active yet.
    FocusCurrentEditor();
    SayStatus(curFile());
    if (w.BtnURL)
        w.BtnURL->setEnabled(!(KeepsLinkButtonOff && KeepsLinkButtonOff(memo)));
    if (w.BtnSave)
        w.BtnSave->setEnabled(IsModified(CurrentIndex()));
    if (CurrentFileChanged)
        CurrentFileChanged(curFile());
    UpdateBtnCharset();
    MemoSayStatus();
    emit currentChanged(CurrentIndex());
}

void Documents::FocusCurrentEditor()
{
    MemoEditor* memo = CurrentEditor();
    if (!memo || !w.window)
        return;
    // The window's focus child, which it keeps while it is inactive.
    if (QWidget* focus = w.window->focusWidget(); focus && focus != memo) {
        // Focus left inside a visible keeper widget stays there, so a tab switch does not pull
        // typing out of such a panel.
        for (QWidget* keeper : FocusKeepers) {
            if (keeper && keeper->isVisible() && keeper->isAncestorOf(focus) && focus->isVisible())
                return;
        }
    }
    // Given to an inactive window, the focus arrives when it is activated.
    memo->setFocus(Qt::OtherFocusReason);
}

void Documents::TabDelete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Emitted while Editor(index) still finds the editor.
    emit documentSettled(Editor(index));
    // With more than one tab, the entries leave all three lists together and the tab before
    // becomes current: deleting tab 2 of 4 shows tab 1, and deleting tab 0 shows the new tab 0.
    if (Count() > 1) {
        MemoEditor* memo = Editor(index);
        DocumentFiles.removeAt(index);
        DocumentEncodings.removeAt(index);
        DocumentStates.removeAt(index);
        memo->hide();
        memo->deleteLater();
        {
            const QSignalBlocker block(w.TC);
            w.TC->removeTab(index);
            w.TC->setCurrentIndex(index == 0 ? 0 : index - 1);
        }
        TCChange();
        return;
    }
    // The last document is reset to an empty untitled one.
    MemoEditor* memo = Editor(0);
    // The only tab is reset in place rather than removed, so there is always an editor.
    memo->ClearText();
    SetCaption(0, kUntitledCaption);
    DocumentEncodings[0] = QStringLiteral("none");
    SayStatus(kUntitledFile);
    DocumentFiles[0] = kUntitledFile;
    DocumentStates[0] = DocumentFileState();
    w.TC->setTabToolTip(0, QString());
    memo->SetModified(false);
    memo->SetHighlighter(nullptr);
    if (w.BtnURL)
        w.BtnURL->setEnabled(true);
    if (ApplyLinkColouring)
        ApplyLinkColouring(memo);
    if (w.BtnSave)
        w.BtnSave->setEnabled(false);
    UpdateBtnCharset();
    MemoSayStatus();
    FocusCurrentEditor();
}

void Documents::TCMouseDown(Qt::MouseButton button, QPoint pos)
{
    if (button != Qt::RightButton)
        return;
    // The tab shown before the click is remembered; the clicked tab is made current so that
    // releasing closes that one.
    TabBeforeRightClick = CurrentIndex();
    const int index = w.TC->tabAt(pos);
    if (index >= 0 && index != CurrentIndex())
        TabChange(index);
}

void Documents::TCMouseUp(Qt::MouseButton button, QPoint)
{
    if (button != Qt::RightButton)
        return;
    // After the close, the remembered tab is shown again. If its index now equals the tab count,
    // the last tab was removed and the new last is shown: remembered 3 of four tabs, one closed,
    // shows tab 2.
    if (CloseCurrent)
        CloseCurrent();
    if (TabBeforeRightClick == 0)
        TabChange(0);
    else if (TabBeforeRightClick == Count())
        TabChange(TabBeforeRightClick - 1);
    else
        TabChange(TabBeforeRightClick);
}

// ---------------------------------------------------------------- marks and status

void Documents::MemoSayStatus()
{
    MemoEditor* memo = CurrentEditor();
    if (!memo || !w.memoStatus)
        return;
    // Shows the current document's encoding name, file path and caret line over line count.
    w.memoStatus->setText(QStringLiteral(" 文字コード[ ") + curEncoding()
        + QStringLiteral(" ]   ファイル名[ ") + curFile() + QStringLiteral(" ]   行[ ")
        + QString::number(memo->CaretLine()) + QLatin1Char('/') + QString::number(memo->LineCount())
        + QStringLiteral(" ]"));
}

void Documents::MemoModified()
{
    SetModifiedMark(CurrentIndex(), true);
}

void Documents::MemoSetModified()
{
    // Unlike MemoModified, this enables the save button even when the mark was already set.
    if (w.BtnSave)
        w.BtnSave->setEnabled(true);
    SetModifiedMark(CurrentIndex(), true);
}

void Documents::UpdateBtnCharset()
{
    if (!w.btnMenuEncoding)
        return;
    const QString enc = curEncoding();
    // Any other name, including the "none" of a new document, is shown as SJIS.
    if (enc == QLatin1String("EUC") || enc == QLatin1String("JIS") || enc == QLatin1String("UTF8"))
        w.btnMenuEncoding->setCaption(enc);
    else
        w.btnMenuEncoding->setCaption(QStringLiteral("SJIS"));
}

void Documents::SetEncoding(const QString& name)
{
    DocumentEncodings[CurrentIndex()] = name;
    // The kept bytes are in the old encoding, so they are dropped. Only the encoding changes here,
    // never the text.
    DocumentStates[CurrentIndex()].pristine.clear();
    UpdateBtnCharset();
    // A change of encoding is a change like any edit, also for a document
    // modified already: its recovery copy has to record the new one.
    const bool wasModified = IsModified(CurrentIndex());
    MemoModified();
    // For a document already modified, SetModifiedMark returns early without a signal, so it is
    // emitted here.
    if (wasModified)
        emit documentEdited(CurrentEditor());
}

void Documents::BtnSJISClick()
{
    SetEncoding(QStringLiteral("SJIS"));
}

void Documents::BtnJISClick()
{
    SetEncoding(QStringLiteral("JIS"));
}

void Documents::BtnEUCClick()
{
    SetEncoding(QStringLiteral("EUC"));
}

void Documents::BtnUTF8Click()
{
    SetEncoding(QStringLiteral("UTF8"));
}

// ---------------------------------------------------------------- drag scroll

void Documents::MemoMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    MemoEditor* memo = CurrentEditor();
    if (!memo)
        return;
    // With FMouseFocus set, moving over the visible editor gives it focus.
    if (FMouseFocus && memo->isVisible() && !memo->hasFocus())
        memo->setFocus(Qt::MouseFocusReason);

    // The first move with the right button held starts the drag and puts the pointer at the thumb
    // position of the current top line. Later moves scroll to the line under the pointer. A move
    // without the button ends the drag, restores the cursor and sets the last scrolled offset
    // again.
    if (buttons & Qt::RightButton) {
        if (m_dragScrollActive) {
            MemoScroll();
        } else {
            m_dragScrollActive = true;
            QApplication::setOverrideCursor(Qt::SizeVerCursor);
            MemoMoveCurToScrollPos();
        }
    } else if (m_dragScrollActive) {
        m_dragScrollActive = false;
        QApplication::restoreOverrideCursor();
        memo->SetVerticalOffset(m_scrollOffset);
    }
    m_lastMouse = QPoint(x, y);
}

void Documents::MemoMoveCurToScrollPos()
{
    MemoEditor* memo = CurrentEditor();
    const int top = memo->TopLine();
    // Visible lines are height over line height (400 / 20 = 20), and the total is at least that,
    // for DragScrollMath's thumb size; the pointer keeps its last x.
    const int lines = qMax(1, memo->LineCount());
    const int height = memo->height();
    const int visible = height / memo->LineHeight();
    const int total = qMax(memo->DisplayLineCount(), visible);
    ThumbHalfHeight = DragScrollMath::ThumbHalfHeight(visible, total, height);
    const int y = DragScrollMath::ThumbPointerY(top, lines, height, ThumbHalfHeight);
    QCursor::setPos(memo->mapToGlobal(QPoint(m_lastMouse.x(), y)));
}

void Documents::MemoScroll()
{
    MemoEditor* memo = CurrentEditor();
    const int y = memo->mapFromGlobal(QCursor::pos()).y();
    // The pointer's y in the editor chooses a line, scrolled to at line × LineHeight. The
    // resulting offset is kept for the end of the drag.
    const int line
        = DragScrollMath::LineForPointer(y, ThumbHalfHeight, memo->LineCount(), memo->height());
    memo->SetVerticalOffset(line * memo->LineHeight());
    m_scrollOffset = memo->VerticalOffset();
}
