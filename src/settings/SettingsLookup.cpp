/*
 * Splits the text once into parallel lists of names and values, keeping every line that has an
 * "=", duplicates included; value() then scans them in file order, so the first match wins.
 */
#include "settings/SettingsLookup.h"

#include "settings/SettingValues.h"

SettingsLookup::SettingsLookup(QStringView fileText)
{
    const qsizetype size = fileText.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && fileText[end] != u'\r' && fileText[end] != u'\n')
            ++end;
        const QStringView line = fileText.sliced(start, end - start);
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0) {
            m_names.append(line.first(eq).toString());
            m_values.append(line.sliced(eq + 1).toString());
        }
        // CR LF counts as one ending; a lone CR or LF ends the line by itself, and the empty line
        // between "\r\r" is dropped for lacking "=".
        if (end + 1 < size && fileText[end] == u'\r' && fileText[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

std::optional<QString> SettingsLookup::value(QLatin1StringView name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (SameNameIgnoringCase(m_names[i], name))
            return m_values[i];
    }
    return std::nullopt;
}
