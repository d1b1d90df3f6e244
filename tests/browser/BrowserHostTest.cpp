// The browser control on its own: host options applied to the engine, and
// the key filter that keeps a page's editing keys for the page.
#include "PreviewFixture.h"

#include "browser/HookApplicationMessage.h"

#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace {

class BrowserHost : public ::testing::Test
{
protected:
    // Runs a script in the page and waits for its result.
    QVariant Run(TUIWebBrowser& b, const QString& script)
    {
        QVariant result;
        bool done = false;
        b.View()->page()->runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return result;
    }
    bool Load(TUIWebBrowser& b, const QString& html)
    {
        bool finished = false;
        QObject::connect(
            &b, &TUIWebBrowser::OnNavigateComplete2, [&](const QUrl&, bool ok) { finished = ok; });
        b.View()->setHtml(html, QUrl(QStringLiteral("file:///")));
        return WaitFor([&] { return finished; });
    }
};

// Takes the editing keys for itself, as a window's key handling might.
class KeyThief : public QObject
{
public:
    QList<int> stolen;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Backspace || key == Qt::Key_Left || key == Qt::Key_Tab) {
                stolen << key;
                return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_F(BrowserHost, OptionsReachTheEngine)
{
    struct Case
    {
        const char* name;
        HostOptions host;
        DownloadOptions download;
        bool images, scripts, gesture, scrollBars;
        Qt::ContextMenuPolicy menu;
        bool frame;
    };
    HostOptions plain;
    HostOptions bare;
    bare.IeNoContext = true;
    bare.IeNO3DBORDER = true;
    bare.IeSCROLL_hidden = true;
    using O = DownloadOption;
    const Case cases[] = {
        {"the form's", plain, DefaultDownLoadControl(), true, true, false, true,
            Qt::DefaultContextMenu, true},
        {"bare, nothing loaded", bare, {}, false, true, true, false, Qt::NoContextMenu, false},
        {"no scripts", plain, {O::CS_Images, O::CS_NoScripts}, true, false, true, true,
            Qt::DefaultContextMenu, true},
        {"sounds only", plain, {O::CS_BGSounds}, false, true, false, true, Qt::DefaultContextMenu,
            true},
    };
    TUIWebBrowser b;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.SetHost(c.host);
        b.SetDownLoadControl(c.download);
        QWebEngineSettings* s = b.View()->page()->settings();
        EXPECT_EQ(s->testAttribute(QWebEngineSettings::AutoLoadImages), c.images);
        EXPECT_EQ(s->testAttribute(QWebEngineSettings::JavascriptEnabled), c.scripts);
        EXPECT_EQ(s->testAttribute(QWebEngineSettings::PlaybackRequiresUserGesture), c.gesture);
        EXPECT_EQ(s->testAttribute(QWebEngineSettings::ShowScrollBars), c.scrollBars);
        EXPECT_EQ(b.View()->contextMenuPolicy(), c.menu);
        EXPECT_EQ(b.frameShape() != QFrame::NoFrame, c.frame);
        EXPECT_EQ(b.DownloadControl(), DownloadControlValue(c.download));
        EXPECT_EQ(b.HostFlags(), HostFlags(c.host));
    }
}

TEST_F(BrowserHost, EditingKeysReachThePageBeforeTheWindow)
{
    KeyThief thief;
    qApp->installEventFilter(&thief); // the window's handling, installed first
    TUIWebBrowser b;
    b.resize(400, 300);
    b.show();
    b.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
    ASSERT_TRUE(Load(b,
        QStringLiteral("<input id=i value=abc style=\"position:absolute;left:0;top:0;"
                       "width:300px;height:40px\">")));
    QWidget* page = b.View()->focusProxy();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(200, 20));
    ASSERT_TRUE(WaitFor(
        [&] { return Run(b, QStringLiteral("document.activeElement.id")).toString() == "i"; }));
    QTest::keyClick(page, Qt::Key_End);
    QTest::keyClick(page, Qt::Key_Backspace);
    QTest::keyClick(page, Qt::Key_Left);
    QTest::keyClick(page, Qt::Key_X);
    EXPECT_TRUE(WaitFor([&] {
        return Run(b, QStringLiteral("document.getElementById('i').value")).toString() == "axb";
    })) << Run(b, QStringLiteral("document.getElementById('i').value")).toString().toStdString();
    EXPECT_TRUE(thief.stolen.isEmpty());
    qApp->removeEventFilter(&thief);
}

TEST_F(BrowserHost, AcceleratorsOffKeepShortcutKeysFromThePage)
{
    struct Case
    {
        bool accelerators;
        QString value; // after End, Ctrl+A and z in the page's text box
    };
    const Case cases[] = {{true, QStringLiteral("z")}, {false, QStringLiteral("abcz")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accelerators);
        TUIWebBrowser b;
        HostOptions o;
        o.IeEnableAccelerator = c.accelerators;
        b.SetHost(o);
        b.resize(400, 300);
        b.show();
        b.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
        ASSERT_TRUE(Load(b,
            QStringLiteral("<input id=i value=abc style=\"position:absolute;left:0;top:0;"
                           "width:300px;height:40px\">")));
        QWidget* page = b.View()->focusProxy();
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(200, 20));
        ASSERT_TRUE(WaitFor(
            [&] { return Run(b, QStringLiteral("document.activeElement.id")).toString() == "i"; }));
        QTest::keyClick(page, Qt::Key_End);
        QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(page, Qt::Key_Z);
        const QString script = QStringLiteral("document.getElementById('i').value");
        ASSERT_TRUE(WaitFor([&] { return Run(b, script).toString().contains('z'); }));
        EXPECT_EQ(Run(b, script).toString(), c.value);
    }
}

// Going between a file and the empty page, each arrival is reported
// exactly once: the empty page when it is shown (the engine sometimes leaves
// out the end of its load, most often under load, after a file was loaded
// again as soon as it had arrived, as the preview does for a link's file),
// and the end of its load, when the engine does report it, not again.
TEST_F(BrowserHost, EveryArrivalOnTheEmptyPageIsReportedOnce)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("page.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>page</body></html>");
    file.close();
    const QUrl page = QUrl::fromLocalFile(file.fileName());
    const QUrl blank(QStringLiteral("about:blank"));

    TUIWebBrowser b;
    b.resize(400, 300);
    b.show();
    std::vector<QUrl> finished;
    bool reloadOnArrival = false;
    QObject::connect(&b, &TUIWebBrowser::OnNavigateComplete2, [&](const QUrl& url, bool ok) {
        if (!ok)
            return;
        finished.push_back(url);
        if (url == page && reloadOnArrival) {
            reloadOnArrival = false;
            b.Navigate2(page);
        }
    });
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        size_t before = finished.size();
        reloadOnArrival = true;
        b.Navigate2(page);
        ASSERT_TRUE(WaitFor([&] { return finished.size() >= before + 2; }, 10000));
        before = finished.size();
        b.Navigate2(blank);
        ASSERT_TRUE(WaitFor([&] { return finished.size() > before; }, 10000))
            << "the empty page after the file";
        EXPECT_EQ(finished.back(), blank);
    }
    // A late report of a load already told would show as an extra entry.
    QTest::qWait(200);
    EXPECT_EQ(finished.size(), 24u);
}
