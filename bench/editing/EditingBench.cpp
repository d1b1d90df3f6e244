// Alt+/ reads the whole text before the caret; Shift looks the fragment up
// in every entry. Both run on a keystroke, so both must stay well under the
// time of one (a few milliseconds) on big pages and long entry lists.
#include "editing/ClosingTag.h"
#include "editing/CompletionEntries.h"

#include <benchmark/benchmark.h>

namespace {

const QStringList kNoEndTags = {QStringLiteral("img"), QStringLiteral("input"), QStringLiteral("p"),
    QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("option")};

// A page of nested tables with comments and text, about `bytes` long.
QString Page(qsizetype bytes)
{
    const QString row
        = QStringLiteral("<tr><td class=x>cell <b>bold</b> and <a href=\"#\">link</a><br></td>"
                         "<!-- note > here --><td><img src=a.png><p>text</td></tr>\n");
    QString page = QStringLiteral("<!DOCTYPE html>\n<html><body><div><table>\n");
    while (page.size() < bytes)
        page += row;
    return page;
}

void ClosingTagAtTheEnd(benchmark::State& state)
{
    const QString page = Page(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindClosingTag(page, page.size(), kNoEndTags));
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(ClosingTagAtTheEnd)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);

void CandidatesAmongEntries(benchmark::State& state)
{
    CompletionEntries entries;
    for (int i = 0; i < state.range(0); ++i)
        entries.AddEntry(QStringLiteral("<tag%1 attribute=value>").arg(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(entries.Candidates(u"<tag1", 20));
}
BENCHMARK(CandidatesAmongEntries)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void FragmentOnALongLine(benchmark::State& state)
{
    const QString line(state.range(0), u'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(WordBeforeCaret(line, line.size()));
}
BENCHMARK(FragmentOnALongLine)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

} // namespace
