// The main window at the sizes of common screens (a 1280 × 720 or 1366 × 768 laptop less its
// panel and title bar, the program's own 1440 × 900, a 1080-line and a 1440-line monitor), in
// each of its seven layouts, with one deck loaded and with four: nothing drawn over anything
// beside it, nothing out of its panel, no text cut without a tooltip that gives it whole. The
// same test runs off screen at pixel ratios 1 and 2 and on an X server (see extra.cmake).

#include "app/ventana/Principal.h"

#include "EscenaPrincipal.h"
#include "RevisionVentana.h"
#include "decks/Deck.h"
#include "library/Biblioteca.h"
#include "soporte/Medios.h"
#include "soporte/MotorPrueba.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Divisor.h"
#include "ui/controls/Lienzo.h"
#include "ui/decks/Herramientas.h"
#include "ui/decks/VistaPlato.h"
#include "ui/library/VistaBiblioteca.h"
#include "ui/library/VistaFilas.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// The window's sizes, and the full rows of tracks the library shows there at least on a first
// start (on a 1280 × 720 and a 1366 × 768 laptop: the DJ sees the next tracks to choose from).
struct Tamano {
    QSize ventana;
    int filas;
};
constexpr Tamano tamanos[] = {
    {{1280, 680}, 4}, {{1366, 705}, 5}, {{1440, 900}, 5}, {{1920, 1050}, 5}, {{2560, 1400}, 5}};

// A short sound file, made once, that every deck loads under a long title and artist.
const std::filesystem::path& sonido() {
    static const std::filesystem::path archivo = generarMedio(
        "tono.wav",
        {{"-f", "lavfi", "-i", "sine=frequency=220:sample_rate=44100:duration=2"}, {"-ac", "2"}});
    return archivo;
}

Pista pistaLarga(int i) {
    Pista p = pistaDe(sonido(), 2);
    p.titulo = QStringLiteral("Una canción de título muy largo para ver cómo se corta, número %1")
                   .arg(i + 1);
    p.artista = QStringLiteral("Orquesta Sinfónica y Coro de un Nombre Bien Largo");
    return p;
}

// The zone sizes a first start gives on a screen whose free area is the window's size.
void tamanosDe(Diseno& d, QSize ventana) {
    const Diseno::Valores v = Diseno::porDefecto(QSizeF(ventana));
    for (int i = 0; i < Diseno::numCampos; ++i)
        d.poner(static_cast<Diseno::Campo>(i), v[size_t(i)]);
}

TEST(AjusteVentana, NadaSeSolapaNiSeCortaEnNingunaDisposicionNiTamano) {
    QElapsedTimer reloj;
    reloj.start();
    for (int cargados : {1, 4}) {
        EscenaPrincipal e;
        e.m.analisis = analisisRecto(124, 0.05, 2);
        for (int i = 0; i < cargados; ++i)
            e.m.cargar(i, pistaLarga(i));
        // A library of its own: the rows it shows are counted.
        std::vector<Pista> pistas;
        for (int i = 0; i < 40; ++i)
            pistas.push_back(pistaLarga(i));
        e.m->biblioteca().ponerPistas(std::move(pistas));
        e.crear();
        e.ventana->resize(tamanos[0].ventana);
        // Laid out as on screen, never painted: what is checked is where things lie.
        e.ventana->setUpdatesEnabled(false);
        e.ventana->show();
        // With four: deck 1's message shown, every deck on its tallest tab (Loops).
        if (cargados == 4) e.m->deck(0).ponerMensaje(QStringLiteral("Plato 1 está sonando"));
        for (Disposicion d : ValoresCrudos<Disposicion>::casos) {
            e.m->ponerDisposicion(d);
            e.asentar();
            if (cargados == 4)
                for (QWidget* w : e.partes().platos)
                    if (auto* p = qobject_cast<VistaPlato*>(w); p && p->herramientas())
                        p->herramientas()->ponerPestana(PestanaHerramienta::loops);
            for (const auto& [t, filasMinimas] : tamanos) {
                SCOPED_TRACE(QStringLiteral("%1, %2 × %3 at a pixel ratio of %4, %5 loaded")
                                 .arg(textoCrudo(d))
                                 .arg(t.width())
                                 .arg(t.height())
                                 .arg(e.ventana->devicePixelRatioF())
                                 .arg(cargados)
                                 .toStdString());
                // The sizes of a first start there, in place before the window takes the size
                // (the least width follows the mixer's).
                tamanosDe(e.diseno, t);
                e.asentar();
                e.ventana->resize(t);
                e.asentar();
                // Its least size within that of the window.
                const QSize minimo = e.ventana->minimumSizeHint();
                ASSERT_TRUE(minimo.width() <= t.width() && minimo.height() <= t.height())
                    << minimo.width() << " × " << minimo.height();
                ASSERT_EQ(e.ventana->size(), t);
                const QStringList faltas = revisarVentana(*e.ventana);
                EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
                // On a laptop's screen the library still shows the next tracks to choose from.
                const auto* filas = e.ventana->biblioteca().findChild<VistaFilas*>();
                ASSERT_TRUE(filas);
                const int enteras = filas->viewport()->height() / filas->sizeHintForRow(0);
                EXPECT_GE(enteras, filasMinimas);
            }
        }
    }
    RecordProperty("ms", int(reloj.elapsed()));
    RecordProperty("dpr", QString::number(qApp->devicePixelRatio()).toStdString());
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
