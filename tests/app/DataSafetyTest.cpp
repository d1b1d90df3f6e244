// Files whose bytes a careless editor would lose or change without a word:
// odd line breaks, characters the editor control cannot hold, one file open
// twice, files changed by other programs, modes, owners and hard links.
#include "FilesFixture.h"

#include "window/PopupMenuPanel.h"
#include "app/startup/NamedFiles.h"
#include "controls/KivoMenuButton.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using DataSafety = Files;

namespace {

// Waits until the file system gives a later modification time, so that a
// rewrite made by a test is seen as a change.
void WaitForANewTimestamp()
{
    QThread::msleep(20);
}

struct stat StatOf(const QString& path)
{
    struct stat st
    {
    };
    stat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

TEST_F(DataSafety, LineBreaksOfMixedStylesAskAndKeepTheMostFrequent)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* question; // part of the question, or nullptr when none
        QByteArray saved; // after an edit undone, and Yes when asked
    };
    const Case cases[] = {
        {"stray-cr.txt", "t\r\r\nx\r\n", "2 CR LF, 1 CR", "t\r\n\r\nx\r\n"},
        {"mostly-lf.txt", "a\r\nb\nc\nd", "1 CR LF, 2 LF", "a\nb\nc\nd\n"},
        {"lf-cr.txt", "a\n\rb", nullptr, "a\n\rb\n\r"},
        {"lone-crlf.txt", "\r\n", nullptr, "\r\n"},
        {"lone-lf.txt", "\n", nullptr, "\n"},
        {"lone-cr.txt", "\r", nullptr, "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        const QString path = Make(QLatin1String(c.name), c.bytes);
        Open(path);
        TouchAndRevert();
        if (c.question)
            answers = {QMessageBox::Yes};
        Save();
        if (c.question) {
            ASSERT_EQ(questions.size(), 1);
            EXPECT_TRUE(questions.at(0).contains(QLatin1String(c.question)))
                << questions.at(0).toStdString();
        } else {
            EXPECT_TRUE(questions.isEmpty());
        }
        EXPECT_EQ(ReadBytes(path), c.saved);
        Press(Qt::CTRL | Qt::Key_Q);
    }
}

TEST_F(DataSafety, CharactersTheEditorTurnsIntoLineBreaksAreAskedAbout)
{
    for (const char* ch : {"\u2029", "\uFDD0"}) {
        questions.clear();
        const QByteArray bytes = QByteArray("a") + ch + "b\n";
        const QString path = Make(QStringLiteral("odd.txt"), bytes);
        Open(path);
        TouchAndRevert();
        answers = {QMessageBox::No};
        Save();
        ASSERT_EQ(questions.size(), 1);
        const QString code = QStringLiteral("U+")
            + QStringLiteral("%1")
                  .arg(QString::fromUtf8(ch).at(0).unicode(), 4, 16, QLatin1Char('0'))
                  .toUpper();
        EXPECT_TRUE(questions.at(0).contains(code)) << questions.at(0).toStdString();
        EXPECT_EQ(ReadBytes(path), bytes) << "No writes nothing";
        answers = {QMessageBox::No};
        Press(Qt::CTRL | Qt::Key_Q);
    }
}

TEST_F(DataSafety, OneFileIsOneDocumentHoweverItIsNamed)
{
    const QString path = Make(QStringLiteral("a.txt"), "lower\n");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    Open(path);
    for (const QString& other : {link, dir.path() + QStringLiteral("/sub/../a.txt"),
             dir.path() + QStringLiteral("//a.txt")}) {
        Open(other);
        EXPECT_EQ(docs().Count(), 1) << other.toStdString();
    }
    // Names that differ in letter case are different files here.
    const QString upper = Make(QStringLiteral("A.txt"), "UPPER\n");
    Open(upper);
    ASSERT_EQ(docs().Count(), 2);
    EXPECT_EQ(memo()->Text(), QStringLiteral("UPPER"));

    // Save As onto the file of another tab is refused and names that tab.
    Type(QStringLiteral("x"));
    savePath = link;
    Press(Qt::SHIFT | Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(ReadBytes(path), QByteArray("lower\n"));
    EXPECT_EQ(form->windowTitle(),
        QStringLiteral(" !KivoEditorPro - ! not saved: \"link.txt\" is open in tab 1 (\"a.txt\")"));
    EXPECT_TRUE(docs().IsModified(1));
}

TEST_F(DataSafety, AFileChangedByAnotherProgramIsNotOverwrittenSilently)
{
    const QString path = Make(QStringLiteral("shared.txt"), "mine\n");
    Open(path);
    WaitForANewTimestamp();
    WriteBytes(path, "theirs, newer\n");

    // Ctrl+S on the unchanged document asks instead of writing old bytes back.
    answers = {QMessageBox::No};
    Save();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.at(0),
        QStringLiteral("\"shared.txt\" was changed on disk by another program. Replace it with "
                       "this document?"));
    EXPECT_EQ(ReadBytes(path), QByteArray("theirs, newer\n"));

    // Coming back to the window reloads the unmodified document.
    form->AppActivate();
    EXPECT_EQ(memo()->Text(), QStringLiteral("theirs, newer"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - reloaded \"shared.txt\""));
    EXPECT_FALSE(docs().IsModified(0));

    // A modified one asks; No keeps the edits, and asks only once.
    Type(QStringLiteral("edit "));
    WaitForANewTimestamp();
    WriteBytes(path, "third\n");
    answers = {QMessageBox::No};
    form->AppActivate();
    form->AppActivate();
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(memo()->Text().startsWith(QStringLiteral("edit ")));
    // Yes at the save question then writes the edits.
    answers = {QMessageBox::Yes};
    Save();
    EXPECT_TRUE(ReadBytes(path).startsWith("edit "));

    // A deleted file leaves its document modified, so closing asks.
    QFile::remove(path);
    form->AppActivate();
    EXPECT_TRUE(docs().IsModified(0));
    answers = {QMessageBox::No};
    Press(Qt::CTRL | Qt::Key_Q);
    EXPECT_EQ(questions.size(), 4);
}

// rm f.txt; mkdir f.txt (or a pipe in its place): the text lives only in
// the editor now, as for a deleted file.
TEST_F(DataSafety, AFileReplacedByAFolderIsADeletedFile)
{
    const struct
    {
        const char* name;
        std::function<bool(const QString&)> replace;
    } cases[] = {
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }},
        {"a named pipe",
            [](const QString& p) { return mkfifo(QFile::encodeName(p).constData(), 0644) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Make(QStringLiteral("f.txt"), "text\n");
        Open(path);
        ASSERT_FALSE(docs().IsModified(0));
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(c.replace(path));
        form->AppActivate();
        EXPECT_TRUE(docs().IsModified(0));
        EXPECT_EQ(memo()->Text(), QStringLiteral("text"));
        EXPECT_EQ(form->windowTitle(),
            QStringLiteral(
                " !KivoEditorPro - ! \"f.txt\" was replaced by something that is not a file"));
        form->AppActivate(); // told once, asked nothing
        EXPECT_TRUE(questions.isEmpty());
        // Saving cannot write over it: the reason, then another name.
        Save();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].message.contains(QLatin1String("not a regular file")));
        EXPECT_EQ(saveDialogs, 1);
        // Closing asks.
        answers = {QMessageBox::No};
        Press(Qt::CTRL | Qt::Key_Q);
        EXPECT_EQ(questions.size(), 1);
        questions.clear();
        errors.clear();
        saveDialogs = 0;
        QDir().rmdir(path);
        QFile::remove(path);
    }
}

