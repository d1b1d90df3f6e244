#pragma once

#include <QString>
#include <QStringList>

// The rows that lead from the root "/" down to a folder: every folder on
// the way is a path row, the folder itself is the current-folder row.
struct FolderChain
{
    QStringList pathRows; // "/" first, then one name per level
    QString currentRow; // the folder's own name, or "/" for the root
};
FolderChain ChainOf(const QString& folder);

// Index of the current-folder row: the number of "/" in `folder`, 0 for
// the root.
int CurrentRowIndex(const QString& folder);

// The folder path row `row` stands for: row 0 is "/", row i the part of
// `folder` before its (i+1)-th "/".
QString PathRowFolder(const QString& folder, int row);

// `folder` and `name` joined by one "/".
QString JoinPath(const QString& folder, const QString& name);

// How a volume treats the letter case of names, from its file system type.
struct VolumeCase
{
    bool keepsCase = true;
    bool caseSensitive = true;
};
VolumeCase VolumeCaseOf(const QString& fileSystemType);
VolumeCase VolumeCaseOfFolder(const QString& folder);

// Whether a typed name can stand for one entry of the current folder: not
// empty, not "." or "..", and without "/" (which would reach elsewhere).
bool IsPlainName(const QString& name);
