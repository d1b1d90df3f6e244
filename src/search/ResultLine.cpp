/*
 * Writes a "path:line:column: text" result line and reads one back. ParseResultLine treats each
 * colon, from the left, as the possible end of the path and returns the first place whose path
 * `isFile` accepts. OffsetOfColumn turns a character column into a UTF-16 offset.
 */
#include "search/ResultLine.h"

QString FormatResultLine(const QString& path, int line, int column, const QString& text)
{
    return QStringLiteral("%1:%2:%3: %4").arg(path).arg(line).arg(column).arg(text);
}

namespace {

// Reads the digits at `at`; the position after them, or -1 when none.
qsizetype Digits(QStringView s, qsizetype at, int* value)
{
    qsizetype k = at;
    qint64 v = 0;
    // At most 9 digits are read, so the value fits an int.
    while (k < s.size() && s[k].unicode() >= '0' && s[k].unicode() <= '9' && k - at < 9)
        v = v * 10 + (s[k++].unicode() - '0');
    // A longer run of digits, or any further digit (including non-ASCII ones), rejects the field.
    // For example, "1234567890" gives -1.
    if (k == at || (k < s.size() && s[k].isDigit()))
        return -1;
    *value = int(v);
    return k;
}

} // namespace

std::optional<ResultLocation> ParseResultLine(
    QStringView line, const std::function<bool(const QString&)>& isFile)
{
    // The test colon > 0 keeps the path non-empty.
    for (qsizetype colon = line.indexOf(QLatin1Char(':')); colon > 0;
         colon = line.indexOf(QLatin1Char(':'), colon + 1)) {
        ResultLocation at;
        qsizetype k = Digits(line, colon + 1, &at.line);
        if (k < 0 || k >= line.size() || line[k] != QLatin1Char(':'))
            continue;
        k = Digits(line, k + 1, &at.column);
        if (k < 0 || k + 1 >= line.size() || line[k] != QLatin1Char(':')
            || line[k + 1] != QLatin1Char(' '))
            continue;
        if (at.line < 1 || at.column < 1)
            continue;
        at.path = line.first(colon).toString();
        if (isFile(at.path))
            return at;
    }
    return std::nullopt;
}

int OffsetOfColumn(QStringView line, int column)
{
    qsizetype offset = 0;
    // For column 3 in "a😀b", the offset goes 0 → 1 → 3, because the emoji is a surrogate pair.
    for (int c = 1; c < column && offset < line.size(); ++c) {
        const bool pair = line[offset].isHighSurrogate() && offset + 1 < line.size()
            && line[offset + 1].isLowSurrogate();
        offset += pair ? 2 : 1;
    }
    return int(offset);
}