// A file the user may write in a folder they may not (the shared folder of
// a web site): Ctrl+S writes it in place.
TEST_F(DataSafety, AWritableFileInAReadOnlyFolderIsSaved)
{
    if (geteuid() == 0)
        GTEST_SKIP()
            << "root writes any folder; SafeFileWriter's tests run this case as another user";
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/page.html");
    WriteBytes(path, "<p>old</p>\n");
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    Open(path);
    Type(QStringLiteral("new"));
    Save();
    chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(ReadBytes(path), QByteArray("new<p>old</p>\n"));
    EXPECT_FALSE(docs().IsModified(0));
    EXPECT_EQ(saveDialogs, 0);
}

TEST_F(DataSafety, ModeOwnerAndHardLinksAreKept)
{
    // A file nobody may write asks first and keeps its mode.
    const QString readOnly = Make(QStringLiteral("ro.txt"), "ro\n");
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    Open(readOnly);
    Type(QStringLiteral("x"));
    answers = {QMessageBox::No};
    Save();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.at(0), QStringLiteral("\"ro.txt\" is read-only. Replace it anyway?"));
    EXPECT_EQ(ReadBytes(readOnly), QByteArray("ro\n"));
    answers = {QMessageBox::Yes};
    Save();
    EXPECT_EQ(ReadBytes(readOnly), QByteArray("xro\n"));
    EXPECT_EQ(StatOf(readOnly).st_mode & 07777, 0444u);

    // Another user's file keeps its owner where the program may set it.
    if (geteuid() == 0) {
        const QString theirs = Make(QStringLiteral("theirs.txt"), "t\n");
        ASSERT_EQ(chown(QFile::encodeName(theirs).constData(), 4321, 4321), 0);
        Open(theirs);
        Type(QStringLiteral("x"));
        Save();
        EXPECT_EQ(ReadBytes(theirs), QByteArray("xt\n"));
        EXPECT_EQ(StatOf(theirs).st_uid, 4321u);
        EXPECT_EQ(StatOf(theirs).st_gid, 4321u);
    }

    // Every name of a hard-linked file sees the new text.
    const QString a = Make(QStringLiteral("linked-a.txt"), "old\n");
    const QString b = dir.filePath(QStringLiteral("linked-b.txt"));
    ASSERT_EQ(link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
    Open(a);
    Type(QStringLiteral("new "));
    Save();
    EXPECT_EQ(ReadBytes(a), QByteArray("new old\n"));
    EXPECT_EQ(ReadBytes(b), QByteArray("new old\n"));
    EXPECT_EQ(StatOf(a).st_ino, StatOf(b).st_ino);
    EXPECT_FALSE(QDir(dir.path())
                     .entryList(QDir::Files | QDir::Hidden)
                     .join(QLatin1Char(' '))
                     .contains(QLatin1String("kivo-")))
        << "the copy beside it is removed";
}

