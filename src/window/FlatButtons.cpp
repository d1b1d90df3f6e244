/*
 * Builds flat command buttons and places a strip's buttons side by side at the strip's full
 * height, storing each one through its slot.
 */
#include "window/FlatButtons.h"

#include "controls/KivoMenuButton.h"

TKivoMenuButton* MakeFlatButton(
    QWidget* parent, const QString& caption, const QString& hint, int group)
{
    auto* button = new TKivoMenuButton(caption, parent);
    button->setFlat(true);
    button->setHint(hint);
    button->setGroupIndex(group);
    // Group 0 gives a plain button; any other group makes a toggle whose down state can be cleared
    // again.
    button->setAllowAllUp(group != 0);
    return button;
}

void AddStripButtons(QWidget* strip, std::initializer_list<StripButton> buttons)
{
    for (const StripButton& b : buttons) {
        *b.slot = MakeFlatButton(
            strip, QString::fromUtf8(b.caption), QString::fromUtf8(b.hint), b.group);
        (*b.slot)->setObjectName(QString::fromLatin1(b.name));
        (*b.slot)->setGeometry(b.x, 0, b.width, kStripHeight);
    }
}
