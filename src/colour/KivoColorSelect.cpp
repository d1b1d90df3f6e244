/*
 * Runs the Select Color dialog for a TKivoColorSelect. Execute copies the colour, options, help
 * context, preview callback and position into a fresh form, emits OnShow and runs the form
 * modally. It copies Color and ColorHex back only on OK, and emits OnClose either way.
 */
#include "colour/KivoColorSelect.h"

#include <QWidget>

TKivoColorSelect::TKivoColorSelect(QObject* owner)
    : QObject(owner)
{ }

bool TKivoColorSelect::Execute()
{
    // An owner that is not a widget gives a dialog with no parent window.
    auto* ownerWidget = qobject_cast<QWidget*>(parent());
    // On the stack, so the dialog goes whatever happens in the steps below.
    TKivoColorSelectForm dialog(ownerWidget ? ownerWidget->window() : nullptr);
    dialog.SetColor(Color);
    dialog.SetOptions(Options);
    dialog.HelpContext = HelpContext;
    dialog.OnColorPreview = OnColorPreview;
    dialog.move(DialogLeft, DialogTop);
    emit OnShow(this);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok) {
        Color = dialog.Color();
        ColorHex = dialog.ColorHex();
    }
    emit OnClose(this);
    return ok;
}
