// Times the road from saving a 200 KB page to the refreshed preview having
// finished loading, in the real window with the real engine:
//   preview_bench [RUNS]      (default 20)
// Prints the fastest and the median run in milliseconds.
#include "app/TForm1.h"
#include "browser/PreviewBrowserLoader.h"
#include "browser/PreviewPanel.h"
#include "browser/TUIWebBrowser.h"
#include "browser/WebPreviewBrowser.h"
#include "controls/KivoMenuButton.h"
#include "documents/DocumentCommands.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// About 200 KB of ordinary markup: headings, paragraphs and a table.
QByteArray Page()
{
    QByteArray html = "<html><head><meta charset=\"utf-8\"><title>Bench</title></head><body>\n";
    for (int i = 0; html.size() < 200 * 1024; ++i) {
        html += "<h2>Section " + QByteArray::number(i)
            + "</h2>\n<p>Lorem ipsum dolor sit amet, "
              "consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore.</p>\n"
              "<table><tr><td>a</td><td>b</td><td>c</td></tr></table>\n";
    }
    return html + "</body></html>\n";
}

// Runs the event loop until `done` holds, sleeping up to 100 ms at a time for new events; after 60
// s it gives up and returns false, which every caller turns into exit code 1.
bool WaitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // When run as root (effective uid 0), the engine's GPU use and sandbox are switched off
    // through its environment variables, set before the application object exists.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QApplication app(argc, argv);
    // The engine is linked in here rather than loaded from its library.
    PreviewBrowserLoader::UseLinkedPreviewBrowser(&MakeWebPreviewBrowser);
    // A zero, negative or non-numeric count becomes 1: "abc" gives atoi 0, then max(1, 0) = 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    QTemporaryDir config, site;
    // Set before the window is built, so the window starts from an empty settings folder.
    qputenv("KIVOEDIT_CONFIG_DIR", config.path().toUtf8());
    const QString path = site.filePath(QStringLiteral("page.html"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(Page()) < 0)
            return 1;
    }

    TForm1 form({path});
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QTest::mouseClick(form.ui().btnIE, Qt::LeftButton);
    auto* browser = static_cast<TUIWebBrowser*>(form.preview().Browser());
    const QUrl url = QUrl::fromLocalFile(path);
    int loaded = 0;
    // Counts only successful loads of this page's URL; each run records `loaded` first and waits
    // for it to grow.
    QObject::connect(browser, &TUIWebBrowser::OnNavigateComplete2,
        [&](const QUrl& u, bool ok) { loaded += ok && u == url; });
    if (!WaitFor([&] { return loaded > 0; }))
        return 1;

    MemoEditor* memo = form.docs().CurrentEditor();
    std::vector<double> ms, saveMs;
    for (int i = 0; i < runs; ++i) {
        // Appends a new paragraph at the end, so every save writes different text, and marks the
        // document changed.
        memo->SetSelectionStart(memo->TextLength());
        memo->SetSelectedText(QStringLiteral("<p>%1</p>\n").arg(i));
        memo->SetModified(true);
        const int before = loaded;
        QElapsedTimer timer;
        timer.start();
        form.commands().MSaveClick();
        // The save alone is read here; the same timer keeps running, so `ms` covers the save plus
        // the preview load.
        saveMs.push_back(timer.nsecsElapsed() / 1e6);
        if (!WaitFor([&] { return loaded > before; }))
            return 1;
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    // The median is the element at size/2 after sorting: with 20 runs, index 10, the upper of the
    // two middle values.
    std::sort(ms.begin(), ms.end());
    std::sort(saveMs.begin(), saveMs.end());
    std::printf("save of a %lld KB page to the refreshed preview loaded: best %.1f ms, median "
                "%.1f ms (%d runs); of that the save itself: median %.1f ms\n",
        QFileInfo(path).size() / 1024, ms.front(), ms[ms.size() / 2], runs,
        saveMs[saveMs.size() / 2]);
    return 0;
}
