#pragma once

#include <QString>
#include <QUrl>

// Which files the preview shows, and how addresses and paths convert.

// True for the files a browser shows: extension "jpg", "jpeg", "gif", "htm",
// "html", "shtml" or "shtm", letter case ignored. A path without "." never is.
bool IsIEFile(const QString& path);

// The address the preview loads for `path`: the file itself when it is
// previewable, otherwise the empty page.
QUrl PreviewAddress(const QString& path);

// The local path a "file:" URL names, percent-escapes decoded as UTF-8 and
// without its "#" part. Empty for anything that is not a local file URL.
QString FileUrlToPath(const QUrl& url);
