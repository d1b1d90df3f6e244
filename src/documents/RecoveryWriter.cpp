#include "documents/RecoveryWriter.h"

#include "app/StatusLine.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"

#include <QPointer>
#include <QWidget>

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
    SetDelays(kIdleDelayMs, kMaxDelayMs);
    connect(&m_idle, &QTimer::timeout, this, [this] { Flush(); });
    connect(&m_max, &QTimer::timeout, this, [this] { Flush(); });
    connect(&docs, &Documents::documentEdited, this, &RecoveryWriter::Edited);
    connect(&docs, &Documents::documentSettled, this, &RecoveryWriter::Settled);

    QString error;
    if (!m_store->Open(&error))
        TurnOff(error);
}

RecoveryWriter::~RecoveryWriter()
{
    Finish();
}

void RecoveryWriter::SetDelays(int idleMs, int maxMs)
{
    m_idle.setInterval(idleMs);
    m_max.setInterval(maxMs);
}

QString RecoveryWriter::IdOf(MemoEditor* memo)
{
    auto it = m_ids.find(memo);
    if (it == m_ids.end())
        it = m_ids.insert(memo, QStringLiteral("d%1").arg(m_nextId++));
    return it.value();
}

void RecoveryWriter::Edited(MemoEditor* memo)
{
    if (!m_on) {
        AnnounceOff(); // a folder that could not be made is told at the first edit
        return;
    }
    if (!memo)
        return;
    m_pending.insert(memo);
    m_idle.start(); // typing goes on: wait for the next pause
    if (!m_max.isActive())
        m_max.start(); // but not for ever
}

void RecoveryWriter::Settled(MemoEditor* memo)
{
    m_pending.remove(memo);
    if (!m_onDisk.remove(memo))
        return;
    const QString id = m_ids.value(memo);
    RecoveryStore* store = m_store.get();
    m_worker->Post([store, id] { store->Remove(id); });
}

void RecoveryWriter::Adopt(MemoEditor* memo, const QString& file)
{
    if (!m_on)
        return;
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
    if (!m_on)
        return;
    RecoveryStore* store = m_store.get();
    QPointer<RecoveryWriter> self(this);
    const auto failed = [self](const QString& reason) {
        QMetaObject::invokeMethod(
            self,
            [self, reason] {
                if (self)
                    self->TurnOff(reason);
            },
            Qt::QueuedConnection);
    };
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
        // The copy is the only work done here; encoding and writing happen
        // on the worker.
        record.text = memo->Text();
        m_onDisk.insert(memo);
        m_worker->Post([store, id, record = std::move(record), failed] {
            QString error;
            if (!store->Write(id, record, &error))
                failed(error);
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

void RecoveryWriter::TurnOff(const QString& reason)
{
    if (!m_on)
        return;
    m_on = false;
    m_offReason = reason;
    m_idle.stop();
    m_max.stop();
    m_pending.clear();
    if (window && window->isVisible())
        AnnounceOff();
}

void RecoveryWriter::AnnounceOff()
{
    // Said once; editing goes on without recovery files.
    if (m_announced || !window)
        return;
    m_announced = true;
    SayStatus(window, QStringLiteral("! recovery off: ") + m_offReason);
}

void RecoveryWriter::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_idle.stop();
    m_max.stop();
    m_pending.clear();
    m_worker->Drain();
    m_store->Close();
}
