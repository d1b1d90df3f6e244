#pragma once

#include "documents/EditorEvents.h"

#include <functional>

class Documents;

// Key and mouse handling of the document editors: everything typed or
// clicked in an editor passes through here before the editor sees it.
class EditorKeys : public EditorEvents
{
public:
    explicit EditorKeys(Documents& docs)
        : docs(docs)
    { }

    void MemoKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void MemoKeyPress(QChar& ch) override;
    void MemoKeyUp(int& key, Qt::KeyboardModifiers shift) override;
    void MemoMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MemoMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;

    // Ends a rename under way in the Files panel before a typed character.
    std::function<void()> EdtNameExit;

private:
    Documents& docs;
};
