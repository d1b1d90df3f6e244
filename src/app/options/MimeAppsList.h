#pragma once

#include <QByteArray>
#include <QString>

// The text of a mimeapps.list with `desktopId` as the default application
// for `mime`: the "mime=" line of the [Default Applications] group is
// replaced (later duplicates of it in that group are dropped), or added at
// the end of the group's keys, or the group is added at the end of the text.
// Every other line stays byte for byte, with its own line end; a text
// without a final line end still ends without one.
QByteArray MimeAppsWithDefault(
    const QByteArray& text, const QString& mime, const QString& desktopId);
