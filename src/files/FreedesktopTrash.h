#pragma once

#include <QString>

// The freedesktop.org trash (the Trash format 1.0), written directly:
// files from the file system of the home trash go to
// $XDG_DATA_HOME/Trash (~/.local/share/Trash by default, made 0700 when
// missing); files on other mounts go to $topdir/.Trash/$uid when the
// administrator provided a sticky, real .Trash there, else to
// $topdir/.Trash-$uid. The .trashinfo file is written first and
// exclusively, under a new name when the name is taken, and only then is
// the item moved beside it.
struct TrashOutcome
{
    bool ok = false;
    QString error; // the system's reason when not ok
    QString trashedAs; // the item's path inside the trash when ok
};

TrashOutcome MoveToTrash(const QString& path);
