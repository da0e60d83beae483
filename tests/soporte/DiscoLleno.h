#pragma once

// The test's thread: construction and destruction. The limit holds for the whole process
// while it lives.

#include <sys/resource.h>

namespace tarvela::pruebas {

// A disk that is full past a point, as far as this process can tell: no file may grow beyond
// `bytes` (RLIMIT_FSIZE), so a write past it fails with EFBIG as it would with ENOSPC, for
// root as for any user and with no file system to mount. SIGXFSZ, which the kernel sends with
// the failure, is ignored. The previous limit comes back when it goes.
class DiscoLleno {
public:
    explicit DiscoLleno(long bytes);
    ~DiscoLleno();
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

private:
    rlimit antes_{};
};

} // namespace tarvela::pruebas
