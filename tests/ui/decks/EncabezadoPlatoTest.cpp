#include "ui/decks/EncabezadoPlato.h"

#include "decks/soportePlatos.h"
#include "soportePaneles.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/controls/TiempoPlato.h"
#include "ui/decks/BotonTexto.h"
#include "ui/decks/Marbete.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

bool visible(const QWidget& w, const QWidget& en) {
    return w.isVisibleTo(&en);
}

TEST(EncabezadoPlato, MuestraLoQueTieneElPlato) {
    RelojPantalla reloj;
    MotorPrueba m;
    sinKits(m);
    Deck& vacio = m->deck(1);
    Deck& sinTempo = cargarConTempo(m, 3, 0, 4);
    Pista pista = pistaSeno("tempo", 4);
    pista.artista = u"Los Probadores"_s;
    Deck& deck = cargarConTempo(m, 0, 128, 4, pista);
    deck.ponerPitch(0.02);
    m->ponerMasterFijo(0);
    m.paso();
    Deck& cargando = m->deck(2);
    cargando.cargar(pistaSeno("cargando", 4)); // its job is left waiting

    struct Caso {
        Deck& deck;
        QString numero, titulo, artista, tempo;
        bool botones, master;
    };
    const Caso casos[] = {
        {deck, "1", deck.pista()->titulo, "Los Probadores", "130.6", true, true},
        {vacio, "2", "Arrastra aquí una canción o un video", " ", "—", false, false},
        // Until the deck can play it says so, and names the track that is coming.
        {cargando, "3", "Cargando…", "cargando", "—", false, false},
        {sinTempo, "4", sinTempo.pista()->titulo, sinTempo.pista()->artista, "—", false, false},
    };
    for (const Caso& c : casos) {
        EncabezadoPlato e(c.deck, reloj);
        mostrar(e, {420, 40});
        const std::string de = c.numero.toStdString();
        EXPECT_EQ(e.numero().texto(), c.numero) << de;
        EXPECT_EQ(e.numero().estilo().tinta, Color::deck(c.deck.id)) << de;
        EXPECT_EQ(e.lineaTitulo().texto(), c.titulo) << de;
        EXPECT_EQ(e.lineaArtista().texto(), c.artista) << de;
        EXPECT_EQ(e.lineaTempo().texto(), c.tempo) << de;
        EXPECT_EQ(visible(e.mitad(), e), c.botones) << de;
        EXPECT_EQ(visible(e.doble(), e), c.botones) << de;
        EXPECT_EQ(visible(e.master(), e), c.master) << de;
        EXPECT_FALSE(visible(e.tono(), e)) << de; // no key in these analyses
        EXPECT_FALSE(visible(e.marcaVideo(), e)) << de;
        EXPECT_EQ(e.tiempo().size(), QSize(130, 14));
        for (qreal dpr : {1.0, 2.0})
            guardar(pintarDispuesto(e, dpr), u"encabezado-%1"_s.arg(c.deck.id), "plato");
    }

    // The film mark while a video is loaded; ½ and ×2 correct the tempo.
    EncabezadoPlato e(deck, reloj);
    mostrar(e, {420, 40});
    deck.ponerVideoURL(QUrl::fromLocalFile("/tmp/clip.mp4"));
    EXPECT_TRUE(visible(e.marcaVideo(), e));
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(e, dpr), u"encabezado-video"_s, "plato");
    deck.ponerVideoURL(std::nullopt);
    EXPECT_FALSE(visible(e.marcaVideo(), e));
    clic(e.mitad(), {4, 4});
    EXPECT_DOUBLE_EQ(deck.bpm(), 64);
    clic(e.doble(), {4, 4});
    clic(e.doble(), {4, 4});
    EXPECT_DOUBLE_EQ(deck.bpm(), 256);
    EXPECT_EQ(e.lineaTempo().texto(), "261.1");
    EXPECT_EQ(e.mitad().toolTip(),
              "Contar a la mitad de tempo (si el programa cuenta el doble de tiempos que tú)");

    // Ejected, the deck the engine still names as its master shows no "MASTER".
    m->ponerMasterFijo(std::nullopt);
    deck.expulsar();
    m.paso();
    ASSERT_TRUE(deck.esMaster());
    EXPECT_FALSE(visible(e.master(), e));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
