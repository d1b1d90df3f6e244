// Throughput of detection and of each stream converter on a 20 MB corpus,
// and of detection over a 50 MB ASCII text, which it reads to the end.
#include "Corpus.h"

#include "jconvert/JConvert.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::size_t CorpusBytes = 20u << 20;

const std::string& Sjis()
{
    static const std::string text = MakeSjisCorpus(CorpusBytes);
    return text;
}
const std::string& Euc()
{
    static const std::string text = SjisToEuc(Sjis());
    return text;
}
const std::string& Jis()
{
    static const std::string text = SjisToJis(Sjis());
    return text;
}
const std::string& Ascii()
{
    static const std::string text = MakeAsciiCorpus(50u << 20);
    return text;
}
// Ambiguous pairs all the way (EUC-JP hiragana), so the scan reads every
// byte and decides at every pair.
const std::string& Ambiguous()
{
    static const std::string text = [] {
        std::string s;
        while (s.size() < CorpusBytes)
            s += "\xA4\xA2\xA4\xA4\xA4\xA6 \xA4\xA8\xA4\xAA\n";
        return s;
    }();
    return text;
}

template <typename F> void Run(benchmark::State& state, const std::string& text, F convert)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(convert(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

static void BM_DetectAscii50MB(benchmark::State& s)
{
    Run(s, Ascii(), DetectJapaneseCode);
}
static void BM_DetectAmbiguousWholeText(benchmark::State& s)
{
    Run(s, Ambiguous(), DetectJapaneseCode);
}
// Stops at the first pair: the time of a call, not a throughput.
static void BM_DetectSjisStopsAtFirstPair(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(DetectJapaneseCode(Sjis()));
}
static void BM_SjisToEuc(benchmark::State& s)
{
    Run(s, Sjis(), SjisToEuc);
}
static void BM_SjisToJis(benchmark::State& s)
{
    Run(s, Sjis(), SjisToJis);
}
static void BM_EucToSjis(benchmark::State& s)
{
    Run(s, Euc(), EucToSjis);
}
static void BM_EucToJis(benchmark::State& s)
{
    Run(s, Euc(), EucToJis);
}
static void BM_JisToSjis(benchmark::State& s)
{
    Run(s, Jis(), JisToSjis);
}
static void BM_JisToEuc(benchmark::State& s)
{
    Run(s, Jis(), JisToEuc);
}
static void BM_ConvertEucToSjis(benchmark::State& s)
{
    Run(s, Euc(), [](const std::string& t) { return ConvertJapaneseCode(t, CodeSjis); });
}

BENCHMARK(BM_DetectAscii50MB);
BENCHMARK(BM_DetectAmbiguousWholeText);
BENCHMARK(BM_DetectSjisStopsAtFirstPair);
BENCHMARK(BM_SjisToEuc);
BENCHMARK(BM_SjisToJis);
BENCHMARK(BM_EucToSjis);
BENCHMARK(BM_EucToJis);
BENCHMARK(BM_JisToSjis);
BENCHMARK(BM_JisToEuc);
BENCHMARK(BM_ConvertEucToSjis);

BENCHMARK_MAIN();
