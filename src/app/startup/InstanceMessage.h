#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The messages a second start of the program exchanges with the running
// one over the local socket: a list of strings (the files to open, then the
// lines about files that did not open), each sent as one frame: a 32-bit
// length, then the list in QDataStream form behind a tag and a version.

QByteArray EncodeInstanceFrame(const QStringList& strings);

// Frames longer than this are refused: no file list comes near it.
inline constexpr quint32 kMaxInstanceFrame = 16 * 1024 * 1024;

struct InstanceFrameRead
{
    enum Status { Incomplete, Complete, Bad };
    Status status = Incomplete;
    QStringList strings; // Complete: the list
};

// What a later start asks of the running window: files to open, and the
// encoding to read them in when one was given. It travels as the list of a
// frame: the files as absolute paths (they begin with "/"), each with the
// line marker "+N" before it when it is to open at line N, and before them
// each option as "name=value".
struct InstanceRequest
{
    QStringList files;
    QString encoding; // "SJIS", "EUC", "JIS", "UTF8" or empty: as detected
    QStringList unknownOptions; // options of a newer program, read back
};
QStringList EncodeInstanceRequest(const InstanceRequest& request);
InstanceRequest DecodeInstanceRequest(const QStringList& strings);

// Takes one frame from the front of `buffer` when it is all there, removing
// it from the buffer. A wrong tag or version, or a length beyond the limit,
// is Bad, and the buffer is left as it was.
InstanceFrameRead TakeInstanceFrame(QByteArray& buffer);

// The socket's path: in the user's runtime folder, one per display, so that
// two sessions of one user (two X displays, or a Wayland and an X one) each
// get their own window. `display` is $WAYLAND_DISPLAY or $DISPLAY and may be
// empty; characters other than letters, digits, '.', '-' and '_' become '_'.
QString InstanceSocketPath(const QString& runtimeFolder, const QString& display);
