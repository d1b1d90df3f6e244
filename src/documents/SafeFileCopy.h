#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

struct SafeCopyResult
{
    enum Kind { Copied, NotRegular, Cancelled, Failed };
    Kind kind = Failed;
    QString error; // the system's reason when Failed
};

// Called after every block with the number of bytes just written; false
// stops the copy.
using CopyProgress = std::function<bool(qint64 written)>;

// Copies the regular file `source` to `target` the way WriteFileSafely
// writes: the bytes stream into a temporary file beside the target, every
// read, write, the flush to disk and the close are checked, and only then
// is it renamed over the target. A failure or a stop leaves the target as
// it was (or absent) and removes the temporary file. The copy keeps the
// source's mode bits (without set-user and set-group) and its times.
// A pipe, socket or device is never opened: it gives NotRegular.
SafeCopyResult CopyFileSafely(
    const QString& source, const QString& target, const CopyProgress& progress = {});
