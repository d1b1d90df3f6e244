/*
 * Lists the main window's keyboard actions as name and shortcut pairs in one static table.
 */
#include "app/KeyboardActions.h"

std::span<const KeyboardAction> KeyboardActions()
{
    // Static, so the returned span stays valid for the whole run; an empty sequence, as for
    // ActMenu, carries no keys.
    static const KeyboardAction actions[] = {
        {"ActTab", QKeySequence(Qt::CTRL | Qt::Key_Tab)},
        {"ActFind", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"ActMenu", QKeySequence()}, // the Alt key alone, see the window's key watch
        {"ActOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"ActNew", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"ActSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"ActSaveAs", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S)},
        {"ActSaveAll", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_A)},
        {"ActClose", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"ActCloseAll", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Q)},
        {"ActBrowser", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"ActWordWrap", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {"ActToolbar", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {"ActOp", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_O)},
        {"ActExit", QKeySequence(Qt::Key_F4)},
        {"ActGoToLine", QKeySequence(Qt::CTRL | Qt::Key_G)},
    };
    return actions;
}
