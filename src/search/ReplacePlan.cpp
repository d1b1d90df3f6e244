#include "search/ReplacePlan.h"

#include "search/KivoSearchUnit.h"

#include <algorithm>
#include <vector>

ReplaceRun PlanReplaceRun(std::span<const qint32> hits, int length, int start, int end)
{
    ReplaceRun run;
    if (hits.empty() || end <= start)
        return run;
    // The first step: the first occurrence at or after the range start. When
    // every occurrence starts before the range, nothing is replaced.
    const auto from = std::upper_bound(hits.begin(), hits.end(), qint32(start));
    if (from == hits.end())
        return run;
    run.first = int(from - hits.begin());
    for (std::size_t i = std::size_t(run.first); i < hits.size(); ++i) {
        const qint64 hitEnd = qint64(hits[i]) - 1 + length;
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

void AppendReplaced(QString& out, QStringView text, std::span<const qint32> hits, int first,
    int count, int length, QStringView replacement, qsizetype from)
{
    for (int i = first; i < first + count; ++i) {
        const qsizetype hitStart = hits[std::size_t(i)] - 1;
        out.append(text.mid(from, hitStart - from));
        out.append(replacement);
        from = hitStart + length;
    }
}

} // namespace

QString ApplyReplacements(QStringView text, std::span<const qint32> hits, int first, int count,
    int length, QStringView replacement)
{
    if (count <= 0)
        return text.toString();
    QString out;
    out.reserve(text.size() + qsizetype(count) * (replacement.size() - length));
    AppendReplaced(out, text, hits, first, count, length, replacement, 0);
    const qsizetype tail = hits[std::size_t(first + count - 1)] - 1 + length;
    out.append(text.mid(tail));
    return out;
}

ReplaceOutcome RunReplace(QStringView text, QStringView searchText, QStringView replacement,
    bool caseSensitive, bool wildcard, int start, int end)
{
    using namespace KivoSearchUnit;
    ReplaceOutcome out;
    out.end = end;
    if (!FindMatches(searchText, text, caseSensitive, wildcard))
        return out;
    const std::vector<qint32> hits(SearchHits().begin(), SearchHits().end());
    const int m = int(searchText.size());
    const int d = int(replacement.size()) - m;
    const ReplaceRun run = PlanReplaceRun(hits, m, start, end);
    // The caret when the last step searched, and the text it searched: the
    // unchanged one, or with the replacements made until then.
    int caret = start;
    const int done = run.replacedBeforeLastStep;
    if (done > 0) {
        caret = hits[std::size_t(run.first + done - 1)] - 1 + m + done * d;
        FindMatches(searchText, ApplyReplacements(text, hits, run.first, done, m, replacement),
            caseSensitive, wildcard);
    }
    out.found = HitCount() > 0;
    out.stepIndex = out.found ? HitAfter(caret) : 0;
    out.replaced = run.count;
    if (run.count > 0) {
        for (int i = run.first; i < run.first + run.count; ++i)
            out.starts.push_back(hits[std::size_t(i)] - 1);
        out.end = end + run.count * d;
    }
    return out;
}
