#include "app/options/MimeAppsList.h"

#include <QList>

namespace {

const QByteArray kDefaultGroup = QByteArrayLiteral("Default Applications");

// One line of the file: its text without the line feed, and whether a line
// feed followed it. A carriage return before the line feed stays in `text`.
struct Line
{
    QByteArray text;
    bool hasLineFeed = true;
};

QList<Line> SplitLines(const QByteArray& text)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf('\n', start);
        if (end < 0) {
            lines.append({text.mid(start), false});
            break;
        }
        lines.append({text.mid(start, end - start), true});
        start = end + 1;
    }
    return lines;
}

QByteArray Content(const Line& line)
{
    QByteArray content = line.text;
    if (content.endsWith('\r'))
        content.chop(1);
    return content.trimmed();
}

// The group a header line opens, or a null array for any other line.
QByteArray GroupName(const Line& line)
{
    const QByteArray content = Content(line);
    if (content.size() >= 2 && content.startsWith('[') && content.endsWith(']'))
        return content.mid(1, content.size() - 2);
    return {};
}

bool IsComment(const QByteArray& content)
{
    return content.startsWith('#');
}

// The key of a "key=value" line, or a null array.
QByteArray KeyOf(const Line& line)
{
    const QByteArray content = Content(line);
    const qsizetype equals = content.indexOf('=');
    if (IsComment(content) || equals <= 0)
        return {};
    return content.left(equals).trimmed();
}

} // namespace

QByteArray MimeAppsWithDefault(
    const QByteArray& text, const QString& mime, const QString& desktopId)
{
    QList<Line> lines = SplitLines(text);
    const bool endsWithoutLineFeed = !lines.isEmpty() && !lines.last().hasLineFeed;
    const bool crlf = !lines.isEmpty() && lines.first().text.endsWith('\r');
    const QByteArray key = mime.toUtf8();
    QByteArray entry = key + '=' + desktopId.toUtf8();
    if (crlf)
        entry += '\r';

    // Replace the key in the group, wherever the group occurs.
    bool replaced = false;
    qsizetype firstGroupEnd = -1; // after the last key line (or header) of the group's first run
    bool inGroup = false;
    bool inFirstRun = false;
    for (qsizetype i = 0; i < lines.size();) {
        const QByteArray group = GroupName(lines[i]);
        if (!group.isNull()) {
            inGroup = group == kDefaultGroup;
            inFirstRun = inGroup && firstGroupEnd < 0;
            if (inFirstRun)
                firstGroupEnd = i + 1;
            ++i;
            continue;
        }
        if (inGroup && KeyOf(lines[i]) == key) {
            if (replaced) {
                lines.removeAt(i);
                continue;
            }
            lines[i].text = entry;
            replaced = true;
        }
        if (inFirstRun && !KeyOf(lines[i]).isNull())
            firstGroupEnd = i + 1;
        ++i;
    }

    if (!replaced) {
        if (firstGroupEnd >= 0) {
            lines.insert(firstGroupEnd, {entry, true});
        } else {
            // A new group at the end, after one empty line.
            if (!lines.isEmpty() && !Content(lines.last()).isEmpty())
                lines.append({crlf ? QByteArray("\r") : QByteArray(), true});
            lines.append({'[' + kDefaultGroup + ']' + (crlf ? "\r" : ""), true});
            lines.append({entry, true});
        }
    }

    // Every line but the last ends with a line feed; the last one only when
    // the text had a final line feed (or no text at all).
    QByteArray result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        result += lines[i].text;
        const bool last = i == lines.size() - 1;
        if (!last || !endsWithoutLineFeed)
            result += '\n';
    }
    return result;
}
