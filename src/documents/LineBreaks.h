#pragma once

#include <QString>

// The editor holds text with one LF between lines. Text coming in from a
// file or the clipboard may use CR LF, CR or LF CR; each of those counts as
// one line break.
QString NormalizeLineBreaks(const QString& text);
