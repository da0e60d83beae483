#include "plataforma/Paginas.h"
#include "plataforma/RetencionPaginas.h"
#include "soporte/Sanitizador.h"
#include "soporte/SinSombra.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

const size_t pagina = static_cast<size_t>(sysconf(_SC_PAGESIZE));

long fallosDePagina() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
}

// A file of known bytes, mapped read-only as the sample cache is, with its pages dropped
// from memory as far as the system allows.
class Mapa {
public:
    explicit Mapa(size_t bytes) : bytes_(bytes), datos_(bytes) {
        for (size_t k = 0; k < bytes; ++k)
            datos_[k] = static_cast<unsigned char>((k * 7 + k / 4096) & 0xff);
        const auto ruta = pruebas::carpetaTemporal("paginas") / "datos.pcm";
        std::ofstream(ruta, std::ios::binary)
            .write(reinterpret_cast<const char*>(datos_.data()), std::streamsize(bytes));
        fd_ = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
        ::fdatasync(fd_);
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
        base_ = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd_, 0);
    }
    ~Mapa() {
        ::munmap(base_, bytes_);
        ::close(fd_);
    }
    const unsigned char* base() const { return static_cast<const unsigned char*>(base_); }
    const std::vector<unsigned char>& datos() const { return datos_; }

    bool residente(size_t desde, size_t n) const {
        const size_t ini = desde / pagina * pagina;
        std::vector<unsigned char> v((desde + n - ini + pagina - 1) / pagina);
        ::mincore(const_cast<unsigned char*>(base()) + ini, desde + n - ini, v.data());
        for (unsigned char c : v)
            if (!(c & 1)) return false;
        return true;
    }

private:
    size_t bytes_;
    std::vector<unsigned char> datos_;
    int fd_ = -1;
    void* base_ = nullptr;
};

// Both ways bring every page of the range in and map it (reading it afterwards does not
// fault), leave the bytes as they were, and take ranges of any size and alignment.
TEST(Paginas, TraeCadaPaginaSinCambiarLosDatos) {
    struct Caso {
        size_t bytes, desde, n;
    };
    const Caso casos[] = {
        {4, 0, 4},
        {pagina, 0, pagina},
        {pagina + 1, 0, pagina + 1},
        {64 * pagina + 100, 0, 64 * pagina + 100},
        {64 * pagina + 100, 3 * pagina + 17, 20 * pagina + 5},
        {64 * pagina, 5 * pagina - 1, 2},
    };
    using Funcion = void (*)(const void*, size_t);
    for (Funcion traer : {Funcion(traerPaginas), Funcion(tocarPaginas)}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << (traer == tocarPaginas ? "tocar " : "traer ")
                                            << c.bytes << " " << c.desde << " " << c.n);
            Mapa m(c.bytes);
            traer(m.base() + c.desde, c.n);
            EXPECT_TRUE(m.residente(c.desde, c.n));
            const long antes = fallosDePagina();
            const bool iguales =
                pruebas::igualesSinSombra(m.base() + c.desde, m.datos().data() + c.desde, c.n);
            EXPECT_EQ(fallosDePagina(), antes);
            EXPECT_TRUE(iguales);
            EXPECT_EQ(std::memcmp(m.base(), m.datos().data(), c.bytes), 0);
        }
    }
}

