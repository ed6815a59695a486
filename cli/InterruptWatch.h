#pragma once
// While alive, SIGINT, SIGTERM and SIGHUP set a flag instead of ending the
// process, so a long wait can end through its own clean-up.
#include <QtGlobal>

#include <csignal>
#ifdef Q_OS_UNIX
#include <signal.h>
#endif

class InterruptWatch
{
public:
    InterruptWatch()
    {
#ifdef Q_OS_UNIX
        s_interrupted = 0;
        struct sigaction action = {};
        action.sa_handler = [](int) { s_interrupted = 1; };
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < kSignals; ++i)
            sigaction(kWatched[i], &action, &m_before[i]);
#endif
    }
    ~InterruptWatch()
    {
#ifdef Q_OS_UNIX
        for (int i = 0; i < kSignals; ++i)
            sigaction(kWatched[i], &m_before[i], nullptr);
#endif
    }
    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;
    static bool interrupted() { return s_interrupted != 0; }

private:
    static inline volatile std::sig_atomic_t s_interrupted = 0;
#ifdef Q_OS_UNIX
    static constexpr int kSignals = 3;
    static constexpr int kWatched[kSignals] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_before[kSignals];
#endif
};
