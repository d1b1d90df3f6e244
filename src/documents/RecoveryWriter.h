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
class RecoveryWriter : public QObject
{
    Q_OBJECT
public:
    RecoveryWriter(Documents& docs, QWidget* window, std::unique_ptr<RecoveryStore> store,
        QObject* parent = nullptr);
    ~RecoveryWriter() override;

    static constexpr int kIdleDelayMs = 2000;
    static constexpr int kMaxDelayMs = 30000;
    void SetDelays(int idleMs, int maxMs);

    RecoveryStore& Store() { return *m_store; }
    bool IsOn() const { return m_on; }
    QString OffReason() const { return m_offReason; }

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
    void TurnOff(const QString& reason);
    void AnnounceOff();
    QString IdOf(MemoEditor* memo);

    Documents& docs;
    QWidget* window;
    std::unique_ptr<RecoveryStore> m_store;
    QTimer m_idle;
    QTimer m_max;
    QHash<MemoEditor*, QString> m_ids;
    QSet<MemoEditor*> m_pending;
    QSet<MemoEditor*> m_onDisk;
    int m_nextId = 1;
    bool m_on = true;
    bool m_finished = false;
    bool m_announced = false; // the status line told that recovery is off
    QString m_offReason;
    // Last member: its thread is joined before the store goes away.
    std::unique_ptr<SerialTaskQueue> m_worker;
};
