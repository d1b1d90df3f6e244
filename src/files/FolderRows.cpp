/*
 * Maps an absolute folder path to the folder list's rows and maps a row back to a path. It also
 * joins paths, takes case rules from a file system type, and checks typed names.
 */
#include "files/FolderRows.h"

#include <QStorageInfo>

FolderChain ChainOf(const QString& folder)
{
    FolderChain chain;
    if (folder.isEmpty())
        return chain;
    if (folder == QLatin1String("/")) {
        chain.currentRow = folder;
        return chain;
    }
    // "/usr/share/doc" splits into "", "usr", "share", "doc", giving the path rows "/", "usr",
    // "share" and the current row "doc".
    const QStringList parts = folder.split(QLatin1Char('/'));
    // parts[0] is the empty text before the leading "/".
    chain.pathRows << QStringLiteral("/");
    for (qsizetype i = 1; i + 1 < parts.size(); ++i)
        chain.pathRows << parts.at(i);
    chain.currentRow = parts.last();
    return chain;
}

int CurrentRowIndex(const QString& folder)
{
    if (folder == QLatin1String("/"))
        return 0;
    // "/usr/share" has two "/", so its row is 2, after "/" and "usr".
    return int(folder.count(QLatin1Char('/')));
}

QString PathRowFolder(const QString& folder, int row)
{
    if (row <= 0)
        return QStringLiteral("/");
    qsizetype at = -1;
    // For "/usr/share/doc" and row 2, the slashes found are at 0, 4 and 10, giving "/usr/share"; a
    // row past the last "/" returns the whole folder.
    for (int n = 0; n <= row; ++n) {
        at = folder.indexOf(QLatin1Char('/'), at + 1);
        if (at < 0)
            return folder;
    }
    return folder.left(at);
}

QString JoinPath(const QString& folder, const QString& name)
{
    // Keeps the root from doubling its slash: "/" and "etc" give "/etc".
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

VolumeCase VolumeCaseOf(const QString& fileSystemType)
{
    const QString type = fileSystemType.toLower();
    // 8.3 names only: stored in one case, compared without it.
    if (type == QLatin1String("msdos"))
        return {false, false};
    static const QStringList folding = {QStringLiteral("vfat"), QStringLiteral("exfat"),
        QStringLiteral("ntfs"), QStringLiteral("ntfs3"), QStringLiteral("hfs"),
        QStringLiteral("hfsplus"), QStringLiteral("iso9660")};
    if (folding.contains(type))
        return {true, false};
    // Any other type, including an empty one for unknown storage, counts as keeping case and
    // comparing with it.
    return {true, true};
}

VolumeCase VolumeCaseOfFolder(const QString& folder)
{
    return VolumeCaseOf(QString::fromLatin1(QStorageInfo(folder).fileSystemType()));
}

bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}
