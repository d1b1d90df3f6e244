#pragma once

#include <QChar>
#include <optional>

class QKeyEvent;

// The character a key press types into an edit field: nothing for a key
// that types no printable character (Backspace, Enter, arrows), for text
// of more than one character and for a shortcut (Ctrl or Alt held). The
// colour dialog's edits discard typed characters outside their own set and
// leave every other key to the line edit.
std::optional<QChar> TypedCharacter(const QKeyEvent* event);
