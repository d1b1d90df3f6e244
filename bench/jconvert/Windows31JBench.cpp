// Throughput of kivoconv's Windows-31J decoder and encoder on the 20 MB
// corpus (Shift_JIS to UTF-8 and back), the steps of --to utf8 and
// --from utf8 after and before the stream converters; and of the editor's,
// which read and write UTF-16 through the same tables.
#include "Corpus.h"
#include "Windows31J.h"
#include "jconvert/Windows31J.h"

#include <benchmark/benchmark.h>

namespace {

const std::string& Sjis()
{
    static const std::string text = MakeSjisCorpus(20u << 20);
    return text;
}
const std::string& Utf8()
{
    static const std::string text = Windows31JToUtf8(Sjis()).bytes;
    return text;
}

const QString& Utf16()
{
    static const QString text
        = DecodeWindows31J(QByteArrayView(Sjis().data(), qsizetype(Sjis().size())));
    return text;
}

} // namespace

static void BM_Windows31JToUtf8(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(Windows31JToUtf8(Sjis()));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * Sjis().size()));
}
static void BM_Utf8ToWindows31J(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(Utf8ToWindows31J(Utf8()));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * Utf8().size()));
}

static void BM_EditorDecodeWindows31J(benchmark::State& s)
{
    const QByteArrayView bytes(Sjis().data(), qsizetype(Sjis().size()));
    for (auto _ : s)
        benchmark::DoNotOptimize(DecodeWindows31J(bytes));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * Sjis().size()));
}
static void BM_EditorEncodeWindows31J(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(EncodeWindows31J(Utf16()));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * Sjis().size())); // as Shift_JIS
}

BENCHMARK(BM_Windows31JToUtf8);
BENCHMARK(BM_Utf8ToWindows31J);
BENCHMARK(BM_EditorDecodeWindows31J);
BENCHMARK(BM_EditorEncodeWindows31J);

BENCHMARK_MAIN();
