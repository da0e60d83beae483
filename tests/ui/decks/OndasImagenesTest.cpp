// The waveforms as a deck panel composes them, checked where each shows its deck and written
// to build/pruebas/tests/ondas/ for a person's eye: the overview and the close-ups in both
// colour schemes, the upright close-up, a stack of four, and the two tracks of the engine's
// self-test after their real analysis, with the beat grid it found.

#include "soporte/Medios.h"
#include "soporte/Temporal.h"
#include "soporteOndas.h"
#include "ui/decks/OndaDetalle.h"
#include "ui/decks/OndaGeneral.h"
#include "ui/decks/OndasApiladas.h"

#include <QLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// Something like music at `bpm`: a kick on every beat, a hi-hat between, louder later on.
void musica(Analisis& a, double bpm) {
    const double beat = 60 / bpm;
    for (size_t i = 0; i < a.picos.size(); ++i) {
        const double t = double(i) / Analisis::porSegundo;
        const double fase = std::fmod(t, beat) / beat;
        const double bombo = std::exp(-8 * fase), charles = std::exp(-30 * std::abs(fase - 0.5));
        const double seccion = t < a.duracion / 3 ? 0.6 : 1.0;
        const auto byte = [](double v) {
            return uint8_t(std::lround(255 * std::clamp(v, 0.0, 1.0)));
        };
        a.picos[i] = byte(seccion * (0.25 + 0.6 * bombo + 0.2 * charles));
        a.bandas[4 * i] = byte(0.9 * bombo);
        a.bandas[4 * i + 1] = byte(0.35 + 0.1 * std::sin(t));
        a.bandas[4 * i + 2] = byte(0.25 + 0.3 * charles);
        a.bandas[4 * i + 3] = byte(0.8 * charles);
    }
}

// The lightest pixel along the row (horizontal: a column's x) or down the column (vertical:
// a row's y) through the middle of `zona`, in `img`'s logical coordinates: a playhead.
qreal cabeza(const QImage& img, const QRectF& zona, Qt::Orientation o) {
    const qreal k = img.devicePixelRatio();
    const bool h = o == Qt::Horizontal;
    const int fija = int((h ? zona.center().y() : zona.center().x()) * k);
    const int desde = int((h ? zona.left() : zona.top()) * k),
              hasta = int((h ? zona.right() : zona.bottom()) * k);
    const auto luz = [&](int i) {
        return (h ? img.pixelColor(i, fija) : img.pixelColor(fija, i)).lightness();
    };
    int mejor = desde;
    for (int i = desde; i < hasta; ++i)
        if (luz(i) > luz(mejor)) mejor = i;
    return (mejor + 0.5) / k;
}

// The share of the pixels drawn over the waveform's background in either picture that the
// other leaves as background.
double distintos(const QImage& a, const QImage& b) {
    int dibujados = 0, solos = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool enA = !cerca(a.pixelColor(x, y), fondoOnda, 8),
                       enB = !cerca(b.pixelColor(x, y), fondoOnda, 8);
            dibujados += enA || enB;
            solos += enA != enB;
        }
    return double(solos) / std::max(dibujados, 1);
}

