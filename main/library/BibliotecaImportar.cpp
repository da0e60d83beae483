// Importing and removing tracks of the library store.

#include "library/Biblioteca.h"

#include "audio/Fallo.h"
#include "library/Cotejo.h"
#include "library/archivoSoltado.h"
#include "library/hiloPrincipal.h"
#include "library/rutaReal.h"
#include "library/vistaTexto.h"
#include "plataforma/DecodificadorMedios.h"

#include <QFileInfo>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

namespace fs = std::filesystem;

bool esMedio(const QString& ruta) {
    return Biblioteca::extensiones().contains(QFileInfo(ruta).suffix().toLower());
}

fs::path rutaFs(const QString& ruta) {
    return fs::path(QFile::encodeName(ruta).toStdString());
}

// The one trace of a media file the library cannot hold, so that it is never left out
// silently. One write, so that lines of imports running at once stay whole.
void avisarNoImportable(const QByteArray& ruta) {
    const std::string linea =
        "Tarvela DJ: no se importa \"" + rutaLegible(ruta).toStdString() +
        "\": su nombre no es UTF-8 válido y la biblioteca no puede guardarlo\n";
    std::fwrite(linea.data(), 1, linea.size(), stderr);
}

// The media files below a folder, ordered by path as a file browser orders names. Hidden
// files and folders are skipped, and symbolic links to folders are not followed.
std::vector<QString> mediosDeCarpeta(const QString& carpeta) {
    std::vector<QString> rutas;
    recorrerMedios(QFile::encodeName(carpeta), [&](const QByteArray& bytes) {
        if (std::optional<QString> ruta = rutaComoTexto(bytes))
            rutas.push_back(std::move(*ruta));
        else
            avisarNoImportable(bytes);
        return true;
    });
    Cotejo().ordenar(rutas);
    return rutas;
}

// The accepted media files of an import, in order.
std::vector<QString> listaDeArchivos(const std::vector<QUrl>& urls) {
    std::vector<QString> archivos;
    for (const QUrl& url : urls) {
        const QString local = url.toLocalFile();
        if (local.isEmpty()) continue; // not a file address
        // The path's own bytes: toLocalFile decodes them as UTF-8 too.
        const QByteArray real = rutaRealEnBytes(bytesDeRuta(url));
        const std::optional<QString> texto = rutaComoTexto(real);
        if (!texto) {
            if (::access(real.constData(), F_OK) == 0) avisarNoImportable(real);
            continue;
        }
        const QString& ruta = *texto;
        const QFileInfo f(ruta);
        if (!f.exists()) continue;
        if (f.isDir()) {
            for (QString& r : mediosDeCarpeta(ruta))
                archivos.push_back(std::move(r));
        } else if (esMedio(ruta)) {
            archivos.push_back(ruta);
        }
    }
    return archivos;
}

QString etiqueta(const DecodificadorMedios& d, const char* nombre) {
    return QString::fromStdString(d.etiqueta(nombre));
}

// Spaces and tabs at both ends removed.
QString recortarEtiqueta(const QString& t) {
    qsizetype inicio = 0, fin = t.size();
    while (inicio < fin && (t[inicio] == u' ' || t[inicio] == u'\t'))
        ++inicio;
    while (fin > inicio && (t[fin - 1] == u' ' || t[fin - 1] == u'\t'))
        --fin;
    return t.mid(inicio, fin - inicio);
}

} // namespace

// Names a new action only: an action registered while undoing or redoing is the reverse of
// the one being undone or redone, and keeps its name ("Rehacer Agregar pistas").
void Biblioteca::nombrarAccion(const QString& nombre) {
    if (!deshacer_.deshaciendo() && !deshacer_.rehaciendo()) deshacer_.ponerNombreAccion(nombre);
}

