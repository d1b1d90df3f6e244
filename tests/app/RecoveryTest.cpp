/*
 * Tests of the crash-recovery copies, run against a real window built by RecoveryFixture. The
 * first half types into documents and reads back what RecoveryWriter left in the window's own
 * folder. It covers the writing delays, removal on save, close or clean exit, retries after a
 * failed write, and the title-bar notice while a document has no copy. The second half leaves
 * records behind through LeaveOrphans before the window exists. It then answers the start-up
 * dialog by a timed click and checks the documents, encodings, captions and folders that result.
 */
#include "RecoveryFixture.h"
#include "documents/TextCodec.h"

#include "window/StatusLine.h"
#include "window/WindowTree.h"
#include "controls/KivoMenuButton.h"
#include "support/FileBytes.h"
#include "support/SmallDisk.h"

#include <QFile>
#include <QLabel>
#include <QStringEncoder>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

QByteArray ShiftJis(const QString& text)
{
    // windows-31j is the codec name used for Shift_JIS here; the bytes serve both to write the
    // on-disk file and to compare what a save wrote.
    QStringEncoder encoder("windows-31j");
    return encoder.encode(text);
}

} // namespace

// ---------------------------------------------------------------- writing

using RecoveryWriting = RecoveryFixture;

TEST_F(RecoveryWriting, APauseInTypingWritesTheDocument)
{
    // A 50 ms pause delay and a 60 s longest wait: inside the 5 s wait below, only the pause can
    // cause the write.
    recovery().SetDelays(50, 60000);
    QSignalSpy written(&recovery(), &RecoveryWriter::written);
    Type(QStringLiteral("hello"));
    ASSERT_TRUE(written.wait(5000));
    const QList<RecoveryRecord> records = Written();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].text, QStringLiteral("hello"));
    // A new document is recorded under kUntitledFile with encoding "none".
    EXPECT_EQ(records[0].path, kUntitledFile);
    EXPECT_EQ(records[0].encoding, QStringLiteral("none"));
}

TEST_F(RecoveryWriting, TypingWithoutAPauseIsWrittenAfterTheLongestWait)
{
    // The pause never comes; the longest wait still writes.
    recovery().SetDelays(60000, 100);
    // With the pause at 60 s, the write within 5 s can only come from the 100 ms longest wait.
    QSignalSpy written(&recovery(), &RecoveryWriter::written);
    Type(QStringLiteral("abc"));
    ASSERT_TRUE(written.wait(5000));
    ASSERT_EQ(Written().size(), 1);
    EXPECT_EQ(Written()[0].text, QStringLiteral("abc"));
}

TEST_F(RecoveryWriting, ASavedOrClosedDocumentLeavesNoRecoveryFile)
{
    // Three ways to end the changes: Ctrl+S saves, and Ctrl+Q closes after a No or a Yes, each
    // answer queued for the message box.
    const struct
    {
        const char* name;
        std::deque<QMessageBox::StandardButton> answers;
        QKeyCombination key;
    } cases[] = {
        {"saved", {}, Qt::CTRL | Qt::Key_S},
        {"closed, changes dropped", {QMessageBox::No}, Qt::CTRL | Qt::Key_Q},
        {"closed after saving", {QMessageBox::Yes}, Qt::CTRL | Qt::Key_Q},
    };
    QTemporaryDir files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, named after the case with spaces replaced by underscores.
        const QString path = files.filePath(QString::fromLatin1(c.name).replace(' ', '_'));
        WriteBytes(path, "text\n");
        form->commands().AddFile(path);
        Type(QStringLiteral("more "));
        // Flush(true) writes at once instead of waiting for the delays, so the record is on disk
        // before the key is pressed.
        recovery().Flush(true);
        ASSERT_EQ(Written().size(), 1);
        EXPECT_EQ(Written()[0].path, path);
        answers = c.answers;
        Press(c.key);
        recovery().Flush(true);
        EXPECT_TRUE(Written().isEmpty());
        // An empty `answers` shows the close asked exactly as many questions as were queued.
        EXPECT_TRUE(answers.empty());
        // Closing all documents keeps one case's document from reaching the next case's record
        // count.
        form->commands().MCloseAllClick();
    }
}

