#pragma once

#include <QKeySequence>
#include <span>

// Every keyboard action of the main window, declared once by name. The
// window binds each name to its handler; the shortcuts work wherever the
// focus is inside the window.
struct KeyboardAction
{
    const char* name;
    QKeySequence shortcut;
};

std::span<const KeyboardAction> KeyboardActions();
