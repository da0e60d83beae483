#include "ui/decks/HerrBPM.h"

#include "decks/Motor.h"
#include "soporteHerramientas.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

using BPM = Herramienta<HerrBPM>;

TEST(HerrBPM, ElCampoSoloAceptaUnEnteroEnRango) {
    struct Caso {
        const char* texto;
        double bpm;          // the deck's tempo after Return
        const char* despues; // the field after Return
    };
    const Caso casos[] = {
        {"128,5", 128.5, "128.50"}, // a comma is a point
        {"20", 128.5, "20"},        // the limits are outside
        {"300", 128.5, "300"},
        {" 128", 128.5, " 128"}, // no blanks
        {"128 ", 128.5, "128 "},
        {"128x", 128.5, "128x"}, // nothing after the number
        {"", 128.5, ""},
        {"1,2,3", 128.5, "1,2,3"},
        {"nan", 128.5, "nan"},
        {"20.1", 20.1, "20.10"},
        {"20.1", 20.1, "20.10"}, // the same tempo again is shown as the deck has it
        {"97", 97, "97.00"},
    };
    BPM f;
    QLineEdit& campo = f.vista.campo();
    EXPECT_EQ(campo.text(), u"120.00"_s);
    EXPECT_EQ(campo.placeholderText(), u"BPM"_s);
    EXPECT_EQ(campo.width(), HerrBPM::anchoCampo);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        campo.setText(QString::fromUtf8(c.texto));
        retorno(campo);
        EXPECT_DOUBLE_EQ(f.deck.bpm(), c.bpm);
        EXPECT_EQ(campo.text(), QString::fromUtf8(c.despues));
    }
}

TEST(HerrBPM, ElCampoSigueAlTempoPeroConservaLoEscritoSiNo) {
    BPM f;
    HerrBPM& v = f.vista;
    v.campo().setText(u"13"_s);
    f.deck.ponerSaltoBeats(2); // a change of the deck that is not its tempo
    EXPECT_EQ(v.campo().text(), u"13"_s);
    pulsar(v.boton(2)); // ×2
    EXPECT_EQ(f.deck.bpm(), 240);
    EXPECT_EQ(v.campo().text(), u"240.00"_s);
    pulsar(v.boton(1)); // ½
    pulsar(v.boton(1));
    EXPECT_EQ(v.campo().text(), u"60.00"_s);
    f.deck.fijarBPM(100);
    pulsar(v.boton(3)); // RESTORE
    EXPECT_EQ(f.deck.bpm(), 120);
    EXPECT_EQ(v.campo().text(), u"120.00"_s);

    // A track without a tempo empties the field; loading one with a tempo fills it.
    f.m.analisis = analisisRecto(0, 0, 20);
    f.m.cargar(0, pistaSeno("sin-tempo", 20));
    EXPECT_EQ(f.deck.bpm(), 0);
    EXPECT_EQ(v.campo().text(), u""_s);
    cargarConTempo(f.m, 0, 126);
    EXPECT_EQ(v.campo().text(), u"126.00"_s);
}

TEST(HerrBPM, BotonesDeRejillaYLaTonalidad) {
    BPM f;
    HerrBPM& v = f.vista;
    const QStringList esperados{
        u"TAP"_s, u"½"_s, u"×2"_s, u"RESTORE"_s, u"SET GRID START"_s, u"◀ 10 ms"_s, u"10 ms ▶"_s};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(v.boton(k).texto(), esperados[k]);
    EXPECT_EQ(v.tono().text(), u"—"_s);
    f.deck.buscar(1.2);
    pulsar(v.boton(4)); // SET GRID START: a beat here
    EXPECT_NEAR(f.deck.beatEn(1.2), std::round(f.deck.beatEn(1.2)), 1e-9);
    const double antes = f.deck.primerBeat();
    pulsar(v.boton(6)); // 10 ms later
    EXPECT_NEAR(f.deck.primerBeat(), antes + 0.01, 1e-9);
    pulsar(v.boton(5));
    EXPECT_NEAR(f.deck.primerBeat(), antes, 1e-9);
    pulsar(v.boton(0)); // one tap: the deck says how many are missing
    EXPECT_EQ(f.deck.mensaje(), u"Toca 3 veces más al ritmo"_s);
}

TEST(HerrBPM, ElInterruptorDeMasterDelSyncEsExclusivoEntrePlatos) {
    MotorPrueba m;
    sinKits(m);
    HerrBPM uno(m->deck(0)), dos(m->deck(1));
    mostrar(uno, {400, 110});
    mostrar(dos, {400, 110});
    m->ponerMasterFijo(1);
    EXPECT_FALSE(uno.master().isChecked());
    EXPECT_TRUE(dos.master().isChecked());
    EXPECT_EQ(uno.master().text(), u"Master del sync"_s);
    uno.master().click();
    EXPECT_EQ(m->masterFijo(), 0);
    EXPECT_TRUE(uno.master().isChecked());
    EXPECT_FALSE(dos.master().isChecked());
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(uno, dpr), "bpm-master", "herramientas");
    uno.master().click();
    EXPECT_EQ(m->masterFijo(), std::nullopt);
    EXPECT_FALSE(uno.master().isChecked());
}

TEST(HerrBPM, UnPlatoVacioMuestraElCampoVacioYNoTomaTempo) {
    BPM f(false);
    EXPECT_EQ(f.vista.campo().text(), u""_s);
    f.vista.campo().setText(u"128"_s);
    retorno(f.vista.campo());
    EXPECT_EQ(f.deck.bpm(), 0);
    EXPECT_EQ(f.vista.campo().text(), u"128"_s);
    for (int k = 0; k < 7; ++k)
        pulsar(f.vista.boton(k));
    EXPECT_EQ(f.deck.bpm(), 0);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
