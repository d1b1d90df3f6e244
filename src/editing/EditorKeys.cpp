#include "editing/EditorKeys.h"

#include "documents/Documents.h"
#include "documents/MemoEditor.h"

void EditorKeys::MemoKeyDown(int&, Qt::KeyboardModifiers)
{ }

void EditorKeys::MemoKeyPress(QChar&)
{
    if (EdtNameExit)
        EdtNameExit();
}

void EditorKeys::MemoKeyUp(int&, Qt::KeyboardModifiers)
{
    if (MemoEditor* memo = docs.CurrentEditor(); memo && memo->Modified())
        docs.MemoSetModified();
    docs.MemoSayStatus();
}

void EditorKeys::MemoMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    docs.MemoSayStatus();
}

void EditorKeys::MemoMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{ }
