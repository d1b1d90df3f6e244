/*
 * Splits a path at its last "/" for the name and at its last "." for the extension: "a/b.txt"
 * gives "b.txt" and "txt".
 */
#include "documents/PathNames.h"

QString ExtractName(const QString& path)
{
    if (path == QLatin1String("/"))
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString ExtractExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1);
}
