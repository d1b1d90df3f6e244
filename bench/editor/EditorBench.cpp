// The editor control on big texts, beside a bare QPlainTextEdit where that is
// the peer. One measurement per run, printed on stdout:
//   editor_bench keys FILE coloured|plain wrap|nowrap [COUNT]
//       median and p99 microseconds from a typed key to its repaint, keys
//       typed 20 ms apart in the middle of the text (default 300 keys)
//   editor_bench plain-keys FILE [COUNT]   the same in a bare QPlainTextEdit
//       (KIVO_BENCH_EACH=1: each key's microseconds and the steady-clock
//       second it started, on stderr, to match slow keys with a profile)
//   keys-own, plain-keys-own: the same, but the repaint is only what the
//       control itself asks to repaint after the key (what a user waits for);
//       without -own the whole visible text is repainted after every key
//   editor_bench open FILE coloured|plain wrap|nowrap
//       ms from reading the file to the first paint of the editor
//   editor_bench count FILE                ms from the first paint until every
//       display line is counted (the count runs off the typing path), and
//       the longest wait of the event loop meanwhile
//   editor_bench replace FILE WORD TEXT    ms to replace every WORD by TEXT in
//       one step and repaint, the hits and the undo steps it took
//   editor_bench wildcard FILE TEXT        the same for the wildcard "*"
//   editor_bench snapshot FILE             microseconds for a snapshot of the
//       text (what the recovery writer takes on the typing thread), best of 20
// Colouring is the HTML scheme; the window is 1000x800 with the default font.
#include "documents/MemoEditor.h"
#include "highlight/HtmlHighlighter.h"
#include "highlight/SchemeDefinitions.h"
#include "search/KivoSearchUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

QString ReadText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return QString::fromUtf8(f.readAll());
}

// Lets the event loop run for `ms` milliseconds.
void Idle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Whether a key's repaint is only the part the control marked for repainting.
bool g_ownRepaint = false;

// Types `count` keys 20 ms apart into `target` and returns the microseconds
// from each key press to the end of the repaint of `surface`: all of it, or
// what the control marked (the pending update requests, run at once).
std::vector<double> TypeKeys(QWidget* target, QWidget* surface, int count)
{
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    surface->installEventFilter(&counter);
    std::vector<double> us;
    QElapsedTimer t;
    for (int i = 0; i < count; ++i) {
        const QChar ch = QLatin1Char(char('a' + i % 26));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, QString(ch));
        t.start();
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        if (g_ownRepaint) {
            counter.paints = 0;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            if (counter.paints == 0) {
                std::fprintf(stderr, "a typed key was not repainted\n");
                std::exit(1);
            }
        } else
            surface->repaint();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
        if (qEnvironmentVariableIsSet("KIVO_BENCH_EACH"))
            std::fprintf(stderr, "%d %.0f %.6f\n", i, us.back(),
                double(std::chrono::steady_clock::now().time_since_epoch().count()) / 1e9
                    - us.back() / 1e6);
        Idle(20);
    }
    std::sort(us.begin(), us.end());
    return us;
}

void PrintLatency(const std::vector<double>& us)
{
    const auto at = [&](double q) { return us[std::size_t(q * double(us.size() - 1))]; };
    std::printf("%.0f %.0f\n", at(0.5), at(0.99));
}

HtmlHighlighter& HtmlScheme()
{
    static HtmlHighlighter html;
    static bool configured = false;
    if (!configured) {
        ConfigureHtmlScheme(html, HtmlColours());
        configured = true;
    }
    return html;
}

void Prepare(MemoEditor& memo, bool coloured, bool wrap)
{
    memo.resize(1000, 800);
    memo.SetWordWrap(wrap);
    if (coloured)
        memo.SetHighlighter(&HtmlScheme());
    memo.show();
}

void PlaceCaretInTheMiddle(MemoEditor& memo)
{
    memo.SetSelectionStart(memo.LineStart(memo.LineCount() / 2));
    memo.ScrollCaretIntoView();
    memo.viewport()->repaint();
}