TEST_F(DataSafety, ANameBeginningWithABangIsNotAModifiedDocument)
{
    const QString path = Make(QStringLiteral("!notes.txt"), "n\n");
    Open(path);
    EXPECT_EQ(docs().Caption(0), QStringLiteral("!notes.txt"));
    EXPECT_FALSE(docs().IsModified(0));
    Press(Qt::SHIFT | Qt::CTRL | Qt::Key_A);
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro -  saved 0 out of 1 files"));
    Type(QStringLiteral("x"));
    EXPECT_EQ(docs().Caption(0), QStringLiteral("! !notes.txt"));
    Save();
    EXPECT_EQ(docs().Caption(0), QStringLiteral("!notes.txt"));
    Press(Qt::CTRL | Qt::Key_Q);
    EXPECT_TRUE(questions.isEmpty()) << "an unchanged document closes without a question";
}

TEST_F(DataSafety, OnlyRegularFilesOpen)
{
    const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Open(fifo);
    EXPECT_EQ(docs().Count(), 1);
    EXPECT_EQ(docs().Caption(0), QStringLiteral(" "));
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - ! not a regular file"));
}

// Half-width katakana alone read as EUC-JP can be read again as Shift_JIS by
// choosing the encoding with Shift held.
TEST_F(DataSafety, ShiftWithAnEncodingReopensTheFileInIt)
{
    const QString path = Copy("kana.sjis.txt");
    Open(path);
    ASSERT_EQ(docs().curEncoding(), QStringLiteral("EUC"));
    const WindowTree& t = form->ui();
    QTest::mousePress(t.btnMenuEncoding, Qt::LeftButton);
    const QPoint sjis = t.BtnSJIS->rect().center();
    QTest::mouseMove(t.BtnSJIS, sjis);
    QTest::mouseRelease(t.btnMenuEncoding, Qt::LeftButton, Qt::ShiftModifier,
        t.btnMenuEncoding->mapFromGlobal(t.BtnSJIS->mapToGlobal(sjis)));
    EXPECT_EQ(docs().curEncoding(), QStringLiteral("SJIS"));
    EXPECT_FALSE(docs().IsModified(0));
    EXPECT_EQ(memo()->Text(), QStringLiteral("ｱｲｳｴｵｶﾞｷﾞ"));
    EXPECT_EQ(form->windowTitle(),
        QStringLiteral(" !KivoEditorPro - reopened \"kana.sjis.txt\" as SJIS"));
}

// kivoedit --encoding=sjis FILE reads the named file that way.
TEST_F(DataSafety, NamedFilesCanBeReadInAGivenEncoding)
{
    const QString path = Copy("kana.sjis.txt");
    OpenNamedFiles(*form, {path});
    ASSERT_EQ(docs().curEncoding(), QStringLiteral("EUC"));
    ReadNamedFilesAs(*form, {path}, QStringLiteral("SJIS"));
    EXPECT_EQ(docs().curEncoding(), QStringLiteral("SJIS"));
    EXPECT_EQ(form->ui().btnMenuEncoding->caption(), QStringLiteral("SJIS"));
    EXPECT_EQ(memo()->Text(), QStringLiteral("ｱｲｳｴｵｶﾞｷﾞ"));
    EXPECT_FALSE(docs().IsModified(0));
}
