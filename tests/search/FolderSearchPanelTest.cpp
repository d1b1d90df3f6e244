// The folder search in the window: the button in the search strip, the
// results document, and opening a result by double-click and F12.
#include "SearchFixture.h"
#include "files/FilesPanel.h"
#include "files/TKivoFileListBox.h"
#include "jconvert/JConvert.h"
#include "jconvert/Windows31J.h"
#include "search/FolderSearchCommand.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Encodes text as Windows-31J, so the test files are in the SJIS encoding the search has to
// detect.
QByteArray Sjis(const QString& text)
{
    return EncodeWindows31J(text);
}

// Converts the SJIS bytes to EUC, so one test file is in a second Japanese encoding.
QByteArray Euc(const QString& text)
{
    const QByteArray s = Sjis(text);
    return QByteArray::fromStdString(SjisToEuc(std::string_view(s.constData(), size_t(s.size()))));
}

const QString kWord = u"検索語"_s;

class FolderSearchPanel : public SearchFixture
{
protected:
    // Three files are written: a.html in SJIS with one hit, sub/b.txt in EUC with CRLF line ends
    // and two hits on its third line, and c.txt in UTF-8 with none. This gives 3 files searched, 2
    // with hits and 3 hits.
    void SetUp() override
    {
        SearchFixture::SetUp();
        ASSERT_TRUE(site.isValid());
        QDir().mkpath(site.filePath(u"sub"_s));
        WriteBytes(site.filePath(u"a.html"_s),
            Sjis(u"<p>一行目</p>\n<p>二行目の"_s + kWord + u"</p>\n"_s));
        WriteBytes(site.filePath(u"sub/b.txt"_s),
            Euc(u"始め\r\n中\r\n終わりに"_s + kWord + u"と"_s + kWord + u"\r\n"_s));
        WriteBytes(site.filePath(u"c.txt"_s), u"何もない\n"_s.toUtf8());
        // The folder the user has gone to in the Files panel.
        form->files().FL->SetFolder(site.path());
    }

    FolderSearchCommand& command() { return form->folderSearch(); }

    // Ctrl+F, the search text typed, the button clicked; waits for the end.
    void SearchFolder(const QString& text)
    {
        OpenPanel();
        TypeInto(s().MemoFind, text);
        // The spy is made before the click, so a search that ends quickly still has its finished
        // signal recorded.
        QSignalSpy done(&command(), &FolderSearchCommand::finished);
        Click(s().BtnFolderSearch);
        ASSERT_TRUE(done.wait(30000)) << "the search did not end";
    }

    // Double-clicks the middle of text line `line` of the current editor.
    void DoubleClickLine(int line) { ClickLine(line, true); }

    // Scans every pixel row of the viewport at x = 2 and notes the first and last rows that map to
    // the given line, then clicks halfway between them. Because x is at the left edge, a single
    // click puts the caret at the start of the line.
    void ClickLine(int line, bool twice = false)
    {
        QWidget* viewport = memo()->viewport();
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < viewport->height(); ++y) {
            int at = -1;
            int column = -1;
            memo()->TextPointAt(QPoint(2, y), &at, &column);
            if (at == line) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        ASSERT_GE(top, 0) << "line " << line << " is not on screen";
        const QPoint middle(2, (top + bottom) / 2);
        if (twice)
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, middle);
        else
            QTest::mouseClick(viewport, Qt::LeftButton, {}, middle);
    }

    QTemporaryDir site;
};

} // namespace

TEST_F(FolderSearchPanel, WritesEveryHitIntoANewDocument)
{
    const int before = docs().Count();
    SearchFolder(kWord);
    EXPECT_EQ(docs().Count(), before + 1);
    EXPECT_EQ(docs().CurrentIndex(), before);
    const QStringList lines = memo()->Text().split(u'\n');
    ASSERT_GE(lines.size(), 6) << memo()->Text().toStdString();
    EXPECT_EQ(lines.at(0), u"Folder search in "_s + site.path());
    EXPECT_TRUE(lines.at(1).startsWith(u"Search text: "_s + kWord)) << lines.at(1).toStdString();
    // Each result is path:line:column with 1-based numbers. In a.html, "<p>二行目の" is 7 characters,
    // so the hit is at column 8. In b.txt, "終わりに" is 4 characters, giving column 5, and 4 + 3 + 1
    // = 8 characters come before the second hit, giving column 9.
    EXPECT_EQ(lines.mid(2, 3),
        (QStringList {site.filePath(u"a.html"_s) + u":2:8: <p>二行目の"_s + kWord + u"</p>"_s,
            site.filePath(u"sub/b.txt"_s) + u":3:5: 終わりに"_s + kWord + u"と"_s + kWord,
            site.filePath(u"sub/b.txt"_s) + u":3:9: 終わりに"_s + kWord + u"と"_s + kWord}));
    EXPECT_TRUE(lines.at(5).startsWith(
        u"3 files searched, 2 files with hits, 3 hits, 0 files not readable, "_s))
        << lines.at(5).toStdString();
    // The results document counts as unmodified, so closing it does not ask to save.
    EXPECT_FALSE(docs().IsModified(docs().CurrentIndex())) << "nothing to save in the results";
    EXPECT_EQ(Status(), StatusOf(u"folder search: 3 hits in 2 files"_s));
}

