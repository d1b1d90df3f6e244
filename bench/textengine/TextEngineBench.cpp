// The text engine's core on big mixed Japanese/ASCII texts: loading UTF-8
// into the store (with and without huge pages, beside the QString road),
// a snapshot, a typed key, replacing ~100,000 occurrences, and counting the
// display lines of a wrapped text (IPAGothic 13 px at 780 px).
//   textengine_bench [--benchmark_filter=...]
//   textengine_bench --write-corpus MB PATH
#include "documents/LineBreaks.h"
#include "textengine/FontWidths.h"
#include "textengine/TextLoader.h"
#include "textengine/UndoHistory.h"
#include "textengine/WrapModel.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QStringDecoder>
#include <benchmark/benchmark.h>
#include <map>
#include <random>

namespace {

// Lines of 0 to 2,000 characters, about 200 on average: words of Japanese
// and ASCII, a third of the characters Japanese, as prose and markup mix.
const QByteArray& Utf8Corpus(int megabytes)
{
    static std::map<int, QByteArray> made;
    QByteArray& bytes = made[megabytes];
    if (!bytes.isEmpty())
        return bytes;
    static const char* const words[] = {"これは", "日本語の", "文章です。", "テキスト", "、",
        "漢字", "かな", "The ", "quick ", "brown ", "fox ", "jumps ", "over ", "<p>", "</p>",
        "<a href=\"index.html\">", "リンク", "</a>", "data ", "42 ", "word ", "other "};
    std::mt19937 rng(20261213);
    const qsizetype target = qsizetype(megabytes) * 1000 * 1000;
    bytes.reserve(target + 8192);
    while (bytes.size() < target) {
        const int roll = int(rng() % 100);
        const int chars = roll < 70 ? int(rng() % 121)
            : roll < 95             ? 120 + int(rng() % 481)
                                    : 600 + int(rng() % 1401);
        int n = 0;
        while (n < chars) {
            const char* w = words[rng() % std::size(words)];
            bytes += w;
            n += int(QString::fromUtf8(w).size());
        }
        bytes += '\n';
    }
    return bytes;
}

TextStore LoadUtf8(const QByteArray& bytes, bool hugePages)
{
    TextLoader loader(bytes.size(), hugePages);
    QStringDecoder decoder(QStringDecoder::Utf8);
    constexpr qsizetype kBlock = 1 << 20;
    for (qsizetype at = 0; at < bytes.size(); at += kBlock)
        loader.AppendDecoded(
            decoder, QByteArrayView(bytes).sliced(at, qMin(kBlock, bytes.size() - at)));
    return loader.Finish();
}

const TextStore& Loaded(int megabytes)
{
    static std::map<int, TextStore> stores;
    auto it = stores.find(megabytes);
    if (it == stores.end())
        it = stores.emplace(megabytes, LoadUtf8(Utf8Corpus(megabytes), true)).first;
    return it->second;
}

void SetBytes(benchmark::State& state, qsizetype bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// UTF-8 bytes to an indexed store: decoded block by block into one block of
// memory, line breaks made LF, chunks and line counts built.
void BM_LoadIntoStore(benchmark::State& state)
{
    const QByteArray& bytes = Utf8Corpus(int(state.range(0)));
    const bool huge = state.range(1) != 0;
    qsizetype lines = 0;
    for (auto _ : state) {
        const TextStore store = LoadUtf8(bytes, huge);
        lines = store.LineCount();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
    SetBytes(state, bytes.size());
}
BENCHMARK(BM_LoadIntoStore)
    ->ArgsProduct({{10, 50}, {1, 0}})
    ->ArgNames({"MB", "huge"})
    ->Unit(benchmark::kMillisecond);

// The same through a QString, as the editor takes text today (no index).
void BM_LoadIntoQString(benchmark::State& state)
{
    const QByteArray& bytes = Utf8Corpus(int(state.range(0)));
    for (auto _ : state) {
        QString text = NormalizeLineBreaks(QString::fromUtf8(bytes));
        benchmark::DoNotOptimize(text.data());
    }
    SetBytes(state, bytes.size());
}
BENCHMARK(BM_LoadIntoQString)->Arg(10)->Arg(50)->ArgName("MB")->Unit(benchmark::kMillisecond);

// A snapshot for the recovery writer or a background pass.
void BM_Snapshot(benchmark::State& state)
{
    const TextStore& store = Loaded(int(state.range(0)));
    for (auto _ : state) {
        TextStore copy = store;
        benchmark::DoNotOptimize(copy.Length());
    }
    state.counters["chunks"] = double(store.ChunkCount());
}
BENCHMARK(BM_Snapshot)->Arg(50)->ArgName("MB")->Unit(benchmark::kMicrosecond);

// A typed key in the middle of the text, recorded for undo; with a snapshot
// taken before every key (recovery on), the key also copies its chunk.
void BM_TypedKey(benchmark::State& state)
{
    TextStore store = Loaded(50);
    UndoHistory history(store);
    const bool snapshots = state.range(0) != 0;
    qsizetype at = store.Length() / 2;
    TextStore held;
    for (auto _ : state) {
        if (snapshots)
            held = store;
        history.Replace(at, 0, QStringLiteral("あ"), EditKind::Typing);
        ++at;
    }
    state.counters["chunks"] = double(store.ChunkCount());
}
BENCHMARK(BM_TypedKey)->Arg(0)->Arg(1)->ArgName("snapshot")->Unit(benchmark::kMicrosecond);

// A key, its line's display-line count and the line's start found again:
// the work the view adds to a key before painting. Keys alternate with
// Backspace so that the line keeps its length.
void BM_TypedKeyAndRewrap(benchmark::State& state)
{
    TextStore store = Loaded(50);
    UndoHistory history(store);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    font.setKerning(false);
    const WrapModel wrap(WidthTableFor(font), 780, 80);
    // A line of about 600 characters, which wraps.
    qsizetype line = store.LineCount() / 2;
    while (store.LineLength(line) < 600)
        ++line;
    const qsizetype at = store.LineStart(line) + 300;
    QString scratch;
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            history.Replace(at, 1, {}, EditKind::Deleting);
        else
            history.Replace(at, 0, QStringLiteral("x"), EditKind::Typing);
        typed = !typed;
        const qsizetype l = store.LineOf(at);
        benchmark::DoNotOptimize(wrap.DisplayLineCount(store.LineView(l, scratch)));
    }
    state.counters["line_length"] = double(store.LineLength(line));
}
BENCHMARK(BM_TypedKeyAndRewrap)->Unit(benchmark::kMicrosecond);

// Replacing every "</" in 10 MB (about 130,000 of them) by "&lt;/", recorded
// as one undo step; and undoing it.
void BM_ReplaceEach(benchmark::State& state)
{
    const TextStore& base = Loaded(10);
    const QString word = QStringLiteral("</");
    std::vector<qsizetype> starts;
    const QString all = base.Text();
    for (qsizetype at = all.indexOf(word); at >= 0; at = all.indexOf(word, at + word.size()))
        starts.push_back(at);
    const bool undo = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        TextStore work = base;
        UndoHistory history(work);
        if (undo)
            history.ReplaceEach(starts, word.size(), QStringLiteral("&lt;/"));
        state.ResumeTiming();
        if (undo)
            history.Undo();
        else
            history.ReplaceEach(starts, word.size(), QStringLiteral("&lt;/"));
        benchmark::DoNotOptimize(work.Length());
        state.PauseTiming();
        // The old text and the record go outside the measured time.
        work = TextStore();
        state.ResumeTiming();
    }
    state.counters["occurrences"] = double(starts.size());
}
BENCHMARK(BM_ReplaceEach)->Arg(0)->Arg(1)->ArgName("undo")->Unit(benchmark::kMillisecond);

// Every line's display-line count, as a background count does on a snapshot.
void BM_CountDisplayLines(benchmark::State& state)
{
    const TextStore snapshot = Loaded(int(state.range(0)));
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    font.setKerning(false);
    const WrapModel wrap(WidthTableFor(font), 780, 80);
    std::size_t total = 0;
    for (auto _ : state) {
        const std::vector<quint32> counts = wrap.CountAll(snapshot);
        total = 0;
        for (const quint32 c : counts)
            total += c;
        benchmark::DoNotOptimize(total);
    }
    state.counters["display_lines"] = double(total);
    state.counters["lines"] = double(snapshot.LineCount());
}
BENCHMARK(BM_CountDisplayLines)->Arg(10)->Arg(50)->ArgName("MB")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // --write-corpus MB PATH: the generated text as a file, for peers such
    // as sed to run on the same bytes.
    if (argc == 4 && qstrcmp(argv[1], "--write-corpus") == 0) {
        QFile out(QString::fromLocal8Bit(argv[3]));
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        return out.write(Utf8Corpus(std::atoi(argv[2]))) < 0 ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
