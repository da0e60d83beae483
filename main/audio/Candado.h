#pragma once

// Any thread: lock(), try_lock(), unlock(), con(). The render thread takes it too, so every
// critical section is short: copy values in, swap prepared objects, never wait.

#include <pthread.h>

#include <utility>

namespace tarvela {

// Non-recursive lock that lends a waiting thread's priority to its holder, so the
// render thread never waits behind a preempted low-priority thread for long.
class Candado {
public:
    Candado();
    ~Candado();
    Candado(const Candado&) = delete;
    Candado& operator=(const Candado&) = delete;

    void lock() { pthread_mutex_lock(&m_); }
    bool try_lock() { return pthread_mutex_trylock(&m_) == 0; }
    void unlock() { pthread_mutex_unlock(&m_); }

    template <typename F> decltype(auto) con(F&& f) {
        struct Guarda {
            Candado& c;
            ~Guarda() { c.unlock(); }
        } g{*this};
        lock();
        return std::forward<F>(f)();
    }

private:
    pthread_mutex_t m_;
};

} // namespace tarvela
