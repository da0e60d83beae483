#include "plataforma/Mp4Fragmentado.h"

#include "audio/Fallo.h"
#include "plataforma/CajasMp4.h"
#include "plataforma/DecodificadorMedios.h"
#include "plataforma/EscritorM4a.h"
#include "plataforma/recuperarGrabacion.h"
#include "soporte/AudioPrueba.h"
#include "soporte/Sanitizador.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;
using Estado = Recuperacion::Estado;

// What the program's own reader decodes: interleaved stereo 16-bit frames at 44100 Hz.
std::vector<int16_t> decodificar(const fs::path& ruta) {
    std::vector<int16_t> todo;
    try {
        DecodificadorMedios d(ruta);
        std::vector<int16_t> bloque(2 * 8192);
        while (const size_t n = d.leerAudio(bloque.data(), 8192))
            todo.insert(todo.end(), bloque.begin(), bloque.begin() + std::ptrdiff_t(2 * n));
    } catch (const Fallo& f) {
        ADD_FAILURE() << ruta << ": " << f.mensaje();
    }
    return todo;
}

double segundos(const std::vector<int16_t>& pcm) {
    return double(pcm.size()) / 2 / 44100;
}

// The AAC encoder's priming: the first frame it codes holds 1024 frames of silence that an
// ordinary file's edit list leaves out, and that FFmpeg's reader does not leave out of
// fragments.
constexpr size_t cebado = 2 * 1024;

// The sound of the ordinary file is that of the file in fragments without the priming.
bool mismoSinCebado(const std::vector<int16_t>& ordinario,
                    const std::vector<int16_t>& enFragmentos) {
    return ordinario.size() + cebado <= enFragmentos.size() &&
           std::equal(ordinario.begin(), ordinario.end(), enFragmentos.begin() + cebado);
}

std::string leerBytes(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void escribirBytes(const fs::path& ruta, const std::string& bytes) {
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << bytes;
}

FormaMp4 forma(const fs::path& ruta) {
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    const FormaMp4 f = formaMp4(fd);
    ::close(fd);
    return f;
}

uint64_t numero(const std::string& b, size_t pos, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | uint8_t(b[pos + size_t(i)]);
    return v;
}

struct CajaRaiz {
    std::string tipo;
    uint64_t pos, tamano;
};

// The top-level boxes of a file, as a reader walks them.
std::vector<CajaRaiz> cajasRaiz(const std::string& b) {
    std::vector<CajaRaiz> r;
    for (uint64_t pos = 0; pos + 8 <= b.size();) {
        uint64_t t = numero(b, pos, 4);
        if (t == 1) t = numero(b, pos + 8, 8);
        r.push_back({b.substr(pos, 8).substr(4), pos, t});
        if (t < 8) break;
        pos += t;
    }
    return r;
}

std::vector<std::string> tipos(const std::vector<CajaRaiz>& cajas) {
    std::vector<std::string> t;
    for (const CajaRaiz& c : cajas)
        t.push_back(c.tipo);
    return t;
}

// An M4A of `total` frames of the test sine, closed but left in fragments.
fs::path m4aEnFragmentos(const std::string& nombre, int total) {
    const fs::path ruta = pruebas::carpetaTemporal("frag") / nombre;
    pruebas::MezclaPrueba m;
    EscritorM4a e(ruta);
    pruebas::escribirMezcla(m, e, total);
    e.cerrar();
    return ruta;
}

// Starts sonda_grabacion, waits until it has handed `segundos` seconds to its file and kills
// it (SIGKILL: nothing of the writer runs after that).
void grabarYMatar(const char* formato, const fs::path& ruta, int segundos) {
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const std::string programa = TARVELA_BIN "/sonda_grabacion";
    const std::string s = std::to_string(segundos);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::dup2(tubo[1], 1);
        ::close(tubo[0]);
        ::execl(programa.c_str(), programa.c_str(), formato, ruta.c_str(), s.c_str(), nullptr);
        ::_exit(127);
    }
    ASSERT_GT(hijo, 0);
    ::close(tubo[1]);
    std::string dicho;
    char c;
    while (dicho.find('\n') == std::string::npos && ::read(tubo[0], &c, 1) == 1)
        dicho += c;
    ::close(tubo[0]);
    ::kill(hijo, SIGKILL);
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    EXPECT_EQ(dicho, "listo\n");
    EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
}