TEST_F(FolderSearchPanel, ABadPatternSaysWhyAndMakesNoDocument)
{
    // Pressing the regex button makes "(abc" an unbalanced pattern, so the search must stop before
    // making a document and report the reason in the status.
    s().BtnRegex->setDown(true);
    OpenPanel();
    TypeInto(s().MemoFind, u"(abc"_s);
    const int before = docs().Count();
    Click(s().BtnFolderSearch);
    EXPECT_EQ(docs().Count(), before);
    EXPECT_TRUE(Status().startsWith(StatusOf(u"! bad pattern: "_s))) << Status().toStdString();
}

// A double-click on a result line opens its file at the hit, selected;
// F12 on another line does the same, and a file already open is reused.
TEST_F(FolderSearchPanel, ResultLinesOpenTheirFileAtTheHit)
{
    SearchFolder(kWord);
    const int results = docs().CurrentIndex();
    DoubleClickLine(3);
    EXPECT_EQ(docs().Caption(docs().CurrentIndex()), u"b.txt"_s);
    EXPECT_EQ(docs().curEncoding(), u"EUC"_s);
    EXPECT_EQ(memo()->SelectedText(), kWord);
    EXPECT_EQ(memo()->SelectionStart(), memo()->LineStart(2) + 4);
    const int opened = docs().Count();

    // Back to the results, a click on the third result, F12.
    docs().TabChange(results);
    ClickLine(4);
    // Confirms the single click left the caret at the start of the line, because F12 acts on the
    // caret's line.
    ASSERT_EQ(memo()->LineStart(4), memo()->SelectionStart());
    QTest::keyClick(memo(), Qt::Key_F12);
    EXPECT_EQ(docs().Caption(docs().CurrentIndex()), u"b.txt"_s);
    EXPECT_EQ(docs().Count(), opened) << "the open tab is reused";
    EXPECT_EQ(memo()->SelectionStart(), memo()->LineStart(2) + 8);
    EXPECT_EQ(memo()->SelectedText(), kWord);

    docs().TabChange(results);
    QTest::keyClick(memo(), Qt::Key_Up);
    QTest::keyClick(memo(), Qt::Key_Up); // to the first result, line 2
    QTest::keyClick(memo(), Qt::Key_F12);
    EXPECT_EQ(docs().Caption(docs().CurrentIndex()), u"a.html"_s);
    EXPECT_EQ(docs().curEncoding(), u"SJIS"_s);
    EXPECT_EQ(memo()->SelectionStart(), memo()->LineStart(1) + 7);
    EXPECT_EQ(memo()->SelectedText(), kWord);

    // A header line names no file: nothing opens.
    docs().TabChange(results);
    const int count = docs().Count();
    DoubleClickLine(0);
    EXPECT_EQ(docs().CurrentIndex(), results);
    EXPECT_EQ(docs().Count(), count);
}

TEST_F(FolderSearchPanel, EscapeCancelsARunningSearch)
{
    // 3000 files of 400 lines each make the search long enough to be still running when Escape is
    // pressed.
    for (int i = 0; i < 3000; ++i)
        WriteBytes(site.filePath(u"f%1.txt"_s.arg(i, 4, 10, QChar(u'0'))),
            Sjis(u"あいうえお\n"_s.repeated(400) + kWord));
    OpenPanel();
    TypeInto(s().MemoFind, kWord);
    QSignalSpy done(&command(), &FolderSearchCommand::finished);
    Click(s().BtnFolderSearch);
    ASSERT_TRUE(command().Running());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(done.wait(30000));
    const QStringList lines = memo()->Text().split(u'\n');
    const QString summary = lines.filter(u"files searched"_s).value(0);
    EXPECT_TRUE(summary.startsWith(u"cancelled: "_s)) << memo()->Text().left(300).toStdString();
    // Had the search run to the end, one hit from each of the 3000 files would give more than 3000
    // lines, so fewer lines shows it stopped early.
    EXPECT_LT(lines.size(), 3000);
}

// Hits keep coming in below while the reader stays at the header.
TEST_F(FolderSearchPanel, TheHeaderStaysInViewWhileHitsComeIn)
{
    for (int i = 0; i < 200; ++i)
        WriteBytes(
            site.filePath(u"many-%1.txt"_s.arg(i, 3, 10, QChar(u'0'))), Sjis(kWord + u"\n"_s));
    SearchFolder(kWord);
    // More than 200 result lines overflow the view, yet the top line, the caret and an empty
    // selection must stay at the header.
    ASSERT_GT(memo()->LineCount(), 200);
    EXPECT_EQ(memo()->TopLine(), 0);
    EXPECT_EQ(memo()->SelectionStart(), 0);
    EXPECT_EQ(memo()->SelectionLength(), 0);
}
