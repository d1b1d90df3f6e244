/*
 * Tests how a recovery record is turned into bytes and back, and how RecoveryStore keeps such
 * files in one folder per store under a shared root. The store tests run several stores on one
 * temporary root: Open makes the folder and its lock, Write and Remove handle one file per key,
 * ClaimOrphans and Release pass a dead store's files to one store at a time, and DiscardClaimed or
 * Adopt settle them.
 */
#include "documents/RecoveryStore.h"
#include "textengine/TextStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Fills every header field, the time to the millisecond, so round trips compare real values.
RecoveryRecord Record(const QString& path, const QString& text, int tab = 0)
{
    RecoveryRecord r;
    r.path = path;
    r.encoding = QStringLiteral("SJIS");
    r.lineEnd = LineEnd::CRLF;
    r.bom = false;
    r.tab = tab;
    r.time = QDateTime(QDate(2026, 12, 13), QTime(1, 2, 3, 456), Qt::UTC);
    r.text = text;
    return r;
}

// A failed ASSERT returns only from this helper, so the test goes on.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

// ---------------------------------------------------------------- format

struct RoundTrip
{
    const char* name;
    RecoveryRecord record;
};

TEST(RecoveryFormat, EveryFieldSurvivesARoundTrip)
{
    // Spaces and "%41" must come back unchanged, not decoded; tab 7 and a BOM vary what Record
    // fixes.
    RecoveryRecord bomLf = Record(QStringLiteral("/tmp/a b/%41 50%.txt"), QStringLiteral("x"), 7);
    bomLf.encoding = QStringLiteral("UTF8");
    bomLf.lineEnd = LineEnd::LF;
    bomLf.bom = true;
    // A line break must not end the path's header line, and an empty text must still parse.
    RecoveryRecord lfcr = Record(QStringLiteral("/tmp/line\nbreak.txt"), QString(), 2);
    lfcr.lineEnd = LineEnd::LFCR;
    lfcr.encoding = QStringLiteral("none");
    // Blank lines and "length 3" at the text's start must not be read as more header.
    const RoundTrip cases[] = {
        {"untitled, Japanese text",
            Record(QStringLiteral("new and untitled file"),
                QStringLiteral("日本語\nテキスト\n\n末尾"))},
        {"path with spaces and percent signs, BOM", bomLf},
        {"line break in the path, empty text", lfcr},
        {"text holding a header-like blank line",
            Record(QStringLiteral("/x"), QStringLiteral("\n\nlength 3\n\n"))},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        RecoveryRecord back;
        ASSERT_TRUE(ParseRecovery(SerializeRecovery(c.record), &back));
        EXPECT_EQ(back.path, c.record.path);
        EXPECT_EQ(back.encoding, c.record.encoding);
        EXPECT_EQ(back.lineEnd, c.record.lineEnd);
        EXPECT_EQ(back.bom, c.record.bom);
        EXPECT_EQ(back.tab, c.record.tab);
        EXPECT_EQ(back.time, c.record.time);
        EXPECT_EQ(back.text, c.record.text);
        // size counts the body's UTF-8 bytes, not its QChars: "日本語" is 3 QChars but 9 bytes.
        EXPECT_EQ(back.size, c.record.text.toUtf8().size());
    }
}

TEST(RecoveryFormat, DamagedFilesAreRefused)
{
    const QByteArray good
        = SerializeRecovery(Record(QStringLiteral("/f"), QStringLiteral("hello")));
    QByteArray badEnd = good;
    // These replaces rely on the header spelling "lineEnd CRLF", "time 2026" and the path line
    // literally; otherwise the copy stays valid and its case fails.
    badEnd.replace("lineEnd CRLF", "lineEnd XX");
    QByteArray badTime = good;
    badTime.replace("time 2026", "time 20x6");
    QByteArray noPath = good;
    noPath.replace("path /f\n", "");
    // Cut by two bytes or lengthened by one, the body no longer matches its recorded size, so both
    // directions must be refused.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"another program's file", QByteArray("hello\n\nworld")},
        {"cut inside the header", good.left(30)},
        {"cut inside the text", good.left(good.size() - 2)},
        {"longer than recorded", good + "!"},
        {"unknown line end", badEnd},
        {"unreadable time", badTime},
        {"no path", noPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecoveryRecord r;
        EXPECT_FALSE(ParseRecovery(c.bytes, &r));
    }
}

// ---------------------------------------------------------------- store

class RecoveryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The root does not exist yet, so Open has to make it, unless a test plants a file there
    // first.
    QString Root() const { return dir.filePath(QStringLiteral("recovery")); }

    QTemporaryDir dir;
};