// A recording killed halfway plays up to its last whole fragment (a WAV to its last block),
// and its recovery keeps exactly that, in an ordinary file.
TEST(GrabacionInterrumpida, MatadaSeReproduceHastaElCorteYSeRecupera) {
    struct Caso {
        const char* formato;
        int segundos;  // handed to the file before the kill
        double minimo; // all but the last fragment
    };
    const Caso casos[] = {{"m4a", 5, 4.0}, {"mov", 3, 2.0}, {"wav", 3, 2.97}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.formato);
        const fs::path ruta =
            pruebas::carpetaTemporal("matada") / (std::string("Mezcla.") + k.formato);
        grabarYMatar(k.formato, ruta, k.segundos);
        const std::string antes = leerBytes(ruta);
        const std::vector<int16_t> cortada = decodificar(ruta);
        EXPECT_GE(segundos(cortada), k.minimo);
        EXPECT_LE(segundos(cortada), k.segundos + 0.03);
        const bool wav = std::string(k.formato) == "wav";
        if (wav) {
            // Its header still says "length unknown", which readers take as "to the end":
            // every block given plays, but for the encoder's last partial frame of 1024.
            EXPECT_EQ(antes.substr(0, 4), "RIFF");
            EXPECT_EQ(numero(antes, 4, 4), 0xFFFFFFFFu);
            EXPECT_EQ(antes.substr(8, 4), "WAVE");
            EXPECT_NEAR(double(cortada.size()) / 2, 44100.0 * k.segundos, 1024);
        } else {
            EXPECT_EQ(forma(ruta), FormaMp4::fragmentada);
        }

        const Recuperacion r = recuperarGrabacion(ruta);
        EXPECT_EQ(r.estado, Estado::recuperada) << r.motivo;
        EXPECT_NEAR(r.segundos, segundos(cortada), 0.05);
        const std::string despues = leerBytes(ruta);
        if (wav) {
            // The sizes of the samples on disk, little-endian.
            const auto le = [&](size_t pos) {
                return uint32_t(uint8_t(despues[pos])) | uint32_t(uint8_t(despues[pos + 1])) << 8 |
                       uint32_t(uint8_t(despues[pos + 2])) << 16 |
                       uint32_t(uint8_t(despues[pos + 3])) << 24;
            };
            EXPECT_EQ(le(4), despues.size() - 8);
            const size_t datos = despues.find("data");
            ASSERT_NE(datos, std::string::npos);
            EXPECT_EQ(le(datos + 4), despues.size() - datos - 8);
        } else {
            EXPECT_EQ(forma(ruta), FormaMp4::ordinaria);
            EXPECT_EQ(tipos(cajasRaiz(despues)),
                      (std::vector<std::string>{"ftyp", "mdat", "moov"}));
            // Nothing before the new index was touched but the 16 bytes that hide the
            // fragments.
            const size_t viejo = cajasRaiz(antes)[1].pos;
            EXPECT_EQ(despues.substr(0, viejo), antes.substr(0, viejo));
            EXPECT_EQ(despues.substr(viejo + 16, antes.size() - viejo - 16),
                      antes.substr(viejo + 16));
        }
        if (wav)
            EXPECT_EQ(decodificar(ruta), cortada);
        else
            EXPECT_TRUE(mismoSinCebado(decodificar(ruta), cortada));
        // Done once: a second pass finds nothing to do.
        EXPECT_EQ(recuperarGrabacion(ruta).estado, Estado::completa);
        EXPECT_EQ(leerBytes(ruta), despues);
    }
}

// The normal end: whole in fragments once closed, then an ordinary file with the same sound,
// trimmed as an ordinary file is (the encoder's priming and padding left out).
TEST(Mp4Fragmentado, AlTerminarQuedaUnArchivoOrdinario) {
    const fs::path ruta = m4aEnFragmentos("normal.m4a", 3 * 44100);
    EXPECT_EQ(forma(ruta), FormaMp4::fragmentada);
    const std::vector<int16_t> fragmentos = decodificar(ruta);
    const int fd = ::open(ruta.c_str(), O_RDWR | O_CLOEXEC);
    const Mp4Ordinario o = hacerOrdinario(fd, "normal.m4a");
    ::close(fd);
    EXPECT_TRUE(o.completo);
    EXPECT_NEAR(o.segundos, 3.0, 0.001);
    EXPECT_EQ(forma(ruta), FormaMp4::ordinaria);
    const std::string b = leerBytes(ruta);
    EXPECT_EQ(tipos(cajasRaiz(b)), (std::vector<std::string>{"ftyp", "mdat", "moov"}));
    // One index, no trace of the fragments' in it.
    const std::string indice = b.substr(cajasRaiz(b)[2].pos);
    EXPECT_EQ(indice.find("mvex"), std::string::npos);
    EXPECT_NE(indice.find("elst"), std::string::npos);
    const std::vector<int16_t> ordinario = decodificar(ruta);
    EXPECT_TRUE(mismoSinCebado(ordinario, fragmentos));
    EXPECT_EQ(ordinario.size(), size_t(2 * 3 * 44100));
}

