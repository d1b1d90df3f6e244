#pragma once

#include <Qt>

class QChar;

// Receiver of every document editor's key and mouse events. The handlers
// act on the current document and may change or cancel a key (set it to 0).
class EditorEvents
{
public:
    virtual ~EditorEvents() = default;
    virtual void MemoKeyDown(int& key, Qt::KeyboardModifiers shift) = 0;
    virtual void MemoKeyPress(QChar& ch) = 0;
    virtual void MemoKeyUp(int& key, Qt::KeyboardModifiers shift) = 0;
    virtual void MemoMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
        = 0;
    virtual void MemoMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) = 0;
};
