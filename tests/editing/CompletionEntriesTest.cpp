// Completion logic: the fragment before the caret, the candidates for it,
// and the Shift_JIS entries file.
#include "editing/CompletionEntries.h"

#include "jconvert/Windows31J.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct FragmentCase
{
    const char* text;
    // -1 is turned into the text's length by the test.
    int caret; // -1: at the end
    const char* fragment;
};

class WordBeforeCaretCases : public ::testing::TestWithParam<FragmentCase>
{
};

TEST_P(WordBeforeCaretCases, FragmentBeforeCaret)
{
    const FragmentCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const qsizetype caret = c.caret < 0 ? text.size() : c.caret;
    EXPECT_EQ(WordBeforeCaret(text, caret), QString::fromUtf8(c.fragment)) << c.text;
}

// "<" begins a fragment, and a space, "=", ">", a line break or a second "<" before it ends it; a
// tab does not, and a caret beyond the text, as in "word" at 5, gives nothing.
INSTANTIATE_TEST_SUITE_P(Examples, WordBeforeCaretCases,
    ::testing::Values(FragmentCase {"<ta", -1, "<ta"}, FragmentCase {"x=<b", -1, "<b"},
        FragmentCase {"abc ", -1, ""}, FragmentCase {"one\ntwo", -1, "two"},
        FragmentCase {"<b>bold", -1, "bold"}, FragmentCase {"a<<x", -1, "<x"},
        FragmentCase {"word", 2, "wo"}, FragmentCase {"word", 0, ""}, FragmentCase {"word", 5, ""},
        FragmentCase {"", 0, ""}, FragmentCase {"<", -1, "<"},
        FragmentCase {"ab\tcd", -1, "ab\tcd"},
        // A character that is not one byte in Shift_JIS ends the fragment;
        // half-width katakana are one byte.
        FragmentCase {"日本<ta", -1, "<ta"}, FragmentCase {"日本ta", -1, "ta"},
        FragmentCase {"ｱｲta", -1, "ｱｲta"}, FragmentCase {"x😀ab", -1, "ab"}));

// The NUL before "b" ends the fragment even though the view runs on past it.
TEST(WordBeforeCaret, StopsAtANulCharacter)
{
    const char16_t text[] = {u'a', u'\0', u'b'};
    EXPECT_EQ(WordBeforeCaret(QStringView(text, 3), 3), QStringLiteral("b"));
}

// Builds a list in the given order, without a file.
CompletionEntries EntriesOf(const QStringList& list)
{
    CompletionEntries entries;
    for (const QString& e : list)
        entries.AddEntry(e);
    return entries;
}

QStringList Rests(const QList<Candidate>& candidates)
{
    QStringList rests;
    for (const Candidate& c : candidates)
        rests << c.rest;
    return rests;
}

// Candidates keep entry order; the empty entry and "x<td>" do not begin with "<t", so they are
// skipped, and each Candidate carries both its rest and the whole entry.
TEST(Candidates, RestsOfTheEntriesBeginningWithTheFragment)
{
    const CompletionEntries entries = EntriesOf({QStringLiteral("<table border=0>"),
        QStringLiteral("<td>"), QStringLiteral("<b>"), QString(), QStringLiteral("x<td>")});
    const QList<Candidate> found = entries.Candidates(u"<t", 20);
    EXPECT_EQ(Rests(found), (QStringList {QStringLiteral("able border=0>"), QStringLiteral("d>")}));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(1).entry, QStringLiteral("<td>"));
    EXPECT_TRUE(entries.Candidates(u"<TD", 20).isEmpty()) << "letter case counts";
    EXPECT_TRUE(entries.Candidates(u"", 20).isEmpty()) << "an empty fragment offers nothing";
}

// There are 26 entries and a limit of 20: the entry equal to "<td" uses one place, leaving 19
// rests, "0>" to "18>".
TEST(Candidates, OnlyTheFirstMatchesCountAndAnEqualEntryCountsUnshown)
{
    QStringList list {QStringLiteral("<td")}; // equal to the fragment
    for (int i = 0; i < 25; ++i)
        list << QStringLiteral("<td%1>").arg(i);
    const CompletionEntries entries = EntriesOf(list);
    const QList<Candidate> found = entries.Candidates(u"<td", 20);
    ASSERT_EQ(found.size(), 19) << "the equal entry takes one of the 20 places";
    EXPECT_EQ(found.first().rest, QStringLiteral("0>"));
    EXPECT_EQ(found.last().rest, QStringLiteral("18>"));

    // An equal entry alone yields an empty list, not one with an empty rest.
    EXPECT_TRUE(EntriesOf({QStringLiteral("<td")}).Candidates(u"<td", 20).isEmpty());
}

