#include "ui/decks/HerrCues.h"

#include "soporteHerramientas.h"
#include "ui/controls/Color.h"
#include "ui/decks/BotonConMenu.h"
#include "ui/decks/HojaNombre.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

using Cues = Herramienta<HerrCues>;

// A white pixel in the pad's top-right corner, where the delete mark sits.
bool conMarca(const QImage& img, const QWidget& pad, const QWidget& base) {
    const QPointF o = en(pad, base, {pad.width() - HerrCues::margenMarca - 6, 3});
    for (qreal y = 0; y < 7; y += 0.5)
        for (qreal x = 0; x < 7; x += 0.5)
            if (en(img, o.x() + x, o.y() + y).lightness() > 200) return true;
    return false;
}

TEST(HerrCues, UnClicEnUnPadHaceLoQueDicenSusTeclas) {
    struct Caso {
        const char* nombre;
        bool editando;
        Qt::KeyboardModifiers teclas;
        // What cue 1 (set at 2 s, the playhead at 5 s) becomes: absent, or its time.
        std::optional<double> cue;
        double posicion;
        bool loop;
    };
    const Caso casos[] = {
        {"edit mode deletes, whatever the keys", true, Qt::AltModifier, std::nullopt, 5, false},
        {"Alt sets it again here", false, Qt::AltModifier, 5, 5, false},
        {"Shift loops from it", false, Qt::ShiftModifier, 2, 2, true},
        {"Alt before Shift", false, Qt::AltModifier | Qt::ShiftModifier, 5, 5, false},
        {"no key jumps to it", false, {}, 2, 2, false},
    };
    Cues f;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        f.deck.loopOff();
        f.deck.borrarHotCue(1);
        f.deck.buscar(2);
        f.deck.fijarHotCue(1);
        f.deck.buscar(5);
        f.deck.ponerEditandoCues(c.editando);
        pulsar(f.vista.pad(1), c.teclas);
        const auto& cue = f.deck.cues()[1];
        ASSERT_EQ(cue.has_value(), c.cue.has_value());
        if (cue) {
            EXPECT_DOUBLE_EQ(cue->tiempo, *c.cue);
        }
        EXPECT_DOUBLE_EQ(f.deck.posicion(), c.posicion);
        EXPECT_EQ(f.deck.loopActivo(), c.loop);
        if (c.loop) {
            EXPECT_DOUBLE_EQ(f.deck.loopIni(), 2);
        }
    }
}

TEST(HerrCues, LosPadsMuestranSusCuesYElModoEdicionLosMarca) {
    Cues f;
    HerrCues& v = f.vista;
    // An empty third pad: its number, unlit, in the gray of colour 2.
    EXPECT_EQ(v.pad(2).texto(), u"3"_s);
    EXPECT_EQ(v.pad(2).color(), Color::cue(2));
    EXPECT_FALSE(v.pad(2).iluminado());
    // A click sets it, and it lights in the same gray.
    f.deck.buscar(3);
    pulsar(v.pad(2));
    ASSERT_TRUE(f.deck.cues()[2]);
    EXPECT_TRUE(v.pad(2).iluminado());
    EXPECT_EQ(v.pad(2).color(), Color::gris);
    QImage img = pintarDispuesto(v, 1);
    const QPointF fondo = en(v.pad(2), v, {4, 14});
    EXPECT_TRUE(cerca(en(img, fondo.x(), fondo.y()), Color::gris));

    // A named cue shows its name; a cue with no name, its number.
    f.deck.fijarHotCue(0);
    f.deck.renombrarCue(0, u"Drop"_s);
    EXPECT_EQ(v.pad(0).texto(), u"Drop"_s);
    EXPECT_TRUE(v.pad(0).iluminado());
    EXPECT_EQ(v.botonEditar().text(), u"Editar"_s);
    EXPECT_EQ(v.ayuda().texto(),
              u"Clic: saltar/fijar · Alt+clic: volver a fijar · Shift+clic: cue loop"_s);
    // Narrower than the hint: cut with "…", and its tooltip gives it whole.
    EXPECT_FALSE(v.ayuda().textoCortado());
    mostrar(v, {260, 110});
    EXPECT_TRUE(v.ayuda().textoCortado());
    EXPECT_TRUE(v.ayuda().ayudaTexto().contains(v.ayuda().texto()));
    mostrar(v, {400, 110});

    // Edit mode: every pad unlit, the mark on set pads only, the name kept.
    v.botonEditar().click();
    EXPECT_TRUE(f.deck.editandoCues());
    EXPECT_EQ(v.botonEditar().text(), u"Listo"_s);
    EXPECT_EQ(v.pad(0).texto(), u"Drop"_s);
    img = pintarDispuesto(v, 2);
    guardar(img, "cues-editando", "herramientas");
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(v.pad(i).iluminado());
        const bool puesto = i == 0 || i == 2;
        EXPECT_EQ(HerrCues::padMarcado(f.deck, i), puesto);
        EXPECT_EQ(conMarca(img, v.pad(i), v), puesto);
    }
    // A click now empties the slot instead of jumping.
    pulsar(v.pad(2));
    EXPECT_FALSE(f.deck.cues()[2]);
    EXPECT_EQ(v.pad(2).texto(), u"3"_s);
    v.botonEditar().click();
    EXPECT_EQ(v.botonEditar().text(), u"Editar"_s);
    EXPECT_TRUE(v.pad(0).iluminado());
    EXPECT_FALSE(conMarca(pintarDispuesto(v, 1), v.pad(0), v));
}