TEST_F(RecoveryWriting, ACleanExitLeavesNoRecoveryFiles)
{
    Type(QStringLiteral("first"));
    Press(Qt::CTRL | Qt::Key_N);
    Type(QStringLiteral("second"));
    recovery().Flush(true);
    ASSERT_EQ(Written().size(), 2);
    // One No for each of the two modified documents lets close() succeed without saving.
    answers = {QMessageBox::No, QMessageBox::No};
    ASSERT_TRUE(form->close());
    // Not even the window's own folder is left after a clean exit.
    EXPECT_TRUE(Folders().isEmpty()) << Folders().join(' ').toStdString();
}

TEST_F(RecoveryWriting, AFolderRemovedUnderTheProgramIsMadeAgain)
{
    // The window's folder is removed behind the writer's back before anything is typed.
    ASSERT_TRUE(QDir(recovery().Store().Folder()).removeRecursively());
    Type(QStringLiteral("typed"));
    recovery().Flush(true);
    // Lets any queued work run, so the write that recreated the folder is finished before the
    // folder is read.
    QCoreApplication::processEvents();
    ASSERT_EQ(Written().size(), 1);
    EXPECT_EQ(Written()[0].text, QStringLiteral("typed"));
    EXPECT_EQ(recovery().DocumentsWithoutCopy(), 0);
    EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("recovery"))) << Title().toStdString();
}