// Cut anywhere, the file keeps every whole sample before the cut and no other, and the
// recovery makes an ordinary file of exactly that.
TEST(Mp4Fragmentado, UnCorteEnCualquierPunto) {
    const fs::path original = m4aEnFragmentos("entero.m4a", 5 * 44100);
    const std::string entero = leerBytes(original);
    const std::vector<int16_t> todo = decodificar(original);
    const std::vector<CajaRaiz> cajas = cajasRaiz(entero);
    ASSERT_GE(cajas.size(), 8u);
    ASSERT_EQ(cajas[1].tipo, "moov");
    ASSERT_EQ(cajas[2].tipo, "moof");
    ASSERT_EQ(cajas.back().tipo, "mfra");
    // The state an interrupted recovery leaves: the new index appended, the old header not
    // yet given up.
    std::string aMedias;
    {
        const fs::path copia = original.parent_path() / "copia.m4a";
        escribirBytes(copia, entero);
        const int fd = ::open(copia.c_str(), O_RDWR | O_CLOEXEC);
        hacerOrdinario(fd, "copia.m4a");
        ::close(fd);
        aMedias = leerBytes(copia);
        aMedias.replace(cajas[1].pos, 16, entero.substr(cajas[1].pos, 16));
    }
    struct Caso {
        const char* que;
        std::string bytes;
        Estado estado;
        double minimo, maximo; // seconds that play afterwards
    };
    const uint64_t finFragmentos = cajas[cajas.size() - 1].pos;
    const Caso casos[] = {
        {"vacío", "", Estado::irrecuperable, 0, 0},
        {"sólo ftyp", entero.substr(0, cajas[1].pos), Estado::irrecuperable, 0, 0},
        {"cabecera a medias", entero.substr(0, cajas[1].pos + 100), Estado::irrecuperable, 0, 0},
        {"primer fragmento a medias", entero.substr(0, cajas[3].pos + 5000), Estado::recuperada,
         0.05, 0.5},
        {"dos fragmentos y medio", entero.substr(0, cajas[7].pos + 3000), Estado::recuperada, 2.0,
         3.0},
        {"sin su cierre", entero.substr(0, finFragmentos), Estado::recuperada, 4.99, 5.0},
        {"entero", entero, Estado::completa, 4.99, 5.0},
        {"índice añadido a medias", aMedias, Estado::completa, 4.99, 5.0},
        {"índice a medias", aMedias.substr(0, aMedias.size() - 100), Estado::completa, 4.99, 5.0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        const fs::path ruta = original.parent_path() / "cortada.m4a";
        escribirBytes(ruta, k.bytes);
        const Recuperacion r = recuperarGrabacion(ruta);
        EXPECT_EQ(r.estado, k.estado) << r.motivo;
        if (k.estado == Estado::irrecuperable) {
            EXPECT_EQ(r.motivo, "se cortó antes de su primer segundo");
            EXPECT_EQ(leerBytes(ruta), k.bytes);
            continue;
        }
        EXPECT_EQ(forma(ruta), FormaMp4::ordinaria);
        const std::vector<int16_t> pcm = decodificar(ruta);
        EXPECT_GE(segundos(pcm), k.minimo);
        EXPECT_LE(segundos(pcm), k.maximo);
        EXPECT_NEAR(r.segundos, segundos(pcm), 0.05);
        EXPECT_TRUE(mismoSinCebado(pcm, todo));
    }
}

// Samples beyond 4 GiB (a long movie) need 64-bit places in the index. The gap is a hole of
// the file system: it takes no room on the disk.
TEST(Mp4Fragmentado, MasAllaDeCuatroGigabytes) {
    const fs::path original = m4aEnFragmentos("corta.m4a", 2 * 44100);
    const std::string entero = leerBytes(original);
    const std::vector<CajaRaiz> cajas = cajasRaiz(entero);
    const fs::path ruta = original.parent_path() / "larga.m4a";
    constexpr uint64_t hueco = (uint64_t(1) << 32) + 12345;
    {
        // ftyp and the header, a "free" box of 4 GiB with a 64-bit size, then the
        // fragments: their samples are placed relative to their fragment.
        const int fd = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const size_t inicio = cajas[2].pos;
        ASSERT_EQ(::pwrite(fd, entero.data(), inicio, 0), ssize_t(inicio));
        unsigned char libre[16] = {0, 0, 0, 1, 'f', 'r', 'e', 'e'};
        for (int i = 0; i < 8; ++i)
            libre[8 + i] = uint8_t(hueco >> (56 - 8 * i));
        ASSERT_EQ(::pwrite(fd, libre, 16, off_t(inicio)), 16);
        const std::string resto = entero.substr(inicio);
        ASSERT_EQ(::pwrite(fd, resto.data(), resto.size(), off_t(inicio + hueco)),
                  ssize_t(resto.size()));
        ::close(fd);
    }
    const Recuperacion r = recuperarGrabacion(ruta);
    ASSERT_EQ(r.estado, Estado::completa) << r.motivo;
    const std::string fin = [&] {
        std::ifstream f(ruta, std::ios::binary);
        f.seekg(0, std::ios::end);
        const auto n = uint64_t(f.tellg());
        f.seekg(std::streamoff(n - 4096));
        std::string b(4096, '\0');
        f.read(b.data(), 4096);
        return b;
    }();
    EXPECT_NE(fin.find("co64"), std::string::npos);
    EXPECT_EQ(fin.find("stco"), std::string::npos);
    EXPECT_TRUE(mismoSinCebado(decodificar(ruta), decodificar(original)));
    fs::remove(ruta);
}

// A recording interrupted where its fragments ended: 5 seconds in fragments, without the index
// of fragments FFmpeg writes at a normal end.
std::string interrumpida() {
    const std::string entero = leerBytes(m4aEnFragmentos("interrumpida.m4a", 5 * 44100));
    return entero.substr(0, cajasRaiz(entero).back().pos);
}

// A fragment of 3,000 track runs that each claim 2^20 samples with no fields of their own
// (flags 0), so that each sample's size is the track's default: 0 bytes.
std::string fragmentoSinBytes() {
    EscritorBE cabecera;
    cabecera.u32(0x020010); // default-base-is-moof, default-sample-size-present
    cabecera.u32(1);        // the track
    cabecera.u32(0);        // its default sample size
    EscritorBE corrida;
    corrida.u32(0);
    corrida.u32(1 << 20);
    Caja pista{tipoCaja("traf"), {}, {cajaHoja(tipoCaja("tfhd"), cabecera.bytes)}};
    for (int i = 0; i < 3000; ++i)
        pista.hijas.push_back(cajaHoja(tipoCaja("trun"), corrida.bytes));
    EscritorBE numero;
    numero.u32(0);
    numero.u32(99);
    const Caja fragmento{
        tipoCaja("moof"), {}, {cajaHoja(tipoCaja("mfhd"), numero.bytes), std::move(pista)}};
    const std::vector<uint8_t> b = bytesDeCaja(fragmento);
    return {b.begin(), b.end()};
}

uint64_t espacioDeDirecciones() {
    uint64_t paginas = 0;
    std::ifstream("/proc/self/statm") >> paginas;
    return paginas * uint64_t(::sysconf(_SC_PAGESIZE));
}

// A damaged fragment that claims billions of samples of no bytes: a sample takes at least one
// byte, so the repair keeps what came before it, in memory that follows the file's size. It
// runs in a process given a gigabyte more than it holds (not under the sanitizers, whose
// shadow memory takes more than that), where claiming the samples ended in bad_alloc and an
// abort.
TEST(GrabacionInterrumpida, UnFragmentoQuePrometeDeMasNoAgotaLaMemoria) {
    const std::string sana = interrumpida();
    const std::string danado = fragmentoSinBytes();
    const fs::path ruta = pruebas::carpetaTemporal("danada") / "Mezcla.m4a";
    escribirBytes(ruta, sana + danado);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
#ifndef TARVELA_SANITIZADOR
        rlimit limite{};
        ::getrlimit(RLIMIT_AS, &limite);
        limite.rlim_cur = espacioDeDirecciones() + (uint64_t(1) << 30);
        ::setrlimit(RLIMIT_AS, &limite);
#endif
        try {
            const Recuperacion r = recuperarGrabacion(ruta);
            ::_exit(r.estado == Estado::recuperada ? 0 : 10 + int(r.estado));
        } catch (...) {
            ::_exit(99); // in the program, the end of it
        }
    }
    ASSERT_GT(hijo, 0);
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado)) << "señal " << WTERMSIG(estado);
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_EQ(forma(ruta), FormaMp4::ordinaria);
    EXPECT_NEAR(segundos(decodificar(ruta)), 5.0, 0.01);
    // An index of the sound before the damage, no more.
    EXPECT_LT(fs::file_size(ruta), sana.size() + danado.size() + 4096);
}

