#include "search/KivoSearchUnit.h"

#include <algorithm>
#include <vector>

namespace KivoSearchUnit {
namespace {

std::vector<qint32>& Hits()
{
    static std::vector<qint32> hits;
    return hits;
}

quint64 g_generation = 0;

// Index of the first entry greater than `pos`: the first hit that starts at
// or after editor position `pos`.
int FirstAfter(int pos)
{
    const auto& hits = Hits();
    return int(std::upper_bound(hits.begin(), hits.end(), qint32(pos)) - hits.begin());
}

} // namespace

bool FindMatches(QStringView searchText, QStringView text, bool caseSensitive, bool wildcard)
{
    ++g_generation;
    auto& hits = Hits();
    hits.clear();
    FindAllMatches(searchText, text, {caseSensitive, wildcard}, hits);
    // A small search keeps no large block from an earlier one.
    if (hits.capacity() > 2 * hits.size() + 10000)
        hits.shrink_to_fit();
    return !hits.empty();
}

int HitCount()
{
    return int(Hits().size());
}

int HitAt(int index)
{
    return Hits().at(std::size_t(index));
}

int HitBefore(int pos)
{
    return std::max(0, FirstAfter(pos) - 1);
}

int HitAfter(int pos)
{
    return std::min(FirstAfter(pos), HitCount() - 1);
}

std::span<const qint32> SearchHits()
{
    return Hits();
}

quint64 SearchGeneration()
{
    return g_generation;
}

} // namespace KivoSearchUnit
