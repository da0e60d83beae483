/*
 * Swaps the process's file-size limit for the object's lifetime.
 */
#include "soporte/DiscoLleno.h"

#include <gtest/gtest.h>

#include <csignal>

namespace tarvela::pruebas {

DiscoLleno::DiscoLleno(long bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &antes_), 0);
    rlimit limite = antes_;
    // Only the soft limit drops, so restoring it needs no privileges.
    limite.rlim_cur = rlim_t(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
}

DiscoLleno::~DiscoLleno() {
    setrlimit(RLIMIT_FSIZE, &antes_);
}

} // namespace tarvela::pruebas
