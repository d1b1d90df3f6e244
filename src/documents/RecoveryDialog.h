#pragma once

#include "documents/RecoveryStore.h"

#include <QDialog>

class QTreeWidget;

// Offered at start-up when an earlier run ended without saving: lists the
// documents it left (file name, folder, time, size) and asks what to do
// with all of them at once.
class RecoveryDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Answer { Restore, Discard, Later };

    explicit RecoveryDialog(const QList<RecoveryRecord>& records, QWidget* parent = nullptr);

    // Closing the dialog any other way keeps the files for the next start.
    Answer answer() const { return m_answer; }
    QTreeWidget* list() const { return m_list; }

private:
    QTreeWidget* m_list;
    Answer m_answer = Answer::Later;
};

// How the dialog shows a record's size: "512 bytes", "12.3 KB", "4.0 MB".
QString RecoverySizeText(qint64 bytes);
