/*
 * Turns the library's saved state into JSON and back. The reader guardado and the writer codificar
 * name the same six keys, so a key renamed in only one of them makes saved files unreadable. Text
 * in memory and the current file go through that same reader, while first-version files hold bare
 * lists.
 */
#include "library/ArchivoBiblioteca.h"

#include "audio/Fallo.h"
#include "library/EscritorJson.h"
#include "library/codificacion.h"

namespace tarvela::archivoBiblioteca {

namespace cod = codificacion;

namespace {

// Serves both the folders key and the first-version folders file, so a change here affects both.
QStringList textos(ValorJson& v) {
    QStringList r;
    v.arreglo([&](ValorJson& e) { r.push_back(cod::texto(e)); });
    return r;
}

Guardado guardado(ValorJson& v) {
    Guardado g;
    cod::objeto(v,
                {cod::requerido<cod::listaLarga<Pista::leer>>("pistas", g.pistas),
                 cod::requerido<textos>("carpetas", g.carpetas),
                 cod::requerido<cod::lista<Playlist::leer>>("playlists", g.playlists),
                 cod::requerido<cod::lista<ListaInteligente::leer>>("inteligentes", g.inteligentes),
                 cod::requerido<cod::uuids>("cola", g.cola),
                 cod::requerido<cod::lista<Sesion::leer>>("sesiones", g.sesiones)});
    return g;
}

} // namespace

QByteArray codificar(const Guardado& g) {
    EscritorJson e;
    // Room is asked for up front from the track count alone: 1000 tracks ask for 516096.
    e.reservar(g.pistas.size() * 512 + 4096);
    e.abrirObjeto();
    e.campo("pistas", g.pistas);
    e.clave("carpetas");
    e.lista(g.carpetas);
    e.campo("playlists", g.playlists);
    e.campo("inteligentes", g.inteligentes);
    e.campo("cola", g.cola);
    e.campo("sesiones", g.sesiones);
    e.cerrarObjeto();
    return e.bytes();
}

Guardado decodificar(const QByteArray& bytes) {
    return leerTexto(bytes, guardado);
}

std::optional<Guardado> leer(const std::filesystem::path& archivo) {
    return leerArchivoJson(archivo, guardado);
}

std::optional<std::vector<Pista>> leerPistasVersion1(const std::filesystem::path& archivo) {
    // The root of this file is the track array itself, so the list reader is used without an
    // object around it.
    return leerArchivoJson(archivo, cod::listaLarga<Pista::leer>);
}

std::optional<QStringList> leerCarpetasVersion1(const std::filesystem::path& archivo) {
    return leerArchivoJson(archivo, textos);
}

} // namespace tarvela::archivoBiblioteca
