/*
 * Keeps the last search's hits in one process-wide MatchList, a function-local static that each
 * FindMatches overwrites. The lookups below read it, and HitBefore and HitAfter binary-search its
 * starts. g_generation rises on every call, and g_problem holds why the last regex search failed.
 */
#include "search/KivoSearchUnit.h"

#include "search/RegexMatcher.h"

#include <algorithm>
#include <vector>

namespace KivoSearchUnit {
namespace {

MatchList& Matches()
{
    static MatchList matches;
    return matches;
}

std::vector<qint32>& Hits()
{
    return Matches().starts;
}

quint64 g_generation = 0;
QString g_problem;

// Index of the first entry greater than `pos`: the first hit that starts at
// or after editor position `pos`.
int FirstAfter(int pos)
{
    // With starts {3, 8} (editor positions 2 and 7): pos 2 gives index 0, pos 5 gives 1, pos 9
    // gives 2.
    const auto& hits = Hits();
    return int(std::upper_bound(hits.begin(), hits.end(), qint32(pos)) - hits.begin());
}

} // namespace

bool FindMatches(QStringView searchText, QStringView text, bool caseSensitive, bool wildcard)
{
    // This overload never uses a regular expression.
    return FindMatches(searchText, text, SearchOptions {caseSensitive, wildcard, false});
}

bool FindMatches(QStringView searchText, QStringView text, SearchOptions options)
{
    // The count rises even when the search fails, so a caller still sees that the old hits are
    // gone.
    ++g_generation;
    g_problem.clear();
    MatchList& matches = Matches();
    if (options.regex && !searchText.isEmpty()) {
        QString error;
        const auto regex = RegexMatcher::Compile(searchText, options.caseSensitive, &error);
        if (!regex) {
            // A bad pattern leaves no hits from an earlier search behind.
            matches.starts.clear();
            matches.lengths.clear();
            g_problem = QStringLiteral("! bad pattern: ") + error;
        } else if (!regex->FindAll(text, matches)) {
            g_problem = QStringLiteral("! pattern too costly");
        }
    } else {
        FindAllMatches(searchText, text, options, matches);
    }
    // A small search keeps no large block from an earlier one.
    for (std::vector<qint32>* list : {&matches.starts, &matches.lengths}) {
        // E.g. capacity 50000 and size 100: 50000 > 10200, so the block is given back.
        if (list->capacity() > 2 * list->size() + 10000)
            list->shrink_to_fit();
    }
    return !matches.starts.empty();
}

int HitCount()
{
    return int(Hits().size());
}

int HitAt(int index)
{
    return Hits().at(std::size_t(index));
}

int HitLength(int index)
{
    const MatchList& matches = Matches();
    return matches.LengthAt(std::size_t(index));
}

int HitBefore(int pos)
{
    // With starts {3, 8}, pos 5 gives 0 and pos 2 gives 0 as well, through the clamp.
    return std::max(0, FirstAfter(pos) - 1);
}

int HitAfter(int pos)
{
    // With starts {3, 8}, pos 9 gives min(2, 1) = 1, the last index.
    return std::min(FirstAfter(pos), HitCount() - 1);
}

std::span<const qint32> SearchHits()
{
    return Hits();
}

const MatchList& SearchMatches()
{
    return Matches();
}

QString SearchProblem()
{
    return g_problem;
}

quint64 SearchGeneration()
{
    return g_generation;
}

} // namespace KivoSearchUnit
