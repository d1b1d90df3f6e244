// What a previewed page may do, and what it must not do to the preview:
// read the user's other files, freeze the preview with a script that never
// ends, be loaded twice by its own link, switch documents through a folder
// link, or ask for windows the preview does not have.
#include "PreviewFixture.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <csignal>
#include <sys/types.h>

namespace {

// Stands in for the desktop's web browser.
class DesktopBrowser : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class PreviewPage : public PreviewFixture
{
protected:
    // Runs a script in the page's own world and waits for its answer.
    QVariant Run(const QString& script)
    {
        QVariant result;
        bool done = false;
        browser()->View()->page()->runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; })) << script.toStdString();
        return result;
    }
    // Waits until the script's answer, asked again after each answer,
    // equals `want`; the page's own events drive it.
    bool WaitForScript(const QString& script, const QVariant& want)
    {
        QVariant last;
        const bool got = WaitFor([&] {
            last = Run(script);
            return last == want;
        });
        if (!got)
            std::fprintf(stderr, "%s gave %s\n", qPrintable(script), qPrintable(last.toString()));
        return got;
    }
    void WritePng(const QString& relative, const QSize& size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        QDir().mkpath(QFileInfo(site.filePath(relative)).path());
        ASSERT_TRUE(image.save(site.filePath(relative), "PNG"));
    }
    static bool ProcessGone(qint64 pid) { return pid <= 0 || ::kill(pid_t(pid), 0) != 0; }
    qint64 RendererPid() { return browser()->View()->page()->renderProcessPid(); }
};

} // namespace

