/*
 * Builds and reads the length-prefixed frames exchanged over the local socket, and converts a
 * request to and from a frame's string list. EncodeInstanceFrame and TakeInstanceFrame share the
 * tag, version and stream version held in the constants below, so a change to one side must be
 * made to both.
 */
#include "app/startup/InstanceMessage.h"

#include "app/startup/CommandLine.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace {

constexpr quint32 kTag = 0x4B49564F; // "KIVO"
constexpr quint32 kVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

} // namespace

QByteArray EncodeInstanceFrame(const QStringList& strings)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kTag << kVersion << strings;
    QByteArray frame(4, Qt::Uninitialized);
    // The 4-byte prefix holds the body's size in big-endian order and does not count itself.
    qToBigEndian(quint32(body.size()), frame.data());
    return frame + body;
}

QStringList EncodeInstanceRequest(const InstanceRequest& request)
{
    QStringList strings;
    if (!request.encoding.isEmpty())
        strings << QStringLiteral("encoding=") + request.encoding;
    // Options come before the files in the list.
    return strings + request.files;
}

InstanceRequest DecodeInstanceRequest(const QStringList& strings)
{
    InstanceRequest request;
    for (const QString& s : strings) {
        // Anything that is neither an absolute path, a marker nor "encoding=" ends up in
        // unknownOptions, relative paths included.
        if (s.startsWith(u'/') || IsLineMarker(s))
            request.files << s;
        else if (s.startsWith(QLatin1String("encoding=")))
            request.encoding = s.mid(9);
        else
            request.unknownOptions << s;
    }
    return request;
}

InstanceFrameRead TakeInstanceFrame(QByteArray& buffer)
{
    InstanceFrameRead read;
    if (buffer.size() < 4)
        return read;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    // The length is checked before waiting for the rest, so an oversized frame is refused at once
    // and never buffered.
    if (length > kMaxInstanceFrame) {
        read.status = InstanceFrameRead::Bad;
        return read;
    }
    // The sum is done in 64 bits, so 4 + length cannot overflow.
    if (quint64(buffer.size()) < 4 + quint64(length))
        return read;

    const QByteArray body = buffer.mid(4, length);
    QDataStream in(body);
    in.setVersion(kStreamVersion);
    quint32 tag = 0;
    quint32 version = 0;
    QStringList strings;
    in >> tag >> version;
    if (tag != kTag || version != kVersion) {
        read.status = InstanceFrameRead::Bad;
        return read;
    }
    in >> strings;
    // Bytes left after the list also make the frame Bad, so each frame carries exactly one list.
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        read.status = InstanceFrameRead::Bad;
        return read;
    }
    // Only a Complete read removes bytes; Incomplete and Bad leave the buffer as it was.
    buffer.remove(0, 4 + length);
    read.status = InstanceFrameRead::Complete;
    read.strings = strings;
    return read;
}

QString InstanceSocketPath(const QString& runtimeFolder, const QString& display)
{
    QString safe;
    for (const QChar c : display) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
            || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
        safe += plain ? c : u'_';
    }
    QString name = QStringLiteral("kivoedit");
    if (!safe.isEmpty())
        name += u'-' + safe;
    QString folder = runtimeFolder;
    // Trailing slashes are removed, but a lone "/" is kept: "/run/user/1000/" with display ":0"
    // gives "/run/user/1000/kivoedit-_0.socket".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder + u'/' + name + QStringLiteral(".socket");
}
