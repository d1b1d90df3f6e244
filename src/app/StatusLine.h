#pragma once

#include <QString>

class QWidget;

// The window caption is the program's status line.
inline const QString kAppTitle = QStringLiteral("!KivoEditorPro");
inline const QString kStatusPrefix = QStringLiteral(" !KivoEditorPro - ");

// Sets the caption of `window` to the status prefix followed by `message`,
// unless `message` already is the whole caption.
void SayStatus(QWidget* window, const QString& message);
