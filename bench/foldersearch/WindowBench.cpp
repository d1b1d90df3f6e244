// The folder search as the window runs it, and how the window answers
// meanwhile: a 10 ms timer on the window's thread records how late each tick
// comes while the search writes its results document.
//   folder_window_bench DIR WORD    prints: total ms, ms to the first result
//                                   line, p99 and max timer lateness in ms
#include "app/TForm1.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "search/FolderSearchCommand.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: folder_window_bench DIR WORD\n");
        return 2;
    }
    QApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("KIVOEDIT_CONFIG_DIR", config.path().toUtf8());
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString word = QString::fromUtf8(argv[2]);

    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "the window did not show\n");
    FolderSearchCommand& search = form.folderSearch();
    search.Folder = [&] { return folder; };
    search.SearchText = [&] { return word; };
    search.Options = [] { return SearchOptions {}; };

    std::vector<double> late;
    QElapsedTimer clock;
    QElapsedTimer tick;
    qint64 firstResult = -1;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        late.push_back(std::max(0.0, double(tick.nsecsElapsed()) / 1e6 - 10.0));
        tick.start();
        // A results document holds its header, then a line per hit.
        if (firstResult < 0 && form.docs().CurrentEditor()->LineCount() > 3)
            firstResult = clock.elapsed();
    });
    QSignalSpy done(&search, &FolderSearchCommand::finished);
    clock.start();
    tick.start();
    timer.start(10);
    search.Start();
    if (!done.wait(600000)) {
        std::fprintf(stderr, "the search did not end\n");
        return 1;
    }
    const qint64 total = clock.elapsed();
    timer.stop();
    std::sort(late.begin(), late.end());
    const double p99 = late.empty() ? 0 : late[std::size_t(0.99 * double(late.size() - 1))];
    std::printf("%lld %lld %.1f %.1f\n", static_cast<long long>(total),
        static_cast<long long>(firstResult), p99, late.empty() ? 0.0 : late.back());
    form.docs().SetModifiedMark(form.docs().Count() - 1, false);
    return 0;
}