// One document too big for the disk (here: for the file-size limit) has no
// copy; the others still get theirs, and it gets its own once it fits.
TEST_F(RecoveryWriting, AFailedWriteIsTriedAgainForThatDocument)
{
    // The third delay is set short here, as in the other tests where a failed write must be tried
    // again.
    recovery().SetDelays(50, 60000, 100);
    std::optional<ScopedFileSizeLimit> limit;
    // Held in an optional so that reset() can lift the limit partway through the test.
    limit.emplace(64 * 1024);
    ASSERT_TRUE(limit->IsSet());

    // 100 KiB of text cannot fit under the 64 KiB limit, so only this document's write fails.
    memo()->SetText(QString(100 * 1024, QLatin1Char('b')));
    Type(QStringLiteral("big "));
    Press(Qt::CTRL | Qt::Key_N);
    Type(QStringLiteral("small"));
    recovery().Flush(true);
    QTRY_COMPARE_WITH_TIMEOUT(recovery().DocumentsWithoutCopy(), 1, 5000);
    EXPECT_EQ(Written().size(), 1);
    EXPECT_EQ(Written().value(0).text, QStringLiteral("small"));
    // The notice gives the count of documents without a copy and the error text of the failed
    // write.
    const QString notice = QStringLiteral("! no recovery copy of 1 document(s): File too large");
    EXPECT_TRUE(Title().contains(notice)) << Title().toStdString();
    // The notice outlasts what is said after it, and typing goes on being
    // written for the other document.
    Type(QStringLiteral(" more"));
    recovery().Flush(true);
    QTRY_COMPARE_WITH_TIMEOUT(
        Written().value(Written().size() - 1).text, QStringLiteral("small more"), 5000);
    EXPECT_TRUE(Title().contains(notice)) << Title().toStdString();

    // Room again: the next try writes it without another keystroke.
    limit.reset();
    QTRY_COMPARE_WITH_TIMEOUT(recovery().DocumentsWithoutCopy(), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(Written().size(), 2, 5000);
    // The typed word comes before the b's, so the copy begins with "big b".
    EXPECT_TRUE(Written()[0].text.startsWith(QStringLiteral("big b")));
    EXPECT_FALSE(Title().contains(QStringLiteral("no recovery copy"))) << Title().toStdString();
    EXPECT_TRUE(Title().endsWith(QStringLiteral("recovery files are written again")))
        << Title().toStdString();
}

// A full disk, made free again while the user does nothing.
TEST_F(RecoveryWriting, AWriteOnAFullDiskIsTriedAgainWhenThereIsRoom)
{
    // A 1 MiB disk; without permission to mount it, the test is skipped.
    SmallDisk disk(1 << 20);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.WhyNot().toStdString();
    recovery().SetDelays(50, 60000, 100);
    // The recovery folder moves to the small disk, which is full.
    ASSERT_EQ(::mount(QFile::encodeName(disk.Path()).constData(),
                  QFile::encodeName(Root()).constData(), nullptr, MS_BIND, nullptr),
        0);
    // Detaches the mount at the end of the test, including when an ASSERT returns early.
    struct Unmount
    {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount {QFile::encodeName(Root())};
    ASSERT_TRUE(disk.FillLeaving(0));

    Type(QStringLiteral("typed on a full disk"));
    QTRY_COMPARE_WITH_TIMEOUT(recovery().DocumentsWithoutCopy(), 1, 5000);
    EXPECT_TRUE(Title().contains(QStringLiteral("! no recovery copy of 1 document(s): ")))
        << Title().toStdString();
    EXPECT_TRUE(Title().contains(QStringLiteral("No space left on device")))
        << Title().toStdString();
    // Freeing the filler is the only change; the retry writes the document with no further
    // keystroke.
    disk.FreeFiller();
    QTRY_COMPARE_WITH_TIMEOUT(recovery().DocumentsWithoutCopy(), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(Written().size(), 1, 5000);
    EXPECT_EQ(Written()[0].text, QStringLiteral("typed on a full disk"));
    EXPECT_FALSE(Title().contains(QStringLiteral("no recovery copy"))) << Title().toStdString();
}

// An encoding chosen after the last keystroke is a change to keep: the
// copy records it.
TEST_F(RecoveryWriting, AnEncodingChosenAfterTheLastEditIsRecorded)
{
    Type(QStringLiteral("text"));
    recovery().Flush(true);
    ASSERT_EQ(Written().size(), 1);
    EXPECT_EQ(Written()[0].encoding, QStringLiteral("none"));
    const WindowTree& t = form->ui();
    // One round each for EUC and JIS; every round must update the single record without any
    // typing.
    for (const auto& [button, name] : {std::pair {t.BtnEUC, "EUC"}, std::pair {t.BtnJIS, "JIS"}}) {
        // Press on the menu button, move over the item, and release on the menu button at the
        // item's position: the choice is made by one drag.
        QTest::mousePress(t.btnMenuEncoding, Qt::LeftButton);
        const QPoint centre = button->rect().center();
        QTest::mouseMove(button, centre);
        QTest::mouseRelease(t.btnMenuEncoding, Qt::LeftButton, Qt::NoModifier,
            t.btnMenuEncoding->mapFromGlobal(button->mapToGlobal(centre)));
        ASSERT_EQ(docs().curEncoding(), QLatin1String(name));
        recovery().Flush(true);
        ASSERT_EQ(Written().size(), 1);
        EXPECT_EQ(Written()[0].encoding, QLatin1String(name));
    }
}

// A settings folder where "recovery" cannot be made.
class RecoveryBlocked : public RecoveryFixture
{
protected:
    void SetUp() override
    {
        // A plain file at the recovery root's path makes creating the folder fail.
        WriteBytes(Root(), "a file in the way");
        RecoveryFixture::SetUp();
    }
};

TEST_F(RecoveryBlocked, TheFirstEditIsToldUntilTheFolderCanBeMade)
{
    recovery().SetDelays(50, 60000, 100);
    Type(QStringLiteral("typed"));
    const QString notice = QStringLiteral("! no recovery copy of 1 document(s): ");
    EXPECT_TRUE(Title().contains(notice)) << Title().toStdString();
    // The failure does not stop editing: the text is typed as usual.
    EXPECT_EQ(memo()->Text(), QStringLiteral("typed"));
    // A new document brings another status message, yet the title keeps the notice.
    Press(Qt::CTRL | Qt::Key_N);
    // Something else was said since.
    EXPECT_FALSE(StatusMessage(form.get()).contains(QLatin1String("recovery")))
        << Title().toStdString();
    EXPECT_TRUE(Title().contains(notice)) << "the notice stays: " << Title().toStdString();

    // With the file gone the folder can be made, and the retry writes the first document.
    ASSERT_TRUE(QFile::remove(Root()));
    QTRY_COMPARE_WITH_TIMEOUT(recovery().DocumentsWithoutCopy(), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(Written().size(), 1, 5000);
    EXPECT_EQ(Written()[0].text, QStringLiteral("typed"));
    EXPECT_FALSE(Title().contains(notice)) << Title().toStdString();
}

// ---------------------------------------------------------------- restoring

// A window started after a crash: records are left before it is made, and
// the dialog is answered with `button`.
class RecoveryStart : public RecoveryFixture
{
protected:
    // No window is made here; Start makes it after leaving records, so TearDown runs only when a
    // form exists.
    void SetUp() override { ASSERT_TRUE(files.isValid()); }
    void TearDown() override
    {
        if (form)
            RecoveryFixture::TearDown();
    }
    void Start(const QList<RecoveryRecord>& left, const QString& button)
    {
        LeaveOrphans(left);
        // The poll is armed before the window is made, so it is already running whenever the
        // dialog appears.
        AnswerDialogWith(button);
        RecoveryFixture::SetUp();
        QTRY_VERIFY_WITH_TIMEOUT(answered, 5000);
    }
    QString FilePath(const QString& name) const { return files.filePath(name); }

    QTemporaryDir files;
};

TEST_F(RecoveryStart, TheThreeAnswers)
{
    const struct
    {
        const char* button;
        QStringList texts; // of the documents afterwards
        int leftOver; // records of the crashed run still on disk
        int adopted; // records in the new window's own folder
    } cases[] = {
        {"Restore", {QStringLiteral("recovered one"), QStringLiteral("untitled two")}, 0, 2},
        {"Discard", {QString()}, 0, 0},
        {"Later", {QString()}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const QString path = FilePath(QStringLiteral("one.txt"));
        WriteBytes(path, "on disk\n");
        Start({Record(path, QStringLiteral("recovered one"), 0),
                  Record(kUntitledFile, QStringLiteral("untitled two"), 1)},
            QString::fromLatin1(c.button));
        // The dialog's rows: name, folder, and size. "recovered one" is 13 characters and 13
        // bytes, hence "13 bytes".
        ASSERT_EQ(listed.size(), 2);
        EXPECT_EQ(listed[0].at(0), QStringLiteral("one.txt"));
        EXPECT_EQ(listed[0].at(1), files.path());
        EXPECT_EQ(listed[0].at(3), QStringLiteral("13 bytes"));
        EXPECT_EQ(Texts(), c.texts);
        recovery().Flush(true);
        // Restore moves both records into the new window's folder; Discard and Later leave it
        // empty.
        EXPECT_EQ(Written().size(), c.adopted);
        int leftOver = 0;
        // Records still in folders other than the window's own: Later keeps both, Restore and
        // Discard keep none.
        for (const QString& folder : Folders()) {
            const QString full = Root() + QLatin1Char('/') + folder;
            if (full != recovery().Store().Folder())
                leftOver += RecoveryStore::ReadFolder(full, false).size();
        }
        EXPECT_EQ(leftOver, c.leftOver);
        if (QString::fromLatin1(c.button) == QLatin1String("Restore")) {
            EXPECT_TRUE(docs().IsModified(0));
            EXPECT_TRUE(docs().IsModified(1));
            EXPECT_EQ(docs().DocumentFiles, QStringList({path, kUntitledFile}));
        }
        // The next start in the same settings folder.
        answers.assign(docs().Count(), QMessageBox::No);
        form->close();
        form.reset();
        answered = false;
        listed.clear();
        QDir(Root()).removeRecursively();
    }
}

TEST_F(RecoveryStart, AShiftJisFileComesBackWithItsEncodingAndLineEnds)
{
    const QString path = FilePath(QStringLiteral("sjis.txt"));
    // The file on disk is Shift_JIS with CR LF line ends, as the record says.
    WriteBytes(path, ShiftJis(QStringLiteral("元の一行目\r\n元の二行目\r\n")));
    RecoveryRecord record = Record(path, QStringLiteral("直した一行目\n二行目"));
    record.encoding = QStringLiteral("SJIS");
    record.lineEnd = LineEnd::CRLF;
    Start({record}, QStringLiteral("Restore"));

    ASSERT_EQ(docs().Count(), 1);
    EXPECT_EQ(docs().DocumentFiles[0], path);
    EXPECT_EQ(docs().DocumentEncodings[0], QStringLiteral("SJIS"));
    EXPECT_EQ(docs().DocumentStates[0].lineEnd, LineEnd::CRLF);
    // The caption's "! " marks a document that came back from a recovery copy.
    EXPECT_TRUE(docs().Caption(0).startsWith(QStringLiteral("! ")));
    EXPECT_EQ(memo()->Text(), QStringLiteral("直した一行目\n二行目"));
    EXPECT_TRUE(form->ui().memoStatus->text().contains(QStringLiteral("SJIS")));

    // Undo brings the file's text back, redo the recovered one.
    Press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(memo()->Text(), QStringLiteral("元の一行目\n元の二行目"));
    Press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(memo()->Text(), QStringLiteral("直した一行目\n二行目"));

    // Save writes the recovered text as Shift_JIS with CR LF.
    Press(Qt::CTRL | Qt::Key_S);
    EXPECT_FALSE(docs().IsModified(0));
    // Decoding the saved bytes finds the encoding and line end again, so the save kept the
    // record's format.
    const DecodedFile saved = DecodeFile(ReadBytes(path));
    EXPECT_EQ(saved.format.encoding, QStringLiteral("SJIS"));
    EXPECT_EQ(saved.format.lineEnd, LineEnd::CRLF);
    EXPECT_TRUE(ReadBytes(path).startsWith(ShiftJis(QStringLiteral("直した一行目\r\n二行目"))));
    recovery().Flush(true);
    // A saved document has no recovery copy left.
    EXPECT_TRUE(Written().isEmpty());
}

TEST_F(RecoveryStart, AnUntitledDocumentComesBackUntitledAndModified)
{
    RecoveryRecord record = Record(kUntitledFile, QStringLiteral("メモ\n二行目"));
    record.encoding = QStringLiteral("EUC");
    Start({record}, QStringLiteral("Restore"));
    ASSERT_EQ(docs().Count(), 1);
    EXPECT_EQ(docs().DocumentFiles[0], kUntitledFile);
    // An untitled document has no file name, and the caption still carries the recovery marker.
    EXPECT_EQ(docs().Caption(0), QStringLiteral("!  "));
    EXPECT_TRUE(docs().IsModified(0));
    EXPECT_EQ(docs().DocumentEncodings[0], QStringLiteral("EUC"));
    EXPECT_EQ(memo()->Text(), QStringLiteral("メモ\n二行目"));
    // It is a document like any other: closing asks, and No drops it.
    answers = {QMessageBox::No};
    Press(Qt::CTRL | Qt::Key_Q);
    // The close asked once, for this one modified document.
    EXPECT_EQ(questions.size(), 1);
    recovery().Flush(true);
    EXPECT_TRUE(Written().isEmpty());
}

TEST_F(RecoveryStart, ADocumentWhoseFileIsGoneIsSavedAgainUnderItsPath)
{
    const QString path = FilePath(QStringLiteral("deleted.txt"));
    Start({Record(path, QStringLiteral("only here now"))}, QStringLiteral("Restore"));
    EXPECT_EQ(docs().DocumentFiles[0], path);
    // The file was never written to disk; the document keeps its path and the caption shows the
    // file's name.
    EXPECT_EQ(docs().Caption(0), QStringLiteral("! deleted.txt"));
    Press(Qt::CTRL | Qt::Key_S);
    // Saving writes straight to the remembered path without asking for a file name.
    EXPECT_EQ(saveDialogs, 0);
    EXPECT_TRUE(ReadBytes(path).startsWith("only here now"));
}

TEST_F(RecoveryStart, NothingLeftBehindMeansNoQuestion)
{
    // No records are left, so the window starts with no dialog to answer.
    RecoveryFixture::SetUp();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The only folder is the one the window made for itself.
    EXPECT_EQ(Folders().size(), 1); // the window's own
}

// Recovery files this program cannot read are left where they are, and the
// user is told once: with nothing else to offer, and beside a dialog for
// the files that can be read.
TEST_F(RecoveryStart, DamagedRecoveryFilesAreKeptAndTold)
{
    const struct
    {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
    } cases[] = {
        {"a byte appended", [](QByteArray b) { return b + "x"; }},
        {"tab x in the header", [](QByteArray b) { return b.replace("\ntab 0\n", "\ntab x\n"); }},
        {"another version's file",
            [](QByteArray b) { return b.replace("KivoEdit recovery 1", "KivoEdit recovery 9"); }},
    };
    for (const auto& c : cases) {
        for (const bool withGoodOne : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withGoodOne ? ", beside a good one" : ", alone"));
            QList<RecoveryRecord> left {
                Record(FilePath(QStringLiteral("bad.txt")), QStringLiteral("damaged"))};
            if (withGoodOne)
                left << Record(kUntitledFile, QStringLiteral("good"), 1);
            LeaveOrphans(left);
            ASSERT_EQ(Folders().size(), 1);
            // LeaveOrphans names the files d1, d2, and so on in list order, so the damaged
            // "bad.txt" record is d1.
            const QString damaged = Root() + QLatin1Char('/') + Folders().at(0) + "/d1.kivorec";
            const QByteArray bytes = c.damage(ReadBytes(damaged));
            WriteBytes(damaged, bytes);

            // Beside a good file, the dialog lists only the good record, and Restore brings back
            // only its text.
            if (withGoodOne) {
                AnswerDialogWith(QStringLiteral("Restore"));
                RecoveryFixture::SetUp();
                QTRY_VERIFY_WITH_TIMEOUT(answered, 5000);
                ASSERT_EQ(listed.size(), 1);
                EXPECT_EQ(Texts(), QStringList {QStringLiteral("good")});
            } else {
                // With only the damaged file, nothing can be offered, so no dialog appears.
                RecoveryFixture::SetUp();
                QCoreApplication::processEvents();
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            }
            // The title reports the count and the full path of the file that could not be read.
            QTRY_COMPARE_WITH_TIMEOUT(Title(),
                kStatusPrefix + QStringLiteral("! 1 recovery file could not be read: ") + damaged,
                5000);
            EXPECT_EQ(ReadBytes(damaged), bytes) << "kept as it was";

            answers.assign(docs().Count(), QMessageBox::No);
            form->close();
            form.reset();
            answered = false;
            listed.clear();
            // Closing the window must not delete the unreadable file either.
            EXPECT_EQ(ReadBytes(damaged), bytes) << "still there after the window closed";
            QDir(Root()).removeRecursively();
        }
    }
}
