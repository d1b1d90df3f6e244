#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// A flat command button of a strip or a popup, with the hint it shows on
// the status line.
QAbstractButton* MakeFlatButton(
    QWidget* parent, const QString& caption, const QString& hint = QString(), bool toggle = false);
