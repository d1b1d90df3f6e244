#pragma once

#include <QString>
#include <initializer_list>

class TKivoMenuButton;
class QWidget;

// A flat command button of a strip or a popup, with the hint it shows on
// the status line. A toggle is alone in its group `group` and may be
// raised again.
TKivoMenuButton* MakeFlatButton(
    QWidget* parent, const QString& caption, const QString& hint = QString(), int group = 0);

// One button of a command strip: where its pointer goes, its object name,
// caption, hint, left edge and width; `group` as for MakeFlatButton.
struct StripButton
{
    TKivoMenuButton** slot;
    const char* name;
    const char* caption;
    const char* hint;
    int x;
    int width;
    int group = 0;
};

// Command strips are 20 pixels high, their buttons as high as the strip.
inline constexpr int kStripHeight = 20;

// Makes the flat buttons of `strip`, each at its place.
void AddStripButtons(QWidget* strip, std::initializer_list<StripButton> buttons);
