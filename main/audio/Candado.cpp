/*
 * Sets up the mutex with priority inheritance and the normal type, with which a holder that locks
 * again deadlocks.
 */
#include "audio/Candado.h"

namespace tarvela {

Candado::Candado() {
    pthread_mutexattr_t a;
    pthread_mutexattr_init(&a);
    pthread_mutexattr_settype(&a, PTHREAD_MUTEX_NORMAL);
    pthread_mutexattr_setprotocol(&a, PTHREAD_PRIO_INHERIT);
    pthread_mutex_init(&m_, &a);
    pthread_mutexattr_destroy(&a);
}

Candado::~Candado() { pthread_mutex_destroy(&m_); }

} // namespace tarvela
