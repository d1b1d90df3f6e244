#include "browser/PreviewAccess.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Whether `path` is `folder` or lies below it.
bool Within(const QString& path, const QString& folder)
{
    if (folder == QLatin1String("/"))
        return path.startsWith(u'/');
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

QString PreviewSiteFolder(const QString& pageFolder, const QString& home)
{
    const QString folder = QDir::cleanPath(pageFolder);
    const QString top = QDir::cleanPath(home);
    // The first folder below the home folder (or below "/") on the way to
    // the page; a page right in one of those has only its own folder.
    const QString base = Within(folder, top) && folder != top && top != QLatin1String("/")
        ? top + u'/'
        : QStringLiteral("/");
    if (folder == top || folder == QLatin1String("/"))
        return folder;
    const qsizetype end = folder.indexOf(u'/', base.size());
    return end < 0 ? folder : folder.left(end);
}

bool PreviewMayLoad(
    const QString& pagePath, const QString& target, PreviewResource kind, const QString& home)
{
    const QString file = QDir::cleanPath(target);
    const QString pageFolder = QFileInfo(QDir::cleanPath(pagePath)).path();
    switch (kind) {
    case PreviewResource::Page:
        return true;
    case PreviewResource::Read:
        return false;
    case PreviewResource::Frame:
        return Within(file, pageFolder);
    case PreviewResource::Display:
        return Within(file, PreviewSiteFolder(pageFolder, home));
    }
    return false;
}
