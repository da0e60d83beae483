#pragma once

// What the tests of the library views share: the engine's library settled after its
// background work, small real media files, a library full of everything the sidebar shows,
// and synthetic drags.

#include "library/Biblioteca.h"
#include "soporte/MotorPrueba.h"
#include "ui/library/BarraLateral.h"
#include "ui/library/ContenidoLateral.h"

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace tarvela::pruebas {

// What the pictures and the sidebar's tests show: two root folders (as trees; nothing on
// disk) /M and /V with subfolders, tracks below them (/M/Rock and /M/Rock2 among them), a
// video, a queue with a repeat, two recordings, playlists, smart lists and sessions.
struct Poblada {
    std::vector<QUuid> rock, rock2, pop; // the tracks of /M/Rock, /M/Rock2, /M/Pop
    QUuid video;
    std::vector<QUuid> playlists, inteligentes, sesiones;
};
// The event after delivery: accepted or not, and the action chosen.
struct Respuesta {
    bool aceptado;
    Qt::DropAction accion;
};

inline QUrl url(const std::filesystem::path& p) {
    return QUrl::fromLocalFile(QString::fromStdString(p.string()));
}
// Runs the engine's background jobs and the event loop until the library's rescans and
// imports have ended.
inline void calmar(MotorPrueba& m) {
    // Quiet twice in a row: a job may post its result as the last one ends.
    int quietas = 0;
    for (int vuelta = 0; vuelta < 1000 && quietas < 2; ++vuelta) {
        const int trabajos = m.ejecutarTrabajos();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const bool quieta = trabajos == 0 && !m->biblioteca().importando();
        quietas = quieta ? quietas + 1 : 0;
    }
    ASSERT_GE(quietas, 2) << "the library never settled";
}

// A silent WAV file of a tenth of a second: a track the library imports.
inline void escribirWav(const std::filesystem::path& archivo) {
    const uint32_t frames = 4410, datos = frames * 4;
    const auto u32 = [](std::ofstream& f, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f.put(char((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [](std::ofstream& f, uint16_t v) {
        f.put(char(v & 0xFF));
        f.put(char(v >> 8));
    };
    std::ofstream f(archivo, std::ios::binary);
    f.write("RIFF", 4);
    u32(f, 36 + datos);
    f.write("WAVEfmt ", 8);
    u32(f, 16);
    u16(f, 1);
    u16(f, 2);
    u32(f, 44100);
    u32(f, 44100 * 4);
    u16(f, 4);
    u16(f, 16);
    f.write("data", 4);
    u32(f, datos);
    const std::vector<char> silencio(datos, 0);
    f.write(silencio.data(), std::streamsize(silencio.size()));
}

namespace detalle {

inline Carpeta carpeta(const QString& ruta,
                       std::optional<std::vector<Carpeta>> hijos = std::nullopt) {
    return Carpeta{ruta, ruta.mid(ruta.lastIndexOf('/') + 1), std::move(hijos)};
}

inline Pista pista(const QString& ruta, bool video = false) {
    Pista p{.ruta = ruta,
            .titulo = ruta.mid(ruta.lastIndexOf('/') + 1),
            .artista = "",
            .duracion = 200,
            .esVideo = video};
    return p;
}

} // namespace detalle

// Fills the library with what Poblada describes, once its start-up rescan has ended.
inline Poblada poblar(MotorPrueba& m) {
    Biblioteca& b = m->biblioteca();
    calmar(m); // the start's rescan would put its own (empty) trees over these
    using detalle::carpeta;
    using detalle::pista;
    Poblada r;
    std::vector<Pista> pistas;
    const auto agregar = [&](std::vector<QUuid>& ids, const QString& ruta) {
        pistas.push_back(pista(ruta));
        ids.push_back(pistas.back().id);
    };
    for (int i = 1; i <= 3; ++i)
        agregar(r.rock, QString("/M/Rock/Tema %1.mp3").arg(i));
    agregar(r.rock, "/M/Rock/Directo/Tema 4.mp3");
    for (int i = 1; i <= 2; ++i)
        agregar(r.rock2, QString("/M/Rock2/Otro %1.mp3").arg(i));
    agregar(r.pop, "/M/Pop/Canción.m4a");
    pistas.push_back(pista("/V/Conciertos/En vivo.mp4", true));
    r.video = pistas.back().id;
    b.ponerPistas(std::move(pistas));
    b.ponerRutasRaiz({"/M", "/V"});
    b.ponerRaices({
        carpeta("/M", std::vector{carpeta("/M/Pop"),
                                  carpeta("/M/Rock", std::vector{carpeta("/M/Rock/Directo")}),
                                  carpeta("/M/Rock2")}),
        carpeta("/V", std::vector{carpeta("/V/Conciertos"), carpeta("/V/Vacía")}),
    });
    b.contar();
    b.alaCola({r.rock[0], r.pop[0], r.rock[0]});
    b.ponerGrabaciones(
        {QUrl::fromLocalFile("/G/Mezcla 1.m4a"), QUrl::fromLocalFile("/G/Mezcla 2.wav")});
    r.playlists.push_back(b.nuevaPlaylist("Calentamiento", {r.rock[0], r.rock[1]}));
    r.playlists.push_back(b.nuevaPlaylist("Cierre de la noche con un nombre largo", {}));
    ListaInteligente lenta;
    lenta.nombre = "Lentas";
    ListaInteligente nuevas;
    nuevas.nombre = "Agregadas esta semana";
    b.ponerInteligentes({lenta, nuevas});
    r.inteligentes = {lenta.id, nuevas.id};
    std::vector<Sesion> sesiones = b.sesiones();
    Sesion viernes{QUuid::createUuid(), "Viernes", Fecha::ahora(), {}};
    for (const QUuid& id : {r.rock[0], r.rock[1], r.rock[0]})
        viernes.entradas.push_back({QUuid::createUuid(), id, "Tema", "Artista", Fecha::ahora(), 0});
    sesiones.push_back(viernes);
    b.ponerSesiones(sesiones);
    for (const Sesion& s : b.sesiones())
        r.sesiones.push_back(s.id);
    return r;
}

// What a drag carries: plain text, or files (with their paths as text too, as file
// managers offer them).
inline std::unique_ptr<QMimeData> datosTexto(const QString& texto) {
    auto d = std::make_unique<QMimeData>();
    d->setText(texto);
    return d;
}

inline std::unique_ptr<QMimeData> datosArchivos(const std::vector<QUrl>& urls) {
    auto d = std::make_unique<QMimeData>();
    d->setUrls(QList<QUrl>(urls.begin(), urls.end()));
    // File managers offer the paths as text too.
    QStringList rutas;
    for (const QUrl& u : urls)
        rutas << u.toLocalFile();
    d->setText(rutas.join('\n'));
    return d;
}

// A drag event at a point of `w` with copy and move offered and a move proposed (as a file
// manager does); what the widget answered.
inline Respuesta arrastrarSobre(QWidget& w, QPointF p, const QMimeData& datos, QEvent::Type tipo) {
    const Qt::DropActions ofrecidas = Qt::CopyAction | Qt::MoveAction;
    if (tipo == QEvent::Drop) {
        QDropEvent e(p, ofrecidas, &datos, Qt::LeftButton, {});
        e.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(&w, &e);
        return {e.isAccepted(), e.dropAction()};
    }
    if (tipo == QEvent::DragEnter) {
        QDragEnterEvent e(p.toPoint(), ofrecidas, &datos, Qt::LeftButton, {});
        e.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(&w, &e);
        return {e.isAccepted(), e.dropAction()};
    }
    QDragMoveEvent e(p.toPoint(), ofrecidas, &datos, Qt::LeftButton, {});
    e.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(&w, &e);
    return {e.isAccepted(), e.dropAction()};
}

inline void salirArrastre(QWidget& w) {
    QDragLeaveEvent e;
    QApplication::sendEvent(&w, &e);
}

// The sidebar over the engine's library, settled and shown.
struct Lateral {
    MotorPrueba m;
    Biblioteca& b = m->biblioteca();
    BarraLateral barra{m.motor(), b};

    Lateral() {
        calmar(m);
        barra.resize(230, 700);
        barra.show();
        QApplication::processEvents();
    }
    ContenidoLateral& c() { return barra.contenido(); }
    const FilaLateral& de(int i) { return barra.filas()[size_t(i)]; }
    // The first row with that title, that folder path, or that entry (playlist, smart list,
    // session); -1 for none.
    int primera(const std::function<bool(const FilaLateral&)>& es) {
        const auto& f = barra.filas();
        for (size_t i = 0; i < f.size(); ++i)
            if (es(f[i])) return int(i);
        return -1;
    }
    int fila(const QString& titulo) {
        return primera([&](const FilaLateral& f) { return f.titulo == titulo; });
    }
    int fila(const QUuid& id) {
        return primera([&](const FilaLateral& f) { return f.id == id; });
    }
    int carpeta(const QString& ruta) {
        return primera([&](const FilaLateral& f) { return f.ruta == ruta; });
    }
    // The entries of a row's context menu, "—" for a divider.
    QStringList menu(int i) {
        QStringList r;
        const auto m = barra.menuDe(de(i));
        if (!m) return r;
        for (QAction* a : m->actions())
            r << (a->isSeparator() ? "—" : a->text());
        return r;
    }
    void elegir(int i, const QString& accion) {
        ASSERT_GE(i, 0);
        const auto m = barra.menuDe(de(i));
        ASSERT_TRUE(m);
        for (QAction* a : m->actions())
            if (a->text() == accion) return a->trigger();
        ADD_FAILURE() << "no " << accion.toStdString();
    }
    // Sheets that closed go once the event loop is back.
    void cerrarHojas() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace tarvela::pruebas
