#pragma once

#include <QByteArray>
#include <QString>

// Writing values into a freedesktop desktop entry (kivoedit.desktop).

// True when `text` can stand in a desktop entry's string value: control
// characters other than tab, line feed and carriage return have no escape
// there.
bool FitsDesktopEntryString(const QString& text);

// One argument of an Exec command line: left as it is when it holds none of
// the characters the command line reserves, otherwise enclosed in double
// quotes with `"`, `` ` ``, `$` and `\` preceded by a backslash. A literal
// "%" becomes "%%" either way, so that it is never read as a field code.
QString QuoteExecArgument(const QString& argument);

// The escaping every string value gets in the file: `\` as `\\`, tab, line
// feed and carriage return as `\t`, `\n`, `\r`, and a leading space as `\s`.
QString EscapeDesktopEntryString(const QString& value);

// The Exec value (as written after "Exec=") that runs `executablePath`
// followed by `arguments` (written as they stand, field codes included):
// by default the field code %F, the chosen files.
QString DesktopExecValue(
    const QString& executablePath, const QString& arguments = QStringLiteral("%F"));

// Whether desktops run `executablePath` from an Exec value at all: GIO
// refuses a "%" in a quoted program path however it is escaped.
bool DesktopsAcceptProgramPath(const QString& executablePath);

// The whole kivoedit.desktop entry for the program at `executablePath`,
// UTF-8, one key a line: the packaged entry's keys (names and comments in
// Japanese, every type of file it edits, the "New Window" action) with
// that program in its Exec and TryExec lines.
QByteArray KivoDesktopEntry(const QString& executablePath);