// A downloaded theme previewed as it stands: its own style sheets, script
// and pictures, beside the page and in subfolders, still load, while its
// script cannot read another file of the user's.
TEST_F(PreviewPage, ThePagesOwnFilesLoadButOtherLocalFilesCannotBeRead)
{
    // A private file elsewhere, as ~/secret.txt would be.
    QTemporaryDir home;
    const QString secret = home.filePath(QStringLiteral("secret.txt"));
    QFile secretFile(secret);
    ASSERT_TRUE(secretFile.open(QIODevice::WriteOnly));
    secretFile.write("password=hunter2");
    secretFile.close();
    Write(QStringLiteral("theme/style.css"), QStringLiteral("body { color: rgb(1, 2, 3); }"));
    Write(QStringLiteral("theme/css/more.css"),
        QStringLiteral("body { background-color: rgb(4, 5, 6); }"));
    Write(QStringLiteral("theme/js/app.js"), QStringLiteral("window.appLoaded = 'yes';"));
    WritePng(QStringLiteral("theme/img/picture.png"), QSize(7, 5));
    WritePng(QStringLiteral("theme/beside.png"), QSize(3, 2));
    const QString secretUrl = QUrl::fromLocalFile(secret).toString();
    const QString page = Write(QStringLiteral("theme/index.html"),
        QStringLiteral(
            "<html><head><meta charset=\"utf-8\"><title>Theme</title>"
            "<link rel=stylesheet href=\"style.css\"><link rel=stylesheet href=\"css/more.css\">"
            "<script src=\"js/app.js\"></script></head><body>"
            "<img id=pic src=\"img/picture.png\"><img id=beside src=\"beside.png\">"
            "<script>"
            "window.byFetch = 'waiting'; window.byXhr = 'waiting';"
            "fetch('%1').then(r => r.text()).then(t => { window.byFetch = 'read: ' + t; },"
            "  () => { window.byFetch = 'refused'; });"
            "var x = new XMLHttpRequest();"
            "x.onload = () => { window.byXhr = 'read: ' + x.responseText; };"
            "x.onerror = () => { window.byXhr = 'refused'; };"
            "try { x.open('GET', '%1'); x.send(); } catch (e) { window.byXhr = 'refused'; }"
            "</script><iframe id=frame src=\"%1\" onload=\"window.frameText = (() => { try {"
            " return this.contentDocument.body.innerText; } catch (e) { return 'no access'; }"
            " })()\"></iframe></body></html>")
            .arg(secretUrl));
    Drop(page);
    ShowBrowser();
    ASSERT_TRUE(WaitForLoad(page));

    EXPECT_EQ(
        Run(QStringLiteral("getComputedStyle(document.body).color")).toString(), "rgb(1, 2, 3)");
    EXPECT_EQ(Run(QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
        "rgb(4, 5, 6)");
    EXPECT_EQ(Run(QStringLiteral("window.appLoaded")).toString(), "yes");
    EXPECT_EQ(Run(QStringLiteral("document.getElementById('pic').naturalWidth")).toInt(), 7);
    EXPECT_EQ(Run(QStringLiteral("document.getElementById('beside').naturalWidth")).toInt(), 3);
    EXPECT_TRUE(WaitForScript(QStringLiteral("window.byFetch"), QStringLiteral("refused")));
    EXPECT_TRUE(WaitForScript(QStringLiteral("window.byXhr"), QStringLiteral("refused")));
    // A frame of the file shows nothing the page can read.
    EXPECT_TRUE(
        WaitFor([&] { return Run(QStringLiteral("typeof window.frameText")) == "string"; }));
    EXPECT_FALSE(Run(QStringLiteral("window.frameText")).toString().contains("hunter2"));
}

// A followed link to the web opens in the desktop's browser; the preview
// stays on the user's page.
TEST_F(PreviewPage, WebLinksOpenInTheDesktopsBrowser)
{
    DesktopBrowser desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &desktop, "open");
    const QUrl web(QStringLiteral("https://example.org/page?q=1"));
    const QString page
        = Write(QStringLiteral("links.html"), Page(QStringLiteral("Links"), Link(web.toString())));
    Drop(page);
    ShowBrowser();
    ASSERT_TRUE(WaitForLoad(page));
    const size_t before = loads.size();

    ClickPage();
    EXPECT_TRUE(WaitFor([&] { return !desktop.opened.isEmpty(); }));
    EXPECT_EQ(desktop.opened, QList<QUrl> {web});
    EXPECT_EQ(browser()->LocationURL(), QUrl::fromLocalFile(page));
    for (size_t i = before; i < loads.size(); ++i)
        EXPECT_FALSE(loads[i].ok) << "the preview went to "
                                  << loads[i].url.toString().toStdString();
    EXPECT_EQ(docs().curFile(), page);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// A page whose script never ends keeps its renderer busy for good. The
// preview notices, says so, and the next document shows on a fresh page;
// the busy renderer process ends.
TEST_F(PreviewPage, APageThatStopsAnsweringDoesNotHoldThePreview)
{
    const QString endless = Write(QStringLiteral("endless.html"),
        QStringLiteral("<html><body>spinning<script>while (true) {}</script></body></html>"));
    const QString next = Write(QStringLiteral("next.html"), Page(QStringLiteral("Next")));
    Drop(next);
    ShowBrowser();
    ASSERT_TRUE(WaitForLoad(next));
    Drop(endless);
    ASSERT_TRUE(WaitFor([&] { return browser()->LocationURL() == QUrl::fromLocalFile(endless); }));
    const qint64 busy = RendererPid();

    const size_t before = loads.size();
    ClickTab(docs().IndexOfFile(next));
    ASSERT_TRUE(WaitForLoad(next, before)) << "the current document shows after all";
    EXPECT_TRUE(StatusShowed(QStringLiteral("! the page stopped answering: endless.html")));
    EXPECT_EQ(browser()->LocationURL(), QUrl::fromLocalFile(next));
    EXPECT_TRUE(WaitFor([&] { return ProcessGone(busy) || RendererPid() != busy; }))
        << "the busy page's renderer is let go";
    EXPECT_FALSE(browser()->PageStuck());
}

// Hidden, a busy page would go on burning a core: hiding the panel ends it.
TEST_F(PreviewPage, HidingThePanelEndsAPageThatStoppedAnswering)
{
    const QString endless = Write(QStringLiteral("endless.html"),
        QStringLiteral("<html><body><script>while (true) {}</script></body></html>"));
    Drop(endless);
    ShowBrowser();
    ASSERT_TRUE(WaitFor([&] { return browser()->PageStuck(); }));
    EXPECT_TRUE(StatusShowed(QStringLiteral("! the page stopped answering: endless.html")));
    const qint64 busy = RendererPid();
    ASSERT_GT(busy, 0);

    Click(t().btnIE);
    ASSERT_FALSE(t().pnlIE->isVisible());
    EXPECT_FALSE(browser()->PageStuck());
    EXPECT_TRUE(WaitFor([&] { return ProcessGone(busy); })) << "pid " << busy;
}

// A link's page opens in the editor and is not loaded a second time: its
// script runs once, and a link to a place in a page ends at that place.
TEST_F(PreviewPage, AFollowedLinkLoadsItsPageOnce)
{
    const QString counted = Write(QStringLiteral("counted.html"),
        Page(QStringLiteral("Counted"),
            QStringLiteral("<div style=\"height:4000px\">top</div><p id=target>target</p>")));
    const QString from = Write(QStringLiteral("from.html"),
        Page(QStringLiteral("From"), Link(QStringLiteral("counted.html#target"))));
    Drop(from);
    ShowBrowser();
    ASSERT_TRUE(WaitForLoad(from));
    int starts = 0;
    QObject::connect(browser()->View()->page(), &QWebEnginePage::loadingChanged,
        [&](const QWebEngineLoadingInfo& info) {
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus
                && info.url().matches(QUrl::fromLocalFile(counted), QUrl::RemoveFragment))
                ++starts;
        });
    const size_t before = loads.size();

    ClickPage();
    ASSERT_TRUE(WaitForLoad(QUrl::fromLocalFile(counted).resolved(QUrl("#target")), before));
    ASSERT_TRUE(WaitFor([&] { return docs().curFile() == counted; }));
    // The document's opening has run its course; one more turn of the
    // engine shows whether a second load was started.
    EXPECT_GT(Run(QStringLiteral("window.scrollY")).toInt(), 3000) << "at the link's target";
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(loads.size(), before + 1) << "loaded once";
    EXPECT_EQ(browser()->LocationURL(), QUrl::fromLocalFile(counted).resolved(QUrl("#target")));
}

