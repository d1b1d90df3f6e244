// The Browser panel in the real window with the real engine: the preview
// follows the current document, links open files, history, refresh after
// saving, the whole client area, and Ctrl+B.
#include "PreviewFixture.h"

#include "browser/PreviewBrowserLoader.h"
#include "browser/WebPreviewBrowser.h"

#include <QDesktopServices>

namespace {

// The shared fixture, under the name these tests use.
class Preview : public PreviewFixture
{
};

} // namespace

// The browser is made only when the panel first shows. Switching tabs before that neither creates
// it nor records a preview. The second ClickTab(0) makes index.html current, so the first show
// loads it.
TEST_F(Preview, EngineStartsOnlyWhenThePanelFirstShows)
{
    const QString page = Write(QStringLiteral("index.html"), Page(QStringLiteral("Index")));
    Drop(page);
    Drop(Write(QStringLiteral("notes.txt"), QStringLiteral("notes")));
    ClickTab(0);
    EXPECT_EQ(browser(), nullptr) << "no browser while the panel never showed";
    EXPECT_TRUE(preview().LastPreviewed.isEmpty());

    ClickTab(0);
    ShowBrowser();
    EXPECT_TRUE(t().pnlIE->isVisible());
    EXPECT_TRUE(WaitForLoad(page));
    EXPECT_EQ(preview().LastPreviewed, page);
    EXPECT_EQ(browser()->HostFlags(), 0x4000u);
    EXPECT_EQ(browser()->DownloadControl(), 0x70u);
}

// Without the engine's library the panel still opens; the status line
// says why there is no page, and the editor goes on.
TEST_F(Preview, AMissingEngineIsReportedAndTheEditorGoesOn)
{
    PreviewBrowserLoader::UseLinkedPreviewBrowser(nullptr); // and none beside the tests
    const QString page = Write(QStringLiteral("index.html"), Page(QStringLiteral("Index")));
    Drop(page);
    Click(t().btnIE);
    EXPECT_TRUE(t().pnlIE->isVisible());
    EXPECT_EQ(browser(), nullptr);
    // With no linked maker, showing the panel falls back to the candidate files. The expected
    // status line lists every candidate joined by ", " and ends with " not found".
    EXPECT_TRUE(StatusShowed(QStringLiteral("! the preview cannot start: ")
        + PreviewBrowserLoader::Candidates().join(QStringLiteral(", "))
        + QStringLiteral(" not found")));
    // Puts the linked maker back so later tests find a browser again.
    PreviewBrowserLoader::UseLinkedPreviewBrowser(&MakeWebPreviewBrowser);
    EXPECT_EQ(docs().curFile(), page);
}

// The engine joins the window as it is: the same native window, so the
// window neither flickers nor loses its maximised state.
TEST_F(Preview, FollowsTheCurrentDocument)
{
    // The upper-case extension checks that the preview matches .HTML without case.
    const QString index
        = Write(QStringLiteral("index.HTML"), Page(QStringLiteral("Index Page"), "hello"));
    const QString notes = Write(QStringLiteral("notes.txt"), QStringLiteral("plain"));
    Drop(index);
    Drop(notes);
    ShowBrowser();
    // notes.txt was dropped last, so it is current when the panel shows. The preview therefore
    // starts on about:blank with nothing recorded as previewed.
    ASSERT_TRUE(WaitForLoad(Blank())) << "a .txt document shows the empty page";
    EXPECT_TRUE(preview().LastPreviewed.isEmpty());

    ClickTab(0);
    ASSERT_TRUE(WaitForLoad(index));
    EXPECT_EQ(browser()->LocationURL(), QUrl::fromLocalFile(index));
    EXPECT_TRUE(WaitFor([&] { return StatusShowed(QStringLiteral("Index Page")); }))
        << "the page's title on the status line";
    EXPECT_EQ(preview().LastPreviewed, index);
    EXPECT_EQ(docs().curFile(), index) << "the completion does not move to another document";

    // Counting from here limits the wait to new loads, because an earlier about:blank load is
    // already in loads.
    const size_t before = loads.size();
    ClickTab(1);
    ASSERT_TRUE(WaitForLoad(Blank(), before));
    EXPECT_EQ(browser()->LocationURL(), Blank());
    EXPECT_EQ(preview().LastPreviewed, index) << "an empty page leaves the last preview";
    EXPECT_EQ(docs().curFile(), notes);
}

