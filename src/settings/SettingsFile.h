#pragma once

#include "settings/Settings.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

// Reading and writing "KivoEdit.ini".
//
// Reading converts the values into a Settings object in a fixed order and
// stops at the first integer or colour value that does not convert (a
// missing key included): the keys before it are set, none after it. The
// window then applies exactly the steps that were done, in order:
//
//     Settings& s = settings();   // seeded with the window's designed geometry
//     const SettingsReadResult r = LoadSettingsFile(s);
//     for (const SettingsReadStep& step : r.doneSteps()) { ... apply step ... }

// One step of reading. Most steps convert one key and apply it; two apply
// what earlier steps read:
//  - ApplyReadFlags, after the first group of keys: maximise the window when
//    Max is set, switch hints off when ShowHints is clear, tick the
//    auto-completion box, colour the HTML and Perl/PHP colour buttons;
//  - ColumnWidthText, last: put FFLColumnWidth into the column-width box.
struct SettingsReadStep
{
    enum Kind { Key, ApplyReadFlags, ColumnWidthText };
    Kind kind;
    SettingKey key; // the key read; FFLColumnWidth for ColumnWidthText, unused for ApplyReadFlags
};

// The steps of reading, in order.
std::span<const SettingsReadStep> SettingsReadingOrder();

struct SettingsReadResult
{
    bool opened = false; // the file was there and could be read
    int stepsDone = 0; // length of the prefix of the reading order carried out
    std::optional<SettingKey> stoppedAt; // the key whose value did not convert

    std::span<const SettingsReadStep> doneSteps() const;
    bool completed() const { return opened && !stoppedAt; }
    // Whether a Key step for `key` was carried out.
    bool wasRead(SettingKey key) const;
};

// Reads settings from the text of a settings file into `settings`, changing
// only the keys of the steps done.
SettingsReadResult ReadSettingsText(QStringView fileText, Settings& settings);

// Reads the settings file at `path` (UTF-8). A file that is missing or cannot
// be read changes nothing and gives a result that is not `opened`.
SettingsReadResult ReadSettingsFile(const QString& path, Settings& settings);

// The lines of a settings file: three comment lines, then one "name=value"
// line per key in SettingKey order. A text value holding a line break is
// written empty, since it would otherwise split into lines of its own.
QStringList SettingsFileLines(const Settings& settings);

// The whole file: every line ended by CR LF, encoded as UTF-8.
QByteArray SettingsFileBytes(const Settings& settings);

// Writes the settings file at `path`, creating its folder when needed. The
// text goes to a temporary file in the same folder, which is flushed to disk
// and renamed over the old file, so an interrupted write never leaves a
// partial file. On failure returns false and, when `error` is given, the
// reason.
bool WriteSettingsFile(const QString& path, const Settings& settings, QString* error = nullptr);

// The program's own settings file, SettingsFileName(): reading it at
// start-up, and writing it at close, where a failure can only be reported on
// standard error because the window is already hidden.
SettingsReadResult LoadSettingsFile(Settings& settings);
bool SaveSettingsFile(const Settings& settings);
