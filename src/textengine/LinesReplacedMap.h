#pragma once

#include <QtGlobal>
#include <unordered_map>

// For data kept per line in a map by line number: lines [first, first +
// removed) became `inserted` lines. Their entries go; the entries of the
// lines after them move by the difference.
template <typename T>
void LinesReplacedIn(
    std::unordered_map<qsizetype, T>& map, qsizetype first, qsizetype removed, qsizetype inserted)
{
    if (map.empty())
        return;
    if (removed == inserted) {
        for (qsizetype line = first; line < first + removed; ++line)
            map.erase(line);
        return;
    }
    std::unordered_map<qsizetype, T> moved;
    for (auto& [line, value] : map) {
        if (line < first)
            moved.emplace(line, std::move(value));
        else if (line >= first + removed)
            moved.emplace(line + inserted - removed, std::move(value));
    }
    map.swap(moved);
}
