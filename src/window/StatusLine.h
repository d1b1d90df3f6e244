#pragma once

#include <QString>

class QWidget;

// The window caption is the program's status line.
inline const QString kAppTitle = QStringLiteral("!KivoEditorPro");
inline const QString kStatusPrefix = QStringLiteral(" !KivoEditorPro - ");

// Sets the caption of `window` to the status prefix followed by `message`,
// unless `message` already is the whole caption. A lasting notice, while
// there is one, follows every message.
void SayStatus(QWidget* window, const QString& message);

// A notice that stays on the status line whatever is said after it, until
// it is cleared with an empty text: for a state the user must not lose
// sight of (say, documents without a recovery copy).
void SetLastingNotice(QWidget* window, const QString& notice);
QString LastingNotice(const QWidget* window);

// The last message said, without the prefix and the lasting notice.
QString StatusMessage(const QWidget* window);
