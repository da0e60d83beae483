// Root folders, their trees and counts, and the recordings list of the library store.

#include "library/Biblioteca.h"

#include "library/Cotejo.h"
#include "library/hiloPrincipal.h"
#include "library/rutaReal.h"
#include "library/vistaTexto.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <unordered_map>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int profundidadMaxima = 10; // a node this deep lists no subfolders

// The path without trailing "/" (the file-system root stays "/").
QString sinBarraFinal(QString ruta) {
    while (ruta.size() > 1 && ruta.endsWith(u'/'))
        ruta.chop(1);
    return ruta;
}

QString ultimoComponente(const QString& ruta) {
    return ruta.mid(ruta.lastIndexOf(u'/') + 1);
}

bool esCarpeta(const QString& ruta) {
    const QFileInfo f(ruta);
    return f.exists() && f.isDir();
}

} // namespace

void Biblioteca::agregarCarpeta(const QUrl& carpeta) {
    const QString ruta = carpeta.toLocalFile();
    // An empty root would stand for every path: removing it would empty the library.
    if (ruta.isEmpty()) return;
    const QString p = rutaReal(ruta);
    if (!datos_.carpetas.contains(p)) {
        datos_.carpetas.append(p);
        guardarPronto();
    }
    ponerSeleccion(SeleccionBiblioteca::carpeta(p));
    refrescar();
}

void Biblioteca::quitarCarpeta(const QString& ruta) {
    datos_.carpetas.removeAll(ruta);
    if (!ruta.isEmpty()) {
        const QString prefijo = ruta + u'/';
        std::vector<Pista> pistas = datos_.pistas;
        std::erase_if(pistas, [&](const Pista& p) { return p.ruta.startsWith(prefijo); });
        ponerPistas(std::move(pistas));
    }
    if (seleccion_.tipo == SeleccionBiblioteca::Tipo::carpeta && seleccion_.ruta.startsWith(ruta))
        ponerSeleccion(SeleccionBiblioteca::todas());
    guardarPronto();
    refrescar();
}

void Biblioteca::refrescar() {
    const QStringList rutas = datos_.carpetas;
    const uint64_t rescan = ++rescan_;
    QThreadPool::globalInstance()->start([rutas, rescan, yo = QPointer<Biblioteca>(this)] {
        std::vector<Carpeta> arboles;
        for (const QString& r : rutas)
            if (esCarpeta(r)) arboles.push_back(arbol(r, 0));
        enHiloPrincipal(yo, [arboles, rutas, rescan](Biblioteca& b) {
            b.terminarRescan(arboles, rutas, rescan);
        });
    });
}

void Biblioteca::terminarRescan(std::vector<Carpeta> arboles, const QStringList& rutas,
                                uint64_t rescan) {
    if (rescan != rescan_) return;
    ponerRaices(std::move(arboles));
    if (rutas.isEmpty()) {
        analizarPendientes({});
        return;
    }
    std::vector<QUrl> urls;
    for (const QString& r : rutas)
        urls.push_back(QUrl::fromLocalFile(r));
    agregar(std::move(urls));
}

Carpeta Biblioteca::arbol(const QString& ruta, int profundidad) {
    Carpeta nodo{sinBarraFinal(ruta), {}, std::nullopt};
    nodo.nombre = ultimoComponente(nodo.ruta);
    if (profundidad >= profundidadMaxima) return nodo;

    // Symbolic links are not followed: a link to a folder above would never end.
    const QFileInfoList contenido =
        QDir(ruta).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    std::vector<QString> nombres;
    for (const QFileInfo& f : contenido)
        if (!f.fileName().startsWith(u'.')) nombres.push_back(f.fileName());
    if (nombres.empty()) return nodo;

    Cotejo().ordenar(nombres);
    std::vector<Carpeta> hijos;
    hijos.reserve(nombres.size());
    const QString base = nodo.ruta == u"/"_s ? QString() : nodo.ruta;
    for (const QString& nombre : nombres)
        hijos.push_back(arbol(rutaReal(base + u'/' + nombre), profundidad + 1));
    nodo.hijos = std::move(hijos);
    return nodo;
}

QHash<QString, int> Biblioteca::calcularConteo() const {
    // Tracks are counted in their own folder first; then, deepest folders first, each
    // folder hands its count to its parent once. The views look into the tracks' paths.
    std::unordered_map<std::u16string_view, int> cuenta;
    std::vector<std::vector<std::u16string_view>> porNivel; // folders by number of "/"
    const auto anotar = [&](std::u16string_view carpeta, int n) {
        const auto [it, nueva] = cuenta.try_emplace(carpeta, 0);
        it->second += n;
        if (!nueva) return;
        const auto nivel = static_cast<size_t>(std::count(carpeta.begin(), carpeta.end(), u'/'));
        if (porNivel.size() <= nivel) porNivel.resize(nivel + 1);
        porNivel[nivel].push_back(carpeta);
    };
    for (const Pista& p : datos_.pistas) {
        const qsizetype barra = p.ruta.lastIndexOf(u'/');
        if (barra > 0) anotar(vistaTexto(QStringView(p.ruta).left(barra)), 1);
    }
    for (size_t nivel = porNivel.size(); nivel-- > 1;)
        for (const std::u16string_view carpeta : porNivel[nivel]) {
            const std::u16string_view padre = carpeta.substr(0, carpeta.rfind(u'/'));
            if (!padre.empty()) anotar(padre, cuenta[carpeta]);
        }
    QHash<QString, int> conteo;
    conteo.reserve(static_cast<qsizetype>(cuenta.size()));
    for (const auto& [carpeta, n] : cuenta)
        conteo.insert(QString(reinterpret_cast<const QChar*>(carpeta.data()),
                              static_cast<qsizetype>(carpeta.size())),
                      n);
    return conteo;
}

void Biblioteca::contar() {
    ponerConteo(calcularConteo());
}

void Biblioteca::refrescarGrabaciones() {
    static const QSet<QString> extensionesGrabacion{u"m4a"_s, u"wav"_s, u"mov"_s, u"mp4"_s};
    const QDir carpeta(QString::fromStdString(Rutas::grabaciones().string()));
    struct Grabacion {
        QDateTime fecha;
        QString ruta;
    };
    std::vector<Grabacion> lista;
    for (const QFileInfo& f : carpeta.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                        QDir::NoDotAndDotDot,
                                                    QDir::Unsorted)) {
        if (!extensionesGrabacion.contains(f.suffix().toLower())) continue;
        // The file system may not keep creation times; a recording is written once, so
        // its last change stands in for them.
        QDateTime fecha = f.birthTime();
        if (!fecha.isValid()) fecha = f.lastModified();
        lista.push_back({fecha, f.absoluteFilePath()});
    }
    // Newest first; a file without a date last.
    std::stable_sort(lista.begin(), lista.end(), [](const Grabacion& a, const Grabacion& b) {
        if (!b.fecha.isValid()) return a.fecha.isValid();
        return a.fecha.isValid() && a.fecha > b.fecha;
    });
    std::vector<QUrl> urls;
    urls.reserve(lista.size());
    for (const Grabacion& g : lista)
        urls.push_back(QUrl::fromLocalFile(g.ruta));
    ponerGrabaciones(std::move(urls));
}

} // namespace tarvela
