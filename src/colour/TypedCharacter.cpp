/*
 * Reduces a key press to one printable character, refusing codes below 32 and Ctrl or Alt chords.
 */
#include "colour/TypedCharacter.h"

#include <QKeyEvent>

std::optional<QChar> TypedCharacter(const QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed.size() != 1 || typed.at(0).unicode() < 32
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return std::nullopt;
    return typed.at(0);
}
