#include "controls/BusyWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

BusyWork::BusyWork(QWidget* parent, QString label, std::chrono::milliseconds showAfter)
    : m_parent(parent)
    , m_label(std::move(label))
    , m_due(std::chrono::steady_clock::now() + showAfter)
{ }

BusyWork::~BusyWork() = default;

void BusyWork::ShowIfDue()
{
    if (m_dialog || std::chrono::steady_clock::now() < m_due)
        return;
    // No Cancel: the work runs to its end, and stopping halfway would leave
    // nothing useful.
    m_dialog = std::make_unique<QProgressDialog>(m_label, QString(), 0, 0, m_parent);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->show();
    // Painted now: what follows on this thread may keep it busy a while.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BusyWork::Run(const std::function<void()>& work)
{
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, &loop, [this] { ShowIfDue(); });
    tick.start();
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    ShowIfDue();
}
