#pragma once

#include <QString>
#include <vector>

// The search done the slow, obvious way, to check the fast one against:
// compare the search text at every start, take a hit and go on after it.
// "*" takes one character, and a surrogate pair is one character; no hit
// starts or ends between the halves of a pair. `lengths`, when given,
// receives each hit's length in UTF-16 units.
inline std::vector<int> ReferenceHits(const QString& pattern, const QString& text,
    bool caseSensitive, bool wildcard, std::vector<int>* lengths = nullptr)
{
    const auto fold = [&](QChar c) {
        const char16_t u = c.unicode();
        return (!caseSensitive && u >= u'A' && u <= u'Z') ? char16_t(u + 0x20) : u;
    };
    const qsizetype n = text.size();
    const auto pairAt = [&](qsizetype i) {
        return i + 1 < n && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
    };
    const auto insidePair = [&](qsizetype i) { return i > 0 && i < n && pairAt(i - 1); };
    std::vector<int> hits;
    if (lengths)
        lengths->clear();
    const qsizetype m = pattern.size();
    if (m == 0)
        return hits;
    for (qsizetype s = 0; s < n;) {
        qsizetype i = s;
        qsizetype k = 0;
        for (; k < m && i < n; ++k) {
            if (wildcard && pattern[k] == QLatin1Char('*'))
                i += pairAt(i) ? 2 : 1;
            else if (fold(pattern[k]) == fold(text[i]))
                ++i;
            else
                break;
        }
        if (k == m && !insidePair(s) && !insidePair(i)) {
            hits.push_back(int(s + 1));
            if (lengths)
                lengths->push_back(int(i - s));
            s = i;
        } else {
            ++s;
        }
    }
    return hits;
}
