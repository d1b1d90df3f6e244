#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The patterns of a mask such as "*.htm;a.*", in order, without empty ones.
QStringList MaskPatterns(const QString& mask);

// The subfolders and files of one folder, each sorted as the list shows
// them.
struct FolderListing
{
    QStringList folders; // hidden folders (".name") left out
    QStringList files; // every file matching a pattern, hidden ones included
};

// Reads `folder` once. A file is listed when it matches any pattern of
// `mask`, letter case ignored; "*.*" and "*" match every name. `onBusy` is
// called once when the listing turns out to be big (the 100th file). A
// folder that cannot be read gives empty sections.
FolderListing ListFolder(
    const QString& folder, const QString& mask, const std::function<void()>& onBusy = {});

// Sorts names ignoring letter case in the user's locale order; a name that
// occurs twice is kept once.
void SortNames(QStringList& names);
