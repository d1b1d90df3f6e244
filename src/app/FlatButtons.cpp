#include "app/FlatButtons.h"

#include "app/PopupMenuPanel.h"

#include <QPushButton>

QAbstractButton* MakeFlatButton(
    QWidget* parent, const QString& caption, const QString& hint, bool toggle)
{
    auto* button = new QPushButton(caption, parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(toggle);
    button->setMouseTracking(true);
    SetHint(button, hint);
    return button;
}
