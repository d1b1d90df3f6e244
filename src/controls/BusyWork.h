#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QWidget;

// Long work that must not freeze the window. Run() does a piece of work on
// a worker thread while this thread's event loop keeps the windows painted
// (user input waits until the work is done, so nothing can change under
// it); once the whole lasts longer than `showAfter`, a progress dialog over
// `parent` says `label`. The dialog stays up until the BusyWork goes away,
// so that what has to follow on this thread (applying the result) is
// covered too.
class BusyWork
{
public:
    explicit BusyWork(QWidget* parent, QString label,
        std::chrono::milliseconds showAfter = std::chrono::milliseconds(500));
    ~BusyWork();
    BusyWork(const BusyWork&) = delete;
    BusyWork& operator=(const BusyWork&) = delete;

    // Returns when `work` has run to its end on the worker thread.
    void Run(const std::function<void()>& work);

    // Whether the progress dialog has been shown.
    bool Shown() const { return m_dialog != nullptr; }

private:
    void ShowIfDue();

    QPointer<QWidget> m_parent;
    QString m_label;
    std::chrono::steady_clock::time_point m_due;
    std::unique_ptr<QProgressDialog> m_dialog;
};
