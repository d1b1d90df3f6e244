// The running window's side of the hand-over, with the real program as the
// later start.
#include "ProgramRunner.h"
#include "app/WindowFixture.h"
#include "app/startup/NamedFiles.h"
#include "app/startup/SingleInstance.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QMessageBox>

namespace {

// The test process owns the window and the listening socket. The real program, started through
// runner, then acts as the later start that hands files over.
class HandOver : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(runner.runtime.isValid());
        instance = std::make_unique<SingleInstance>(SingleInstance::DefaultSocketPath());
        // The default socket path must lie inside runner's runtime folder, which is where the
        // program started by runner will look for it.
        ASSERT_TRUE(instance->SocketPath().startsWith(runner.runtime.path()));
        // Nobody is listening yet, so the hand-over is not delivered and the instance starts
        // listening instead. This is the same path a first start takes.
        const SingleInstance::HandOver first = instance->HandOverOrListen({});
        ASSERT_FALSE(first.delivered);
        ASSERT_TRUE(instance->IsListening()) << instance->ListenError().toStdString();
        // Connects incoming hand-overs to the form. This is only useful once listening has
        // succeeded.
        ServeHandOvers(*instance, *form);
    }

    void TearDown() override
    {
        // The listener is destroyed before the base fixture tears down the window it hands files
        // to.
        instance.reset();
        WindowFixture::TearDown();
    }

    ProgramRunner runner;
    std::unique_ptr<SingleInstance> instance;
};

} // namespace