// Each round writes folder/b.html and a page that links to it by the folder's name: plain, with a
// space, or Japanese. The click must turn the link's address back into that path and open it as a
// new current tab captioned b.html.
TEST_F(Preview, LinkOpensItsFileAsTheCurrentDocument)
{
    // Folder names as they appear in links: plain, with a space, Japanese.
    const QStringList folders
        = {QStringLiteral("site"), QStringLiteral("my site"), QStringLiteral("サイト")};
    ShowBrowser();
    for (int i = 0; i < folders.size(); ++i) {
        SCOPED_TRACE(folders[i].toStdString());
        const QString target = Write(folders[i] + QStringLiteral("/b.html"), Page("B"));
        const QString from = Write(QStringLiteral("from%1.html").arg(i),
            Page(QStringLiteral("A"), Link(folders[i] + QStringLiteral("/b.html"))));
        const size_t before = loads.size();
        Drop(from);
        ASSERT_TRUE(WaitForLoad(from, before));
        // The count taken before the click shows that the link adds exactly one document.
        const int count = docs().Count();

        ClickPage();
        ASSERT_TRUE(WaitFor([&] { return docs().curFile() == target; }))
            << "current: " << docs().curFile().toStdString();
        EXPECT_EQ(docs().Count(), count + 1);
        EXPECT_EQ(docs().Caption(docs().CurrentIndex()), QStringLiteral("b.html"));
        EXPECT_TRUE(StatusShowed(target)) << "the link's path on the status line";
        EXPECT_EQ(preview().LastPreviewed, target);
        // After the link opens its file, the keyboard focus must be in the new document's editor,
        // not left in the page.
        EXPECT_EQ(QApplication::focusWidget(), docs().CurrentEditor())
            << "the keyboard goes back to the editor";
    }
}

// Navigations the preview did not start itself, as a page's links make.
TEST_F(Preview, FragmentLinksOpenTheFileUnlessItIsShownAlready)
{
    // shown is previewed first so that LastPreviewed names it, which decides the first case below.
    const QString shown = Write(QStringLiteral("b.html"), Page("B", "<p id=part>part</p>"));
    const QString other = Write(QStringLiteral("c.html"), Page("C", "<p id=x>x</p>"));
    const QString notes = Write(QStringLiteral("notes.txt"), QStringLiteral("plain"));
    Drop(shown);
    Drop(notes);
    ShowBrowser();
    ClickTab(0);
    ASSERT_TRUE(WaitForLoad(shown));
    ASSERT_EQ(preview().LastPreviewed, shown);

    struct Case
    {
        QString address;
        QString current; // the current document afterwards
    };
    // A fragment into the last previewed file stays within the page and leaves notes current. A
    // fragment into another file opens that file without its "#x". A plain address opens its file
    // even when it was the last preview.
    const Case cases[] = {
        {QStringLiteral("b.html#part"), notes}, // b.html is the last preview
        {QStringLiteral("c.html#x"), other}, // opened without its "#" part
        {QStringLiteral("b.html"), shown}, // a whole file always opens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        size_t before = loads.size();
        // Each case starts from notes so that a change of document can be seen; the blank page
        // notes shows must finish loading first.
        if (docs().curFile() != notes) {
            ClickTab(docs().IndexOfFile(notes));
            ASSERT_TRUE(WaitForLoad(Blank(), before));
        }
        before = loads.size();
        // Resolving against the folder URL with its trailing "/" keeps the site folder in the
        // address, so "c.html#x" lands beside b.html.
        const QUrl url
            = QUrl::fromLocalFile(site.path() + QStringLiteral("/")).resolved(QUrl(c.address));
        browser()->Navigate2(url);
        ASSERT_TRUE(WaitForLoad(url, before));
        // The file opens from the navigation's own handler, which a busy
        // machine may run after the load is reported.
        WaitFor([&] { return docs().curFile() == c.current; }, 5000);
        EXPECT_EQ(docs().curFile(), c.current);
        // No tab may exist for the literal path with "#" in it, such as the site's b.html#part.
        if (c.address.contains('#')) {
            EXPECT_EQ(docs().IndexOfFile(site.filePath(c.address)), -1)
                << "no document with a \"#\" in its path";
        }
    }
}

TEST_F(Preview, BackAndForwardFollowTheHistory)
{
    // notes is dropped first, so it is tab 0 and index.html is shown first, leaving nothing to go
    // back to.
    const QString index = Write(QStringLiteral("index.html"), Page(QStringLiteral("Index")));
    const QString notes = Write(QStringLiteral("notes.txt"), QStringLiteral("plain"));
    Drop(notes);
    Drop(index);
    ShowBrowser();
    ASSERT_TRUE(WaitForLoad(index));
    EXPECT_FALSE(preview().BtnBack->isEnabled());
    EXPECT_FALSE(preview().BtnForward->isEnabled());

    // Switching to notes adds about:blank to the history, which enables Back only.
    ClickTab(0);
    ASSERT_TRUE(WaitForLoad(Blank()));
    ASSERT_TRUE(WaitFor([&] { return preview().BtnBack->isEnabled(); }));
    EXPECT_FALSE(preview().BtnForward->isEnabled());

    size_t before = loads.size();
    // Back returns to index.html; because that page is a file, its document becomes current and
    // focus goes to its editor.
    Click(preview().BtnBack);
    ASSERT_TRUE(WaitForLoad(index, before));
    ASSERT_TRUE(WaitFor([&] { return docs().curFile() == index; }))
        << "going back to a file makes its document current";
    EXPECT_TRUE(WaitFor([&] { return preview().BtnForward->isEnabled(); }));
    EXPECT_FALSE(preview().BtnBack->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), docs().CurrentEditor());

    before = loads.size();
    // Forward reaches the empty page again, the end of the history, so Forward turns off while
    // Back stays on.
    Click(preview().BtnForward);
    ASSERT_TRUE(WaitForLoad(Blank(), before));
    EXPECT_TRUE(WaitFor([&] { return !preview().BtnForward->isEnabled(); }));
    EXPECT_TRUE(preview().BtnBack->isEnabled());
}

