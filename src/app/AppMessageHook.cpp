/*
 * Watches the application's events for the main window. Left-button releases close the completion
 * list. Ctrl and Shift presses and releases set the two flags the window shares by reference. Ctrl
 * with C, X, V or A on the focused Files list goes to FileClipboardKey and is swallowed.
 * AppMessage is the entry point, and every other event passes on untouched.
 */
#include "app/AppMessageHook.h"

#include "window/StatusLine.h"
#include "files/FilesPanel.h"
#include "files/TKivoFileListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

AppMessageHook::AppMessageHook(QWidget* form, FilesPanel& panel, bool& ctrlHeld, bool& shiftHeld)
    : window(form)
    , files(panel)
    , CtrlHeld(ctrlHeld)
    , ShiftHeld(shiftHeld)
{ }

bool AppMessageHook::AppMessage(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // The release still goes on to its target.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && CompletionShowing
            && CompletionHide && CompletionShowing())
            CompletionHide();
        return false;
    case QEvent::KeyPress: {
        // A key travels up from the focused widget; only its first delivery
        // counts.
        if (watched != QApplication::focusWidget() && watched != window)
            return false;
        const auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Control) {
            SayStatus(window, QStringLiteral("Ctrl"));
            CtrlHeld = true;
        } else if (ke->key() == Qt::Key_Shift) {
            if (CtrlHeld)
                SayStatus(window, QStringLiteral("Shift + Ctrl"));
            ShiftHeld = true;
        }
        // Shift must be up, so Ctrl+Shift+A and the like are not taken here; the Ctrl press itself
        // also reaches FileClipboardKey and falls through its default as not taken.
        if (CtrlHeld && !ShiftHeld && watched == files.FL && files.ListHasFocus())
            return FileClipboardKey(ke->key());
        return false;
    }
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Control)
            CtrlHeld = false;
        else if (key == Qt::Key_Shift)
            ShiftHeld = false;
        return false;
    }
    default:
        return false;
    }
}

// Returns true for the four keys it acts on, so the key goes no further. C and X both collect the
// selection and differ only in the mode they set, which V reads: after Ctrl+X, Ctrl+V calls
// PasteFiles(true) and reports MOVED.
bool AppMessageHook::FileClipboardKey(int key)
{
    switch (key) {
    case Qt::Key_C:
        files.UpdateFFiles();
        FilesMoveMode = false;
        SayStatus(window, QStringLiteral("FILES: Ctrl + C = COPY"));
        return true;
    case Qt::Key_V:
        // A failed paste leaves its reason on the status line.
        if (files.PasteFiles(FilesMoveMode))
            SayStatus(window,
                FilesMoveMode ? QStringLiteral("FILES: Ctrl + V = MOVED")
                              : QStringLiteral("FILES: Ctrl + V = PASTE"));
        return true;
    case Qt::Key_X:
        files.UpdateFFiles();
        FilesMoveMode = true;
        SayStatus(window, QStringLiteral("FILES: Ctrl + X = MOVE"));
        return true;
    case Qt::Key_A:
        files.FL->SelectContents();
        return true;
    default:
        return false;
    }
}