TEST(HerrCues, ElMenuPoneLoopsRenombraCambiaColorYBorra) {
    Cues f;
    HerrCues& v = f.vista;
    f.deck.buscar(4);
    const auto menu = v.pad(4).menu();
    EXPECT_EQ(textos(*menu), (QStringList{u"Fijar aquí"_s, u"Cue Loop"_s, u"Renombrar…"_s,
                                          u"Color"_s, u""_s, u"Borrar"_s}));
    QStringList colores;
    for (const char* n : HerrCues::nombresColor)
        colores.push_back(QString::fromUtf8(n));
    EXPECT_EQ(textos(*submenu(*menu, u"Color"_s)), colores);

    accion(*menu, u"Fijar aquí"_s)->trigger();
    ASSERT_TRUE(f.deck.cues()[4]);
    EXPECT_DOUBLE_EQ(f.deck.cues()[4]->tiempo, 4);
    // "Rosa" stores colour 5 and the pad turns pink.
    accion(*submenu(*v.pad(4).menu(), u"Color"_s), u"Rosa"_s)->trigger();
    EXPECT_EQ(f.deck.cues()[4]->color, 5);
    EXPECT_EQ(v.pad(4).color(), Color::rosa);
    f.deck.buscar(9);
    accion(*v.pad(4).menu(), u"Cue Loop"_s)->trigger();
    EXPECT_TRUE(f.deck.loopActivo());
    EXPECT_DOUBLE_EQ(f.deck.loopIni(), 4);
    accion(*v.pad(4).menu(), u"Borrar"_s)->trigger();
    EXPECT_FALSE(f.deck.cues()[4]);
}

TEST(HerrCues, LaHojaDeRenombrarGuardaElTextoComoSeEscribio) {
    Cues f;
    HerrCues& v = f.vista;
    f.deck.fijarHotCue(7);
    f.deck.renombrarCue(7, u"Intro"_s);
    accion(*v.pad(7).menu(), u"Renombrar…"_s)->trigger();
    HojaNombre* hoja = v.hoja();
    ASSERT_TRUE(hoja && hoja->isVisible());
    EXPECT_EQ(hoja->windowModality(), Qt::WindowModal);
    EXPECT_EQ(hoja->titulo(), u"Nombre del cue 8"_s);
    EXPECT_EQ(v.renombrando(), 7);
    QLineEdit& campo = hoja->campo();
    EXPECT_EQ(campo.text(), u"Intro"_s);
    EXPECT_EQ(campo.width(), 240);
    EXPECT_EQ(campo.placeholderText(), u"Nombre"_s);
    for (qreal dpr : {1.0, 2.0})
        guardar(pintar(*hoja, dpr), "cues-renombrar", "herramientas");

    // Return saves the name exactly as typed, blanks and all.
    campo.setText(u"  Intro largo "_s);
    retorno(campo);
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_EQ(f.deck.cues()[7]->nombre, u"  Intro largo "_s);
    EXPECT_EQ(v.renombrando(), std::nullopt);
    EXPECT_EQ(v.pad(7).texto(), u"  Intro largo "_s);

    // "Cancelar" changes nothing.
    v.renombrar(7);
    campo.setText(u"Otro"_s);
    hoja->cancelar().click();
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_EQ(f.deck.cues()[7]->nombre, u"  Intro largo "_s);

    // An empty slot: the sheet opens empty, "Guardar" closes it, the slot stays empty.
    v.renombrar(5);
    EXPECT_EQ(hoja->titulo(), u"Nombre del cue 6"_s);
    EXPECT_EQ(campo.text(), u""_s);
    campo.setText(u"Nada"_s);
    hoja->guardar().click();
    EXPECT_FALSE(hoja->isVisible());
    EXPECT_FALSE(f.deck.cues()[5]);
}

TEST(HerrCues, UnPlatoVacioMuestraPadsNumeradosQueNoFijanNada) {
    Cues f(false);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(f.vista.pad(i).texto(), QString::number(i + 1));
        EXPECT_EQ(f.vista.pad(i).color(), Color::cue(i));
        for (Qt::KeyboardModifiers t :
             {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::AltModifier},
              Qt::KeyboardModifiers{Qt::ShiftModifier}})
            pulsar(f.vista.pad(i), t);
        accion(*f.vista.pad(i).menu(), u"Fijar aquí"_s)->trigger();
    }
    for (const auto& c : f.deck.cues())
        EXPECT_FALSE(c);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