// A link to a folder opens nothing: the current document and the page stay,
// and the reason stays on the status line.
TEST_F(PreviewPage, AFolderLinkKeepsTheCurrentDocument)
{
    QDir(site.path()).mkpath(QStringLiteral("sub folder"));
    const QString folder = site.filePath(QStringLiteral("sub folder"));
    const QString notes = Write(QStringLiteral("notes.txt"), QStringLiteral("plain"));
    const QString from = Write(QStringLiteral("from.html"),
        Page(QStringLiteral("From"), Link(QStringLiteral("sub%20folder/"))));
    Drop(notes);
    Drop(from);
    ShowBrowser();
    ASSERT_TRUE(WaitForLoad(from));
    const int count = docs().Count();
    const QString message = QStringLiteral("! failed to open \"%1\": is a directory");

    ClickPage();
    ASSERT_TRUE(WaitFor([&] {
        return StatusShowed(message.arg(folder)) || StatusShowed(message.arg(folder + '/'));
    }));
    const QString shown = form->windowTitle();
    EXPECT_EQ(Run(QStringLiteral("document.title")), "From") << "the page stays";
    EXPECT_EQ(docs().curFile(), from);
    EXPECT_EQ(docs().Count(), count);
    EXPECT_EQ(browser()->LocationURL(), QUrl::fromLocalFile(from));
    EXPECT_EQ(form->windowTitle(), shown) << "the message stays";

    // Opened any other way, a folder is refused before a tab is made for it.
    form->commands().AddFile(folder);
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - ") + message.arg(folder));
    EXPECT_EQ(docs().curFile(), from);
    EXPECT_EQ(docs().Count(), count);
}

