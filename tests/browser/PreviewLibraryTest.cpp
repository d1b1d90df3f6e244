// The program does not link the web engine: it loads the preview's library
// when the preview is first shown. These tests load the library that was
// built, as the program does, and check what a failed load reports.
#include "browser/PreviewBrowserLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Records the engine's finished navigations and page titles so the test can wait on them; every
// other callback does nothing. One object is passed as both event arguments of the maker.
class Events : public QObject, public PreviewBrowserEvents
{
public:
    QList<QPair<QUrl, bool>> completed;
    QStringList titles;
    void BrowserNavigateComplete2(const QUrl& url, bool ok) override
    {
        completed << qMakePair(url, ok);
    }
    void BrowserCommandStateChange(int, bool) override { }
    void BrowserTitleChange(const QString& text) override { titles << text; }
    void BrowserStatusTextChange(const QString&) override { }
    void BrowserBeforeNavigate2() override { }
    void BrowserPageStuck(const QUrl&) override { }
    void BrowserExternalLink(const QUrl&) override { }
    void BrowserFolderRefused(const QString&) override { }
    void BrowserNewWindowRefused() override { }
};

// Runs the Qt event loop in slices of at most 20 ms until done() holds or ms milliseconds pass. It
// then asks done() once more, so a condition met right at the deadline still counts; the default
// allows 30 seconds.
bool WaitFor(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

TEST(PreviewLibrary, TheBuiltLibraryMakesABrowserThatShowsAPage)
{
    QString error;
    // KIVO_PREVIEW_LIBRARY is a macro set when the tests are compiled. On failure LoadFrom returns
    // null and fills error, which the assertion prints.
    const PreviewBrowserMaker make
        = PreviewBrowserLoader::LoadFrom(QStringLiteral(KIVO_PREVIEW_LIBRARY), error);
    ASSERT_NE(make, nullptr) << error.toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("page.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>loaded from the library</title></head><body>x</body></html>");
    file.close();

    QWidget host;
    host.resize(400, 300);
    Events events;
    // The maker must parent the browser's widget to host, as the next check shows.
    PreviewBrowser* browser = make(&host, &events, &events);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->Widget()->parentWidget(), &host);
    host.show();
    browser->Navigate2(QUrl::fromLocalFile(page));
    // Waits for the first finished navigation, then checks that the last one is the page and
    // succeeded.
    ASSERT_TRUE(WaitFor([&] { return !events.completed.isEmpty(); }));
    EXPECT_EQ(events.completed.last(), qMakePair(QUrl::fromLocalFile(page), true));
    EXPECT_TRUE(WaitFor([&] { return events.titles.contains(u"loaded from the library"); }));
    EXPECT_EQ(browser->LocationURL(), QUrl::fromLocalFile(page));
    // The widget is deleted explicitly before host, its parent, is destroyed at the end of the
    // scope.
    delete browser->Widget();
}

TEST(PreviewLibrary, AFailedLoadSaysWhy)
{
    struct Case
    {
        const char* name;
        QString path;
        const char* reason; // a word the error must hold
    };
    // Each case is one way to fail: a path that does not exist, a folder that cannot load as a
    // library, and a library without the kivoedit_make_preview_browser symbol. The second case's
    // empty reason matches any text, so there only a non-empty error is required.
    const Case cases[] = {
        {"no such file", QStringLiteral("/nonexistent/kivoedit-preview.so"), "No such file"},
        {"not a library", QStringLiteral(KIVO_FIXTURES_DIR), ""},
        {"a library without the maker", QStringLiteral(KIVO_OTHER_LIBRARY),
            "kivoedit_make_preview_browser"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(PreviewBrowserLoader::LoadFrom(c.path, error), nullptr);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

TEST(PreviewLibrary, IsLookedForBesideTheProgramThenWhereItIsInstalled)
{
    // Exactly two places are tried, in order: kivoedit-preview.so beside the running program, then
    // one under a kivoedit folder. That second path must already be resolved, with no "/../" left
    // in it.
    const QStringList candidates = PreviewBrowserLoader::Candidates();
    ASSERT_EQ(candidates.size(), 2);
    const QString dir = QCoreApplication::applicationDirPath();
    EXPECT_EQ(candidates[0], dir + QStringLiteral("/kivoedit-preview.so"));
    EXPECT_TRUE(candidates[1].endsWith(u"/kivoedit/kivoedit-preview.so"))
        << candidates[1].toStdString();
    EXPECT_FALSE(candidates[1].contains(u"/../"));
}