TEST_F(Preview, SavingRefreshesThePreview)
{
    // The title sits between newlines, yet the check expects just "One".
    const QString page = Write(QStringLiteral("page.html"),
        QStringLiteral("<html><head><title>\nOne\n</title></head><body>text</body></html>\n"));
    Drop(page);
    ShowBrowser();
    ASSERT_TRUE(WaitForLoad(page));
    ASSERT_TRUE(WaitFor([&] { return browser()->View()->title() == QStringLiteral("One"); }));
    EXPECT_TRUE(preview().BtnRefresh->isEnabled());

    // Selects the three letters of "One" in the editor text and types over them, so the saved file
    // titles the page "Two".
    const int start = memo()->Text().indexOf(QStringLiteral("One"));
    memo()->SetSelectionStart(start);
    memo()->SetSelectionLength(3);
    Type(QStringLiteral("Two"));
    const size_t before = loads.size();
    // Ctrl+S must leave the document unmodified, and the save alone must trigger a new load of the
    // same file.
    Press(Qt::CTRL | Qt::Key_S);
    ASSERT_FALSE(docs().IsModified(docs().CurrentIndex()));
    ASSERT_TRUE(WaitForLoad(page, before)) << "the save reloads the page";
    EXPECT_TRUE(WaitFor([&] { return browser()->View()->title() == QStringLiteral("Two"); }));
}

TEST_F(Preview, WithTheEditorOffTheBrowserFillsTheClientArea)
{
    const QString page = Write(QStringLiteral("index.html"), Page(QStringLiteral("Index")));
    const QString notes = Write(QStringLiteral("notes.txt"), QStringLiteral("plain"));
    Drop(notes);
    Drop(page);
    ShowBrowser();
    ASSERT_TRUE(WaitForLoad(page));
    // Hides the panel, then, while it is hidden, switches to notes (tab 0) and turns the editor
    // off.
    Click(t().btnIE);
    EXPECT_FALSE(t().pnlIE->isVisible());
    EXPECT_FALSE(preview().BtnRefresh->isEnabled());
    ClickTab(0); // the Browser view is off: the preview is left alone
    Click(t().btnEditor);
    ASSERT_FALSE(t().btnEditor->isDown());

    const size_t before = loads.size();
    // With the editor off, showing the panel hides the top splitter and gives the panel the whole
    // client area. No load follows, so index.html stays shown even though notes is current.
    Click(t().btnIE);
    EXPECT_TRUE(t().pnlIE->isVisible());
    EXPECT_FALSE(t().spltTop->isVisible());
    EXPECT_EQ(t().pnlIE->geometry(), t().PnlClient->rect());
    EXPECT_TRUE(preview().BtnRefresh->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(loads.size(), before) << "the browser keeps the page it showed";
    EXPECT_EQ(browser()->LocationURL(), QUrl::fromLocalFile(page));
}

namespace {
// Stands in for the desktop's default handler of files.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};
} // namespace

// Ctrl+B gives the current document's file to the desktop's handler of file URLs, recorded here,
// without starting the preview.
TEST_F(Preview, CtrlBHandsTheFileToTheDesktop)
{
    DesktopRecorder desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    const QString page = Write(QStringLiteral("index.html"), Page(QStringLiteral("Index")));

    // Typing into the starting untitled document leaves it without a path, so Ctrl+B hands nothing
    // over and the status line says there is no file.
    Type(QStringLiteral("untitled text"));
    Press(Qt::CTRL | Qt::Key_B);
    EXPECT_TRUE(desktop.opened.isEmpty()) << "an untitled document has no file";
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - ! no file"));

    Drop(page);
    memo()->setFocus();
    Press(Qt::CTRL | Qt::Key_B);
    EXPECT_EQ(desktop.opened, QList<QUrl> {QUrl::fromLocalFile(page)});
    // browser() stays null because Ctrl+B never started the preview engine.
    EXPECT_EQ(browser(), nullptr) << "the desktop's program, not the preview";
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

#include "PreviewTest.moc"
