#pragma once

#include <QtGlobal>

class TextStore;

// Where the caret goes for the movement and deletion keys, on the text
// alone. Steps never end inside a surrogate pair; a character step moves
// over a whole grapheme cluster (a letter with its combining marks), while
// Backspace removes one code point so that marks can be taken off one by
// one. A line break is one position of its own. Only the neighbourhood of
// the position is read, so a step costs the same in a 2 MB line.
namespace TextMotion {

qsizetype NextCharacter(const TextStore& text, qsizetype position);
qsizetype PreviousCharacter(const TextStore& text, qsizetype position);
// The start of the code point before `position` (Backspace).
qsizetype PreviousCodePoint(const TextStore& text, qsizetype position);

// Ctrl+Right: to the start of the next word, passing spaces and line breaks.
qsizetype NextWordStart(const TextStore& text, qsizetype position);
// Ctrl+Left: to the start of this word or the one before.
qsizetype PreviousWordStart(const TextStore& text, qsizetype position);

// The word (or run of spaces, or single sign) at a position, for a double
// click: [*start, *end).
void WordAt(const TextStore& text, qsizetype position, qsizetype* start, qsizetype* end);

} // namespace TextMotion
