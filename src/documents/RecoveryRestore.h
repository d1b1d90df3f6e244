#pragma once

#include "documents/RecoveryStore.h"

class DocumentCommands;
class Documents;
class RecoveryWriter;
class QWidget;

// Opens each record as a modified document. A file that still exists is
// opened as usual, given the recorded encoding and line ends, and the
// recovered text replaces its text as one edit: Save writes it, Undo brings
// the file's text back. An untitled record becomes an untitled document, and
// one whose file is gone a document for that path that Save creates again.
// Each restored document takes its recovery file over. Returns how many
// records could not be restored or taken over (their files stay).
int RestoreRecords(DocumentCommands& commands, Documents& docs, RecoveryWriter& writer,
    const QList<RecoveryRecord>& records);

// The status message for recovery files that could not be read, or an
// empty string when there are none.
QString UnreadableRecoveryMessage(const QStringList& files);

// At start-up: when earlier runs left recovery files that no running
// program owns, asks "Restore", "Discard" or "Later" and does it. Files
// that cannot be read are kept and told on the status line.
void OfferRecovery(
    QWidget* window, DocumentCommands& commands, Documents& docs, RecoveryWriter& writer);
