#pragma once

#include <QThread>
#include <system_error>
#include <thread>
#include <utility>

// Work done on a second thread while the caller goes on with its own part
// of a big job (reading a big file on both cores). Wait() joins it; the
// destructor does too. When the job is too small to be `worthAThread`,
// where there is only one core, or when no thread can be started, the work
// is done at once on the caller's thread instead.
class SideTask
{
public:
    // Jobs smaller than this many bytes are not worth a thread.
    static constexpr qsizetype kWorthAThread = qsizetype(1) << 20;
    // Whether a job of `bytes` is worth cutting in two halves, one of them
    // done on a second thread.
    static constexpr bool WorthHalving(qsizetype bytes) { return bytes >= 2 * kWorthAThread; }

    template <typename Work> SideTask(bool worthAThread, Work&& work)
    {
        if (worthAThread && QThread::idealThreadCount() > 1) {
            try {
                m_thread = std::thread(std::forward<Work>(work));
                return;
            } catch (const std::system_error&) {
                // Fall through: the work is done here.
            }
        }
        work();
    }
    ~SideTask() { Wait(); }
    SideTask(const SideTask&) = delete;
    SideTask& operator=(const SideTask&) = delete;

    void Wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};
