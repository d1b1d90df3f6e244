#include "documents/RecoveryWriter.h"

#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "documents/StatusReport.h"

#include <QPointer>
#include <QWidget>
#include <sched.h>

RecoveryWriter::RecoveryWriter(
    Documents& docs, QWidget* window, std::unique_ptr<RecoveryStore> store, QObject* parent)
    : QObject(parent)
    , docs(docs)
    , window(window)
    , m_store(std::move(store))
    , m_worker(std::make_unique<SerialTaskQueue>())
{
    m_idle.setSingleShot(true);
    m_max.setSingleShot(true);
    m_retry.setSingleShot(true);
    SetDelays(kIdleDelayMs, kMaxDelayMs);
    connect(&m_idle, &QTimer::timeout, this, [this] { Flush(); });
    connect(&m_max, &QTimer::timeout, this, [this] { Flush(); });
    connect(&m_retry, &QTimer::timeout, this, [this] { Flush(); });
    connect(&docs, &Documents::documentEdited, this, &RecoveryWriter::Edited);
    connect(&docs, &Documents::documentSettled, this, &RecoveryWriter::Settled);
    // The writer runs only when nothing else wants its core: a thread the
    // window wakes to paint a key never waits for a recovery copy. (Under a
    // load that keeps both cores busy the copies come late.)
    m_worker->Post([] {
        sched_param lowest {};
        ::sched_setscheduler(0, SCHED_IDLE, &lowest);
    });

    // Made again at the first write when this fails; until then the first
    // edit is told at once that it has no copy.
    if (!m_store->Open(&m_openError) && m_openError.isEmpty())
        m_openError = QStringLiteral("no recovery folder");
}

RecoveryWriter::~RecoveryWriter()
{
    Finish();
}

void RecoveryWriter::SetDelays(int idleMs, int maxMs, int retryMs)
{
    m_idle.setInterval(idleMs);
    m_max.setInterval(maxMs);
    m_retry.setInterval(retryMs);
}

QString RecoveryWriter::IdOf(MemoEditor* memo)
{
    auto it = m_ids.find(memo);
    if (it == m_ids.end())
        it = m_ids.insert(memo, QStringLiteral("d%1").arg(m_nextId++));
    return it.value();
}

MemoEditor* RecoveryWriter::EditorOf(const QString& id) const
{
    for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it) {
        if (it.value() == id)
            return it.key();
    }
    return nullptr;
}

void RecoveryWriter::Edited(MemoEditor* memo)
{
    if (!memo || m_finished)
        return;
    m_pending.insert(memo);
    if (!m_openError.isEmpty() && !m_failed.contains(memo)) {
        // No folder to write into yet: said now, tried at the pause.
        m_failed.insert(memo);
        m_reason = m_openError;
        ShowNotice(false);
    }
    m_idle.start(); // typing goes on: wait for the next pause
    if (!m_max.isActive())
        m_max.start(); // but not for ever
}

void RecoveryWriter::Settled(MemoEditor* memo)
{
    m_pending.remove(memo);
    if (m_failed.remove(memo))
        ShowNotice(false); // the document needs no copy any more
    if (!m_onDisk.remove(memo))
        return;
    const QString id = m_ids.value(memo);
    RecoveryStore* store = m_store.get();
    m_worker->Post([store, id] { store->Remove(id); });
}

void RecoveryWriter::Adopt(MemoEditor* memo, const QString& file)
{
    QString error;
    if (m_store->Adopt(file, IdOf(memo), &error)) {
        m_onDisk.insert(memo);
        m_pending.remove(memo); // the file already holds its text
    } else {
        Edited(memo); // written afresh at the next pause
    }
}

void RecoveryWriter::Flush(bool wait)
{
    m_idle.stop();
    m_max.stop();
    m_retry.stop();
    if (m_finished)
        return;
    RecoveryStore* store = m_store.get();
    QPointer<RecoveryWriter> self(this);
    for (int i = 0; i < docs.Count(); ++i) {
        MemoEditor* memo = docs.Editor(i);
        if (!m_pending.remove(memo))
            continue;
        const QString id = IdOf(memo);
        if (!docs.IsModified(i)) {
            if (m_onDisk.remove(memo))
                m_worker->Post([store, id] { store->Remove(id); });
            continue;
        }
        RecoveryRecord record;
        record.path = docs.DocumentFiles.at(i);
        const TextFileFormat format = docs.FormatOf(i);
        record.encoding = format.encoding;
        record.lineEnd = format.lineEnd;
        record.bom = format.bom;
        record.tab = i;
        record.time = QDateTime::currentDateTimeUtc();
        // A snapshot shares the editor's text, so taking it costs only
        // references; encoding and writing happen on the worker.
        m_onDisk.insert(memo);
        m_worker->Post([store, id, record = std::move(record), text = memo->Snapshot(), self] {
            QString error;
            const bool ok = store->Write(id, record, text, &error);
            QMetaObject::invokeMethod(
                self,
                [self, id, ok, error] {
                    if (self)
                        self->Wrote(id, ok, error);
                },
                Qt::QueuedConnection);
        });
    }
    // Editors closed meanwhile are gone from the documents.
    m_pending.clear();
    m_worker->Post([self] {
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    emit self->written();
            },
            Qt::QueuedConnection);
    });
    if (wait)
        m_worker->Drain();
}

void RecoveryWriter::Wrote(const QString& id, bool ok, const QString& reason)
{
    if (m_finished)
        return;
    if (ok)
        m_openError.clear(); // the folder exists now
    MemoEditor* memo = EditorOf(id);
    int index = -1;
    for (int i = 0; memo && i < docs.Count(); ++i) {
        if (docs.Editor(i) == memo)
            index = i;
    }
    if (index < 0) {
        m_failed.remove(memo);
    } else if (ok) {
        m_failed.remove(memo);
    } else if (docs.IsModified(index)) {
        // Tried again at the next pause, or after the retry delay when
        // typing has stopped.
        m_failed.insert(memo);
        m_pending.insert(memo);
        m_reason = reason;
        if (!m_idle.isActive() && !m_retry.isActive())
            m_retry.start();
    }
    ShowNotice(ok);
}

void RecoveryWriter::ShowNotice(bool writtenAgain)
{
    if (!window)
        return;
    const bool had = !CurrentLastingNotice(window).isEmpty();
    if (m_failed.isEmpty()) {
        ReportLastingNotice(window, QString());
        if (had && writtenAgain)
            ReportStatus(window, QStringLiteral("recovery files are written again"));
        return;
    }
    ReportLastingNotice(window,
        QStringLiteral("! no recovery copy of %1 document(s): %2")
            .arg(m_failed.size())
            .arg(m_reason));
}

void RecoveryWriter::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_idle.stop();
    m_max.stop();
    m_retry.stop();
    m_pending.clear();
    m_worker->Drain();
    m_store->Close();
}
