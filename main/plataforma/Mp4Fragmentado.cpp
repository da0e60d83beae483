#include "plataforma/Mp4Fragmentado.h"

#include "audio/Fallo.h"
#include "plataforma/CajasMp4.h"
#include "plataforma/FragmentosMp4.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace tarvela {

namespace {

constexpr uint32_t moov = tipoCaja("moov"), mvhd = tipoCaja("mvhd"), trak = tipoCaja("trak"),
                   tkhd = tipoCaja("tkhd"), edts = tipoCaja("edts"), elst = tipoCaja("elst"),
                   mdia = tipoCaja("mdia"), mdhd = tipoCaja("mdhd"), minf = tipoCaja("minf"),
                   stbl = tipoCaja("stbl"), stsd = tipoCaja("stsd"), stts = tipoCaja("stts"),
                   ctts = tipoCaja("ctts"), stss = tipoCaja("stss"), stsc = tipoCaja("stsc"),
                   stsz = tipoCaja("stsz"), stco = tipoCaja("stco"), co64 = tipoCaja("co64"),
                   mvex = tipoCaja("mvex"), trex = tipoCaja("trex"), mdat = tipoCaja("mdat");
// Sample-table boxes the new index replaces (the empty ones of the fragmented header, and
// sample groups that would no longer match the samples).
constexpr uint32_t tablasDeMuestras[] = {stts,
                                         ctts,
                                         stss,
                                         stsc,
                                         stsz,
                                         tipoCaja("stz2"),
                                         stco,
                                         co64,
                                         tipoCaja("sgpd"),
                                         tipoCaja("sbgp"),
                                         tipoCaja("sdtp")};

// 0, or the error that stopped the write.
int escribirExacto(int fd, const std::vector<uint8_t>& bytes, uint64_t pos) {
    const uint8_t* p = bytes.data();
    size_t n = bytes.size();
    while (n > 0) {
        const ssize_t r = ::pwrite(fd, p, n, off_t(pos));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return errno;
        if (r == 0) return EIO;
        p += r;
        pos += uint64_t(r);
        n -= size_t(r);
    }
    return 0;
}

uint64_t tamanoDe(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return 0;
    return uint64_t(st.st_size);
}

// The first whole movie header among the top-level boxes.
std::optional<CabeceraCaja> primerMoov(int fd, uint64_t fin) {
    for (uint64_t pos = 0;;) {
        const std::optional<CabeceraCaja> c = cabeceraEn(fd, pos, fin);
        if (!c) return std::nullopt;
        if (c->tipo == moov) return c;
        pos += c->tamano;
    }
}

// Does the movie header that `c` names hold a movie-extends box (a fragmented file)?
bool tieneMvex(int fd, const CabeceraCaja& c) {
    for (uint64_t pos = c.pos + c.largo; pos < c.pos + c.tamano;) {
        const std::optional<CabeceraCaja> h = cabeceraEn(fd, pos, c.pos + c.tamano);
        if (!h) return false;
        if (h->tipo == mvex) return true;
        pos += h->tamano;
    }
    return false;
}

// Version 0 of the movie, track and media headers keeps times in 32 bits, version 1 in 64.
// `antes`: the bytes between the modification time and the duration (timescale; track id
// and a reserved word).
struct CampoDuracion {
    size_t antes;
};
constexpr CampoDuracion duracionMvhd{4}, duracionTkhd{8}, duracionMdhd{4};

void ponerDuracion(Caja& c, CampoDuracion campo, uint64_t duracion) {
    std::vector<uint8_t>& d = c.datos;
    const bool v1 = !d.empty() && d[0] == 1;
    if (!v1 && duracion > UINT32_MAX) {
        // Into version 1: the two times and the duration widen to 64 bits.
        LectorBE l(d);
        EscritorBE e;
        e.u32(uint32_t(1) << 24 | (l.u32() & 0xFFFFFF));
        e.u64(l.u32());
        e.u64(l.u32());
        for (size_t i = 0; i < campo.antes; ++i)
            e.u8(l.u8());
        l.u32();
        e.u64(duracion);
        e.bytes.insert(e.bytes.end(), d.begin() + std::ptrdiff_t(l.posicion()), d.end());
        d = std::move(e.bytes);
        return;
    }
    const size_t pos = 4 + (v1 ? 16 : 8) + campo.antes;
    if (d.size() < pos + (v1 ? 8 : 4)) return;
    for (int i = v1 ? 7 : 3; i >= 0; --i)
        d[pos + size_t((v1 ? 7 : 3) - i)] = uint8_t(duracion >> (8 * i));
}

// The timescale of a movie or media header.
uint32_t escalaDe(const Caja& c) {
    LectorBE l(c.datos);
    const bool v1 = l.u8() == 1;
    l.saltar(3 + (v1 ? 16 : 8));
    return l.u32();
}

uint32_t idDePista(const Caja& tk) {
    LectorBE l(tk.datos);
    const bool v1 = l.u8() == 1;
    l.saltar(3 + (v1 ? 16 : 8));
    return l.u32();
}

uint64_t reescalar(uint64_t v, uint32_t de, uint32_t a) {
    if (de == 0) return 0;
    return uint64_t((unsigned __int128)(v)*a / de + ((unsigned __int128)(v)*a % de * 2 >= de));
}

// Run-length pairs of a sequence.
template <typename T, typename F>
std::vector<std::pair<uint32_t, T>> corridasDe(const std::vector<MuestraMp4>& ms, F valor) {
    std::vector<std::pair<uint32_t, T>> r;
    for (const MuestraMp4& m : ms) {
        const T v = valor(m);
        if (!r.empty() && r.back().second == v)
            ++r.back().first;
        else
            r.push_back({1, v});
    }
    return r;
}

Caja tablaDeCorridas(uint32_t tipo, uint8_t version,
                     const std::vector<std::pair<uint32_t, uint32_t>>& corridas) {
    EscritorBE e;
    e.u32(uint32_t(version) << 24);
    e.u32(uint32_t(corridas.size()));
    for (const auto& [n, v] : corridas) {
        e.u32(n);
        e.u32(v);
    }
    return cajaHoja(tipo, std::move(e.bytes));
}

// The whole sample table of a track: the fragmented header's description of its samples,
// then their times, sizes and places.
void escribirTablas(Caja& tabla, const std::vector<MuestraMp4>& ms) {
    std::vector<Caja> hijas;
    for (Caja& c : tabla.hijas)
        if (std::find(std::begin(tablasDeMuestras), std::end(tablasDeMuestras), c.tipo) ==
            std::end(tablasDeMuestras))
            hijas.push_back(std::move(c));
    const auto despuesDe =
        std::find_if(hijas.begin(), hijas.end(), [](const Caja& c) { return c.tipo == stsd; });
    std::vector<Caja> nuevas;
    nuevas.push_back(tablaDeCorridas(
        stts, 0, corridasDe<uint32_t>(ms, [](const MuestraMp4& m) { return m.duracion; })));
    if (std::any_of(ms.begin(), ms.end(), [](const MuestraMp4& m) { return m.desfase != 0; })) {
        const bool negativo =
            std::any_of(ms.begin(), ms.end(), [](const MuestraMp4& m) { return m.desfase < 0; });
        nuevas.push_back(tablaDeCorridas(
            ctts, negativo ? 1 : 0,
            corridasDe<uint32_t>(ms, [](const MuestraMp4& m) { return uint32_t(m.desfase); })));
    }
    if (!std::all_of(ms.begin(), ms.end(), [](const MuestraMp4& m) { return m.sincronia; })) {
        EscritorBE e;
        e.u32(0);
        const auto n =
            std::count_if(ms.begin(), ms.end(), [](const MuestraMp4& m) { return m.sincronia; });
        e.u32(uint32_t(n));
        for (size_t i = 0; i < ms.size(); ++i)
            if (ms[i].sincronia) e.u32(uint32_t(i + 1));
        nuevas.push_back(cajaHoja(stss, std::move(e.bytes)));
    }
    // Chunks: runs of samples that follow one another in the file.
    std::vector<uint64_t> trozos;
    std::vector<std::pair<uint32_t, uint32_t>> porTrozo; // (first chunk, samples)
    for (size_t i = 0; i < ms.size(); ++i) {
        const bool nuevo = i == 0 || ms[i].corrida != ms[i - 1].corrida ||
                           ms[i].pos != ms[i - 1].pos + ms[i - 1].tamano;
        if (nuevo) {
            trozos.push_back(ms[i].pos);
            porTrozo.push_back({uint32_t(trozos.size()), 0});
        }
        ++porTrozo.back().second;
    }
    {
        EscritorBE e;
        e.u32(0);
        std::vector<std::pair<uint32_t, uint32_t>> cambios;
        for (const auto& t : porTrozo)
            if (cambios.empty() || cambios.back().second != t.second) cambios.push_back(t);
        e.u32(uint32_t(cambios.size()));
        for (const auto& [primero, n] : cambios) {
            e.u32(primero);
            e.u32(n);
            e.u32(1);
        }
        nuevas.push_back(cajaHoja(stsc, std::move(e.bytes)));
    }
    {
        EscritorBE e;
        e.u32(0);
        const bool iguales =
            !ms.empty() && std::all_of(ms.begin(), ms.end(), [&](const MuestraMp4& m) {
                return m.tamano == ms[0].tamano;
            });
        e.u32(iguales ? ms[0].tamano : 0);
        e.u32(uint32_t(ms.size()));
        if (!iguales)
            for (const MuestraMp4& m : ms)
                e.u32(m.tamano);
        nuevas.push_back(cajaHoja(stsz, std::move(e.bytes)));
    }
    {
        const bool largo = !trozos.empty() && trozos.back() > UINT32_MAX;
        EscritorBE e;
        e.u32(0);
        e.u32(uint32_t(trozos.size()));
        for (const uint64_t p : trozos)
            largo ? e.u64(p) : e.u32(uint32_t(p));
        nuevas.push_back(cajaHoja(largo ? co64 : stco, std::move(e.bytes)));
    }
    const auto donde = despuesDe == hijas.end() ? hijas.end() : despuesDe + 1;
    hijas.insert(donde, std::make_move_iterator(nuevas.begin()),
                 std::make_move_iterator(nuevas.end()));
    tabla.hijas = std::move(hijas);
}

// The edit list with the durations the fragmented header could not know yet: an edit of the
// media that says none runs to the end of the track. A duration that 32 bits cannot hold (a
// long recording in a fine timescale) makes it a list of version 1, of 64-bit times. Returns
// the edited duration in the movie's timescale.
uint64_t completarEdiciones(Caja& lista, uint64_t duracionMedia, uint32_t escalaMedia,
                            uint32_t escalaPelicula) {
    struct Edicion {
        uint64_t duracion;
        int64_t inicio;
        uint32_t ritmo;
    };
    LectorBE l(lista.datos);
    const uint32_t vb = l.u32();
    const bool v1 = vb >> 24 == 1;
    const uint32_t n = l.u32();
    std::vector<Edicion> ediciones;
    uint64_t total = 0;
    for (uint32_t i = 0; i < n; ++i) {
        Edicion e{v1 ? l.u64() : l.u32(), v1 ? int64_t(l.u64()) : int64_t(int32_t(l.u32())),
                  l.u32()};
        if (l.fallido()) return reescalar(duracionMedia, escalaMedia, escalaPelicula);
        if (e.inicio >= 0 && e.duracion == 0) {
            const uint64_t resto =
                duracionMedia > uint64_t(e.inicio) ? duracionMedia - uint64_t(e.inicio) : 0;
            e.duracion = reescalar(resto, escalaMedia, escalaPelicula);
        }
        total += e.duracion;
        ediciones.push_back(e);
    }
    const bool largo = v1 || std::any_of(ediciones.begin(), ediciones.end(),
                                         [](const Edicion& e) { return e.duracion > UINT32_MAX; });
    EscritorBE e;
    e.u32(largo ? uint32_t(1) << 24 | (vb & 0xFFFFFF) : vb);
    e.u32(n);
    for (const Edicion& x : ediciones) {
        largo ? e.u64(x.duracion) : e.u32(uint32_t(x.duracion));
        largo ? e.u64(uint64_t(x.inicio)) : e.u32(uint32_t(int32_t(x.inicio)));
        e.u32(x.ritmo);
    }
    lista.datos = std::move(e.bytes);
    return total;
}

[[noreturn]] void fallar(const std::string& nombre, const std::string& motivo) {
    throw Fallo("No se pudo terminar el índice de " + nombre + ": " + motivo);
}

} // namespace

