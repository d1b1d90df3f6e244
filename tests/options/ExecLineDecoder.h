#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A strict reader of a desktop entry's Exec value, written apart from the
// code under test: undoes the string escaping, splits the command line at
// spaces outside double quotes, undoes the quoting and turns "%%" into "%".
// Field codes are kept as they stand ("%f"); a field code inside the
// program's name, a reserved character outside quotes, an unknown escape
// or an unclosed quote make the value malformed (nullopt).
std::optional<QStringList> DecodeExecValue(const QString& value);
