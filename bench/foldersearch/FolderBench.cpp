// The folder search on a generated site.
//   folder_search_bench generate DIR FILES MB   writes the site, prints the planted hits
//   folder_search_bench program DIR WORD RUNS   the search as the window runs it: time
//                                        to the first file with hits and in all
#include "jconvert/JConvert.h"
#include "jconvert/Windows31J.h"
#include "search/FolderSearch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Lines of prose, mixed with the markup below, that fill the generated pages.
const char16_t* const kSentences[] = {
    u"今日は朝から雨が降っていたので、駅まで傘をさして歩いた。",
    u"ホームページの更新はいつも夜遅くになってしまう。",
    u"ｶﾀｶﾅの見出しも昔のページにはよく使われていた。",
    u"このサイトは十年以上前に作ったもので、文字コードもばらばらだ。",
    u"お問い合わせはメールフォームからお願いします。",
    u"新しい記事を書いたら、必ず表示を確かめること。",
    u"表や画像の大きさは、ブラウザによって違って見える。",
    u"掲示板への書き込みは一日に一度だけ確認しています。",
};
const char* const kMarkup[] = {
    "<p class=\"text\">",
    "</p>",
    "<div id=\"main\">",
    "</div>",
    "<a href=\"index.html\">top</a>",
    "<td align=\"left\" valign=\"top\">",
};
// The word planted in the pages, which Program can then search for.
const QString kWord = QStringLiteral("検索語");

// 2 gives UTF-8 and 0 gives Shift_JIS through the Windows-31J encoder. Any other value gives
// EUC-JP, converted from that Shift_JIS.
QByteArray Encode(const QString& text, int encoding)
{
    if (encoding == 2)
        return text.toUtf8();
    const QByteArray sjis = EncodeWindows31J(text);
    if (encoding == 0)
        return sjis;
    return QByteArray::fromStdString(
        SjisToEuc(std::string_view(sjis.constData(), std::size_t(sjis.size()))));
}

int Generate(const QString& root, int files, int megabytes)
{
    // A fixed seed, so every run writes the same site.
    std::mt19937 random(27);
    // Target size of each file, for example 3 MB over 30 files: 3 * 1048576 / 30 = 104857 bytes.
    const qint64 perFile = qint64(megabytes) * 1024 * 1024 / files;
    qint64 planted = 0;
    for (int i = 0; i < files; ++i) {
        // Files rotate through the three encodings, so i = 4 is EUC-JP.
        const int encoding = i % 3; // Shift_JIS, EUC-JP, UTF-8
        // A thousand files share a d folder and a hundred share an e folder: i = 1234 goes to
        // d1/e12.
        const QString folder = QStringLiteral("%1/d%2/e%3").arg(root).arg(i / 1000).arg(i / 100);
        QDir().mkpath(folder);
        // Line by line in the file's encoding, so that the size is known
        // without encoding the whole text again.
        QByteArray bytes
            = encoding == 0 ? QByteArray("<meta charset=\"Shift_JIS\">\n") : QByteArray();
        int line = 0;
        // Growth stops after the line that reaches perFile, so a file ends slightly larger than
        // the target.
        while (bytes.size() < perFile) {
            ++line;
            QString text;
            // About one line in three is markup.
            if (random() % 3 == 0)
                text += QString::fromLatin1(kMarkup[random() % std::size(kMarkup)]);
            else
                text += QString::fromUtf16(kSentences[random() % std::size(kSentences)]);
            // The word at known places: every seventh file, every 97th line.
            if (i % 7 == 0 && line % 97 == 0) {
                text += kWord;
                ++planted;
            }
            // Only EUC-JP files get CRLF line ends.
            text += encoding == 1 ? QStringLiteral("\r\n") : QStringLiteral("\n");
            bytes += Encode(text, encoding);
        }
        QFile f(QStringLiteral("%1/p%2.html").arg(folder).arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 2;
        }
    }
    // The total of planted words, to compare with the hits a search for kWord reports.
    std::printf("%lld\n", static_cast<long long>(planted));
    return 0;
}

int Program(const QString& root, const QString& word, int runs)
{
    std::vector<double> first, total;
    qint64 hits = 0;
    for (int r = 0; r < runs; ++r) {
        // A new search each run, so no state carries over between runs.
        FolderSearch search({{root}, word, {}});
        std::atomic<bool> cancel {false};
        QElapsedTimer clock;
        clock.start();
        // Stays -1 if the callback never runs, that is, if no file has hits.
        double firstAt = -1;
        const FolderSearchTally tally = search.Run(
            [&](FileHits&&) {
                if (firstAt < 0)
                    firstAt = double(clock.nsecsElapsed()) / 1e9;
            },
            cancel);
        total.push_back(double(clock.nsecsElapsed()) / 1e9);
        first.push_back(firstAt);
        // Only the last run's hit count is printed.
        hits = tally.hits;
    }
    // After sorting, front, middle and back give the minimum, median and maximum. With 5 runs the
    // median is at index 2.
    std::sort(first.begin(), first.end());
    std::sort(total.begin(), total.end());
    std::printf("hits %lld\n", static_cast<long long>(hits));
    std::printf(
        "first-result %.3f %.3f %.3f\n", first.front(), first[first.size() / 2], first.back());
    std::printf("total %.3f %.3f %.3f\n", total.front(), total[total.size() / 2], total.back());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Skips argv[0], so args[0] is the mode and the argument counts exclude the program name.
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    if (args.size() == 4 && args[0] == QLatin1String("generate"))
        return Generate(args[1], args[2].toInt(), args[3].toInt());
    if (args.size() == 4 && args[0] == QLatin1String("program"))
        return Program(args[1], args[2], args[3].toInt());
    std::fprintf(
        stderr, "usage: folder_search_bench generate DIR FILES MB | program DIR WORD RUNS\n");
    return 2;
}