// A document the preview cannot show is named on the status line, not the
// empty page's address.
TEST_F(PreviewPage, TheEmptyPageNamesTheDocument)
{
    const QString page = Write(QStringLiteral("page.html"), Page(QStringLiteral("Page")));
    const QString notes = Write(QStringLiteral("notes.txt"), QStringLiteral("plain"));
    Drop(page);
    ShowBrowser();
    ASSERT_TRUE(WaitForLoad(page));
    const size_t before = loads.size();
    Drop(notes);
    ASSERT_TRUE(WaitForLoad(Blank(), before));
    ASSERT_TRUE(
        WaitFor([&] { return browser()->View()->title() == QStringLiteral("about:blank"); }));
    EXPECT_TRUE(WaitForScript(QStringLiteral("document.readyState"), QStringLiteral("complete")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - ") + notes);
    EXPECT_FALSE(titles.contains(QStringLiteral(" !KivoEditorPro - about:blank")));
}

// The preview has one window: a link for a new one opens its file as a
// link click would, and a new window without an address is refused aloud.
TEST_F(PreviewPage, NewWindowRequestsOpenTheirFileOrAreRefused)
{
    const QString target = Write(QStringLiteral("target.html"), Page(QStringLiteral("Target")));
    const QString from = Write(QStringLiteral("from.html"),
        Page(QStringLiteral("From"),
            QStringLiteral("<a href=\"target.html\" target=\"_blank\" "
                           "style=\"display:block;height:150px\">new</a>"
                           "<button onclick=\"window.open()\" "
                           "style=\"display:block;height:150px;width:300px\">empty</button>")));
    Drop(from);
    ShowBrowser();
    ASSERT_TRUE(WaitForLoad(from));

    size_t before = loads.size();
    ClickPage(QPoint(40, 40));
    ASSERT_TRUE(WaitForLoad(target, before));
    ASSERT_TRUE(WaitFor([&] { return docs().curFile() == target; }));

    ClickTab(docs().IndexOfFile(from));
    before = loads.size();
    ASSERT_TRUE(WaitForLoad(from, before > 0 ? before - 1 : 0));
    ASSERT_TRUE(WaitFor([&] { return browser()->LocationURL() == QUrl::fromLocalFile(from); }));
    ASSERT_TRUE(WaitForScript(QStringLiteral("document.readyState"), QStringLiteral("complete")));
    ClickPage(QPoint(40, 220));
    EXPECT_TRUE(WaitFor(
        [&] { return StatusShowed(QStringLiteral("! new windows are not opened")); }, 20000));
    EXPECT_EQ(docs().curFile(), from);
}

// A panel hidden for a while lets the page and its renderer go; shown
// again, the page comes back.
TEST_F(PreviewPage, AHiddenPanelReleasesThePageAndShowsItAgain)
{
    const QString page = Write(QStringLiteral("page.html"), Page(QStringLiteral("Page")));
    Drop(page);
    ShowBrowser();
    ASSERT_TRUE(WaitForLoad(page));
    const qint64 renderer = RendererPid();
    ASSERT_GT(renderer, 0);
    preview().SetReleaseDelay(100);

    Click(t().btnIE);
    ASSERT_TRUE(WaitFor([&] { return browser()->PageReleased(); }));
    EXPECT_TRUE(WaitFor([&] { return ProcessGone(renderer); })) << "pid " << renderer;

    const size_t before = loads.size();
    Click(t().btnIE);
    ASSERT_TRUE(WaitFor([&] { return browser()->View()->title() == QStringLiteral("Page"); }));
    EXPECT_EQ(browser()->LocationURL(), QUrl::fromLocalFile(page));
    EXPECT_EQ(docs().curFile(), page);
    (void)before;
}

#include "PreviewPageTest.moc"
