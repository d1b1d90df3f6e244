#include "textengine/FontWidths.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMutex>

std::shared_ptr<const CharWidthTable> WidthTableFor(const QFont& font)
{
    static QMutex lock;
    static QHash<QString, std::weak_ptr<const CharWidthTable>> tables;
    QMutexLocker locker(&lock);
    const QString key = font.key();
    if (auto table = tables.value(key).lock())
        return table;
    // The metrics object is only used under the table's own lock.
    auto metrics = std::make_shared<QFontMetricsF>(font);
    auto table = std::make_shared<const CharWidthTable>(
        [metrics](char32_t c) { return metrics->horizontalAdvance(QString::fromUcs4(&c, 1)); });
    tables.insert(key, table);
    return table;
}
