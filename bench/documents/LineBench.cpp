// Display-line numbers in a big word-wrapped document: the caret line at the
// end of the text the first time it is asked (every block laid out), again,
// after an edit near the top, and after the window is made narrower.
//   line_bench [MEGABYTES]     (default 10)
#include "documents/MemoEditor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

template <typename F> double Millis(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 10;

    // Lines of about 200 characters, Japanese and ASCII words, each wrapping
    // into several screen lines in an 800-pixel window.
    const QString line = QStringLiteral("<p>これは折り返しの試験です。 ").repeated(3)
        + QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(3);
    QString text;
    const qsizetype target = qsizetype(megabytes) * 1024 * 1024 / 2; // UTF-16 units ≈ bytes/2
    while (text.size() < target)
        text += line + QLatin1Char('\n');

    MemoEditor memo;
    memo.resize(800, 600);
    memo.SetWordWrap(true);
    memo.show();
    memo.SetText(text);
    QCoreApplication::processEvents();
    memo.SetSelectionStart(memo.TextLength());
    int caret = 0;
    const double cold = Millis([&] { caret = memo.CaretLine(); });

    // The same, asked after the idle-time layout has gone through the text,
    // as when a user jumps to the end a moment after opening.
    memo.SetText(text);
    memo.SetSelectionStart(0);
    const double idle = Millis([&] {
        while (!memo.DisplayLinesKnown())
            QCoreApplication::processEvents();
    });
    memo.SetSelectionStart(memo.TextLength());
    const double afterIdle = Millis([&] { caret = memo.CaretLine(); });
    const double warm = Millis([&] { caret = memo.CaretLine(); });
    memo.SetSelectionStart(10);
    memo.SetSelectedText(QStringLiteral("x"));
    memo.SetSelectionStart(memo.TextLength());
    const double afterEdit = Millis([&] { caret = memo.CaretLine(); });
    memo.resize(600, 600); // delivered at once to the visible editor
    const double afterResize = Millis([&] { caret = memo.CaretLine(); });
    std::printf(
        "%d MB, %d text lines, caret on display line %d\n", megabytes, memo.LineCount(), caret);
    std::printf("CaretLine at the end: right after opening %.1f ms, again %.3f ms, after an edit "
                "at the top %.1f ms, after a resize %.1f ms\n",
        cold, warm, afterEdit, afterResize);
    std::printf("Idle-time layout of the whole text %.0f ms (in slices of at most 8 ms), then "
                "CaretLine at the end %.3f ms\n",
        idle, afterIdle);
    return 0;
}
