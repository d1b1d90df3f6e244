/*
 * Checks and list builders for the Options panel: reading the tab width with its bounds, filtering
 * typed and pasted text for the number boxes, and the font size and family lists.
 */
#include "app/options/OptionValues.h"

#include "settings/SettingValues.h"

#include <QSet>

TabWidthCheck CheckTabWidth(QStringView text)
{
    // Blanks before the number are allowed, as a number typed after a
    // space reads naturally; anything after it is not.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u' ')
        ++start;
    const std::optional<int> n = StrToInt(text.mid(start));
    // "  40" skips two blanks, reads 40 and is kept to {32, "32"}; "1" is below 2 and gives {3,
    // "3"}.
    if (!n || *n < kMinTabWidth)
        return {kDefaultTabWidth, QString::number(kDefaultTabWidth)};
    if (*n > kMaxTabWidth)
        return {kMaxTabWidth, QString::number(kMaxTabWidth)};
    return {*n, {}};
}

QString TabWidthStatus(int spaces)
{
    return QStringLiteral("! tab = %1 spaces").arg(spaces);
}

QChar NumericKeyFilter(QChar typed)
{
    const char16_t c = typed.unicode();
    const bool passes
        = (c >= u'0' && c <= u'9') || c == 8 || c == 13 || c == 37 || c == 39 || c == 46;
    return passes ? typed : QChar();
}

bool PassesNumericKeyFilter(QStringView text)
{
    for (QChar c : text) {
        if (NumericKeyFilter(c).isNull())
            return false;
    }
    return true;
}

QStringList FontSizeEntries()
{
    QStringList sizes;
    for (int size = 7; size <= 14; ++size)
        sizes << QString::number(size);
    return sizes;
}

QString FamilyWithoutFoundry(const QString& family)
{
    // "C059 [urw]" gives open = 4 and so "C059". Requiring open > 0 keeps whole a name that begins
    // with " [".
    const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
    if (open > 0 && family.endsWith(u']'))
        return family.left(open);
    return family;
}

QStringList FontFamilyEntries(const QStringList& families)
{
    QStringList entries;
    // The first occurrence wins, so "C059 [urw]" and "C059 [x]" give one entry at the first one's
    // place.
    QSet<QString> seen;
    for (const QString& family : families) {
        const QString name = FamilyWithoutFoundry(family);
        if (!seen.contains(name)) {
            seen.insert(name);
            entries << name;
        }
    }
    return entries;
}
