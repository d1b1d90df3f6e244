#pragma once

#include <QObject>
#include <functional>

class FilesPanel;
class QEvent;
class QWidget;

// What the application-wide event watch does besides the window's own
// keys: the Ctrl and Shift tracking, the Files panel's clipboard keys and
// closing the completion list when the left button is released.
class AppMessageHook
{
public:
    AppMessageHook(QWidget* window, FilesPanel& files, bool& ctrlHeld, bool& shiftHeld);

    // True when the event is taken and must not be delivered.
    bool AppMessage(QObject* watched, QEvent* event);

    // The files collected last are to be moved (Ctrl+X) rather than copied.
    bool FilesMoveMode = false;

    // The completion list, once it exists: whether it shows, and hiding it.
    std::function<bool()> CompletionShowing;
    std::function<void()> CompletionHide;

private:
    bool FileClipboardKey(int key);

    QWidget* window;
    FilesPanel& files;
    bool& CtrlHeld;
    bool& ShiftHeld;
};