// Only the first "b" moves to the front; the second stays last.
TEST(Candidates, MoveToFrontTakesTheFirstOccurrence)
{
    CompletionEntries entries = EntriesOf(
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("b")});
    entries.MoveToFront(QStringLiteral("b"));
    EXPECT_EQ(entries.Entries(),
        (QStringList {
            QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b")}));
}

// Returns the first character that cannot be held, or an empty string if every one can be; a lone
// surrogate is returned as itself.
TEST(FirstCharWithoutShiftJis, FindsTheFirstCharacterShiftJisCannotHold)
{
    EXPECT_EQ(FirstCharWithoutShiftJis(u"<b>日本ｱ"), QString());
    EXPECT_EQ(FirstCharWithoutShiftJis(u"a😀é"), QStringLiteral("😀"));
    EXPECT_EQ(FirstCharWithoutShiftJis(u"aéb"), QStringLiteral("é"));
    EXPECT_EQ(FirstCharWithoutShiftJis(u"\xD800x"), QString(QChar(0xD800))) << "a lone surrogate";
}

class EntriesFile : public ::testing::Test
{
protected:
    // "<missing>" tells an absent file from an empty one.
    QByteArray Read() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void Write(const QByteArray& bytes) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir dir;
    // Must stay declared after dir, since members are built in that order and path reads dir.
    QString path = dir.filePath(QStringLiteral("KivoAutoComplete.dat"));
};

// Loading a missing file leaves the list empty and makes an empty file.
TEST_F(EntriesFile, AMissingFileIsCreatedEmpty)
{
    CompletionEntries entries;
    entries.LoadEntries(path);
    EXPECT_TRUE(entries.Entries().isEmpty());
    EXPECT_EQ(Read(), QByteArray());
}

TEST_F(EntriesFile, ShiftJisEntriesReadAndWriteBack)
{
    const QString japanese = QStringLiteral("<p>日本語のテキスト</p>");
    // Any line end reads as one; empty lines stay as entries.
    Write("<td>\r\n" + EncodeWindows31J(japanese) + "\n\r\n<b>\r<i>");
    CompletionEntries entries;
    entries.LoadEntries(path);
    EXPECT_EQ(entries.Entries(),
        (QStringList {QStringLiteral("<td>"), japanese, QString(), QStringLiteral("<b>"),
            QStringLiteral("<i>")}));
    ASSERT_TRUE(entries.SaveEntries(path));
    // Every line is written back with CRLF, including the last one.
    EXPECT_EQ(Read(), "<td>\r\n" + EncodeWindows31J(japanese) + "\r\n\r\n<b>\r\n<i>\r\n");
}

TEST_F(EntriesFile, AnEntryWithTwoLinesReadsBackAsTwo)
{
    CompletionEntries entries;
    entries.LoadEntries(path);
    entries.AddEntry(QStringLiteral("<ul>\n<li>"));
    ASSERT_TRUE(entries.SaveEntries(path));
    EXPECT_EQ(Read(), QByteArray("<ul>\r\n<li>\r\n"));
    CompletionEntries again;
    again.LoadEntries(path);
    EXPECT_EQ(again.Entries(), (QStringList {QStringLiteral("<ul>"), QStringLiteral("<li>")}));
}

// The file is rewritten outside the object, still 6 bytes; the save starts from the file's present
// lines rather than from the "<td>" that was loaded, and the list in memory follows them.
TEST_F(EntriesFile, EditsMadeToTheFileAreKeptWhenAnEntryIsAdded)
{
    Write("<td>\r\n");
    CompletionEntries entries;
    entries.LoadEntries(path);
    // The file is edited elsewhere (as a document), keeping its size.
    Write("<th>\r\n");
    entries.AddEntry(QStringLiteral("<em>"));
    ASSERT_TRUE(entries.SaveEntries(path));
    EXPECT_EQ(Read(), QByteArray("<th>\r\n<em>\r\n"));
    EXPECT_EQ(entries.Entries(), (QStringList {QStringLiteral("<th>"), QStringLiteral("<em>")}));
}

// With write-only rights, loading cannot read the file; it must not be replaced by an empty one.
// Rights are given back before Read.
TEST_F(EntriesFile, AFileThatCannotBeReadIsNotReplaced)
{
    Write("<keep>\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    CompletionEntries entries;
    entries.LoadEntries(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Read(), QByteArray("<keep>\r\n"));
}

// The save to a folder that does not exist returns false, and the loaded file keeps its bytes.
TEST_F(EntriesFile, AFailedWriteLeavesTheFileAsItWas)
{
    Write("<td>\r\n");
    CompletionEntries entries;
    entries.LoadEntries(path);
    entries.AddEntry(QStringLiteral("<em>"));
    const QString inMissingFolder = dir.filePath(QStringLiteral("gone/KivoAutoComplete.dat"));
    EXPECT_FALSE(entries.SaveEntries(inMissingFolder));
    EXPECT_EQ(Read(), QByteArray("<td>\r\n"));
}

} // namespace
