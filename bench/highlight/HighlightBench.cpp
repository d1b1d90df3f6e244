// Measures the colouring engines and their use in the editor. One
// measurement per run, printed as a bare number on stdout:
//   highlight_bench make DIR MEGABYTES     writes DIR/page.html and DIR/code.php
//   highlight_bench engine html|php FILE   MB/s of the scheme over FILE (best of 3)
//   highlight_bench open FILE coloured|plain
//                                          ms to load FILE into an editor and paint it
//   highlight_bench type FILE              median microseconds for one typed character
//                                          in the middle of the coloured document
//   highlight_bench brackets COUNT         ms to find the links of one line holding an
//                                          address followed by COUNT ")" (best of 3)
#include "documents/MemoEditor.h"
#include "highlight/SchemeDefinitions.h"
#include "schemes/SchemeHighlighter.h"
#include "highlight/UrlHighlighter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>

namespace {

// Exits with status 1 when the file cannot be opened, and decodes the bytes as UTF-8.
QString ReadText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return QString::fromUtf8(f.readAll());
}

// Writes the text as UTF-8 and exits with status 1 if opening or writing fails.
void WriteText(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// A page's worth of ordinary markup, numbered so that no two are alike.
QString HtmlBlock(int i)
{
    // %2 is a six-digit hex colour: i = 255 gives 0000ff.
    return QStringLiteral(
        "<div class=\"item\" id=\"item%1\">\n"
        "  <h2><a href=\"/items/%1.html\" title='Item %1'>Item &amp; number %1</a></h2>\n"
        "  <!-- item %1: shown in the list\n"
        "       and on its own page -->\n"
        "  <p>Text of item %1 with <b>bold</b>, <i>italic</i> &copy; &#169; and a\n"
        "  <span style=\"color: #%2\">coloured</span> word.</p>\n"
        "  <table border=0 cellpadding=\"2\"><tr><td>%1</td><td>&nbsp;</td></tr></table>\n"
        "  <script type=\"text/javascript\">\n"
        "    if (count < %1 && ready) { show(\"item%1\"); }\n"
        "  </script>\n"
        "</div>\n")
        .arg(i)
        .arg(i % 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString PhpBlock(int i)
{
    // Each block opens a PHP section inside HTML, with a comment that spans lines and escaped
    // quotes inside strings.
    return QStringLiteral("<tr><td>Row %1</td>\n"
                          "<?php\n"
                          "  // row %1\n"
                          "  $total = $total + $price[%1] * 2;\n"
                          "  if ($total > 100 && !$done) { echo \"Total: \\\"$total\\\"\"; }\n"
                          "  /* keep the old\n"
                          "     value */ $old = 'it\\'s %1';\n"
                          "  foreach ($rows as $key => $value) { print($value . \"\\n\"); }\n"
                          "?>\n"
                          "</tr>\n")
        .arg(i);
}

// Appends numbered blocks until the text reaches `bytes` characters, so the result can pass it by
// one block. The blocks are ASCII, so characters equal UTF-8 bytes on disk.
QString Make(QString (*block)(int), qint64 bytes)
{
    QString text;
    text.reserve(bytes + 1024);
    for (int i = 0; text.size() < bytes; ++i)
        text += block(i);
    return text;
}

// Any kind other than "html" gets the PHP scheme.
std::unique_ptr<HighlightScheme> SchemeFor(const QString& kind)
{
    if (kind == QLatin1String("html")) {
        auto html = std::make_unique<HtmlHighlighter>();
        ConfigureHtmlScheme(*html, HtmlColours());
        return html;
    }
    // FillPerlAndPhpSchemes fills both schemes. The Perl one is destroyed when the function
    // returns.
    auto perl = std::make_unique<ExtHighlighter>();
    auto php = std::make_unique<ExtHighlighter>();
    CodeColours colours;
    colours.quote = 0x800000;
    colours.reserved = 0x000080;
    FillPerlAndPhpSchemes(*perl, *php, colours);
    return php;
}

double EngineMBps(const QString& kind, const QString& path)
{
    const QString text = ReadText(path);
    // Lines are views into `text`, so `text` must outlive the loop.
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    const auto scheme = SchemeFor(kind);
    double best = 0;
    HighlightSpans spans;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The state restarts for each run, so every run colours the file from its start.
        HighlightState state;
        qint64 count = 0;
        for (QStringView line : lines) {
            spans.clear();
            // Each line starts in the state the previous line ended in, so constructs that span
            // lines, such as comments, carry over.
            state = scheme->highlightLine(line, state, spans);
            count += qint64(spans.size());
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        // A run with no spans at all ends the program with status 2 instead of printing a rate.
        if (count == 0)
            std::exit(2);
        // Throughput in megabytes of the file as stored (UTF-8).
        best = std::max(best, QFile(path).size() / 1e6 / seconds);
    }
    return best;
}

// repaint paints synchronously, and processEvents then handles what the show posted.
void Paint(QWidget& w)
{
    w.show();
    w.repaint();
    QCoreApplication::processEvents();
}

// The timer starts before the highlighter is set, so the time covers attaching the scheme, loading
// the text and the first paint.
qint64 OpenMs(const QString& path, bool coloured)
{
    HtmlHighlighter html;
    ConfigureHtmlScheme(html, HtmlColours());
    MemoEditor memo;
    memo.resize(900, 700);
    QElapsedTimer timer;
    timer.start();
    // As opening does: the scheme is chosen before the text arrives.
    if (coloured)
        memo.SetHighlighter(new SchemeHighlighter(&html, &memo));
    memo.SetText(ReadText(path));
    Paint(memo);
    return timer.elapsed();
}

qint64 TypeMicroseconds(const QString& path)
{
    HtmlHighlighter html;
    ConfigureHtmlScheme(html, HtmlColours());
    MemoEditor memo;
    memo.resize(900, 700);
    memo.SetHighlighter(new SchemeHighlighter(&html, &memo));
    memo.SetText(ReadText(path));
    Paint(memo);
    // Each of the 21 presses lands 4000 characters further on: with 2,000,000 characters the caret
    // goes from 1,000,000 to 1,080,000.
    const int middle = memo.TextLength() / 2;
    std::vector<qint64> times;
    for (int i = 0; i < 21; ++i) {
        memo.SetSelectionStart(middle + i * 4000);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QElapsedTimer timer;
        timer.start();
        // The time covers inserting the character and any recolouring done while the event is
        // handled.
        QApplication::sendEvent(&memo, &press);
        times.push_back(timer.nsecsElapsed() / 1000);
    }
    std::sort(times.begin(), times.end());
    // Of 21 sorted samples, index 10 is the median.
    return times[times.size() / 2];
}

double BracketLineMs(int count)
{
    const QString line = QStringLiteral("http://example.com/") + QString(count, QLatin1Char(')'));
    double best = 1e18;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto links = UrlHighlighter::FindLinks(line);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        // The one link found must be exactly the address, without any trailing ")". Anything else
        // ends the program with status 2.
        if (links.size() != 1 || links[0].length != 19)
            std::exit(2);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("make") && args.size() == 4) {
        // Megabytes here are decimal, 1,000,000 bytes, matching the 1e6 divisor in EngineMBps.
        const qint64 bytes = args[3].toLongLong() * 1000 * 1000;
        WriteText(args[2] + QStringLiteral("/page.html"), Make(HtmlBlock, bytes));
        WriteText(args[2] + QStringLiteral("/code.php"), Make(PhpBlock, bytes));
        return 0;
    }
    if (mode == QLatin1String("engine") && args.size() == 4) {
        std::printf("%.1f\n", EngineMBps(args[2], args[3]));
        return 0;
    }
    if (mode == QLatin1String("open") && args.size() == 4) {
        // Any word but "coloured" measures the plain editor.
        std::printf("%lld\n", OpenMs(args[2], args[3] == QLatin1String("coloured")));
        return 0;
    }
    if (mode == QLatin1String("type") && args.size() == 3) {
        std::printf("%lld\n", TypeMicroseconds(args[2]));
        return 0;
    }
    if (mode == QLatin1String("brackets") && args.size() == 3) {
        std::printf("%.3f\n", BracketLineMs(args[2].toInt()));
        return 0;
    }
    std::fprintf(stderr, "usage: see the head of HighlightBench.cpp\n");
    return 1;
}
