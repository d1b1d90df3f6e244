#pragma once

#include <QString>
#include <QStringList>

// The freedesktop base folders of this user, as the environment names them.
// A variable that is unset, empty or not an absolute path is ignored and its
// default below $HOME is used. No trailing "/".
QString XdgDataHome(); // $XDG_DATA_HOME, default ~/.local/share
QString XdgConfigHome(); // $XDG_CONFIG_HOME, default ~/.config

// $XDG_DATA_DIRS split at ":", relative entries dropped; default
// /usr/local/share and /usr/share.
QStringList XdgDataDirs();

// The rule above on its own: `value` when it is an absolute path, otherwise
// `fallback`, both cleaned.
QString AbsoluteOr(const QString& value, const QString& fallback);
