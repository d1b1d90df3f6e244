#pragma once

#include <QString>
#include <vector>

// The search done the slow, obvious way, to check the fast one against:
// compare the search text at every start, take a hit and go on after it.
inline std::vector<int> ReferenceHits(
    const QString& pattern, const QString& text, bool caseSensitive, bool wildcard)
{
    const auto fold = [&](QChar c) {
        const char16_t u = c.unicode();
        return (!caseSensitive && u >= u'A' && u <= u'Z') ? char16_t(u + 0x20) : u;
    };
    std::vector<int> hits;
    const qsizetype m = pattern.size();
    const qsizetype n = text.size();
    if (m == 0)
        return hits;
    for (qsizetype s = 0; s + m <= n;) {
        qsizetype k = 0;
        while (k < m
            && ((wildcard && pattern[k] == QLatin1Char('*'))
                || fold(pattern[k]) == fold(text[s + k])))
            ++k;
        if (k == m) {
            hits.push_back(int(s + 1));
            s += m;
        } else {
            ++s;
        }
    }
    return hits;
}
