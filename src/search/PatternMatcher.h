#pragma once

#include <QStringView>
#include <QtGlobal>
#include <vector>

// Finds every occurrence of a search text in a text in one left-to-right
// pass: leftmost occurrence first, never overlapping (after a hit the next
// one may start only at the hit's end). One UTF-16 unit is one character.
//
// Without case sensitivity only the ASCII letters A-Z and a-z match each
// other; nothing else folds. With the wildcard switch, "*" in the search
// text matches exactly one character of any kind, line breaks included.
//
// The cost is linear in the text: a bit-parallel automaton (one bit per
// search-text position) steps over the characters, and while no prefix of
// the search text is pending it jumps straight to the next place where the
// first and last fixed characters of the search text both fit.
struct SearchOptions
{
    bool caseSensitive = false;
    bool wildcard = false;
};

// Appends the 1-based start of every occurrence to `hits`, ascending.
void FindAllMatches(
    QStringView searchText, QStringView text, SearchOptions options, std::vector<qint32>& hits);
