/*
 * Decides which files the preview loads directly and turns file URLs back into local paths.
 * PreviewAddress asks IsIEFile, so both always agree on what is previewable.
 */
#include "browser/PreviewFiles.h"

#include "documents/PathNames.h"

#include <QStringList>

bool IsIEFile(const QString& path)
{
    static const QStringList previewable = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("gif"), QStringLiteral("htm"), QStringLiteral("html"),
        QStringLiteral("shtml"), QStringLiteral("shtm")};
    const QString extension = ExtractExtension(path);
    // An empty extension is refused outright; "a.HTML" passes, since the list is searched ignoring
    // case.
    return !extension.isEmpty() && previewable.contains(extension, Qt::CaseInsensitive);
}

QUrl PreviewAddress(const QString& path)
{
    if (IsIEFile(path))
        return QUrl::fromLocalFile(path);
    return QUrl(QStringLiteral("about:blank"));
}

QString FileUrlToPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return QString();
    // toLocalFile decodes "%E3%82%B5" and the like as UTF-8 and leaves the
    // fragment out.
    return url.toLocalFile();
}
