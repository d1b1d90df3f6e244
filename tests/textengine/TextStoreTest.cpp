/*
 * Tests TextLoader and TextStore against plain QStrings. Loading turns CR LF, LF CR, CR and LF
 * into single LF breaks and drops one final break, whether text arrives whole, in pieces, as UTF-8
 * blocks, or as sealed and joined loaders. Loaded text lies in chunks that end at line breaks
 * where lines allow, and no chunk splits a surrogate pair. Edits are checked against the same
 * edits on a QString. Copies must keep their text and share unchanged chunks, and views taken
 * before an edit must keep theirs.
 */
#include "textengine/TextStore.h"
#include "RandomText.h"
#include "documents/LineBreaks.h"
#include "textengine/TextLoader.h"

#include <QStringDecoder>
#include <gtest/gtest.h>
#include <random>

namespace {

// Every line start and every position's line, against the plain text.
void ExpectSameLines(const TextStore& store, const QString& text)
{
    QString why;
    ASSERT_TRUE(store.CheckInvariants(&why)) << qPrintable(why);
    ASSERT_EQ(store.Length(), text.size());
    // There is one more line than there are breaks: empty text has one empty line, and a final
    // '\n' opens an empty last line.
    ASSERT_EQ(store.LineCount(), text.count(u'\n') + 1);
    qsizetype start = 0;
    for (qsizetype line = 0; line < store.LineCount(); ++line) {
        ASSERT_EQ(store.LineStart(line), start) << "line " << line;
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        ASSERT_EQ(store.LineEnd(line), end) << "line " << line;
        ASSERT_EQ(store.LineOf(start), line);
        ASSERT_EQ(store.LineOf(end), line) << "a line break belongs to the line it ends";
        start = end + 1;
    }
}

QString Lf(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

TEST(TextLoad, SplitsLinesAsTheEditorTakesText)
{
    // Each of CR LF, LF CR, CR and LF is one line break; a final one opens
    // no empty line.
    const struct
    {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"", u""},
        {u"a", u"a"},
        {u"a\r\nb", u"a\nb"},
        {u"a\n\rb", u"a\nb"},
        {u"a\rb", u"a\nb"},
        {u"a\nb", u"a\nb"},
        {u"a\r\r\nb", u"a\n\nb"},
        {u"a\n\n\rb", u"a\n\nb"},
        {u"a\r\n\rb", u"a\n\nb"},
        {u"a\n\r\nb", u"a\n\nb"},
        {u"a\r\n", u"a"},
        {u"a\n\n", u"a\n"},
        {u"\r", u""},
        {u"\n\r", u""},
        {u"\r\r", u"\n"},
        {u"x\ny\rz\r\n", u"x\ny\nz"},
    };
    for (const auto& c : cases) {
        const TextStore store = TextLoader::Load(Lf(c.in));
        EXPECT_EQ(store.Text(), Lf(c.out)) << qPrintable(Lf(c.in).toUtf8().toPercentEncoding());
    }
}

TEST(TextLoad, AgreesWithTheEditorsLineBreakRuleOnRandomText)
{
    std::mt19937 rng(7);
    const QChar alphabet[] = {u'a', u'\r', u'\n', u'日'};
    for (int round = 0; round < 300; ++round) {
        QString in;
        const int n = std::uniform_int_distribution<int>(0, 40)(rng);
        for (int i = 0; i < n; ++i)
            in += alphabet[std::uniform_int_distribution<int>(0, 3)(rng)];
        // The reference is NormalizeLineBreaks with one trailing break taken off, matching the
        // load rule that a final break opens no empty line.
        QString expected = NormalizeLineBreaks(in);
        if (expected.endsWith(u'\n'))
            expected.chop(1);
        EXPECT_EQ(TextLoader::Load(in).Text(), expected);
    }
}

TEST(TextLoad, BigTextInPiecesMakesChunksThatEndAtLineBreaks)
{
    std::mt19937 rng(11);
    const QString text = RandomText(rng, 1'000'000);
    TextLoader loader(0);
    // Pieces cut anywhere, even between the CR and LF of one break.
    QString crlf = text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    for (qsizetype at = 0; at < crlf.size(); at += 70'001)
        loader.Append(QStringView(crlf).mid(at, 70'001));
    const TextStore store = loader.Finish();
    // The loader drops the text's final break, so the reference drops it too.
    const QString expected = text.endsWith(u'\n') ? text.chopped(1) : text;
    ExpectSameLines(store, expected);
    EXPECT_EQ(store.Text(), expected);
    EXPECT_GT(store.ChunkCount(), 10);
    int endingAtBreak = 0;
    // Every chunk but the last must end in a break and stay within kMinChunk and kMaxChunk; the
    // last holds what remains and is not checked.
    for (qsizetype i = 0, at = 0; i + 1 < store.ChunkCount(); ++i) {
        at += store.ChunkLength(i);
        endingAtBreak += store.At(at - 1) == u'\n';
        EXPECT_GE(store.ChunkLength(i), TextStore::kMinChunk);
        EXPECT_LE(store.ChunkLength(i), TextStore::kMaxChunk);
    }
    EXPECT_EQ(endingAtBreak, store.ChunkCount() - 1) << "lines here are short";
}

// Text sealed into chunks early (as the thread that decoded it does) and
// text joined on from another loader read as one loader reads them all.
TEST(TextLoad, SealedAndJoinedPartsReadAsOneText)
{
    const struct
    {
        const char16_t* head;
        const char16_t* tail; // joined from a loader of its own, unless empty
        const char16_t* more; // appended after the join
        const char16_t* text;
    } cases[] = {
        {u"a\n", u"", u"", u"a"},
        {u"a\n\n", u"", u"", u"a\n"},
        {u"a\r\n", u"b\r\n", u"", u"a\nb"},
        {u"a\n", u"b\n\n", u"", u"a\nb\n"},
        {u"a\n", u"b", u"c\r\n", u"a\nbc"},
        {u"", u"b\n", u"", u"b"},
        {u"a\n", u"b\n", u"\n", u"a\nb\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.head).toStdString() + "|"
            + QString::fromUtf16(c.tail).toStdString());
        TextLoader loader;
        loader.Append(QString::fromUtf16(c.head));
        // Seal closes the head into chunks before more text comes, and AppendLoader takes over a
        // loader that read its own part. The break ending the head survives the seal and the join,
        // as "a\r\n" then "b\r\n" read "a\nb"; only the break ending all the text is dropped.
        loader.Seal();
        if (*c.tail) {
            TextLoader tail;
            tail.Append(QString::fromUtf16(c.tail));
            loader.AppendLoader(std::move(tail));
        }
        loader.Append(QString::fromUtf16(c.more));
        const TextStore store = loader.Finish();
        ExpectSameLines(store, QString::fromUtf16(c.text));
    }
}

TEST(TextLoad, DecodesStraightIntoTheStore)
{
    // Three lines repeated 20,000 times give 60,000 lines once the final CR LF is dropped.
    const QString text = QStringLiteral("一行目\r\n二行目 ascii\r\n三\r\n").repeated(20'000);
    const QByteArray utf8 = text.toUtf8();
    TextLoader loader(utf8.size());
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Blocks cut inside multi-byte characters.
    for (qsizetype at = 0; at < utf8.size(); at += 4097)
        loader.AppendDecoded(
            decoder, QByteArrayView(utf8).sliced(at, qMin<qsizetype>(4097, utf8.size() - at)));
    const TextStore store = loader.Finish();
    EXPECT_EQ(store.Text(), NormalizeLineBreaks(text).chopped(1));
    EXPECT_EQ(store.LineCount(), 60'000);
}

TEST(TextStore, LongLineRunsOverChunksWithoutSplittingASurrogatePair)
{
    // One line of 200,000 units: pairs at every odd/even alignment.
    QString line;
    // Each "a" plus pair is three units long, so pairs start at alternating even and odd offsets.
    while (line.size() < 200'000)
        line += QString::fromUcs4(U"a\U0001F600");
    const TextStore store = TextLoader::Load(line + QStringLiteral("\nshort"));
    EXPECT_EQ(store.LineCount(), 2);
    EXPECT_EQ(store.LineLength(0), line.size());
    QString scratch;
    EXPECT_EQ(store.LineView(0, scratch), line) << "joined from several chunks";
    EXPECT_EQ(store.LineView(1, scratch), QStringLiteral("short"));
    for (qsizetype i = 0, at = 0; i + 1 < store.ChunkCount(); ++i) {
        at += store.ChunkLength(i);
        // No chunk may end on a high surrogate, which would leave the low half of its pair in the
        // next chunk.
        EXPECT_FALSE(store.At(at - 1).isHighSurrogate()) << "chunk " << i;
    }
}

TEST(TextStore, RandomEditsMatchAPlainString)
{
    std::mt19937 rng(42);
    for (const int size : {0, 50, 70'000}) {
        QString model = RandomText(rng, size);
        TextStore store(model);
        for (int step = 0; step < 300; ++step) {
            // Kinds 0 to 3 insert (kind 0 a 20,000-unit paste), 4 to 6 delete (kind 4 up to 80,000
            // units), 7 and 8 replace up to 40 units, and 9 replaces every "かな".
            const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
            const qsizetype pos = std::uniform_int_distribution<qsizetype>(0, model.size())(rng);
            if (kind < 4) { // type or paste
                const QString text = RandomText(rng, kind == 0 ? 20'000 : 3);
                store.Insert(pos, text);
                model.insert(pos, text);
            } else if (kind < 7) { // delete, sometimes across many chunks
                const qsizetype len
                    = std::uniform_int_distribution<qsizetype>(0, kind == 4 ? 80'000 : 5)(rng);
                // The length may run past the end; QString::remove stops at the end, and the store
                // must read the same.
                store.Remove(pos, len);
                model.remove(pos, len);
            } else if (kind < 9) {
                const qsizetype len = std::uniform_int_distribution<qsizetype>(
                    0, qMin<qsizetype>(40, model.size() - pos))(rng);
                const QString text = RandomText(rng, 4);
                store.Replace(pos, len, text);
                model.replace(pos, len, text);
            } else { // replace-each of a word
                const QString word = QStringLiteral("かな");
                const QString by = step % 2 ? QStringLiteral("X\nY") : QString();
                std::vector<qsizetype> starts;
                for (qsizetype at = model.indexOf(word); at >= 0;
                     at = model.indexOf(word, at + word.size()))
                    starts.push_back(at);
                QString removed;
                // Passing true gives every occurrence the whole replacement, as QString::replace
                // does; removed collects the replaced text, one copy of the word per occurrence.
                store.ReplaceEach(starts, word.size(), by, true, &removed);
                EXPECT_EQ(removed, word.repeated(qsizetype(starts.size())));
                model.replace(word, by);
            }
            // Small texts are fully checked after every step. The large one is fully checked every
            // 40th step and checked by its invariants alone every 10th.
            if (step % 40 == 0 || size < 1000) {
                ExpectSameLines(store, model);
            } else if (step % 10 == 0) {
                ASSERT_TRUE(store.CheckInvariants());
            }
        }
        ExpectSameLines(store, model);
        EXPECT_EQ(store.Text(), model);
        EXPECT_EQ(store.Text(7, 100), model.mid(7, 100));
    }
}

TEST(TextStore, ASnapshotKeepsItsTextWhileTheOriginalChanges)
{
    std::mt19937 rng(3);
    const QString original = RandomText(rng, 500'000);
    TextStore store = TextLoader::Load(original + QStringLiteral("x"));
    const QString loaded = store.Text();
    // Copying the store takes a snapshot that shares every chunk and carries the same version.
    const TextStore snapshot = store;
    EXPECT_EQ(store.UnsharedChunks(), 0) << "a snapshot shares every chunk";
    EXPECT_EQ(snapshot.Version(), store.Version());

    // Read whole in place while the text still lies in its block; once an
    // edit moves a chunk, a whole view is joined, and the snapshot's stays.
    const WholeText inPlace(store);
    EXPECT_EQ(inPlace.View(), loaded);
    QStringView view;
    EXPECT_TRUE(store.WholeView(&view));
    // The loaded text still lies in one block, so WholeView points into the same memory that the
    // WholeText view reads.
    EXPECT_EQ(view.utf16(), inPlace.View().utf16()) << "no copy";

    store.Insert(100, QStringLiteral("typed"));
    EXPECT_EQ(store.UnsharedChunks(), 1) << "one key copies one chunk";
    // After the edit the text no longer lies whole in place, so WholeView fails and WholeText
    // joins a copy.
    EXPECT_FALSE(store.WholeView(&view));
    EXPECT_EQ(WholeText(store).View(), store.Text());
    // The earlier in-place view must keep the loaded text through the edits that follow.
    EXPECT_EQ(inPlace.View(), loaded);
    EXPECT_NE(snapshot.Version(), store.Version());
    store.Remove(0, 300'000);
    std::vector<qsizetype> starts {10, 20, 30};
    store.ReplaceEach(starts, 1, QStringLiteral("#"), true);
    // After a removal and a replace-each, the snapshot still reads the loaded text.
    EXPECT_EQ(snapshot.Text(), loaded);
    EXPECT_TRUE(snapshot.CheckInvariants());
}

TEST(TextStore, ReplaceEachGivesEachOccurrenceItsOwnPieceAndKeepsUntouchedChunksShared)
{
    std::mt19937 rng(5);
    QString model = RandomText(rng, 400'000);
    const QString original = model;
    TextStore store(model);
    const TextStore before = store;
    // Three occurrences near the start, each replaced by its own text; and
    // one that runs over a chunk's end.
    const qsizetype edge = store.ChunkLength(0) - 2;
    std::vector<qsizetype> starts {1, 5, 9, edge};
    const QString pieces = QStringLiteral("AAbbCC\n\n");
    // With false, the eight-unit replacement is split evenly, two units per occurrence: "AA",
    // "bb", "CC", "\n\n".
    store.ReplaceEach(starts, 3, pieces, false);
    // The model is replaced from the last start back, so earlier replacements do not shift later
    // starts.
    for (int i = 3; i >= 0; --i)
        model.replace(starts[std::size_t(i)], 3, pieces.mid(i * 2, 2));
    ExpectSameLines(store, model);
    EXPECT_EQ(store.Text(), model);
    EXPECT_LE(store.UnsharedChunks(), 3) << "only the chunks with occurrences are new";
    EXPECT_EQ(before.Text(), original) << "the copy taken before is untouched";

    // An insertion at the very end of the text.
    const std::vector<qsizetype> atEnd {store.Length()};
    store.ReplaceEach(atEnd, 0, QStringLiteral("!"), true);
    EXPECT_TRUE(store.Text().endsWith(u'!'));
}

// Keys typed in a long line spread over chunks patch the joined copy of the
// line; whatever the edit, every line must still read as in a plain string,
// and a view taken before an edit keeps the text it had.
TEST(TextStore, EditsInAJoinedLongLineReadTheSameAsAPlainString)
{
    std::mt19937 rng(7);
    QString line;
    while (line.size() < 150'000)
        line += QStringLiteral("<p class=\"x\">かな漢字 text</p>");
    QString model = QStringLiteral("first\n") + line + QStringLiteral("\nlast");
    TextStore store(model);
    ASSERT_GT(store.ChunkCount(), 2);
    const auto lineOf = [&](qsizetype n) { return model.split(u'\n')[n]; };
    for (int step = 0; step < 400; ++step) {
        QString scratch;
        const QStringView before = store.LineView(1, scratch);
        const QString beforeCopy = before.toString();
        const qsizetype lineStart = model.indexOf(u'\n') + 1;
        const qsizetype lineEnd = model.indexOf(u'\n', lineStart);
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        // Positions run from the line's start to its end inclusive, so an edit may land just
        // before the line's break.
        qsizetype pos = std::uniform_int_distribution<qsizetype>(lineStart, lineEnd)(rng);
        qsizetype len = 0;
        QString text;
        if (kind < 4) { // a typed key
            text = QString(QChar(u'a' + kind));
        } else if (kind < 6) { // Backspace or Delete
            // One unit is removed, or none when the position is at the line's end.
            len = qMin<qsizetype>(1, lineEnd - pos);
        } else if (kind == 6) { // a word replaced
            len = qMin<qsizetype>(5, lineEnd - pos);
            text = QStringLiteral("置換");
        } else if (kind == 7) { // at the line's very edges
            pos = step % 2 ? lineStart : lineEnd;
            text = QStringLiteral("edge");
        } else if (kind == 8) { // a line break typed, then taken out again
            text = QStringLiteral("\n");
        } else { // outside the line
            // A position in the first line shifts the long line's start without touching the long
            // line itself.
            pos = std::uniform_int_distribution<qsizetype>(0, lineStart - 1)(rng);
            text = QStringLiteral("x");
        }
        store.Replace(pos, len, text);
        model.replace(pos, len, text);
        if (kind == 8) {
            EXPECT_EQ(store.LineView(2, scratch).size(), lineOf(2).size());
            store.Remove(pos, 1);
            model.remove(pos, 1);
        }
        ASSERT_EQ(before, beforeCopy) << "a view taken before the edit keeps its text";
        for (qsizetype n = 0; n < 3; ++n)
            ASSERT_EQ(store.LineView(n, scratch), lineOf(n)) << "step " << step << " line " << n;
    }
    EXPECT_EQ(store.Text(), model);
}
