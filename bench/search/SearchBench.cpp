// Times the search unit and the Search/Replace panel on large texts, beside
// the plainest way to do the same in the same run, and prints a table:
//   search_bench find MEGABYTES        every occurrence, four modes, vs indexOf
//   search_bench replace MEGABYTES     100,000 replacements, click to repaint, vs sed
//   search_bench step MEGABYTES        KivoEditSearchRight, first and repeated
//   search_bench regex MEGABYTES       regular-expression find-all, vs grep -cE
// Each figure is the best of RUNS (environment, default 5) runs.
#include "window/PanelLayout.h"
#include "app/TForm1.h"
#include "controls/KivoMenuButton.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "search/KivoSearchUnit.h"
#include "search/PatternMatcher.h"
#include "search/SearchPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>

namespace {

const QString kWord = QStringLiteral("plate");

int Runs()
{
    const int runs = qEnvironmentVariableIntValue("RUNS");
    return runs > 0 ? runs : 5;
}

// Milliseconds of the fastest of the runs.
double Best(const std::function<void()>& run, int runs = Runs())
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// Lines of lower-case words, `chars` characters in all, where `kWord`
// starts at about one position in `every`; one in four of those is
// capitalised, so that ignoring case finds more.
QString MakeText(qsizetype chars, int every)
{
    static const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog",
        "place", "plane", "slate", "pleat", "plat", "tape", "late", "a", "of", "and", "pl"};
    QRandomGenerator random(42);
    QString text;
    text.reserve(chars + 64);
    qsizetype nextHit = random.bounded(every);
    int column = 0;
    while (text.size() < chars) {
        if (text.size() >= nextHit) {
            text += random.bounded(4) == 0 ? QStringLiteral("Plate") : kWord;
            nextHit = text.size() + random.bounded(every * 2);
        } else {
            text += QLatin1String(words[random.bounded(int(std::size(words)))]);
        }
        column += 6;
        text += column > 70 ? QLatin1Char('\n') : QLatin1Char(' ');
        if (column > 70)
            column = 0;
    }
    text.truncate(chars);
    return text;
}

int IndexOfLoop(const QString& text, const QString& word, Qt::CaseSensitivity cs)
{
    int count = 0;
    for (qsizetype at = text.indexOf(word, 0, cs); at >= 0;
         at = text.indexOf(word, at + word.size(), cs))
        ++count;
    return count;
}

void Find(qsizetype megabytes)
{
    const QString text = MakeText(megabytes * 1000 * 1000, 100);
    std::printf("%-26s %8s %10s %10s %7s\n", "find mode", "hits", "ms", "indexOf_ms", "ratio");
    struct Mode
    {
        const char* name;
        QString pattern;
        bool cs;
        bool wildcard;
    };
    const Mode modes[] = {
        {"case-sensitive", kWord, true, false},
        {"case ignored", kWord, false, false},
        {"case-sensitive with *", QStringLiteral("pl*te"), true, true},
        {"case ignored with *", QStringLiteral("pl*te"), false, true},
    };
    for (const Mode& m : modes) {
        int hits = 0;
        const double ms = Best([&] {
            KivoSearchUnit::FindMatches(m.pattern, text, m.cs, m.wildcard);
            hits = KivoSearchUnit::HitCount();
        });
        int loopHits = 0;
        const Qt::CaseSensitivity cs = m.cs ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const double loop = Best([&] { loopHits = IndexOfLoop(text, kWord, cs); });
        std::printf("%-26s %8d %10.1f %10.1f %7.2f%s\n", m.name, hits, ms, loop, ms / loop,
            !m.wildcard && hits != loopHits ? "  (hit counts differ!)" : "");
    }
}

struct Window
{
    QTemporaryDir config;
    std::unique_ptr<TForm1> form;
    Window()
    {
        qputenv("KIVOEDIT_CONFIG_DIR", config.path().toLocal8Bit());
        form = std::make_unique<TForm1>();
        form->show();
        QCoreApplication::processEvents();
    }
    MemoEditor* memo() { return form->docs().CurrentEditor(); }
    void Open(const QString& text)
    {
        memo()->SetText(text);
        memo()->SetModified(false);
        QCoreApplication::processEvents();
    }
    void Panel(const QString& search, const QString& replacement)
    {
        form->panels().FRShow();
        const SearchPanelWidgets& w = form->search().ui();
        w.MemoFind->SetText(search);
        w.MemoReplace->SetText(replacement);
    }
};

// The text as a UTF-8 file in `dir`, for the command-line peers.
QString WriteInput(const QTemporaryDir& dir, const QString& text)
{
    const QString input = dir.filePath(QStringLiteral("in.txt"));
    QFile f(input);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return input;
}