std::optional<Pista> Biblioteca::leer(const QString& ruta) {
    try {
        const DecodificadorMedios d(rutaFs(ruta));
        const double duracion = d.duracion();
        if (!(d.tieneAudio() || d.tieneVideo()) || !std::isfinite(duracion) || duracion <= 0)
            return std::nullopt;
        Pista p{.ruta = ruta,
                .titulo = QFileInfo(ruta).completeBaseName(),
                .artista = QString(),
                .duracion = duracion,
                .esVideo = d.tieneVideo()};
        p.agregada = Fecha::ahora();
        if (const QString t = recortarEtiqueta(etiqueta(d, "title")); !t.isEmpty()) p.titulo = t;
        if (const QString t = recortarEtiqueta(etiqueta(d, "artist")); !t.isEmpty()) p.artista = t;
        if (const QString t = recortarEtiqueta(etiqueta(d, "album")); !t.isEmpty()) p.album = t;
        // A genre of blanks only is still a genre, kept as it stands.
        const QString genero = etiqueta(d, "genre");
        if (const QString t = recortarEtiqueta(genero); !t.isEmpty())
            p.genero = t;
        else if (!genero.isEmpty())
            p.genero = genero;
        return p;
    } catch (const Fallo&) {
        return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void Biblioteca::agregar(std::vector<QUrl> urls, std::function<void(std::vector<Pista>)> listo) {
    ponerImportando(true);
    // Only the paths go to the background; the tracks found are taken from the library
    // when the import ends.
    std::vector<QString> conocidas;
    conocidas.reserve(datos_.pistas.size());
    for (const Pista& p : datos_.pistas)
        conocidas.push_back(p.ruta);
    fondo_->enviar([urls = std::move(urls), conocidas = std::move(conocidas),
                    listo = std::move(listo), yo = QPointer<Biblioteca>(this)] {
        std::unordered_set<std::u16string_view> vistas;
        vistas.reserve(conocidas.size());
        for (const QString& r : conocidas)
            vistas.insert(vistaTexto(r));
        std::vector<QString> encontradas = listaDeArchivos(urls);
        std::vector<Pista> nuevas;
        // A path met twice in one import (a file given twice, or a folder with a file of
        // it) is read once: it stands for one track.
        std::unordered_set<std::u16string_view> leidas;
        std::erase_if(encontradas, [&](const QString& ruta) {
            if (vistas.contains(vistaTexto(ruta))) return false;
            if (!leidas.insert(vistaTexto(ruta)).second) return false;
            std::optional<Pista> p = leer(ruta);
            if (!p) return true;
            nuevas.push_back(std::move(*p));
            return false;
        });
        // Handed over whole: this thread keeps no share of the paths that the main thread
        // reads, so that none is freed here while that thread reads it.
        enHiloPrincipal(yo,
                        [nuevas = std::move(nuevas), encontradas = std::move(encontradas), listo](
                            Biblioteca& b) { b.terminarImportacion(nuevas, encontradas, listo); });
    });
}

void Biblioteca::terminarImportacion(std::vector<Pista> nuevas,
                                     const std::vector<QString>& encontradas,
                                     const std::function<void(std::vector<Pista>)>& listo) {
    std::unordered_map<std::u16string_view, int> porRuta;
    porRuta.reserve(datos_.pistas.size() + nuevas.size());
    for (size_t i = 0; i < datos_.pistas.size(); ++i)
        porRuta.emplace(vistaTexto(datos_.pistas[i].ruta), static_cast<int>(i));
    // Another import may have added some of these files meanwhile.
    std::erase_if(nuevas, [&](const Pista& p) { return porRuta.contains(vistaTexto(p.ruta)); });
    if (!nuevas.empty()) {
        anexar(nuevas);
        nombrarAccion(u"Agregar pistas"_s);
    }
    ponerImportando(false);
    guardarPronto();
    analizarPendientes({});
    if (!listo) return;
    // The caller gets the library's own track of each path found, never a copy that
    // another import made obsolete, so that what it later writes back reaches the library.
    porRuta.clear();
    for (size_t i = 0; i < datos_.pistas.size(); ++i)
        porRuta.emplace(vistaTexto(datos_.pistas[i].ruta), static_cast<int>(i));
    std::vector<Pista> resultado;
    resultado.reserve(encontradas.size());
    for (const QString& ruta : encontradas)
        if (const auto it = porRuta.find(vistaTexto(ruta)); it != porRuta.end())
            resultado.push_back(datos_.pistas[static_cast<size_t>(it->second)]);
    listo(std::move(resultado));
}

void Biblioteca::quitar(const QSet<QUuid>& ids) {
    std::vector<Pista> quitadas, quedan;
    for (const Pista& p : datos_.pistas)
        (ids.contains(p.id) ? quitadas : quedan).push_back(p);
    if (quitadas.empty()) return;
    ponerPistas(std::move(quedan));
    std::vector<QUuid> cola = datos_.cola;
    if (std::erase_if(cola, [&](const QUuid& id) { return ids.contains(id); }) > 0)
        ponerCola(std::move(cola));
    deshacer_.registrar([this, quitadas] { devolver(quitadas); });
    nombrarAccion(u"Quitar pistas"_s);
    guardarPronto();
}

// Puts removed tracks back at the end of the library (not into the queue). Registers their
// removal again, so that undo and redo can follow each other any number of times.
void Biblioteca::devolver(std::vector<Pista> quitadas) {
    std::erase_if(quitadas, [&](const Pista& p) { return indice_.contains(p.id); });
    if (quitadas.empty()) return;
    anexar(quitadas);
    guardarPronto();
}

// Appends tracks at the end of the library; their removal is the undo.
void Biblioteca::anexar(const std::vector<Pista>& nuevas) {
    QSet<QUuid> ids;
    std::vector<Pista> pistas = datos_.pistas;
    for (const Pista& p : nuevas) {
        ids.insert(p.id);
        pistas.push_back(p);
    }
    ponerPistas(std::move(pistas));
    deshacer_.registrar([this, ids] { quitar(ids); });
}

} // namespace tarvela