// A damaged header whose repair would leave the file playing for less time than it does in
// fragments: the file is put back byte for byte as it was. Where 64-bit times make the
// repair sound (a movie timescale near 2^31), it is kept, and says its whole length.
TEST(GrabacionInterrumpida, NuncaQuedaPeorQueAntes) {
    const std::string entero = interrumpida();
    struct Caso {
        const char* que;
        size_t pos;
        uint8_t volteo;
        Estado estado;
    };
    const auto en = [&](const char* caja, size_t desde) { return entero.find(caja) - 4 + desde; };
    const Caso casos[] = {
        // FFmpeg plays the fragments, not an ordinary file with that description.
        {"tamaño de la descripción de las muestras", en("stsd", 16), 0x80, Estado::sinReparar},
        {"escala de tiempo de la pista", en("mdhd", 20), 0x80, Estado::sinReparar},
        {"escala de tiempo de la película", en("mvhd", 20), 0x40, Estado::recuperada},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        std::string bytes = entero;
        bytes[k.pos] = char(uint8_t(bytes[k.pos]) ^ k.volteo);
        const fs::path ruta = pruebas::carpetaTemporal("volteo") / "Mezcla.m4a";
        escribirBytes(ruta, bytes);
        const double antes = segundos(decodificar(ruta));
        ASSERT_GT(antes, 5.0);
        const Recuperacion r = recuperarGrabacion(ruta);
        EXPECT_EQ(r.estado, k.estado) << r.motivo;
        if (k.estado == Estado::sinReparar) {
            EXPECT_TRUE(leerBytes(ruta) == bytes) << "el archivo cambió";
            EXPECT_EQ(r.segundos, antes);
            EXPECT_EQ(r.motivo, "reparada sonaba menos tiempo que sin reparar");
            continue;
        }
        EXPECT_EQ(forma(ruta), FormaMp4::ordinaria);
        const double despues = segundos(decodificar(ruta));
        EXPECT_GT(despues, antes - 0.05);
        EXPECT_NEAR(DecodificadorMedios(ruta).duracion(), despues, 0.05);
    }
}

