#pragma once

#include "documents/RecoveryStore.h"
#include "documents/SerialTaskQueue.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <memory>

class Documents;
class MemoEditor;
class QWidget;

// Keeps a recovery file for every modified document. A change waits for the
// typing to pause (IdleDelay) but never longer than MaxDelay while typing
// goes on; then the texts are copied and written on a worker thread, so that
// even a big document's write never holds up the keys. A saved or closed
// document's file is removed; a clean exit removes the whole folder.
//
// A write that fails (a full disk, a size limit, a folder that cannot be
// made) is tried again for that document at the next pause, and at the
// latest after RetryDelay. While any modified document has no current
// recovery copy, the status line keeps a notice saying why; it goes when
// the copies are written again.
class RecoveryWriter : public QObject
{
    Q_OBJECT
public:
    RecoveryWriter(Documents& docs, QWidget* window, std::unique_ptr<RecoveryStore> store,
        QObject* parent = nullptr);
    ~RecoveryWriter() override;

    static constexpr int kIdleDelayMs = 2000;
    static constexpr int kMaxDelayMs = 30000;
    static constexpr int kRetryDelayMs = 10000;
    void SetDelays(int idleMs, int maxMs, int retryMs = kRetryDelayMs);

    RecoveryStore& Store() { return *m_store; }
    // How many modified documents have no current recovery copy, and why the
    // last write failed.
    int DocumentsWithoutCopy() const { return int(m_failed.size()); }
    QString FailureReason() const { return m_reason; }

    // Writes what is pending now (the timers' work), and with `wait` blocks
    // until the worker has written it.
    void Flush(bool wait = false);
    // The program ends in order: nothing is left behind.
    void Finish();
    // A restored document takes over an earlier run's recovery file.
    void Adopt(MemoEditor* memo, const QString& file);

signals:
    // A round of writes posted by Flush has reached the disk (or failed).
    void written();

private:
    void Edited(MemoEditor* memo);
    void Settled(MemoEditor* memo);
    // The worker's answer for one document's write.
    void Wrote(const QString& id, bool ok, const QString& reason);
    // Shows, updates or clears the lasting notice; `writtenAgain`: a write
    // has just worked, which is said when it ends the notice.
    void ShowNotice(bool writtenAgain);
    QString IdOf(MemoEditor* memo);
    MemoEditor* EditorOf(const QString& id) const;

    Documents& docs;
    QWidget* window;
    std::unique_ptr<RecoveryStore> m_store;
    QTimer m_idle;
    QTimer m_max;
    QTimer m_retry;
    QHash<MemoEditor*, QString> m_ids;
    QSet<MemoEditor*> m_pending;
    QSet<MemoEditor*> m_onDisk;
    // Documents whose last write failed; they stay pending until one works.
    QSet<MemoEditor*> m_failed;
    QString m_reason; // of the last failure
    QString m_openError; // the folder could not be made at the start
    int m_nextId = 1;
    bool m_finished = false;
    // Last member: its thread is joined before the store goes away.
    std::unique_ptr<SerialTaskQueue> m_worker;
};
