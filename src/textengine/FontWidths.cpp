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
    auto table = std::make_shared<const CharWidthTable>([metrics](char32_t c) {
        CharMetrics m;
        m.advance = metrics->horizontalAdvance(QString::fromUcs4(&c, 1));
        // Ink past the advance (a negative right bearing) must fit too.
        if (c < 0x10000)
            m.overhang = qMax<qreal>(0, -metrics->rightBearing(QChar(char16_t(c))));
        return m;
    });
    tables.insert(key, table);
    return table;
}
