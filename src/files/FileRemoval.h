#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct RemovalOutcome
{
    bool ok = true;
    QString reason; // when not ok; empty when the user chose to stop
    QStringList removed; // the paths that are really gone (trashed or deleted)
};

// Sends every path to the trash (the freedesktop trash). Where the trash
// cannot take an item, `askPermanent` is asked once whether to delete such
// items permanently; without a yes they stay, and so does every item after.
RemovalOutcome SendToTrash(const QStringList& paths, const std::function<bool()>& askPermanent);