TEST_F(RecoveryStoreTest, WritesListsReadsBackAndRemoves)
{
    RecoveryStore store(Root());
    QString error;
    ASSERT_TRUE(store.Open(&error)) << error.toStdString();
    EXPECT_TRUE(store.Folder().startsWith(Root() + QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo::exists(store.Folder() + QStringLiteral("/lock")));

    // d2 is written first yet listed second, so listing ignores write order; tab and key both put
    // d1 first here.
    ASSERT_TRUE(
        store.Write(QStringLiteral("d2"), Record(QStringLiteral("/b"), "second", 1), &error));
    ASSERT_TRUE(
        store.Write(QStringLiteral("d1"), Record(QStringLiteral("/a"), "first", 0), &error));
    // A second write replaces the first.
    ASSERT_TRUE(
        store.Write(QStringLiteral("d1"), Record(QStringLiteral("/a"), "first!", 0), &error));

    const QList<RecoveryRecord> all = RecoveryStore::ReadFolder(store.Folder(), true);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].text, QStringLiteral("first!")); // tab order
    EXPECT_EQ(all[1].text, QStringLiteral("second"));
    // Each record read back names the file it came from, the same path FileFor gives for its key.
    EXPECT_EQ(all[1].file, store.FileFor(QStringLiteral("d2")));

    // Listing without texts still gives the sizes.
    const QList<RecoveryRecord> heads = RecoveryStore::ReadFolder(store.Folder(), false);
    ASSERT_EQ(heads.size(), 2);
    EXPECT_TRUE(heads[0].text.isEmpty());
    // "first!" is 6 UTF-8 bytes, reported though the body was not loaded.
    EXPECT_EQ(heads[0].size, 6);

    store.Remove(QStringLiteral("d1"));
    const QList<RecoveryRecord> left = RecoveryStore::ReadFolder(store.Folder(), true);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].path, QStringLiteral("/b"));

    const QString folder = store.Folder();
    // Close removes the store's whole folder, lock included, so a clean exit leaves nothing to
    // offer.
    store.Close();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A snapshot is encoded chunk by chunk as it is written; the file must hold
// exactly what encoding the joined text at once gives.
TEST_F(RecoveryStoreTest, ASnapshotIsWrittenAsItsWholeTextWouldBe)
{
    RecoveryStore store(Root());
    QString error;
    ASSERT_TRUE(store.Open(&error)) << error.toStdString();
    // 70000 emoji are 140000 UTF-16 units on one line, so chunks split it, possibly between a
    // pair's halves.
    QString pairs;
    for (int i = 0; i < 70000; ++i)
        pairs += QStringLiteral("😀");
    // 20000 short kana lines make many chunks of multi-byte UTF-8 text.
    QString kana;
    for (int i = 0; i < 20000; ++i)
        kana += QStringLiteral("日本語のテキスト %1\n").arg(i);
    // The leading "a" shifts each pair one unit, so with chunks ending at fixed offsets one of the
    // first two cases cuts inside a pair.
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        // One line longer than any chunk, cut between surrogate pairs.
        {"a long line of surrogate pairs", pairs},
        {"the same one unit later", QStringLiteral("a") + pairs},
        {"many chunks of kana lines",
            kana + QStringLiteral("a") + pairs + QStringLiteral("\n") + kana},
        {"empty", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextStore text(c.text);
        RecoveryRecord record = Record(QStringLiteral("/a"), QString());
        // This Write takes the text from the TextStore; the record's own text stays empty.
        ASSERT_TRUE(store.Write(QStringLiteral("d1"), record, text, &error)) << error.toStdString();
        QFile written(store.FileFor(QStringLiteral("d1")));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The expected bytes serialize the joined text in one go, so a seam encoded differently
        // shows as a byte difference.
        record.text = c.text;
        EXPECT_TRUE(written.readAll() == SerializeRecovery(record));
        RecoveryRecord back;
        ASSERT_TRUE(RecoveryStore::ReadFile(store.FileFor(QStringLiteral("d1")), &back));
        EXPECT_TRUE(back.text == c.text);
    }
    // A lone surrogate cannot be encoded; the file still holds a whole,
    // readable record.
    const QString lone
        = QStringLiteral("ab") + QChar(0xD800) + QStringLiteral("cd\n") + QChar(0xDC00);
    // 0xD800 lacks its low half and the final 0xDC00 its high half, so neither has a UTF-8 form.
    const TextStore broken(lone);
    ASSERT_TRUE(
        store.Write(QStringLiteral("d2"), Record(QStringLiteral("/b"), QString()), broken, &error));
    RecoveryRecord back;
    ASSERT_TRUE(RecoveryStore::ReadFile(store.FileFor(QStringLiteral("d2")), &back));
    // What stands in for the lone halves is left open; only the text around them is required.
    EXPECT_TRUE(back.text.startsWith(QStringLiteral("ab")));
    EXPECT_TRUE(back.text.contains(QStringLiteral("cd\n")));
}

