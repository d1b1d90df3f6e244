#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

// Processes events until `done` holds, at most `ms` milliseconds. The
// engine answers through events, so this waits for them, not for a time.
inline bool WaitFor(const std::function<bool()>& done, int ms = 60000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    return true;
}
