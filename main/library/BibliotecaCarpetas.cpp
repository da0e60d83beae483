// Root folders, their trees and counts, and the recordings list of the library store.

#include "library/Biblioteca.h"

#include "library/Cotejo.h"
#include "library/enParalelo.h"
#include "library/hiloPrincipal.h"
#include "library/rutaReal.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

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
    fondo_->enviar([rutas, rescan, yo = QPointer<Biblioteca>(this)] {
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
    // folder hands its count to its parent once. The views look into the tracks' paths;
    // the folders are kept in an open-addressing table of indices, without an allocation
    // per folder.
    struct Cuenta {
        QStringView carpeta;
        size_t huella;
        int n;
    };
    std::vector<Cuenta> cuentas;
    std::vector<std::vector<int>> porNivel; // folders by number of "/"
    size_t capacidad = 1024;
    std::vector<int> tabla(capacidad, -1);
    const auto anotar = [&](QStringView carpeta, int n) {
        const size_t huella = qHash(carpeta, 0);
        size_t i = huella & (capacidad - 1);
        while (tabla[i] >= 0 && cuentas[static_cast<size_t>(tabla[i])].carpeta != carpeta)
            i = (i + 1) & (capacidad - 1);
        if (tabla[i] >= 0) {
            cuentas[static_cast<size_t>(tabla[i])].n += n;
            return;
        }
        const int nueva = static_cast<int>(cuentas.size());
        cuentas.push_back({carpeta, huella, n});
        tabla[i] = nueva;
        const auto nivel = static_cast<size_t>(carpeta.count(u'/'));
        if (porNivel.size() <= nivel) porNivel.resize(nivel + 1);
        porNivel[nivel].push_back(nueva);
        if (2 * cuentas.size() > capacidad) {
            capacidad *= 2;
            tabla.assign(capacidad, -1);
            for (size_t j = 0; j < cuentas.size(); ++j) {
                size_t k = cuentas[j].huella & (capacidad - 1);
                while (tabla[k] >= 0)
                    k = (k + 1) & (capacidad - 1);
                tabla[k] = static_cast<int>(j);
            }
        }
    };
    // Tracks of one folder usually come together: the last folder is checked first.
    QStringView anterior;
    int seguidas = 0;
    for (const Pista& p : datos_.pistas) {
        const qsizetype barra = p.ruta.lastIndexOf(u'/');
        if (barra <= 0) continue;
        const QStringView carpeta = QStringView(p.ruta).left(barra);
        if (seguidas > 0 && carpeta == anterior) {
            ++seguidas;
            continue;
        }
        if (seguidas > 0) anotar(anterior, seguidas);
        anterior = carpeta;
        seguidas = 1;
    }
    if (seguidas > 0) anotar(anterior, seguidas);
    for (size_t nivel = porNivel.size(); nivel-- > 1;)
        for (size_t k = 0; k < porNivel[nivel].size(); ++k) {
            const Cuenta& c = cuentas[static_cast<size_t>(porNivel[nivel][k])];
            const QStringView padre = c.carpeta.left(c.carpeta.lastIndexOf(u'/'));
            if (!padre.isEmpty()) anotar(padre, c.n);
        }
    // The folders' own texts are made on several threads at once: a large library has as
    // many folders as it has albums.
    std::vector<QString> nombres(cuentas.size());
    enParalelo(cuentas.size(), 8192, [&](size_t, size_t desde, size_t hasta) {
        for (size_t i = desde; i < hasta; ++i)
            nombres[i] = cuentas[i].carpeta.toString();
    });
    QHash<QString, int> conteo;
    conteo.reserve(static_cast<qsizetype>(cuentas.size()));
    for (size_t i = 0; i < cuentas.size(); ++i)
        conteo.insert(std::move(nombres[i]), cuentas[i].n);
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