// A byte flipped in a size of the second fragment's boxes (a bad sector, a bad copy) does not
// end the repair there: the fragments behind it are kept, and so is that fragment itself while
// its sample table, read by the lengths its boxes' contents give, describes exactly the media
// data that follows it. When that table is damaged too, the fragment is left out whole: what
// plays lacks it, and nothing else.
TEST(GrabacionInterrumpida, UnTamanoDanadoNoCortaLoQueSigue) {
    const std::string entero = interrumpida();
    const fs::path carpeta = pruebas::carpetaTemporal("tamano");
    escribirBytes(carpeta / "sana.m4a", entero);
    const std::vector<int16_t> todo = decodificar(carpeta / "sana.m4a");
    const std::vector<CajaRaiz> cajas = cajasRaiz(entero);
    ASSERT_GE(cajas.size(), 8u);
    ASSERT_EQ(cajas[4].tipo, "moof");
    ASSERT_EQ(cajas[5].tipo, "mdat");
    const size_t fragmento = cajas[4].pos;
    const auto en = [&](const char* caja, size_t desde) {
        return entero.find(caja, fragmento) - 4 + desde;
    };
    // The second fragment's seconds, from its decoding time and the next one's.
    const auto decodificacion = [&](size_t desde) {
        const size_t t = entero.find("tfdt", desde) - 4;
        return numero(entero, t + 12, numero(entero, t + 8, 1) == 1 ? 8 : 4);
    };
    const double suyos = double(decodificacion(cajas[6].pos) - decodificacion(fragmento)) / 44100;
    ASSERT_GT(suyos, 0.9);
    struct Volteo {
        size_t pos;
        uint8_t mascara;
    };
    struct Caso {
        const char* que;
        std::vector<Volteo> volteos;
        bool conservado; // the damaged fragment's samples are kept
    };
    const Caso casos[] = {
        {"fragmento, más allá del archivo", {{fragmento, 0x80}}, true},
        {"fragmento, por un byte", {{fragmento + 3, 0x01}}, true},
        {"pista del fragmento", {{en("traf", 3), 0x80}}, true},
        {"cabecera de la pista", {{en("tfhd", 2), 0x01}}, true},
        {"corrida de muestras", {{en("trun", 1), 0x40}}, true},
        {"datos, más allá del archivo", {{cajas[5].pos, 0x80}}, true},
        {"datos, por un byte", {{cajas[5].pos + 3, 0x01}}, true},
        // The run then claims one sample more than its media data holds.
        {"fragmento y número de muestras", {{fragmento + 3, 0x01}, {en("trun", 15), 0x01}}, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        std::string bytes = entero;
        for (const Volteo& v : k.volteos)
            bytes[v.pos] = char(uint8_t(bytes[v.pos]) ^ v.mascara);
        const fs::path ruta = carpeta / "Mezcla.m4a";
        escribirBytes(ruta, bytes);
        const Recuperacion r = recuperarGrabacion(ruta);
        EXPECT_EQ(r.estado, Estado::recuperada) << r.motivo;
        EXPECT_EQ(forma(ruta), FormaMp4::ordinaria);
        const std::vector<int16_t> pcm = decodificar(ruta);
        if (k.conservado) {
            EXPECT_TRUE(mismoSinCebado(pcm, todo));
            EXPECT_GT(segundos(pcm), 4.99);
        } else {
            // What the other fragments hold, without the encoder's priming and padding.
            EXPECT_NEAR(segundos(pcm), segundos(todo) - suyos - 1024.0 / 44100, 0.03);
            // Up to the damage, the same sound.
            const size_t antes = 2 * (decodificacion(fragmento) - 1024);
            ASSERT_GE(pcm.size(), antes);
            EXPECT_TRUE(std::equal(pcm.begin(), pcm.begin() + std::ptrdiff_t(antes),
                                   todo.begin() + cebado));
        }
    }
}

// A repair cut short (a crash, a kill) leaves its note in the recording's mark, with what it
// had overwritten: the next start puts the file back as it was before that repair, says so,
// and never tries again.
TEST(GrabacionInterrumpida, UnaReparacionQueNoTerminoNoSeReintenta) {
    const std::string entero = interrumpida();
    const fs::path datos = pruebas::carpetaTemporal("datos");
    const fs::path ruta = pruebas::carpetaTemporal("grabaciones") / "Mezcla.m4a";
    escribirBytes(ruta, entero);
    {
        GrabacionesEnCurso grabando(datos);
        grabando.empezada(ruta);
    }
    const GrabacionesEnCurso marcas(datos);
    {
        // Stopped once the new index was on the disk, before the file was read back.
        std::optional<GrabacionesEnCurso::Reparacion> r = marcas.reparar(ruta);
        ASSERT_TRUE(r);
        r->anotar("reparando");
        const int fd = ::open(ruta.c_str(), O_RDWR | O_CLOEXEC);
        hacerOrdinario(fd, "Mezcla.m4a",
                       [&](const Respaldo& x) { r->anotar("reparando " + x.texto()); });
        ::close(fd);
    }
    ASSERT_EQ(forma(ruta), FormaMp4::ordinaria);
    const Recuperacion esperada{Estado::sinReparar, 0, "su reparación no terminó la última vez"};
    for (int arranque = 0; arranque < 2; ++arranque) {
        const std::vector<GrabacionesEnCurso::Marca> m = marcas.interrumpidas();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(recuperarInterrumpida(marcas, m[0]), esperada);
        EXPECT_TRUE(leerBytes(ruta) == entero) << "el archivo no es el de antes";
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