TEST_F(RecoveryStoreTest, TornAndForeignFilesAreIgnored)
{
    RecoveryStore store(Root());
    QString error;
    ASSERT_TRUE(store.Open(&error));
    ASSERT_TRUE(store.Write(QStringLiteral("d1"), Record(QStringLiteral("/a"), "kept"), &error));
    const QByteArray whole = SerializeRecovery(Record(QStringLiteral("/b"), "a longer text"));
    // A temporary file an interrupted write left, a recovery file cut short
    // (as a disk that lies about flushing could leave it), and a stranger.
    WriteBytes(store.FileFor(QStringLiteral("d2")) + QStringLiteral(".kivo-Ab12Cd"), whole);
    // Four bytes short, so the body is shorter than its recorded size.
    WriteBytes(store.FileFor(QStringLiteral("d3")), whole.left(whole.size() - 4));
    WriteBytes(store.Folder() + QStringLiteral("/notes.kivorec"), "not a recovery file");

    // Even the header-only listing must notice the cut body without reading the text.
    for (const bool withText : {true, false}) {
        SCOPED_TRACE(withText ? "with texts" : "headers only");
        const QList<RecoveryRecord> records = RecoveryStore::ReadFolder(store.Folder(), withText);
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].path, QStringLiteral("/a"));
    }
}

TEST_F(RecoveryStoreTest, ARunningProgramsFilesAreNeverOffered)
{
    RecoveryStore running(Root());
    QString error;
    ASSERT_TRUE(running.Open(&error));
    ASSERT_TRUE(running.Write(QStringLiteral("d1"), Record(QStringLiteral("/a"), "mine"), &error));

    RecoveryStore second(Root());
    ASSERT_TRUE(second.Open(&error));
    EXPECT_NE(second.Folder(), running.Folder());
    EXPECT_TRUE(RecoveryStore::OwnerAlive(running.Folder()));
    // The only other folder has a live owner, so there is nothing to claim.
    EXPECT_TRUE(second.ClaimOrphans().isEmpty());
    second.Close();
    // The second program's exit leaves the first one's files alone.
    EXPECT_EQ(RecoveryStore::ReadFolder(running.Folder(), true).size(), 1);
}

// A store destroyed without Close stands for a program that died: its lock
// goes with it and its files stay.
TEST_F(RecoveryStoreTest, ADeadProgramsFilesAreClaimedReleasedAndDiscarded)
{
    QString deadFolder;
    {
        RecoveryStore dead(Root());
        QString error;
        ASSERT_TRUE(dead.Open(&error));
        ASSERT_TRUE(
            dead.Write(QStringLiteral("d1"), Record(QStringLiteral("/a"), "one", 0), &error));
        ASSERT_TRUE(
            dead.Write(QStringLiteral("d2"), Record(QStringLiteral("/b"), "two", 1), &error));
        deadFolder = dead.Folder();
    }
    EXPECT_FALSE(RecoveryStore::OwnerAlive(deadFolder));

    RecoveryStore next(Root());
    QString error;
    ASSERT_TRUE(next.Open(&error));
    // The dead folder's two records come back, /a first, and stay held by this store until Release
    // or DiscardClaimed.
    const QList<RecoveryRecord> offered = next.ClaimOrphans();
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0].path, QStringLiteral("/a"));
    EXPECT_EQ(offered[1].size, 3);

    // While claimed, a third program starting does not offer them too.
    RecoveryStore third(Root());
    // third is never opened, yet finds nothing while next holds the claim.
    EXPECT_TRUE(third.ClaimOrphans().isEmpty());

    // "Later": released, still there, offered again.
    next.Release();
    // Once released, the same two records can be claimed by another store.
    EXPECT_EQ(third.ClaimOrphans().size(), 2);
    third.Release();

    // "Discard": gone.
    ASSERT_EQ(next.ClaimOrphans().size(), 2);
    // DiscardClaimed deletes the claimed files and then the emptied dead folder.
    next.DiscardClaimed();
    EXPECT_FALSE(QFileInfo::exists(deadFolder));
    EXPECT_TRUE(next.ClaimOrphans().isEmpty());
}

