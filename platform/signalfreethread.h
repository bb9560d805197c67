// SPDX-License-Identifier: MIT
#pragma once

#include <csignal>
#include <thread>
#include <utility>

#include <pthread.h>

namespace totalres {

// A thread of the program's own beside Qt's that takes none of the
// program's signals: a SIGTERM or a SIGINT still goes to the threads that
// answer them, as without it. The new thread starts with the signal mask of
// the one that makes it, so every signal is blocked while it is made.
// Throws std::system_error where no thread can be had, as std::thread does.
template <typename Work> std::thread signalFreeThread(Work&& work)
{
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        std::thread thread(std::forward<Work>(work));
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        return thread;
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        throw;
    }
}

} // namespace totalres
