// Copying, moving and trashing real files in temporary folders.
#include "files/FileTransfer.h"
#include "FileTestHelpers.h"
#include "files/FileRemoval.h"

#include <QTemporaryDir>
#include <cstring>
#include <deque>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class Transfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        from = dir.filePath(QStringLiteral("from"));
        to = dir.filePath(QStringLiteral("to"));
        MakeFolder(from);
        MakeFolder(to);
    }

    QString From(const char* name) const { return from + QLatin1Char('/') + QLatin1String(name); }
    QString To(const char* name) const { return to + QLatin1Char('/') + QLatin1String(name); }

    // Hooks answering replace questions from a script, recording them.
    TransferHooks Scripted()
    {
        TransferHooks hooks;
        hooks.askReplace = [this](const QString& target) {
            asked << QFileInfo(target).fileName();
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question about " << target.toStdString();
                return ReplaceAnswer::Cancel;
            }
            const ReplaceAnswer a = answers.front();
            answers.pop_front();
            return a;
        };
        return hooks;
    }

    QTemporaryDir dir;
    QString from;
    QString to;
    QStringList asked;
    std::deque<ReplaceAnswer> answers;
};

} // namespace

TEST_F(Transfer, CopyTakesFoldersWholeAndKeepsTheSources)
{
    MakeFolder(From("site/img"));
    WriteFileBytes(From("site/index.html"), "<html>");
    WriteFileBytes(From("site/img/a.png"), QByteArray(3000, 'p'));
    WriteFileBytes(From("site/.hidden"), "h");
    WriteFileBytes(From("top.txt"), "top");
    const TransferOutcome out
        = TransferItems({From("site"), From("top.txt")}, to, false, Scripted());
    EXPECT_EQ(out.kind, TransferOutcome::Done);
    EXPECT_EQ(out.handled, 2);
    EXPECT_EQ(ReadFileBytes(To("site/index.html")), "<html>");
    EXPECT_EQ(ReadFileBytes(To("site/img/a.png")), QByteArray(3000, 'p'));
    EXPECT_EQ(ReadFileBytes(To("site/.hidden")), "h");
    EXPECT_EQ(ReadFileBytes(To("top.txt")), "top");
    EXPECT_EQ(ReadFileBytes(From("site/index.html")), "<html>");
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(Transfer, AnExistingNameIsReplacedOnlyOnYes)
{
    struct Case
    {
        ReplaceAnswer answer;
        TransferOutcome::Kind kind;
        QByteArray a; // what the target's a.txt holds afterwards
        bool bCopied;
    };
    const Case cases[] = {
        {ReplaceAnswer::Yes, TransferOutcome::Done, "new", true},
        {ReplaceAnswer::No, TransferOutcome::Done, "old", true},
        {ReplaceAnswer::Cancel, TransferOutcome::Cancelled, "old", false},
    };
    for (const Case& c : cases) {
        WriteFileBytes(From("a.txt"), "new");
        WriteFileBytes(From("b.txt"), "b");
        WriteFileBytes(To("a.txt"), "old");
        QFile::remove(To("b.txt"));
        answers = {c.answer};
        asked.clear();
        const TransferOutcome out
            = TransferItems({From("a.txt"), From("b.txt")}, to, false, Scripted());
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(asked, QStringList {"a.txt"});
        EXPECT_EQ(ReadFileBytes(To("a.txt")), c.a);
        EXPECT_EQ(QFileInfo::exists(To("b.txt")), c.bCopied);
        EXPECT_EQ(Entries(to).filter(QStringLiteral("a.txt")), QStringList {"a.txt"})
            << "no temporary file is left behind";
    }
}

TEST_F(Transfer, RefusalsComeBeforeAnythingIsTouched)
{
    MakeFolder(From("site/sub"));
    WriteFileBytes(From("first.txt"), "1");
    MakeFolder(To("clash.txt"));
    WriteFileBytes(From("clash.txt"), "file");
    struct Case
    {
        QStringList sources;
        QString target;
        bool move;
        const char* reason;
    };
    const Case cases[] = {
        {{From("first.txt"), From("site")}, From("site/sub"), false,
            "a folder cannot go into itself"},
        {{From("first.txt"), From("site")}, From("site"), true, "a folder cannot go into itself"},
        {{From("first.txt"), From("clash.txt")}, to, true, "'clash.txt' is a folder there"},
        {{From("first.txt")}, from, false, "'first.txt' is already in this folder"},
    };
    for (const Case& c : cases) {
        const TransferOutcome out = TransferItems(c.sources, c.target, c.move, Scripted());
        EXPECT_EQ(out.kind, TransferOutcome::Failed) << c.reason;
        EXPECT_EQ(out.reason, QLatin1String(c.reason));
        EXPECT_TRUE(QFileInfo::exists(From("first.txt")));
        EXPECT_FALSE(QFileInfo::exists(To("first.txt")));
        EXPECT_EQ(Entries(From("site")), QStringList {"sub"});
    }
}

TEST_F(Transfer, AFailedCopyStopsTheRunAndLeavesTheSources)
{
    // A socket cannot be opened for reading: a real failure midway.
    MakeFolder(From("site"));
    WriteFileBytes(From("site/a.txt"), "a");
    const QByteArray socketPath = QFile::encodeName(From("site/z.sock"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), socketPath.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    WriteFileBytes(From("later.txt"), "later");

    for (bool move : {false, true}) {
        const TransferOutcome out
            = TransferItems({From("site"), From("later.txt")}, to, move, Scripted());
        // A move within one volume renames, which does not read the socket.
        if (move) {
            EXPECT_EQ(out.kind, TransferOutcome::Done);
            continue;
        }
        EXPECT_EQ(out.kind, TransferOutcome::Failed);
        EXPECT_TRUE(out.reason.startsWith(QStringLiteral("cannot read 'z.sock'")))
            << out.reason.toStdString();
        EXPECT_EQ(Entries(From("site")), (QStringList {"a.txt", "z.sock"}));
        EXPECT_TRUE(QFileInfo::exists(From("later.txt")));
        EXPECT_TRUE(Entries(to).isEmpty()) << "the half-made copy is removed, the rest not begun";
    }
    ::close(fd);
}

TEST_F(Transfer, MoveRenamesAndSkipsWhatIsGone)
{
    MakeFolder(From("site"));
    WriteFileBytes(From("site/a.txt"), "a");
    WriteFileBytes(From("b.txt"), "b");
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(From("b.txt")).constData(), &before), 0);
    const QStringList sources = {From("site"), From("b.txt")};
    TransferOutcome out = TransferItems(sources, to, true, Scripted());
    EXPECT_EQ(out.kind, TransferOutcome::Done);
    EXPECT_EQ(out.handled, 2);
    EXPECT_TRUE(Entries(from).isEmpty());
    EXPECT_EQ(ReadFileBytes(To("site/a.txt")), "a");
    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(To("b.txt")).constData(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino) << "a move within one volume is a rename";

    out = TransferItems(sources, to, true, Scripted());
    EXPECT_EQ(out.kind, TransferOutcome::Done);
    EXPECT_EQ(out.handled, 0) << "the second paste finds no sources";
}

