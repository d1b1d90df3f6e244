/*
 * Builds the short texts the Files panel shows: file times, status-line texts for the row under
 * the pointer, and the description and mask pairs of a filter text.
 */
#include "files/FileTexts.h"

QString FormatFileTime(const QDateTime& lastWrite)
{
    // The time is converted to UTC before formatting, so the text does not depend on the local
    // time zone.
    return lastWrite.toUTC().toString(QStringLiteral("yy/MM/dd hh:mm"));
}

QString FileRowStatus(const QDateTime& lastWrite, qint64 size, const QString& name)
{
    // The size is whole kilobytes rounded down, so 1500 bytes shows as "1KB" and anything under
    // 1024 bytes shows as "0KB".
    return QStringLiteral(" FILE: ") + FormatFileTime(lastWrite) + QStringLiteral("   ")
        + QString::number(size / 1024) + QStringLiteral("KB   ") + name;
}

QString PathRowStatus(const QString& rowText)
{
    return QStringLiteral(" move up to \"") + rowText + QLatin1Char('"');
}

QString DriveRowStatus(const QString& rowText)
{
    return QStringLiteral(" open ") + rowText;
}

// Each pass takes the text up to the next bar as the description and the text up to the bar after
// it as the mask. "All files|*.*|Web|*.htm" gives ("All files", "*.*") and then ("Web", "*.htm").
QList<QPair<QString, QString>> FilterPairs(const QString& filter)
{
    QList<QPair<QString, QString>> pairs;
    qsizetype at = 0;
    while (true) {
        const qsizetype bar = filter.indexOf(QLatin1Char('|'), at);
        if (bar < 0)
            break;
        const QString description = filter.mid(at, bar - at);
        qsizetype end = filter.indexOf(QLatin1Char('|'), bar + 1);
        if (end < 0)
            end = filter.size();
        pairs.append({description, filter.mid(bar + 1, end - bar - 1)});
        // The last mask runs to the end of the text, and no bar follows it, so the loop stops.
        if (end >= filter.size())
            break;
        at = end + 1;
    }
    return pairs;
}
