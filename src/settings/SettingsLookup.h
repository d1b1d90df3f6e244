#pragma once

#include <QLatin1StringView>
#include <QStringList>
#include <QStringView>
#include <optional>

// Looks names up in the file's text: lines end at CR, LF or CR LF; a line
// without "=" is ignored; the text before the first "=" is the name, matched
// ignoring letter case; the first matching line wins; the value is the rest
// of the line, untrimmed.
class SettingsLookup
{
public:
    explicit SettingsLookup(QStringView fileText);

    // The value of `name`, or nothing when no line names it.
    std::optional<QString> value(QLatin1StringView name) const;

private:
    QStringList m_names;
    QStringList m_values;
};