TEST_F(Transfer, MovingAFolderOntoOneOfTheSameNameMerges)
{
    MakeFolder(From("site"));
    WriteFileBytes(From("site/a.txt"), "new a");
    WriteFileBytes(From("site/b.txt"), "b");
    MakeFolder(To("site"));
    WriteFileBytes(To("site/a.txt"), "old a");
    WriteFileBytes(To("site/keep.txt"), "keep");
    answers = {ReplaceAnswer::Yes, ReplaceAnswer::No};
    const TransferOutcome out = TransferItems({From("site")}, to, true, Scripted());
    EXPECT_EQ(out.kind, TransferOutcome::Done);
    EXPECT_EQ(asked, (QStringList {"site", "a.txt"}));
    EXPECT_EQ(ReadFileBytes(To("site/a.txt")), "old a") << "No keeps the target's file";
    EXPECT_EQ(ReadFileBytes(To("site/b.txt")), "b");
    EXPECT_EQ(ReadFileBytes(To("site/keep.txt")), "keep");
    EXPECT_EQ(ReadFileBytes(From("site/a.txt")), "new a") << "what was not moved stays";
}

TEST(Trash, ItemsGoToTheTrashOfTheDataHome)
{
    QTemporaryDir dir;
    TemporaryDataHome home(dir.filePath(QStringLiteral("data")));
    const QString file = dir.filePath(QStringLiteral("gone.txt"));
    const QString folder = dir.filePath(QStringLiteral("old"));
    WriteFileBytes(file, "bye");
    MakeFolder(folder + QStringLiteral("/inner"));
    int asked = 0;
    const RemovalOutcome out = SendToTrash({file, folder}, [&] {
        ++asked;
        return false;
    });
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(ReadFileBytes(home.trashFiles() + QStringLiteral("/gone.txt")), "bye");
    EXPECT_TRUE(QFileInfo(home.trashFiles() + QStringLiteral("/old/inner")).isDir());
}