int Usage()
{
    std::fprintf(stderr,
        "usage: editor_bench keys FILE coloured|plain wrap|nowrap [COUNT] | plain-keys FILE "
        "[COUNT]\n"
        "     | open FILE coloured|plain wrap|nowrap | count FILE | replace FILE WORD TEXT\n"
        "     | wildcard FILE TEXT | snapshot FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The editor's own font as the program sets it ("MS UI Gothic", 13
    // pixels, which resolves to IPAGothic here), for the peer as well.
    QFont editorFont(QStringLiteral("IPAGothic"));
    editorFont.setPixelSize(13);
    QApplication::setFont(editorFont);
    QByteArray mode = argv[1];
    if (mode.endsWith("-own")) {
        g_ownRepaint = true;
        mode.chop(4);
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    const auto arg = [&](int i) { return i < argc ? QByteArray(argv[i]) : QByteArray(); };

    if (mode == "plain-keys") {
        QPlainTextEdit plain;
        plain.resize(1000, 800);
        plain.setPlainText(ReadText(path));
        plain.show();
        QTextCursor c = plain.textCursor();
        c.setPosition(
            plain.document()->findBlockByNumber(plain.document()->blockCount() / 2).position());
        plain.setTextCursor(c);
        plain.setFocus();
        Idle(200);
        PrintLatency(TypeKeys(&plain, plain.viewport(), arg(3).isEmpty() ? 300 : arg(3).toInt()));
        return 0;
    }

    MemoEditor memo;
    if (mode == "keys") {
        Prepare(memo, arg(3) == "coloured", arg(4) != "nowrap");
        memo.SetText(ReadText(path));
        PlaceCaretInTheMiddle(memo);
        memo.setFocus();
        Idle(200);
        PrintLatency(TypeKeys(&memo, memo.viewport(), arg(5).isEmpty() ? 300 : arg(5).toInt()));
    } else if (mode == "open") {
        Prepare(memo, arg(3) == "coloured", arg(4) != "nowrap");
        QElapsedTimer t;
        t.start();
        memo.SetText(ReadText(path));
        memo.viewport()->repaint();
        std::printf("%lld\n", static_cast<long long>(t.elapsed()));
    } else if (mode == "count") {
        Prepare(memo, false, true);
        memo.SetText(ReadText(path));
        memo.viewport()->repaint();
        QElapsedTimer t;
        t.start();
        // The longest the event loop is held up: the gap between the ticks
        // of a 1 ms timer.
        qint64 longest = 0;
        QElapsedTimer gap;
        gap.start();
        QTimer tick;
        QObject::connect(
            &tick, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart()); });
        tick.start(1);
        while (!memo.DisplayLinesKnown())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::printf("%lld %lld %d\n", static_cast<long long>(t.elapsed()),
            static_cast<long long>(longest), memo.DisplayLineCount());
    } else if (mode == "replace" || mode == "wildcard") {
        Prepare(memo, false, true);
        memo.SetText(ReadText(path));
        memo.viewport()->repaint();
        // The replace starts in a document that is done opening.
        while (!memo.DisplayLinesKnown())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const bool wildcard = mode == "wildcard";
        const QString word = wildcard ? QStringLiteral("*") : QString::fromUtf8(arg(3));
        const QString text = QString::fromUtf8(wildcard ? arg(3) : arg(4));
        QElapsedTimer t;
        t.start();
        // The search reads the text the way the search panel does.
        const WholeText whole(memo.Snapshot());
        KivoSearchUnit::FindMatches(word, whole.View(), true, wildcard);
        std::vector<int> starts;
        std::vector<int> lengths;
        for (int i = 0; i < KivoSearchUnit::HitCount(); ++i) {
            starts.push_back(KivoSearchUnit::HitAt(i) - 1);
            lengths.push_back(KivoSearchUnit::HitLength(i));
        }
        const QString texts[] = {text};
        const qint64 found = t.elapsed();
        memo.ReplaceEach(starts, lengths, texts);
        const qint64 replaced = t.elapsed();
        memo.viewport()->repaint();
        const qint64 ms = t.elapsed();
        if (qEnvironmentVariableIsSet("KIVO_BENCH_PHASES"))
            std::fprintf(stderr, "find %lld replace %lld repaint %lld\n", (long long)found,
                (long long)(replaced - found), (long long)(ms - replaced));
        memo.Undo();
        const bool undone = memo.Text() == whole.View();
        std::printf("%lld %zu %s\n", static_cast<long long>(ms), starts.size(),
            undone ? "one-undo-step" : "NOT-UNDONE-IN-ONE-STEP");
    } else if (mode == "snapshot") {
        memo.SetText(ReadText(path));
        double best = 1e18;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer t;
            t.start();
            const auto copy = memo.Snapshot();
            best = std::min(best, double(t.nsecsElapsed()) / 1000.0);
            if (copy.Length() != memo.TextLength())
                return 1;
        }
        std::printf("%.1f\n", best);
    } else {
        return Usage();
    }
    return 0;
}
