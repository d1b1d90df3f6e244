#pragma once

#include "colour/KivoColorSelectForm.h"

#include <QObject>

// Holds a colour and options, and opens the "Select Color" dialog on them:
// the only way the dialog is shown. After OK, Color and ColorHex hold the
// chosen colour.
class TKivoColorSelect : public QObject
{
    Q_OBJECT

public:
    explicit TKivoColorSelect(QObject* owner = nullptr);

    TColor Color = 0;
    QString ColorHex;
    TColorDialogOptions Options;
    int HelpContext = 0;
    // Given to the dialog: called on every change of the selection while
    // cdpColorPreview is set, and with the initial colour on Cancel.
    TColorPreviewNotifyEvent OnColorPreview;
    // Screen position of the dialog window.
    int DialogTop = 0;
    int DialogLeft = 0;

    // Shows the dialog modally; true when it was closed with OK.
    bool Execute();

signals:
    // Just before the dialog shows, and after it has closed.
    void OnShow(QObject* sender);
    void OnClose(QObject* sender);
};
