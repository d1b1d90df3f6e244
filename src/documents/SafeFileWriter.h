#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `bytes` without ever leaving a truncated
// or empty file behind: the bytes go to a temporary file in the same folder,
// which is flushed to disk and renamed over the old file. The old file's
// permission bits are kept, and a symbolic link is followed so that the file
// it points to is replaced, not the link. On failure the old file is
// untouched and `error` says why.
bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr);
