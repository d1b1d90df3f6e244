#include "search/ReplacePlan.h"

#include "search/KivoSearchUnit.h"
#include "search/RegexMatcher.h"

#include <algorithm>
#include <vector>

ReplaceRun PlanReplaceRun(const MatchList& matches, int start, int end)
{
    ReplaceRun run;
    const std::vector<qint32>& hits = matches.starts;
    if (hits.empty() || end <= start)
        return run;
    // The first step: the first occurrence at or after the range start. When
    // every occurrence starts before the range, nothing is replaced.
    const auto from = std::upper_bound(hits.begin(), hits.end(), qint32(start));
    if (from == hits.end())
        return run;
    run.first = int(from - hits.begin());
    for (std::size_t i = std::size_t(run.first); i < hits.size(); ++i) {
        const qint64 hitEnd = matches.EndAt(i);
        if (hitEnd > end)
            break; // selected by the step, but it runs past the range
        ++run.count;
        run.replacedBeforeLastStep = run.count - 1;
        if (i + 1 == hits.size() || hitEnd >= end)
            return run; // no further step
    }
    run.replacedBeforeLastStep = run.count;
    return run;
}

namespace {

// The text that replaces occurrence `i` of a run starting at `first`.
QStringView ReplacementOf(int i, int first, QStringView replacement, std::span<const QString> texts)
{
    return texts.empty() ? replacement : QStringView(texts[std::size_t(i - first)]);
}

} // namespace

QString ApplyReplacements(QStringView text, const MatchList& hits, int first, int count,
    QStringView replacement, std::span<const QString> texts)
{
    if (count <= 0)
        return text.toString();
    QString out;
    out.reserve(text.size() + qsizetype(count) * (replacement.size() - hits.length));
    qsizetype from = 0;
    for (int i = first; i < first + count; ++i) {
        const qsizetype hitStart = hits.starts[std::size_t(i)] - 1;
        out.append(text.mid(from, hitStart - from));
        out.append(ReplacementOf(i, first, replacement, texts));
        from = hits.EndAt(std::size_t(i));
    }
    out.append(text.mid(from));
    return out;
}

ReplaceOutcome RunReplace(QStringView text, QStringView searchText, QStringView replacement,
    SearchOptions options, int start, int end)
{
    using namespace KivoSearchUnit;
    ReplaceOutcome out;
    out.end = end;
    if (!FindMatches(searchText, text, options)) {
        out.problem = SearchProblem();
        return out;
    }
    const MatchList hits = SearchMatches();
    const ReplaceRun run = PlanReplaceRun(hits, start, end);
    // A regular expression's replacement differs from occurrence to
    // occurrence (\1 and the like).
    if (options.regex && run.count > 0) {
        const auto regex = RegexMatcher::Compile(searchText, options.caseSensitive, nullptr);
        auto texts = regex->Expand(text, hits, run.first, run.count, replacement);
        if (!texts) {
            out.problem = QStringLiteral("! pattern too costly");
            return out;
        }
        out.texts = std::move(*texts);
    }
    // How far the text after occurrence i has moved once the run's
    // occurrences up to i are replaced.
    const auto shiftThrough = [&](int i) {
        qint64 shift = 0;
        for (int k = run.first; k <= i; ++k)
            shift += ReplacementOf(k, run.first, replacement, out.texts).size()
                - hits.LengthAt(std::size_t(k));
        return int(shift);
    };
    // The caret when the last step searched, and the text it searched: the
    // unchanged one, or with the replacements made until then.
    int caret = start;
    const int done = run.replacedBeforeLastStep;
    if (done > 0) {
        const int last = run.first + done - 1;
        caret = hits.EndAt(std::size_t(last)) + shiftThrough(last);
        FindMatches(searchText,
            ApplyReplacements(text, hits, run.first, done, replacement, out.texts), options);
    }
    out.found = HitCount() > 0;
    out.stepIndex = out.found ? HitAfter(caret) : 0;
    out.replaced = run.count;
    if (run.count > 0) {
        for (int i = run.first; i < run.first + run.count; ++i) {
            out.starts.push_back(hits.starts[std::size_t(i)] - 1);
            out.lengths.push_back(hits.LengthAt(std::size_t(i)));
        }
        out.end = end + shiftThrough(run.first + run.count - 1);
    }
    return out;
}
