// A program killed with SIGKILL loses nothing that reached a recovery file.
// The parent tests start this test program again as a child process that
// runs one of the DISABLED_ child cases, kill it, and look at what it left.
#include "RecoveryFixture.h"
#include "settings/ConfigFolder.h"

#include <QProcess>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kDocuments = 20;
constexpr int kFilesOnDisk = 10; // the rest are untitled

QString Baseline(int k)
{
    return QStringLiteral("document %1 typed\nsecond line %1").arg(k);
}

// Starts this executable running only `childTest`, with the settings folder
// and the test's files given through the environment, and waits until the
// child prints `ready` `count` times.
std::unique_ptr<QProcess> StartChild(const char* childTest, const QString& configDir,
    const QString& files, const char* ready, int count)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KIVOEDIT_CONFIG_DIR"), configDir);
    env.insert(QStringLiteral("KIVO_TEST_FILES"), files);
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::SeparateChannels);
    child->start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=") + QString::fromLatin1(childTest)});
    if (!child->waitForStarted(10000))
        return nullptr;
    int seen = 0;
    QByteArray pending;
    while (seen < count) {
        if (!child->waitForReadyRead(60000))
            return nullptr; // died or hung
        pending += child->readAllStandardOutput();
        qsizetype at;
        while ((at = pending.indexOf('\n')) >= 0) {
            if (pending.left(at).trimmed() == ready)
                ++seen;
            pending.remove(0, at + 1);
        }
    }
    return child;
}

void KillHard(QProcess& child)
{
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished(10000);
}

void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

// ---------------------------------------------------------------- children

// Types into twenty documents of a real window, waits until the recovery
// files are written, says READY, and goes on typing until it is killed.
TEST(RecoveryKillChild, DISABLED_TypesIntoTwentyDocuments)
{
    const QString files = qEnvironmentVariable("KIVO_TEST_FILES");
    ASSERT_FALSE(files.isEmpty());
    TForm1 form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const auto type = [&](const QString& text) {
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        for (const QChar ch : text) {
            if (ch == QLatin1Char('\n'))
                QTest::keyClick(editor, Qt::Key_Return);
            else
                QTest::keyClicks(editor, QString(ch));
        }
    };
    for (int k = 0; k < kDocuments; ++k) {
        if (k < kFilesOnDisk)
            form.commands().AddFile(files + QStringLiteral("/file%1.txt").arg(k));
        else if (k > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        type((k < kFilesOnDisk ? QStringLiteral("\n") : QString()) + Baseline(k));
    }
    QSignalSpy written(&form.recovery(), &RecoveryWriter::written);
    ASSERT_TRUE(written.wait(30000)); // the pause after typing
    Say("READY");
    for (;;) {
        type(QStringLiteral("+"));
        QTest::qWait(20);
    }
}

// Writes one record over and over, alternating two big texts, saying
// WRITING before each write after the first.
TEST(RecoveryKillChild, DISABLED_WritesOneRecordOverAndOver)
{
    RecoveryStore store(RecoveryStore::RootIn(ConfigFolder()));
    QString error;
    ASSERT_TRUE(store.Open(&error));
    RecoveryRecord record;
    record.path = kUntitledFile;
    record.time = QDateTime::currentDateTimeUtc();
    for (int round = 0;; ++round) {
        record.text = QString(8 * 1024 * 1024, round % 2 ? QLatin1Char('b') : QLatin1Char('a'));
        if (round > 0)
            Say("WRITING");
        ASSERT_TRUE(store.Write(QStringLiteral("d1"), record, &error));
    }
}

// ---------------------------------------------------------------- parents

class RecoveryKill : public RecoveryFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(files.isValid()); }
    void TearDown() override
    {
        if (form)
            RecoveryFixture::TearDown();
    }
    QTemporaryDir files;
};

TEST_F(RecoveryKill, EveryDocumentTypedBeforeTheKillComesBack)
{
    for (int k = 0; k < kFilesOnDisk; ++k) {
        QFile f(files.filePath(QStringLiteral("file%1.txt").arg(k)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("on disk ") + QByteArray::number(k) + "\n");
    }
    auto child = StartChild("RecoveryKillChild.DISABLED_TypesIntoTwentyDocuments", configDir.path(),
        files.path(), "READY", 1);
    ASSERT_NE(child, nullptr) << "the child did not get ready";
    KillHard(*child);
    ASSERT_EQ(child->exitStatus(), QProcess::CrashExit);

    AnswerDialogWith(QStringLiteral("Restore"));
    RecoveryFixture::SetUp();
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    EXPECT_EQ(listed.size(), kDocuments);
    ASSERT_EQ(docs().Count(), kDocuments);
    for (int k = 0; k < kDocuments; ++k) {
        SCOPED_TRACE(k);
        const QString text = docs().Editor(k)->Text();
        QString expected = k < kFilesOnDisk ? QStringLiteral("on disk %1\n").arg(k) : QString();
        expected += Baseline(k);
        // The last document was still being typed into: what came after
        // the last write may be missing.
        if (k == kDocuments - 1)
            EXPECT_TRUE(text.startsWith(expected)) << text.toStdString();
        else
            EXPECT_EQ(text, expected);
        EXPECT_TRUE(docs().IsModified(k));
        EXPECT_EQ(docs().DocumentFiles[k],
            k < kFilesOnDisk ? files.filePath(QStringLiteral("file%1.txt").arg(k)) : kUntitledFile);
    }
}

TEST_F(RecoveryKill, AKillDuringAWriteLeavesThePreviousRecordWhole)
{
    auto child = StartChild("RecoveryKillChild.DISABLED_WritesOneRecordOverAndOver",
        configDir.path(), files.path(), "WRITING", 3);
    ASSERT_NE(child, nullptr);
    KillHard(*child);

    const QStringList folders = Folders();
    ASSERT_EQ(folders.size(), 1);
    const QList<RecoveryRecord> records
        = RecoveryStore::ReadFolder(Root() + QLatin1Char('/') + folders[0], true);
    ASSERT_EQ(records.size(), 1);
    const QString& text = records[0].text;
    ASSERT_EQ(text.size(), 8 * 1024 * 1024);
    EXPECT_TRUE(
        text.count(QLatin1Char('a')) == text.size() || text.count(QLatin1Char('b')) == text.size());
}