// Four decks 2 BPM apart at 25, 28, 31 and 34 s of a minute, the first with a loop, cues and
// the slicer: its overview, close-up, upright close-up and the stack of all four, in both
// colour schemes. Each playhead where its deck stands (the overview's at 25/60 of its width,
// the close-ups' across their middle); each row of the stack with its deck's number in the
// deck's colour; the two schemes the same bars in other colours.
TEST(OndasImagenes, GeneralDetalleYPilaEnAmbosEsquemas) {
    MotorPrueba m;
    std::vector<Deck*> decks;
    for (int i = 0; i < 4; ++i) {
        const double bpm = 120 + 2 * i;
        Deck& d = cargarOnda(m, i, bpm, 60, [&](Analisis& a) { musica(a, bpm); });
        d.buscar(25 + 3 * i);
        decks.push_back(&d);
    }
    Deck& d = *decks[0];
    d.ponerLoop(26, 4);
    d.ponerSlicer(true);
    d.ponerCue(23);
    Deck::Cues cues{};
    cues[0] = PuntoCue{27, "", 0};
    cues[2] = PuntoCue{29, "", 4};
    d.ponerCues(cues);

    OndaGeneral general(d);
    general.resize(640, 26);
    double zoom = 8;
    OndaDetalle detalle(d, false, enlazarLocal(&zoom), "1");
    detalle.resize(640, 100);
    OndaDetalle vertical(d, true, enlazarLocal(&zoom), "1");
    vertical.resize(100, 400);
    OndasApiladas pila(decks, enlazarLocal(&zoom));
    pila.resize(640, 4 * 40 + 3 * OndasApiladas::separacion);
    pila.layout()->activate();

    std::map<std::pair<qreal, QString>, QImage> detalles;
    for (ColorOnda c : {ColorOnda::nivel, ColorOnda::frecuencia}) {
        ponerEsquema(m.motor(), c);
        const QString e = c == ColorOnda::nivel ? "nivel" : "frecuencia";
        for (qreal k : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << e.toStdString() << " at " << k << "x");
            const QImage g = pintar(general, k), h = pintar(detalle, k), v = pintar(vertical, k),
                         p = pintar(pila, k, Color::fondo);
            guardar(g, "general-" + e, "ondas");
            guardar(h, "detalle-" + e, "ondas");
            guardar(v, "vertical-" + e, "ondas");
            guardar(p, "apiladas-" + e, "ondas");
            detalles[{k, e}] = h;
            EXPECT_NEAR(cabeza(g, general.rect(), Qt::Horizontal), 640 * 25 / 60.0, 1);
            EXPECT_NEAR(cabeza(h, detalle.rect(), Qt::Horizontal), 320, 1);
            EXPECT_NEAR(cabeza(v, vertical.rect(), Qt::Vertical), 200, 1);
            for (size_t i = 0; i < pila.filas().size(); ++i) {
                const QRectF fila = zonaDe(*pila.filas()[i], pila);
                EXPECT_NEAR(cabeza(p, fila, Qt::Horizontal), 320, 1) << "row " << i + 1;
                EXPECT_GT(
                    pixelesDe(p, QRectF(fila.topLeft(), QSizeF(12, 14)), Color::deck(int(i)), 40),
                    4)
                    << "row " << i + 1;
            }
        }
    }
    for (qreal k : {1.0, 2.0}) {
        const QImage& a = detalles[{k, "nivel"}];
        const QImage& b = detalles[{k, "frecuencia"}];
        EXPECT_LT(distintos(a, b), 0.02) << k;
        EXPECT_NE(a, b) << k;
    }
}

// The self-test's two tracks, made by its script and analysed for real: a close-up of each
// around 30 s, the overview under it.
TEST(OndasImagenes, LasPistasDeLaAutopruebaTrasSuAnalisis) {
    const auto carpeta = carpetaTemporal("pistas");
    const auto raiz = std::filesystem::path(TARVELA_FIXTURES).parent_path().parent_path();
    // 40 s are enough for the analysis, and quicker to make than the self-test's 110.
    ejecutar(
        {"bash", (raiz / "scripts" / "generar-pistas-prueba").string(), carpeta.string(), "40"});
    MotorPrueba m;
    const struct {
        const char* archivo;
        double bpm;
    } pistas[] = {{"pista-a.wav", 120}, {"pista-b.mp4", 126}};
    for (const auto& p : pistas) {
        Deck& d = sinKits(m).cargar(0, pistaDe(carpeta / p.archivo, 40));
        ASSERT_FALSE(d.picos().empty()) << p.archivo;
        EXPECT_NEAR(d.bpm(), p.bpm, 0.5) << p.archivo;
        d.buscar(30);
        QWidget marco;
        marco.resize(640, 130);
        double zoom = 4;
        auto* detalle = new OndaDetalle(d, false, enlazarLocal(&zoom), "1", &marco);
        detalle->setGeometry(0, 0, 640, 100);
        auto* general = new OndaGeneral(d, &marco);
        general->setGeometry(0, 104, 640, 26);
        for (qreal k : {1.0, 2.0})
            guardar(pintar(marco, k, Color::fondo), QString("pista-") + p.archivo, "ondas");
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
