#pragma once

#include <QStringView>
#include <QtGlobal>
#include <cstddef>
#include <vector>

// Finds every occurrence of a search text in a text in one left-to-right
// pass: leftmost occurrence first, never overlapping (after a hit the next
// one may start only at the hit's end). Positions and lengths are UTF-16
// units.
//
// Without case sensitivity only the ASCII letters A-Z and a-z match each
// other; nothing else folds. With the wildcard switch, "*" in the search
// text matches exactly one character of any kind, line breaks included; a
// character beyond the BMP (a surrogate pair) is one character, so such an
// occurrence is longer than the search text. An occurrence never starts or
// ends between the two halves of a pair.
//
// The cost is linear in the text: a bit-parallel automaton (one bit per
// search-text position) steps over the characters, and while no prefix of
// the search text is pending it jumps straight to the next place where the
// first and last fixed characters of the search text both fit.
struct SearchOptions
{
    bool caseSensitive = false;
    bool wildcard = false;
    bool regex = false; // the search text is a regular expression (RegexMatcher)
    bool operator==(const SearchOptions&) const = default;
};

// The occurrences found: 1-based starts, ascending, and their lengths. The
// lengths are listed one by one only when they differ from the search
// text's (a wildcard took a surrogate pair); otherwise `lengths` is empty.
struct MatchList
{
    std::vector<qint32> starts;
    std::vector<qint32> lengths;
    qint32 length = 0; // the search text's length

    qint32 LengthAt(std::size_t i) const { return lengths.empty() ? length : lengths[i]; }
    // The 0-based position just past occurrence i.
    qint32 EndAt(std::size_t i) const { return starts[i] - 1 + LengthAt(i); }
};

// Replaces `matches` with every occurrence of `searchText` in `text`.
void FindAllMatches(
    QStringView searchText, QStringView text, SearchOptions options, MatchList& matches);
