/*
 * Builds the editor's context menu from a table of object names, captions and actions, and opens
 * it beside the pointer. Cut, copy and paste act on the current editor, and do nothing when there
 * is none.
 */
#include "editing/MemoContextMenu.h"

#include "documents/Documents.h"
#include "documents/MemoEditor.h"

#include <QMenu>

MemoContextMenu::MemoContextMenu(Documents& docs, QObject* parent)
    : QObject(parent)
    , docs(docs)
    , m_menu(new QMenu)
{
    m_menu->setObjectName(QStringLiteral("popMemo"));
    const struct
    {
        const char* name;
        QString caption;
        std::function<void()> run;
    } entries[] = {
        {"N2", QStringLiteral("1. 切り取り"), [this] { N2Click(); }},
        {"N1", QStringLiteral("2. コピー"), [this] { N1Click(); }},
        {"N3", QStringLiteral("3. 貼り付け"), [this] { N3Click(); }},
        {"N41", QStringLiteral("4. 自動入力に登録"),
            [this] {
                // The handler is read only when the item is chosen, so it may be set after
                // construction.
                if (KivoMenuButton15Click)
                    KivoMenuButton15Click();
            }},
    };
    for (const auto& entry : entries) {
        QAction* action = m_menu->addAction(entry.caption);
        action->setObjectName(QString::fromLatin1(entry.name));
        connect(action, &QAction::triggered, this, entry.run);
    }
}

MemoContextMenu::~MemoContextMenu()
{
    // The menu is created without a parent, so it is deleted here.
    delete m_menu;
}

void MemoContextMenu::N2Click()
{
    if (MemoEditor* memo = docs.CurrentEditor())
        memo->CutSelection();
}

void MemoContextMenu::N1Click()
{
    if (MemoEditor* memo = docs.CurrentEditor())
        memo->CopySelection();
}

void MemoContextMenu::N3Click()
{
    if (MemoEditor* memo = docs.CurrentEditor())
        memo->PasteText();
}

void MemoContextMenu::PopupAt(QPoint pointer)
{
    // For example, a pointer at (500, 300) opens the menu at (480, 290).
    m_menu->popup(pointer - kOffset);
}
