#pragma once

// Any thread.
//
// Work handed to another thread through Qt (a queued call, a job of a QThreadPool) is ordered
// by Qt's own locks, which ThreadSanitizer does not see: Qt is built without it, and most of
// its frames carry no name in a report, so no known-report line could name the hand-off
// without naming every function of ours that Qt calls. The sender marks the hand-off with the
// address of the queue or of the call's context, and the receiver takes the mark before it
// runs the job, so that the sanitizer sees the order Qt gives and nothing more. Nothing in
// any other build.

#include <QMetaObject>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace tarvela {

// Before the job is handed to Qt, on the sending thread, once the job is built.
inline void entregadoPorQt([[maybe_unused]] const void* cola) {
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(cola));
#endif
}

// First thing in the job, on the thread that runs it, with the job's own copy of the sender's
// address: that copy is read before the mark is taken, so the sanitizer does not watch that
// one read.
template <class T> void recibidoPorQt([[maybe_unused]] T* const& cola) {
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_begin();
    const void* marca = cola;
    __tsan_ignore_thread_end();
    __tsan_acquire(const_cast<void*>(marca));
#endif
}

// Runs fn on the thread of `contexto` after its current event (a queued call), unless
// `contexto` is gone by then. The job (fn and its captures) is built first, watched like any
// code of ours, and the sender's mark follows it. Qt builds the call's own storage inside
// invokeMethod, after the mark: the sanitizer does not watch the sending thread's accesses
// while it does (the job moved into that storage from this thread's own copy, and Qt's
// allocation and posting), and the receiver reads that storage only.
template <class F> void llamadaEnCola(QObject* contexto, F&& fn) {
    auto trabajo = [contexto, fn = std::forward<F>(fn)]() mutable {
        recibidoPorQt(contexto);
        fn();
    };
    entregadoPorQt(contexto);
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_begin();
#endif
    QMetaObject::invokeMethod(contexto, std::move(trabajo), Qt::QueuedConnection);
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_end();
#endif
}

} // namespace tarvela
