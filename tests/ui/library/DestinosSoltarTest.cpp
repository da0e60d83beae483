// What cannot be used, dropped on each place that takes drops (a deck, the library pane, a
// playlist row, the Automix queue's row): one warning that names it and says why, and
// nothing else changes.

#include "Escena.h"
#include "decks/Deck.h"
#include "library/archivoSoltado.h"
#include "soporte/Temporal.h"
#include "ui/decks/EncabezadoPlato.h"
#include "ui/decks/Marbete.h"
#include "ui/decks/VistaPlato.h"
#include "ui/library/VistaBiblioteca.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

// A file address from the path's own bytes, which need not be UTF-8.
QUrl direccion(const fs::path& p) {
    return QUrl::fromEncoded("file://" + QByteArray(p.c_str()).toPercentEncoding("/"));
}

// The library pane and deck 1's panel over one engine, with a playlist holding one track and
// a queue of one.
struct Destinos {
    MotorPrueba m;
    Biblioteca& b = m->biblioteca();
    VistaBiblioteca panel{m.motor(), b};
    VistaPlato plato{m->deck(0), m.motor(), EstiloPlato::ondas};
    QUuid lista;

    Destinos() {
        calmar(m);
        Pista p{.ruta = u"/M/uno.wav"_s, .titulo = u"uno"_s, .artista = {}, .duracion = 200};
        b.ponerPistas({p});
        lista = b.nuevaPlaylist(u"Fiesta"_s, {p.id});
        b.alaCola({p.id});
        panel.resize(900, 500);
        panel.show();
        plato.resize(460, 420);
        plato.show();
        QApplication::processEvents();
    }

    // What a bad drop must leave as it was.
    struct Estado {
        size_t pistas;
        QStringList raices;
        std::vector<QUuid> lista, cola;
        bool deckVacio;
        QString titulo;
        bool operator==(const Estado&) const = default;
    };
    Estado estado() const {
        const Deck& d = m->deck(0);
        std::vector<QUuid> enLista;
        for (const Playlist& p : b.playlists())
            if (p.id == lista) enLista = p.pistas;
        return {b.pistas().size(),
                b.rutasRaiz(),
                enLista,
                b.cola(),
                !d.pista() && !d.cargando() && !d.mensaje(),
                plato.encabezado().lineaTitulo().texto()};
    }

    // A drop on the target, as the window delivers it: over a sidebar row the pane takes
    // files and the row takes text.
    void soltar(int destino, const QMimeData& datos) {
        ContenidoLateral& c = panel.barra().contenido();
        const auto fila = [&](const std::function<bool(const FilaLateral&)>& es) {
            for (size_t i = 0; i < c.filas().size(); ++i)
                if (es(c.filas()[i])) return c.rectFila(int(i)).center();
            ADD_FAILURE() << "no such row";
            return QPointF();
        };
        QWidget* w = &plato;
        QPointF punto(20, 20);
        if (destino == 1) {
            w = &panel;
            punto = {600, 200};
        } else if (destino >= 2) {
            punto = fila([&](const FilaLateral& f) {
                return destino == 2 ? f.id == lista : f.seleccion == SeleccionBiblioteca::cola();
            });
            w = &c;
            if (datos.hasUrls()) {
                punto = c.mapTo(&panel, punto);
                w = &panel;
            }
        }
        arrastrarSobre(*w, punto, datos, QEvent::DragEnter);
        arrastrarSobre(*w, punto, datos, QEvent::DragMove);
        arrastrarSobre(*w, punto, datos, QEvent::Drop);
        calmar(m);
    }
};

TEST(DestinosSoltar, LoQueNoSirveSeDiceYNoCambiaNada) {
    const fs::path dir = carpetaTemporal("inservibles");
    std::ofstream(dir / "notas.txt") << "hola";
    fs::create_directories(dir / "Vacía");
    std::ofstream(dir / "Vacía" / "léeme.txt") << "hola";
    escribirWav(dir / "cortado.wav");
    fs::resize_file(dir / "cortado.wav", 20);
    escribirWav(dir / "mal\xff.wav");
    escribirWav(dir / "cerrado.wav");
    fs::permissions(dir / "cerrado.wav", fs::perms::none);

    const struct {
        const char* clase;
        std::function<std::unique_ptr<QMimeData>()> datos;
        QString aviso;
        // A deck takes the first file of a drop only.
        std::optional<QString> avisoPlato = {};
    } clases[] = {
        {"a text file", [&] { return datosArchivos({url(dir / "notas.txt")}); },
         u"No se puede usar «notas.txt»: no es audio ni video"_s},
        {"a folder with no audio", [&] { return datosArchivos({url(dir / "Vacía")}); },
         u"No se puede usar «Vacía»: no tiene audio ni video"_s},
        {"an unreadable file", [&] { return datosArchivos({url(dir / "cerrado.wav")}); },
         u"No se puede usar «cerrado.wav»: no hay permiso para leerlo"_s},
        {"a vanished file", [&] { return datosArchivos({url(dir / "ido.wav")}); },
         u"No se puede usar «ido.wav»: ya no existe"_s},
        {"a truncated file", [&] { return datosArchivos({url(dir / "cortado.wav")}); },
         u"No se puede usar «cortado.wav»: está dañado o incompleto"_s},
        {"a name that is not UTF-8",
         [&] { return datosArchivos({direccion(dir / "mal\xff.wav")}); },
         u"No se puede usar «mal\\xFF.wav»: su nombre no es UTF-8 válido"_s},
        {"two bad files",
         [&] {
             return datosArchivos({url(dir / "notas.txt"), url(dir / "ido.wav")});
         },
         u"No se puede usar «notas.txt»: no es audio ni video (y otro más)"_s,
         u"No se puede usar «notas.txt»: no es audio ni video"_s},
        {"a text that names no track", [] { return datosTexto(u"hola"_s); }, avisoSinPistas()},
        {"an id the library lacks",
         [] { return datosTexto(QUuid::createUuid().toString(QUuid::WithoutBraces)); },
         avisoSinPistas()},
    };
    const char* destinos[] = {"a deck", "the library pane", "a playlist", "the Automix queue"};
    for (const auto& c : clases) {
        if (std::string(c.clase) == "an unreadable file" && ::geteuid() == 0) continue;
        for (int d = 0; d < 4; ++d) {
            SCOPED_TRACE(std::string(c.clase) + " on " + destinos[d]);
            const auto datos = c.datos();
            // The pane takes files only: a text dropped there is no drop at all.
            if (d == 1 && !datos->hasUrls()) continue;
            Destinos e;
            const Destinos::Estado antes = e.estado();
            int avisos = 0;
            QObject::connect(&e.m.motor(), &Motor::avisoCambiado, [&] { ++avisos; });
            e.soltar(d, *datos);
            EXPECT_EQ(e.m->aviso(), d == 0 && c.avisoPlato ? c.avisoPlato : c.aviso)
                << e.m->aviso().value_or(u"(none)"_s).toStdString();
            EXPECT_EQ(avisos, 1);
            EXPECT_EQ(e.estado(), antes);
        }
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