TEST_F(HandOver, FilesOpenInTheRunningWindowInTheirOrder)
{
    runner.Make(QStringLiteral("a.txt"), "alpha\n");
    // A file named "-x", passed after "--", must reach the window as a file and not as an option.
    runner.Make(QStringLiteral("-x"), "dash\n");
    runner.Make(QStringLiteral("c.html"), "<p>c</p>\n");

    const ProgramRunner::Result r = runner.Run({QStringLiteral("a.txt"), QStringLiteral("--"),
        QStringLiteral("-x"), QStringLiteral("c.html")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // OwnLines keeps only the program's own stderr lines, so an empty result means no error was
    // reported.
    EXPECT_TRUE(ProgramRunner::OwnLines(r.err).isEmpty()) << r.err.toStdString();

    // The first file takes the blank untitled tab, so three files make three tabs, and the last
    // one becomes current.
    EXPECT_EQ(Captions(), (QStringList {"a.txt", "-x", "c.html"})) << "the first in the blank tab";
    EXPECT_EQ(docs().CurrentIndex(), 2);
    // The window receives the full path, resolved against runner's files folder.
    EXPECT_EQ(docs().DocumentFiles.at(1), runner.files.filePath(QStringLiteral("-x")));
    EXPECT_EQ(memo()->Text(), QStringLiteral("<p>c</p>"));
}

TEST_F(HandOver, FilesThatDoNotOpenAreToldToTheLaterStart)
{
    runner.Make(QStringLiteral("b.txt"));
    runner.Make(QStringLiteral("picture.bmp"));
    const QString missing = runner.files.filePath(QStringLiteral("missing.txt"));

    const ProgramRunner::Result r = runner.Run(
        {QStringLiteral("missing.txt"), QStringLiteral("b.txt"), QStringLiteral("picture.bmp")});
    // Exit code 1 means some files failed. There is one stderr line per failure, and the file that
    // can be opened still opens.
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = ProgramRunner::OwnLines(r.err);
    ASSERT_EQ(lines.size(), 2) << r.err.toStdString();
    EXPECT_TRUE(
        lines.at(0).startsWith(QStringLiteral("kivoedit: failed to open \"%1\"").arg(missing)))
        << lines.at(0).toStdString();
    EXPECT_EQ(lines.at(1), QStringLiteral("kivoedit: graphic file"));
    EXPECT_EQ(Captions(), QStringList {"b.txt"});
}

TEST_F(HandOver, AFileAlreadyOpenIsShownAgainNotOpenedTwice)
{
    const QString a = runner.Make(QStringLiteral("a.txt"));
    runner.Make(QStringLiteral("b.txt"));
    ASSERT_EQ(runner.Run({QStringLiteral("a.txt"), QStringLiteral("b.txt")}).exitCode, 0);
    ASSERT_EQ(docs().CurrentIndex(), 1);

    // Running again with the absolute path of the open a.txt selects its tab (index 0) and adds no
    // new tab.
    const ProgramRunner::Result again = runner.Run({a});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(Captions(), (QStringList {"a.txt", "b.txt"}));
    EXPECT_EQ(docs().CurrentIndex(), 0);
}

// --encoding goes along with the files: they are read as told, not as
// detected. A file open with unsaved changes is not read again.
TEST_F(HandOver, TheEncodingGoesAlongWithTheFiles)
{
    // UTF-8 bytes read as EUC give different text. This shows that the encoding the user asked for
    // is used instead of the detected one.
    runner.Make(QStringLiteral("kana.txt"), QStringLiteral("かな\n").toUtf8());
    const ProgramRunner::Result r
        = runner.Run({QStringLiteral("--encoding=euc"), QStringLiteral("kana.txt")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Captions(), QStringList {"kana.txt"});
    EXPECT_EQ(docs().DocumentEncodings.at(0), QStringLiteral("EUC"));
    EXPECT_NE(memo()->Text(), QStringLiteral("かな"));

    // Typing marks the document as modified. A start with another encoding is then refused with
    // one "unsaved changes" line, and the document keeps both EUC and the typed text.
    Type(QStringLiteral("edit "));
    const ProgramRunner::Result modified
        = runner.Run({QStringLiteral("--encoding=utf8"), QStringLiteral("kana.txt")});
    EXPECT_EQ(modified.exitCode, 1);
    const QStringList lines = ProgramRunner::OwnLines(modified.err);
    ASSERT_EQ(lines.size(), 1) << modified.err.toStdString();
    EXPECT_TRUE(lines.first().contains(QLatin1String("unsaved changes")))
        << lines.first().toStdString();
    EXPECT_EQ(docs().DocumentEncodings.at(0), QStringLiteral("EUC"));
    EXPECT_TRUE(memo()->Text().startsWith(QStringLiteral("edit ")));
}

TEST_F(HandOver, AStartWithoutFilesOnlyRaisesTheWindow)
{
    // A start without files brings the minimized window back and adds no tab.
    form->showMinimized();
    const ProgramRunner::Result r = runner.Run({});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(form->isMinimized());
    EXPECT_EQ(docs().Count(), 1);
}

TEST_F(HandOver, FilesWaitWhileTheWindowAsksAQuestion)
{
    runner.Make(QStringLiteral("a.txt"));
    QMessageBox question(QMessageBox::Question, QStringLiteral("KivoEdit"),
        QStringLiteral("Save changes?"), QMessageBox::Yes | QMessageBox::No, form.get());
    // While an application-modal question is shown, the hand-over is refused with exit code 1 and
    // nothing opens. Once it is closed, the same start succeeds.
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &question);

    const ProgramRunner::Result r = runner.Run({QStringLiteral("a.txt")});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = ProgramRunner::OwnLines(r.err);
    ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
    EXPECT_TRUE(lines.first().contains(QLatin1String("waiting for the answer to a question")));
    EXPECT_EQ(docs().Count(), 1);
    EXPECT_EQ(docs().Caption(0), kUntitledCaption);

    question.close();
    EXPECT_EQ(runner.Run({QStringLiteral("a.txt")}).exitCode, 0);
    EXPECT_EQ(Captions(), QStringList {"a.txt"});
}

TEST_F(HandOver, NewWindowStartsAWindowOfItsOwn)
{
    // --new-window does not hand over: it opens its own window, which tells
    // about the missing file itself and keeps running.
    QProcess own;
    // --new-window skips the socket. WaitForError reads the process's stderr until the name
    // appears. The process keeps running, so it is killed at the end.
    runner.Start(own, {QStringLiteral("--new-window"), QStringLiteral("nowhere.txt")});
    const QString err = ProgramRunner::WaitForError(own, QStringLiteral("nowhere.txt"));
    EXPECT_TRUE(err.contains(QLatin1String("nowhere.txt"))) << err.toStdString();
    EXPECT_EQ(own.state(), QProcess::Running);
    EXPECT_EQ(docs().Count(), 1);
    EXPECT_EQ(docs().Caption(0), kUntitledCaption);
    own.kill();
    own.waitForFinished();
}

TEST(SingleInstanceSocket, ALeftoverSocketFileIsReplaced)
{
    ProgramRunner runner;
    const QString path = runner.runtime.filePath(QStringLiteral("kivoedit-test.socket"));
    {
        // A plain file left at the socket path does not accept connections. The hand-over finds no
        // listener, the file is replaced and listening succeeds.
        QFile leftover(path);
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    SingleInstance instance(path);
    const SingleInstance::HandOver r = instance.HandOverOrListen({QStringLiteral("/tmp/a")});
    EXPECT_FALSE(r.delivered);
    EXPECT_TRUE(instance.IsListening()) << instance.ListenError().toStdString();
    EXPECT_TRUE(QFileInfo(path).exists());
}

TEST(SingleInstanceSocket, AFolderThatCannotHoldTheSocketLeavesTheWindowOnItsOwn)
{
    ProgramRunner runner;
    // The socket's parent path is a regular file, so listening fails with a reason in ListenError.
    // The start is still not delivered and goes on alone.
    const QString blocker = runner.Make(QStringLiteral("not-a-folder"));
    SingleInstance instance(blocker + QStringLiteral("/kivoedit.socket"));
    const SingleInstance::HandOver r = instance.HandOverOrListen({});
    EXPECT_FALSE(r.delivered);
    EXPECT_FALSE(instance.IsListening());
    EXPECT_FALSE(instance.ListenError().isEmpty());
}

// "+N FILE" and "FILE:N" handed to the running window open the file with
// the caret at the start of line N; a line past the end gives the last.
TEST_F(HandOver, FilesOpenAtTheLineAsked)
{
    runner.Make(QStringLiteral("lines.txt"), "one\ntwo\nthree\nfour\n");
    runner.Make(QStringLiteral("other.txt"), "a\nb\nc\n");
    // Lines are 1-based on the command line and 0-based in the editor: "+3" puts the caret at
    // index 2. In the three-line file, 99 gives the last line, index 2. Each time the caret is at
    // the line start with nothing selected.
    struct Case
    {
        const char* why;
        QStringList arguments;
        QString caption;
        int line; // 0-based
    } const cases[] = {
        {"+N", {"+3", "lines.txt"}, "lines.txt", 2},
        {"FILE:N of the open file", {"lines.txt:2"}, "lines.txt", 1},
        {"past the end", {"other.txt:99"}, "other.txt", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ProgramRunner::Result r = runner.Run(c.arguments);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(docs().Caption(docs().CurrentIndex()), c.caption);
        EXPECT_EQ(memo()->SelectionStart(), memo()->LineStart(c.line));
        EXPECT_EQ(memo()->SelectionLength(), 0);
    }
    // Later runs reuse the open lines.txt, so there are only two tabs.
    EXPECT_EQ(Captions(), (QStringList {"lines.txt", "other.txt"}));
}
