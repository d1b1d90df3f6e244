/*
 * Checks the framing used between a later start and the running window. EncodeInstanceFrame turns
 * a string list into bytes, and TakeInstanceFrame removes one whole frame from the front of a
 * buffer. Frames must survive any characters, arrive in pieces, and refuse foreign bytes without
 * consuming them. InstanceSocketPath builds the socket name from the runtime folder and the
 * display.
 */
#include "app/startup/InstanceMessage.h"

#include <QtEndian>
#include <gtest/gtest.h>

TEST(InstanceMessage, FramesRoundTripWhateverThePathsHold)
{
    // An empty list, a null string, a newline and non-ASCII names all round trip, and the buffer
    // ends empty because the frame is consumed.
    const QStringList lists[] = {
        {},
        {QStringLiteral("/tmp/a.txt")},
        {QStringLiteral("/tmp/日本語 ファイル.html"), QStringLiteral("/tmp/line\nbreak"),
            QStringLiteral("/tmp/-x"), QString()},
    };
    for (const QStringList& list : lists) {
        QByteArray buffer = EncodeInstanceFrame(list);
        const InstanceFrameRead read = TakeInstanceFrame(buffer);
        EXPECT_EQ(read.status, InstanceFrameRead::Complete);
        EXPECT_EQ(read.strings, list);
        EXPECT_TRUE(buffer.isEmpty());
    }
}

TEST(InstanceMessage, AFrameIsTakenOnlyWhenWholeAndOneAtATime)
{
    const QByteArray first = EncodeInstanceFrame({QStringLiteral("/a")});
    const QByteArray second = EncodeInstanceFrame({QStringLiteral("/b"), QStringLiteral("/c")});
    const QByteArray both = first + second;

    // Byte by byte, as a socket may deliver it.
    QByteArray buffer;
    QList<QStringList> got;
    // Feeding one byte at a time: a partial frame is never Bad, and each frame comes out exactly
    // once, in order.
    for (const char byte : both) {
        buffer += byte;
        const InstanceFrameRead read = TakeInstanceFrame(buffer);
        ASSERT_NE(read.status, InstanceFrameRead::Bad);
        if (read.status == InstanceFrameRead::Complete)
            got << read.strings;
    }
    EXPECT_EQ(got,
        (QList<QStringList> {
            {QStringLiteral("/a")}, {QStringLiteral("/b"), QStringLiteral("/c")}}));
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(InstanceMessage, ForeignBytesAreRefused)
{
    // The first four bytes hold a big-endian length, and the byte after them is a tag. A length
    // over kMaxInstanceFrame is refused from the header alone. For trailing, the length is raised
    // by one and a byte is appended, so the frame is whole but has extra bytes after the list.
    QByteArray tooLong(4, '\0');
    qToBigEndian(quint32(kMaxInstanceFrame + 1), tooLong.data());
    QByteArray wrongTag = EncodeInstanceFrame({QStringLiteral("/a")});
    wrongTag[4] = 'X';
    QByteArray trailing = EncodeInstanceFrame({QStringLiteral("/a")});
    qToBigEndian(quint32(trailing.size() - 4 + 1), trailing.data());
    trailing += 'z';
    const std::pair<const char*, QByteArray> cases[] = {
        {"length beyond the limit", tooLong},
        {"not our tag", wrongTag},
        {"bytes after the list", trailing},
        {"HTTP", QByteArray("GET / HTTP/1.0\r\n\r\n")},
    };
    for (const auto& [why, bytes] : cases) {
        QByteArray buffer = bytes;
        EXPECT_EQ(TakeInstanceFrame(buffer).status, InstanceFrameRead::Bad) << why;
        // A refused buffer is left exactly as it was.
        EXPECT_EQ(buffer, bytes) << why;
    }
}

// ":" and "/" in the display become "_", so a display name cannot lead outside the runtime folder.
// A trailing slash on the folder is not doubled, and an empty display gives a name with no suffix.
TEST(InstanceMessage, OneSocketPerRuntimeFolderAndDisplay)
{
    const struct
    {
        const char* runtime;
        const char* display;
        const char* path;
    } cases[] = {
        {"/run/user/1000", ":0", "/run/user/1000/kivoedit-_0.socket"},
        {"/run/user/1000/", ":1.0", "/run/user/1000/kivoedit-_1.0.socket"},
        {"/run/user/1000", "wayland-0", "/run/user/1000/kivoedit-wayland-0.socket"},
        {"/run/user/1000", "", "/run/user/1000/kivoedit.socket"},
        {"/tmp/r", "../../etc/x", "/tmp/r/kivoedit-.._.._etc_x.socket"},
        {"/tmp/r", "host:10.0", "/tmp/r/kivoedit-host_10.0.socket"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InstanceSocketPath(QString::fromUtf8(c.runtime), QString::fromUtf8(c.display)),
            QString::fromUtf8(c.path))
            << c.display;
    }
}
