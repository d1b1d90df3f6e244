#pragma once

#include <QStringList>

class SingleInstance;
class TForm1;

// Opens files named on a command line, one after another through AddFile as
// dropped files open: the first into the blank tab when there is one, each
// later one in a tab of its own; the last is current. Returns one line for
// each file that did not open: the status message it left, without the
// leading "!".
QStringList OpenNamedFiles(TForm1& form, const QStringList& paths);

// Reads each of the named files that is open again as `encoding` ("SJIS",
// "EUC", "JIS" or "UTF8"), for files whose encoding is guessed wrong.
// Returns one line for each that could not be: one with unsaved changes is
// left as it is.
QStringList ReadNamedFilesAs(TForm1& form, const QStringList& paths, const QString& encoding);

// Writes each line to standard error after "kivoedit: ".
void ReportOnStandardError(const QStringList& lines);

// Brings the window to the front, out of the minimised state.
void RaiseWindow(TForm1& form);

// Files handed over by a later start open in `form` as named files do, and
// the window comes to the front.
void ServeHandOvers(SingleInstance& instance, TForm1& form);