FormaMp4 formaMp4(int fd) {
    const std::optional<CabeceraCaja> c = primerMoov(fd, tamanoDe(fd));
    if (!c) return FormaMp4::ilegible;
    return tieneMvex(fd, *c) ? FormaMp4::fragmentada : FormaMp4::ordinaria;
}

// At the normal end of a recording this does what the "hybrid_fragmented" flag of FFmpeg 7.1's
// MP4 muxer does by itself; once the FFmpeg the program builds on reaches 7.1, that flag can
// take the normal end over, and this stays for the repair of interrupted files.
Mp4Ordinario hacerOrdinario(int fd, const std::string& nombre, const AntesDeEscribir& antes) {
    const uint64_t fin = tamanoDe(fd);
    const std::optional<CabeceraCaja> cab = primerMoov(fd, fin);
    std::optional<Caja> pelicula = cab ? leerCajaEn(fd, *cab) : std::nullopt;
    if (!pelicula || !pelicula->hija(mvex) || !pelicula->hija(mvhd))
        fallar(nombre, "no es una grabación en fragmentos");

    // The tracks, with the defaults their fragments refer to.
    std::vector<PistaMp4> pistas;
    for (const Caja& t : pelicula->hijas) {
        if (t.tipo != trak) continue;
        const Caja* h = t.hija(tkhd);
        const Caja* md = t.hija(mdia);
        const Caja* mh = md ? md->hija(mdhd) : nullptr;
        if (!h || !mh) fallar(nombre, "su cabecera está dañada");
        PistaMp4 p;
        p.id = idDePista(*h);
        p.escala = escalaDe(*mh);
        pistas.push_back(p);
    }
    for (const Caja& x : pelicula->hija(mvex)->hijas) {
        if (x.tipo != trex) continue;
        LectorBE l(x.datos);
        l.u32();
        const uint32_t id = l.u32();
        l.u32();
        const uint32_t duracion = l.u32(), tamano = l.u32(), banderas = l.u32();
        for (PistaMp4& p : pistas)
            if (p.id == id && !l.fallido()) {
                p.duracionDef = duracion;
                p.tamanoDef = tamano;
                p.banderasDef = banderas;
            }
    }

    Mp4Ordinario r;
    r.completo = leerFragmentos(fd, cab->pos + cab->tamano, fin, pistas);
    if (std::all_of(pistas.begin(), pistas.end(),
                    [](const PistaMp4& p) { return p.muestras.empty(); }))
        fallar(nombre, "no contiene nada que se pueda reproducir");

    // The movie header of an ordinary file.
    Caja& mh = *pelicula->hija(mvhd);
    const uint32_t escalaPelicula = escalaDe(mh);
    std::erase_if(pelicula->hijas, [](const Caja& c) { return c.tipo == mvex; });
    uint64_t duracionPelicula = 0;
    for (Caja& t : pelicula->hijas) {
        if (t.tipo != trak) continue;
        const uint32_t id = idDePista(*t.hija(tkhd));
        const PistaMp4& p = *std::find_if(pistas.begin(), pistas.end(),
                                          [&](const PistaMp4& q) { return q.id == id; });
        uint64_t duracionMedia = 0;
        for (const MuestraMp4& m : p.muestras)
            duracionMedia += m.duracion;
        Caja& medio = *t.hija(mdia);
        ponerDuracion(*medio.hija(mdhd), duracionMdhd, duracionMedia);
        Caja* info = medio.hija(minf);
        Caja* tabla = info ? info->hija(stbl) : nullptr;
        if (!tabla) fallar(nombre, "su cabecera está dañada");
        escribirTablas(*tabla, p.muestras);
        Caja* ediciones = t.hija(edts);
        Caja* lista = ediciones ? ediciones->hija(elst) : nullptr;
        const uint64_t duracionPista =
            lista ? completarEdiciones(*lista, duracionMedia, p.escala, escalaPelicula)
                  : reescalar(duracionMedia, p.escala, escalaPelicula);
        ponerDuracion(*t.hija(tkhd), duracionTkhd, duracionPista);
        duracionPelicula = std::max(duracionPelicula, duracionPista);
    }
    ponerDuracion(mh, duracionMvhd, duracionPelicula);
    r.segundos = escalaPelicula ? double(duracionPelicula) / escalaPelicula : 0;
    const std::vector<uint8_t> indice = bytesDeCaja(*pelicula);

    // The old header and the fragments become the payload of one media-data box.
    EscritorBE datos;
    datos.u32(1);
    datos.u32(mdat);
    datos.u64(fin - cab->pos);
    r.respaldo = {fin, cab->pos, std::vector<uint8_t>(datos.bytes.size())};
    if (!leerExacto(fd, r.respaldo.bytes.data(), r.respaldo.bytes.size(), cab->pos))
        fallar(nombre, "no se puede leer");
    if (antes) antes(r.respaldo);

    // The new header at the end, on the disk before the old one is given up: an interruption
    // in between leaves a fragmented file with some bytes after it.
    int e = escribirExacto(fd, indice, fin);
    if (e == 0 && ::fdatasync(fd) != 0) e = errno;
    if (e == 0) {
        e = escribirExacto(fd, datos.bytes, cab->pos);
        if (e == 0 && ::fdatasync(fd) != 0) e = errno;
    }
    if (e != 0) {
        // Part of the 16 bytes may be on the disk: those would break the file.
        (void)restaurar(fd, r.respaldo);
        fallar(nombre, std::strerror(e));
    }
    return r;
}

} // namespace tarvela