void Replace(qsizetype megabytes)
{
    // 100,000 occurrences whatever the size.
    const qsizetype chars = megabytes * 1000 * 1000;
    const QString text = MakeText(chars, int(chars / 142000));
    const int occurrences = IndexOfLoop(text, kWord, Qt::CaseSensitive);
    QTemporaryDir dir;
    const QString input = WriteInput(dir, text);
    const QString replacement = QStringLiteral("dish");

    const double sed = Best([&] {
        QProcess p;
        p.setStandardOutputFile(dir.filePath(QStringLiteral("out.txt")));
        p.start(
            QStringLiteral("sed"), {QStringLiteral("s/%1/%2/g").arg(kWord, replacement), input});
        p.waitForFinished(-1);
    });

    Window w;
    const SearchPanelWidgets& ui = w.form->search().ui();
    w.Panel(kWord, replacement);
    QTest::mouseClick(ui.BtnRAll, Qt::LeftButton);
    QElapsedTimer answer;
    double ms = 1e18;
    for (int i = 0; i < Runs(); ++i) {
        w.Open(text);
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(ui.BtnReplace, Qt::LeftButton);
        w.memo()->repaint();
        ms = std::min(ms, timer.nsecsElapsed() / 1e6);
        answer.start();
    }
    // How soon queued input is handled after the run.
    QCoreApplication::processEvents();
    const double answerMs = answer.nsecsElapsed() / 1e6;
    const bool done = !w.memo()->Text().contains(kWord);

    // The editor's own share: the same edits handed straight to the editor,
    // without reading its text or searching.
    MatchList hits;
    FindAllMatches(kWord, text, {true, false}, hits);
    std::vector<int> starts(hits.starts.begin(), hits.starts.end());
    for (int& start : starts)
        start -= 1;
    const std::vector<int> lengths(starts.size(), int(kWord.size()));
    double editMs = 1e18;
    for (int i = 0; i < Runs(); ++i) {
        w.Open(text);
        QElapsedTimer timer;
        timer.start();
        w.memo()->ReplaceEach(starts, lengths, std::span(&replacement, 1));
        w.memo()->repaint();
        editMs = std::min(editMs, timer.nsecsElapsed() / 1e6);
    }
    std::printf("%-30s %10s %10s %7s\n", "replace", "ms", "sed_ms", "ratio");
    std::printf("%-30s %10.1f %10.1f %7.2f%s\n",
        qPrintable(QStringLiteral("%1 in %2 MB").arg(occurrences).arg(megabytes)), ms, sed,
        ms / sed, done ? "" : "  (not all replaced!)");
    std::printf(
        "%-30s %10.1f %10.1f %7.2f\n", "  of which the editor's edits", editMs, sed, editMs / sed);
    std::printf("events handled %.1f ms after the run ended\n", answerMs);
}

void Step(qsizetype megabytes)
{
    const QString text = MakeText(megabytes * 1000 * 1000, 100);
    Window w;
    w.Open(text);
    w.Panel(kWord, QString());
    SearchPanel& search = w.form->search();
    const double first = Best(
        [&] {
            // Any change of the text makes the next step search anew.
            w.memo()->SetSelectionStart(0);
            w.memo()->SetSelectedText(QStringLiteral(" "));
            w.memo()->SetSelectionStart(0);
            search.KivoEditSearchRight();
        },
        3);
    w.memo()->SetSelectionStart(0);
    search.KivoEditSearchRight();
    const double again = Best([&] { search.KivoEditSearchRight(); }, 50);
    std::printf("%-40s %10s\n", "step (KivoEditSearchRight)", "ms");
    std::printf("%-40s %10.1f\n", "first after a change (reads the text)", first);
    std::printf("%-40s %10.3f\n", "next, text unchanged", again);
    std::printf("hits: %d\n", KivoSearchUnit::HitCount());
}

void Regex(qsizetype megabytes)
{
    const QString text = MakeText(megabytes * 1000 * 1000, 100);
    QTemporaryDir dir;
    const QString input = WriteInput(dir, text);
    std::printf("%-26s %8s %10s %10s %7s\n", "regex find-all", "hits", "ms", "grep_ms", "ratio");
    const QString patterns[]
        = {QStringLiteral("pl[a-z]te"), QStringLiteral("\\bp\\w*e\\b"), QStringLiteral("^the")};
    for (const QString& pattern : patterns) {
        int hits = 0;
        const double ms = Best([&] {
            KivoSearchUnit::FindMatches(pattern, text, SearchOptions {true, false, true});
            hits = KivoSearchUnit::HitCount();
        });
        // grep -c scans every line (a line's count ends at its first match).
        const double grep = Best([&] {
            QProcess p;
            // Not /dev/null: grep then stops at the first match.
            p.setStandardOutputFile(dir.filePath(QStringLiteral("grep.out")));
            p.start(QStringLiteral("grep"), {QStringLiteral("-cE"), pattern, input});
            p.waitForFinished(-1);
        });
        std::printf(
            "%-26s %8d %10.1f %10.1f %7.2f\n", qPrintable(pattern), hits, ms, grep, ms / grep);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: search_bench find|replace|step|regex MEGABYTES\n");
        return 2;
    }
    const QString what = QString::fromLocal8Bit(argv[1]);
    const qsizetype mb = QString::fromLocal8Bit(argv[2]).toLongLong();
    if (what == QLatin1String("find"))
        Find(mb);
    else if (what == QLatin1String("replace"))
        Replace(mb);
    else if (what == QLatin1String("step"))
        Step(mb);
    else if (what == QLatin1String("regex"))
        Regex(mb);
    else
        return 2;
    return 0;
}
