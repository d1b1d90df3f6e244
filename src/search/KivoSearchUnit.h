#pragma once

#include "search/PatternMatcher.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <span>

// The search unit: every occurrence of a search text is found at once and
// kept in one list for the whole process, SearchHits, with a few lookups
// on it. Entries are the 1-based starts of the occurrences of the last
// FindMatches, strictly ascending and never overlapping; a hit stored as p
// starts at editor position p - 1.
namespace KivoSearchUnit {

// Finds every occurrence of `searchText` in `text` (see FindAllMatches)
// into SearchHits. True when at least one was found; an empty search text
// finds nothing.
bool FindMatches(QStringView searchText, QStringView text, bool caseSensitive, bool wildcard);
// The same with a regular expression when `options.regex` is set.
bool FindMatches(QStringView searchText, QStringView text, SearchOptions options);
// Why the last FindMatches could not search: "! bad pattern: ..." or
// "! pattern too costly" for a regular expression; empty otherwise.
QString SearchProblem();

int HitCount();
// The 1-based start stored at `index` (0-based).
int HitAt(int index);
// The length of the hit at `index` in UTF-16 units: the search text's,
// unless a wildcard took a character beyond the BMP.
int HitLength(int index);
// Index of the last hit that starts before editor position `pos`; 0 when
// none does.
int HitBefore(int pos);
// Index of the first hit that starts at or after editor position `pos`;
// the last index when none does.
int HitAfter(int pos);

std::span<const qint32> SearchHits();
// The starts with their lengths.
const MatchList& SearchMatches();
// Counts the calls of FindMatches, so that a caller can tell whether
// SearchHits still holds the result it asked for.
quint64 SearchGeneration();

} // namespace KivoSearchUnit
