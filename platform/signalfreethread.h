// SPDX-License-Identifier: MIT
#pragma once

#include <csignal>
#include <thread>
#include <utility>

#include <pthread.h>

namespace totalres {

// Runs `make`, which makes a thread, with every signal blocked: a new thread
// starts with the signal mask of the one that makes it, so it then takes
// none of the program's signals, and a SIGTERM or a SIGINT still goes to the
// threads that answer them, as without it.
template <typename Make> auto withSignalsBlocked(Make&& make)
{
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    class Restore {
    public:
        explicit Restore(const sigset_t& mask) : mask_(mask) {}
        Restore(const Restore&) = delete;
        Restore& operator=(const Restore&) = delete;
        ~Restore() { pthread_sigmask(SIG_SETMASK, &mask_, nullptr); }

    private:
        sigset_t mask_;
    } const restore(before);
    return std::forward<Make>(make)();
}

// A thread of the program's own beside Qt's that takes none of the
// program's signals. Throws std::system_error where no thread can be had,
// as std::thread does.
template <typename Work> std::thread signalFreeThread(Work&& work)
{
    return withSignalsBlocked([&work] { return std::thread(std::forward<Work>(work)); });
}

} // namespace totalres
