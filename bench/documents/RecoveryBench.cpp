// Typing latency (key press to repaint) in a big document with recovery
// files being written, beside the same typing with recovery off, in one run.
//   recovery_bench [MEGABYTES...]        default: 10 50
// Two ways of typing per size:
//   bursts      20 keys 30 ms apart, then a pause long enough for the idle
//               write; the worker's write overlaps the next burst
//   continuous  keys 30 ms apart without a pause; the longest-wait write
//               copies the text between two keys
// The delays are shortened (idle 100 ms, longest wait 1 s) so that a short
// run holds many writes; the work per write is the same as with the real
// delays. Recovery is off when "recovery" in the settings folder is a file.
// KIVO_BENCH_ROUNDS=N types off and on in turn N times and prints the
// medians of their p99s beside each round.
// KIVO_BENCH_EACH=1 prints each key's milliseconds and start (steady clock,
// s) on stderr, to find slow keys in a profile.
#include "app/TForm1.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "documents/RecoveryWriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

QString BigText(int megabytes)
{
    const QString line = QStringLiteral("<p>日本語の文章と ASCII text, line %1</p>\n");
    QString text;
    text.reserve(qsizetype(megabytes) * 1024 * 1024 / 2);
    qsizetype bytes = 0;
    for (int n = 0; bytes < qsizetype(megabytes) * 1024 * 1024; ++n) {
        const QString l = line.arg(n);
        text += l;
        bytes += l.toUtf8().size();
    }
    return text;
}

struct Figures
{
    double mean = 0, p50 = 0, p99 = 0, max = 0;
    int writes = 0;
};

Figures Summarise(std::vector<double> ms, int writes)
{
    std::sort(ms.begin(), ms.end());
    Figures f;
    for (double v : ms)
        f.mean += v;
    f.mean /= double(ms.size());
    f.p50 = ms[ms.size() / 2];
    f.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    f.max = ms.back();
    f.writes = writes;
    return f;
}

// Types `keys` keys into a window holding `text`, with recovery on or off.
Figures Type(const QString& text, bool recovery, bool bursts, int keys)
{
    QTemporaryDir config;
    if (!recovery) {
        QFile blocker(config.filePath(QStringLiteral("recovery")));
        blocker.open(QIODevice::WriteOnly);
    }
    qputenv("KIVOEDIT_CONFIG_DIR", config.path().toUtf8());
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "the window did not show\n");
    MemoEditor* memo = form.docs().CurrentEditor();
    memo->SetText(text);
    memo->SetSelectionStart(memo->TextLength() / 2); // typing in the middle
    memo->ScrollCaretIntoView();
    memo->setFocus();
    form.recovery().SetDelays(100, 1000);
    // The display lines are counted in the background after opening; a key
    // that needs them meanwhile waits for the count either way.
    QElapsedTimer counting;
    counting.start();
    while (!memo->DisplayLinesKnown() && counting.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The first key lays the document out; it costs the same either way
    // and is not counted.
    QTest::keyClick(memo, Qt::Key_A);
    memo->repaint();
    form.recovery().Flush(true);
    QCoreApplication::processEvents();
    QSignalSpy written(&form.recovery(), &RecoveryWriter::written);

    std::vector<double> ms;
    ms.reserve(keys);
    QElapsedTimer clock;
    for (int k = 0; k < keys; ++k) {
        clock.start();
        QTest::keyClick(memo, Qt::Key_A);
        memo->repaint();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (qEnvironmentVariableIsSet("KIVO_BENCH_EACH"))
            std::fprintf(stderr, "%s %d %.3f %.6f\n", recovery ? "on" : "off", k, ms.back(),
                double(std::chrono::steady_clock::now().time_since_epoch().count()) / 1e9
                    - ms.back() / 1e3);
        // The user's pace: the event loop runs between keys.
        const int pause = bursts && k % 20 == 19 ? 300 : 30;
        QElapsedTimer gap;
        gap.start();
        while (gap.elapsed() < pause)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    form.recovery().Flush(true);
    QCoreApplication::processEvents();
    const int writes = int(written.count());
    form.docs().SetModifiedMark(0, false); // closing asks nothing
    form.close();
    return Summarise(std::move(ms), writes);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10, 50};
    // Enough keys that p99 is not one stray key (KIVO_BENCH_KEYS to change).
    const int asked = qEnvironmentVariableIntValue("KIVO_BENCH_KEYS");
    const int keys = asked > 0 ? asked : 1000;
    // The p99 of one run swings with the machine: KIVO_BENCH_ROUNDS types
    // off and on in turn that many times and compares the medians.
    const int rounds = qMax(1, qEnvironmentVariableIntValue("KIVO_BENCH_ROUNDS"));

    std::printf("%-5s %-10s %-4s %8s %8s %8s %8s %7s %10s %10s\n", "size", "typing", "rec",
        "mean_ms", "p50_ms", "p99_ms", "max_ms", "writes", "p99_ratio", "max_ratio");
    for (int mb : sizes) {
        const QString text = BigText(mb);
        // The cost of the snapshot a write takes on the typing thread (the
        // worker joins and encodes it).
        {
            MemoEditor memo;
            memo.SetText(text);
            // The first copy after opening also pays for one-off allocations;
            // a writer takes them over and over, so the median is the figure.
            std::vector<double> ms;
            qsizetype length = 0;
            for (int i = 0; i < 9; ++i) {
                QElapsedTimer t;
                t.start();
                const TextStore copy = memo.Snapshot();
                ms.push_back(double(t.nsecsElapsed()) / 1e6);
                length = copy.Length();
            }
            const double first = ms.front();
            std::sort(ms.begin(), ms.end());
            std::printf("# %d MB: the snapshot a write takes: %.3f ms median, %.3f ms the first "
                        "time (%lld chars)\n",
                mb, ms[ms.size() / 2], first, static_cast<long long>(length));
        }
        for (const bool bursts : {true, false}) {
            std::vector<double> offP99, onP99, ratios;
            for (int round = 0; round < rounds; ++round) {
                const Figures off = Type(text, false, bursts, keys);
                const Figures on = Type(text, true, bursts, keys);
                for (const auto& [name, f] : {std::pair {"off", off}, std::pair {"on", on}}) {
                    std::printf("%-5s %-10s %-4s %8.2f %8.2f %8.2f %8.2f %7d %10.2f %10.2f\n",
                        qPrintable(QStringLiteral("%1MB").arg(mb)),
                        bursts ? "bursts" : "continuous", name, f.mean, f.p50, f.p99, f.max,
                        f.writes, f.p99 / off.p99, f.max / off.max);
                }
                offP99.push_back(off.p99);
                onP99.push_back(on.p99);
                ratios.push_back(on.p99 / off.p99);
                std::fflush(stdout);
            }
            if (rounds > 1) {
                const auto median = [](std::vector<double> v) {
                    std::sort(v.begin(), v.end());
                    return v[v.size() / 2];
                };
                QStringList each;
                for (double r : ratios)
                    each << QString::number(r, 'f', 2);
                std::printf("# %dMB %s over %d rounds: p99 off %.2f, on %.2f (medians), "
                            "ratio %.2f; each round %s\n",
                    mb, bursts ? "bursts" : "continuous", rounds, median(offP99), median(onP99),
                    median(onP99) / median(offP99), qPrintable(each.join(QStringLiteral(", "))));
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