// Fresh writable memory: the pages of the range are mapped at once (writing them afterwards
// does not fault, where the kernel can do it), bytes already written stay, and nothing
// outside the range is mapped.
TEST(Paginas, PrepararMapeaMemoriaNuevaSinCambiarla) {
    const size_t bytes = 16 * pagina;
    auto* base = static_cast<unsigned char*>(
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(base, MAP_FAILED);
    const bool puede = ::madvise(base + 15 * pagina, pagina, MADV_POPULATE_WRITE) == 0;
    base[2 * pagina + 9] = 42;
    const size_t desde = 2 * pagina + 5, n = 6 * pagina;
    prepararPaginas(base + desde, n);
    EXPECT_EQ(base[2 * pagina + 9], 42);
    EXPECT_EQ(base[desde], 0);
    std::vector<unsigned char> v(16);
    ::mincore(base, bytes, v.data());
    for (size_t k = 0; k < 15; ++k) {
        const bool esperada = k == 2 || (puede && k >= 2 && k <= 8);
        EXPECT_EQ((v[k] & 1) != 0, esperada) << k;
    }
    if (puede) {
        const long antes = fallosDePagina();
        pruebas::llenarSinSombra(base + desde, 7, n);
        EXPECT_EQ(fallosDePagina(), antes);
    }
    prepararPaginas(nullptr, 0);
    ::munmap(base, bytes);
}

// Whether every page of [inicio, inicio + bytes) is mapped into this process (not merely in
// the page cache): the present bit of /proc/self/pagemap.
bool mapeadas(const void* inicio, size_t bytes) {
    const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    bool todas = fd >= 0;
    const auto ini = reinterpret_cast<uintptr_t>(inicio) / pagina;
    for (uintptr_t p = ini; todas && p * pagina < reinterpret_cast<uintptr_t>(inicio) + bytes;
         ++p) {
        uint64_t entrada = 0;
        todas =
            ::pread(fd, &entrada, sizeof entrada, off_t(p * sizeof entrada)) == sizeof entrada &&
            (entrada >> 63) != 0;
    }
    if (fd >= 0) ::close(fd);
    return todas;
}

// Memory pressure takes a kept range's pages from the process (MADV_DONTNEED stands for it
// here): the keeper maps them again on its own, so that reading them afterwards does not
// fault; once let go, a range is left alone.
TEST(RetencionPaginas, UnRangoRepasadoVuelveAMapearse) {
    using namespace std::chrono_literals;
    const size_t bytes = 32 * pagina;
    Mapa m(bytes);
    auto* base = const_cast<unsigned char*>(m.base());
    RetencionPaginas r({.bloquear = false, .periodo = 10ms});
    EXPECT_FALSE(r.retener(base, bytes));
    EXPECT_TRUE(mapeadas(base, bytes));
    ASSERT_EQ(::madvise(base, bytes, MADV_DONTNEED), 0);
    for (int k = 0; k < 500 && !mapeadas(base, bytes); ++k)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(mapeadas(base, bytes));
    const long antes = fallosDePagina();
    EXPECT_TRUE(pruebas::igualesSinSombra(base, m.datos().data(), bytes));
    EXPECT_EQ(fallosDePagina(), antes);

    r.soltar(base);
    ASSERT_EQ(::madvise(base, bytes, MADV_DONTNEED), 0);
    r.repasar();
    EXPECT_FALSE(mapeadas(base, bytes));
}

// Where the process may lock memory, a kept range cannot be taken from it until let go.
TEST(RetencionPaginas, UnRangoFijadoNoSePuedeQuitar) {
#ifdef TARVELA_SANITIZADOR
    GTEST_SKIP() << "bajo los sanitizadores mlock no hace nada";
#endif
    const size_t bytes = 16 * pagina;
    Mapa m(bytes);
    auto* base = const_cast<unsigned char*>(m.base());
    RetencionPaginas r({});
    if (!r.retener(base, bytes)) GTEST_SKIP() << "este proceso no puede fijar memoria";
    EXPECT_TRUE(mapeadas(base, bytes));
    EXPECT_NE(::madvise(base, bytes, MADV_DONTNEED), 0);
    EXPECT_TRUE(mapeadas(base, bytes));
    r.soltar(base);
    EXPECT_EQ(::madvise(base, bytes, MADV_DONTNEED), 0);
}

TEST(Paginas, UnRangoVacioNoTocaNada) {
    traerPaginas(nullptr, 0);
    tocarPaginas(nullptr, 0);
    const unsigned char x = 5;
    traerPaginas(&x, 0);
    EXPECT_EQ(x, 5);
}

} // namespace
} // namespace tarvela
