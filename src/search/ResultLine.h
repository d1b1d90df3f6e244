#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// The line a folder search writes for each hit, "path:line:column: text"
// (the form compilers and grep-like tools use), and reading it back.

QString FormatResultLine(const QString& path, int line, int column, const QString& text);

struct ResultLocation
{
    QString path;
    int line = 0; // 1-based
    int column = 0; // 1-based, in characters
};

// The place a result line names. A path may itself hold ":12:3: ", so
// each such place is tried from the left until `isFile` accepts the path
// before it.
std::optional<ResultLocation> ParseResultLine(
    QStringView line, const std::function<bool(const QString&)>& isFile);

// The UTF-16 offset of 1-based character `column` in `line` (a surrogate
// pair is one character), clamped to the line's end.
int OffsetOfColumn(QStringView line, int column);
