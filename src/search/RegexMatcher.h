#pragma once

#include "search/PatternMatcher.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <vector>

// A search text read as a Perl-compatible regular expression (PCRE2 with its
// JIT): "." does not take a line break, "^" and "$" match at every line's
// start and end. Without case sensitivity only A-Z and a-z match each other,
// as in the plain search: the pattern's literal letters and the text are
// folded to lower case, so no other letters fold.
//
// A pattern that backtracks without end is stopped: each match attempt has
// a step limit and the whole search a time budget.
class RegexMatcher
{
public:
    // The compiled pattern, or nothing with `error` saying what is wrong and
    // where ("missing closing parenthesis at 7").
    static std::optional<RegexMatcher> Compile(
        QStringView pattern, bool caseSensitive, QString* error);

    RegexMatcher(RegexMatcher&&) noexcept;
    RegexMatcher& operator=(RegexMatcher&&) noexcept;
    ~RegexMatcher();

    // Every match, leftmost first and never overlapping. An empty match is a
    // hit of length 0, after which the search goes on one character later.
    // False when the pattern proved too costly (`matches` is then empty).
    bool FindAll(QStringView text, MatchList& matches) const;

    // The replacement text for each of `count` matches from `first`, with
    // \0 (or $0) the whole match and \1..\9 (or $1..$9) its groups; "\\"
    // and "$$" stand for "\" and "$". Empty when the pattern proved too
    // costly.
    std::optional<std::vector<QString>> Expand(QStringView text, const MatchList& matches,
        int first, int count, QStringView replacement) const;

private:
    struct Compiled;
    explicit RegexMatcher(std::unique_ptr<Compiled> compiled);
    std::unique_ptr<Compiled> m;
};

// The pattern with its literal ASCII capitals in lower case, leaving alone
// what only looks like a letter: escapes (\D, \p{Lu}, \x{41}), group names,
// option letters and verbs. Inside \Q...\E everything is literal.
QString FoldPatternCase(QStringView pattern);
