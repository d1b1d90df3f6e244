#pragma once

#include <QPixmap>

// The Files panel's own 16 x 16 folder pictures: a folder on the way down
// (open), a subfolder (closed) and the folder shown (open, marked).
struct FolderPictures
{
    QPixmap open;
    QPixmap closed;
    QPixmap current;

    static FolderPictures Drawn();
};
