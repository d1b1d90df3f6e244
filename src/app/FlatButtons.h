#pragma once

#include <QString>

class TKivoMenuButton;
class QWidget;

// A flat command button of a strip or a popup, with the hint it shows on
// the status line. A toggle is alone in its group `group` and may be
// raised again.
TKivoMenuButton* MakeFlatButton(
    QWidget* parent, const QString& caption, const QString& hint = QString(), int group = 0);
