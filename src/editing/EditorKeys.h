#pragma once

#include "documents/EditorEvents.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Documents;
class MemoContextMenu;
class TKivoAutoComplete;
class QWidget;

// The switches of the Options panel that the key handling reads.
struct EditingSwitches
{
    bool TabAsSpaces = true; // a typed Tab inserts IndentText
    QString IndentText = QStringLiteral("   ");
    bool AutoComplete = true; // keys reach the completion popup
};

// Key and mouse handling of the document editors: everything typed or
// clicked in an editor passes through here before the editor sees it. It
// adds tags and entities on Alt and Ctrl keys, the closing tag of the open
// element, scrolling with Ctrl and the arrows, Tab as spaces, the keys of
// the completion popup and the editor's context menu.
class EditorKeys : public EditorEvents
{
public:
    EditorKeys(Documents& docs, TKivoAutoComplete& completion, const QStringList& noEndTags,
        QWidget* window);
    ~EditorKeys() override;

    EditingSwitches switches;

    // Calls into panels that come with other parts of the window; each may
    // stay unset and then does nothing.
    std::function<void(const QString&)> SetFindText; // the search box's whole text
    std::function<void()> KivoEditSearchLeft;
    std::function<void()> KivoEditSearchRight;
    std::function<void()> EdtNameExit; // ends a rename under way in the Files panel

    void MemoKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void MemoKeyPress(QChar& ch) override;
    void MemoKeyUp(int& key, Qt::KeyboardModifiers shift) override;
    void MemoMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MemoMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;

    // The two ways commands put text into the current document; both mark it
    // modified. InsertTxt replaces the selection (or inserts at the caret);
    // InsertTag wraps the selection, or inserts the opening text alone.
    void InsertTxt(const QString& text);
    void InsertTag(const QString& opening, const QString& closing);

    // The closing tag of the innermost element open before the caret.
    QString ClosingTag() const;

    MemoContextMenu& popMemo() const { return *m_popMemo; }

private:
    bool ScrollKeys(int key);
    bool SearchOrShiftView(int key);
    void AltKeys(int key);
    bool CtrlKeys(int key);
    bool CtrlShiftKeys(int key);
    void CompletionKeys(int& key);
    void SayStatus(const QString& message) const;

    Documents& docs;
    TKivoAutoComplete& completion;
    const QStringList& noEndTags;
    QWidget* window;
    std::unique_ptr<MemoContextMenu> m_popMemo;
};
