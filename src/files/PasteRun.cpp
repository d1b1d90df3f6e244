#include "files/PasteRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {

constexpr int kTickMs = 50;

// What the worker reports and the window shows, shared between the two.
struct Shared
{
    std::atomic<qint64> total {-1}; // bytes, once counted
    std::atomic<qint64> done {0};
    std::atomic<bool> cancel {false};
    std::atomic<bool> asking {false};
    QMutex mutex;
    QString current; // the name being handled
};

QString Megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

// The busy pointer for as long as it lives, lifted while a question is asked.
class BusyPointer
{
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace

PasteRun::PasteRun(QWidget* owner, std::function<ReplaceAnswer(const QString&)> askReplace)
    : m_owner(owner)
    , m_askReplace(std::move(askReplace))
{ }

TransferOutcome PasteRun::Run(const QStringList& sources, const QString& targetFolder, bool move)
{
    Shared shared;
    QObject here; // questions are asked on this (the window's) thread
    TransferOutcome outcome;
    QList<QPair<QString, QString>> moved;

    std::unique_ptr<QProgressDialog> dialog;
    QElapsedTimer clock;
    clock.start();
    const auto update = [&] {
        if (!dialog && !shared.asking && clock.elapsed() >= showAfterMs) {
            dialog = std::make_unique<QProgressDialog>(m_owner);
            dialog->setWindowTitle(move ? QStringLiteral("Moving") : QStringLiteral("Copying"));
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setAutoReset(false);
            dialog->setAutoClose(false);
            dialog->setMinimumDuration(0);
            dialog->setRange(0, 0);
            QObject::connect(
                dialog.get(), &QProgressDialog::canceled, [&] { shared.cancel = true; });
            dialog->show();
        }
        if (!dialog)
            return;
        const qint64 total = shared.total;
        const qint64 done = shared.done;
        QString name;
        {
            QMutexLocker lock(&shared.mutex);
            name = shared.current;
        }
        if (total > 0) {
            // In KiB, so that files beyond 2 GB fit the bar's range.
            dialog->setRange(0, int(total / 1024));
            dialog->setValue(int(std::min(done, total) / 1024));
        }
        dialog->setLabelText(name + QStringLiteral("\n") + Megabytes(done) + QStringLiteral(" of ")
            + (total >= 0 ? Megabytes(total) : QStringLiteral("?")) + QStringLiteral(" MB"));
        if (dialog->wasCanceled())
            shared.cancel = true;
    };

    TransferHooks hooks;
    hooks.askReplace = [&](const QString& target) {
        ReplaceAnswer answer = ReplaceAnswer::Cancel;
        shared.asking = true;
        QMetaObject::invokeMethod(
            &here,
            [&] {
                update(); // the window shows where the run stands while asking
                QApplication::setOverrideCursor(Qt::ArrowCursor);
                answer = m_askReplace ? m_askReplace(target) : ReplaceAnswer::No;
                QApplication::restoreOverrideCursor();
            },
            Qt::BlockingQueuedConnection);
        shared.asking = false;
        return answer;
    };
    hooks.step = [&](const QString& path) {
        QMutexLocker lock(&shared.mutex);
        shared.current = QFileInfo(path).fileName();
        return !shared.cancel;
    };
    hooks.copied = [&](qint64 bytes) {
        shared.done += bytes;
        return !shared.cancel;
    };
    hooks.moved = [&](const QString& from, const QString& to) { moved.append({from, to}); };

    // The progress window takes the keyboard; it goes back where it was.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    BusyPointer busy;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        shared.total = TransferSize(sources, targetFolder, move);
        outcome = TransferItems(sources, targetFolder, move, hooks);
    }));

    update();
    worker->start();
    // Until the progress window shows, keys and clicks wait; afterwards that
    // window takes them and keeps them from the main window.
    while (!worker->isFinished()) {
        QEventLoop wait;
        QObject::connect(worker.get(), &QThread::finished, &wait, &QEventLoop::quit);
        QTimer::singleShot(kTickMs, &wait, &QEventLoop::quit);
        wait.exec(dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        update();
    }
    worker->wait();
    if (dialog) {
        dialog.reset();
        if (m_owner)
            m_owner->activateWindow();
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
        // Settled before the next key, which the list must have.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    moves = moved;
    return outcome;
}
