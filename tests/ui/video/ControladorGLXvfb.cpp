// The OpenGL driver (Mesa's, loaded through libglvnd) is unloaded as the program ends, before
// the sanitizer build's leak check runs: what the driver's own globals still pointed to would
// then count as leaked, from frames that cannot even be named. Kept loaded to the end, the
// driver's memory is judged as reachable, and only leaks of ours are reported.

#include "ui/video/CaminoVideo.h"

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

int fijar(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

// After the last test, while the driver any of them used is still loaded.
class ControladorFijo : public ::testing::Environment {
public:
    void TearDown() override { dl_iterate_phdr(fijar, nullptr); }
};

// Mesa's llvmpipe stands in for a graphics card in this program: the views take the GPU path,
// as on a desktop, and that path is what these tests look at.
[[maybe_unused]] const bool conGPU = (tarvela::aceptarOpenGLPorSoftware(true), true);

// The test framework owns its environments.
[[maybe_unused]] const auto* const registro =
    ::testing::AddGlobalTestEnvironment(new ControladorFijo);

} // namespace