TEST_F(RecoveryStoreTest, AdoptMovesAnOrphanIntoTheRunningFolder)
{
    QString orphanFile;
    {
        RecoveryStore dead(Root());
        QString error;
        ASSERT_TRUE(dead.Open(&error));
        ASSERT_TRUE(dead.Write(QStringLiteral("d1"), Record(QStringLiteral("/a"), "text"), &error));
        orphanFile = dead.FileFor(QStringLiteral("d1"));
    }
    RecoveryStore next(Root());
    QString error;
    ASSERT_TRUE(next.Open(&error));
    // The file moves under key d5 into this store's folder, keeping its text.
    ASSERT_TRUE(next.Adopt(orphanFile, QStringLiteral("d5"), &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(orphanFile));
    RecoveryRecord r;
    ASSERT_TRUE(RecoveryStore::ReadFile(next.FileFor(QStringLiteral("d5")), &r));
    EXPECT_EQ(r.text, QStringLiteral("text"));
}

TEST_F(RecoveryStoreTest, AnUnwritableRootFailsWithAReason)
{
    // A file where the folder should be: even root cannot make it.
    WriteBytes(Root(), "in the way");
    RecoveryStore store(Root());
    QString error;
    // Open fails with a reason, and Write after a failed Open fails too.
    EXPECT_FALSE(store.Open(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(store.Write(QStringLiteral("d1"), Record(QStringLiteral("/a"), "x"), &error));
}

// Copies of private files: the folders made for them and the files are the
// user's alone, whatever the umask lets other files be.
TEST_F(RecoveryStoreTest, FoldersAndFilesAreTheUsersAlone)
{
    // Under umask 022 new folders would be 0755 and files 0644, so 0700 and 0600 show the store
    // sets modes itself.
    const mode_t mask = ::umask(022);
    // Every folder Open creates on the way, not only the last, must be private.
    const QString root = dir.filePath(QStringLiteral("config/KivoEdit/recovery"));
    RecoveryStore store(root);
    QString error;
    ASSERT_TRUE(store.Open(&error)) << error.toStdString();
    ASSERT_TRUE(store.Write(QStringLiteral("d1"), Record(QStringLiteral("/a"), "secret"), &error));
    ::umask(mask);
    const auto modeOf = [](const QString& path) {
        // Zeroed so a failed stat reads as mode 0 and fails the check instead of reading garbage.
        struct stat st
        {
        };
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    for (const QString& folder : {dir.filePath(QStringLiteral("config")),
             dir.filePath(QStringLiteral("config/KivoEdit")), root, store.Folder()})
        EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
    EXPECT_EQ(modeOf(store.FileFor(QStringLiteral("d1"))), 0600u);
    EXPECT_EQ(modeOf(store.Folder() + QStringLiteral("/lock")), 0600u);
}

// A file that cannot be read is never deleted: not when its folder holds
// nothing else, not when the records beside it are discarded or restored.
TEST_F(RecoveryStoreTest, UnreadableFilesAreReportedAndKept)
{
    QString deadFolder;
    QString damaged;
    {
        RecoveryStore dead(Root());
        QString error;
        ASSERT_TRUE(dead.Open(&error));
        ASSERT_TRUE(dead.Write(QStringLiteral("d1"), Record(QStringLiteral("/a"), "one"), &error));
        ASSERT_TRUE(dead.Write(QStringLiteral("d2"), Record(QStringLiteral("/b"), "two"), &error));
        deadFolder = dead.Folder();
        damaged = dead.FileFor(QStringLiteral("d2"));
    }
    QFile file(damaged);
    // One appended byte makes the body longer than recorded, so the file no longer parses.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("x");
    file.close();
    // Kept to check later that the store never touched the damaged bytes.
    const QByteArray damagedBytes = [&] {
        QFile f(damaged);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    RecoveryStore next(Root());
    QString error;
    ASSERT_TRUE(next.Open(&error));
    QStringList unreadable;
    // The readable record is offered and the damaged file's path is reported through unreadable.
    const QList<RecoveryRecord> offered = next.ClaimOrphans(&unreadable);
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0].path, QStringLiteral("/a"));
    EXPECT_EQ(unreadable, QStringList {damaged});
    // DiscardClaimed removes what was offered; the damaged file, and so its folder, stay.
    next.DiscardClaimed();
    EXPECT_FALSE(QFileInfo::exists(next.FileFor(QStringLiteral("d1"))));
    ASSERT_TRUE(QFileInfo::exists(damaged)) << "kept where it was";
    QFile kept(damaged);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damagedBytes);

    // Alone in its folder, it is still there at the next start, and told.
    for (int start = 0; start < 2; ++start) {
        QStringList again;
        // Each claim offers nothing yet reports the file again, and Release leaves it for the
        // next.
        EXPECT_TRUE(next.ClaimOrphans(&again).isEmpty());
        next.Release();
        EXPECT_EQ(again, QStringList {damaged});
        EXPECT_TRUE(QFileInfo::exists(damaged));
    }
}
