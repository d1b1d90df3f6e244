/*
 * Builds a flat strip or popup button with its status-line hint; a nonzero group lets all of the
 * group's buttons be raised.
 */
#include "app/FlatButtons.h"

#include "controls/KivoMenuButton.h"

TKivoMenuButton* MakeFlatButton(
    QWidget* parent, const QString& caption, const QString& hint, int group)
{
    auto* button = new TKivoMenuButton(caption, parent);
    button->setFlat(true);
    button->setHint(hint);
    button->setGroupIndex(group);
    button->setAllowAllUp(group != 0);
    return button;
}
