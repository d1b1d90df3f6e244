// Throughput of kivoconv's Windows-31J decoder and encoder on the 20 MB
// corpus (Shift_JIS to UTF-8 and back), the steps of --to utf8 and
// --from utf8 after and before the stream converters.
#include "Corpus.h"
#include "Windows31J.h"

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

BENCHMARK(BM_Windows31JToUtf8);
BENCHMARK(BM_Utf8ToWindows31J);

BENCHMARK_MAIN();
