#pragma once

#include "files/FileTransfer.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Runs a copy or move of the Files panel on a worker thread while the
// window stays drawn: the pointer is busy, and once the run has taken
// `showAfterMs` a progress window counts the bytes written and offers
// Cancel, which stops even within one large file without leaving a partial
// copy. Questions about names that exist are asked on the window's thread.
class PasteRun
{
public:
    PasteRun(QWidget* owner, std::function<ReplaceAnswer(const QString& target)> askReplace);

    int showAfterMs = 500;

    TransferOutcome Run(const QStringList& sources, const QString& targetFolder, bool move);

    // The files and folders the run moved, in order.
    QList<QPair<QString, QString>> moves;

private:
    QWidget* m_owner;
    std::function<ReplaceAnswer(const QString&)> m_askReplace;
};
