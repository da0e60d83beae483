// The text-layer editor: the new layer, rows by identity, what is stored after an edit,
// removing a middle row, a font outside the list, a colour pick, and typing without losing
// the focus.

#include "ui/video/EditorTextos.h"

#include "../controls/Lienzo.h"
#include "../decks/soportePaneles.h"
#include "decks/VideoMotor.h"
#include "decks/soportePlatos.h"
#include "ui/decks/Deslizador.h"
#include "ui/video/BotonColor.h"
#include "ui/video/FilasCapas.h"
#include "ui/video/nombreAlineacion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

// The controls of one row, in their order.
template <class W> W* control(QWidget& fila, int k = 0) {
    // The index counts only the widgets of type W. Among a row's combo boxes 0 is the font, 1 the
    // anchor and 2 the destination. The result is null when the row has fewer than k + 1 of them.
    const auto todos = fila.findChildren<W*>();
    return k < todos.size() ? todos[k] : nullptr;
}

// Types the text into the widget, a key press and release per character.
void teclear(QWidget* w, const QString& texto) {
    for (const QChar c : texto) {
        // The key code can be 0 because a line edit inserts the event's text. sendEvent delivers
        // at once, so the event may live on the stack.
        QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &pulsa);
        QKeyEvent suelta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &suelta);
    }
}

struct Editor {
    // The order of the members matters: video refers into the engine and the editor is built on
    // video. Destruction runs the other way, so the editor goes before the engine it works on.
    MotorPrueba m;
    VideoMotor& video = m->video();
    EditorTextos e{video};
    Editor() {
        sinKits(m);
        mostrar(e, {1000, 200});
    }
    QWidget& fila(int k) { return e.filas().fila(k); }
    // Parses what is in the settings, not what the engine holds in memory, so a change that was
    // not saved shows up. With nothing stored the result is an empty array.
    QJsonArray guardadas() const {
        return QJsonDocument::fromJson(
                   m.ajustes->datos(QString::fromLatin1(claveCapasTexto)).value_or(QByteArray()))
            .array();
    }
};

TEST(EditorTextos, NombresDeLosAnclajes) {
    const char* nombres[] = {"Arriba izq.", "Arriba",     "Arriba der.", "Izquierda", "Centro",
                             "Derecha",     "Abajo izq.", "Abajo",       "Abajo der."};
    // The table is indexed by the anchor's raw value, so its order has to match the enumeration.
    // For example, 7 gives "Abajo", the anchor a new layer gets in the next test.
    for (AlineacionCapa a : todasLasAlineaciones)
        EXPECT_EQ(nombreAlineacion(a), QString::fromUtf8(nombres[valorCrudo(a)]));
}

TEST(EditorTextos, AgregarDaLaCapaNuevaYUnaFilaCadaUna) {
    Editor t;
    EXPECT_EQ(t.e.filas().cuantas(), 0);
    t.e.botonAgregar().click();
    t.e.botonAgregar().click();
    const auto& capas = t.video.capasTexto();
    ASSERT_EQ(capas.size(), 2u);
    EXPECT_NE(capas[0].id, capas[1].id);
    for (const CapaTexto& c : capas) {
        // A new layer must equal a default-constructed one apart from its id. The literals that
        // follow then pin down the defaults themselves, which this comparison alone would let
        // change unnoticed.
        CapaTexto esperada;
        esperada.id = c.id;
        EXPECT_EQ(c, esperada);
        EXPECT_EQ(c.texto, u"Tarvela"_s);
        EXPECT_EQ(c.fuente, u"Helvetica Neue Bold"_s);
        EXPECT_EQ(c.tamano, 0.08);
        EXPECT_EQ(c.alineacion, 7);
        EXPECT_EQ(c.destino, DestinoCapa::master);
        EXPECT_TRUE(c.visible);
    }
    ASSERT_EQ(t.e.filas().cuantas(), 2);
    QWidget& f = t.fila(1);
    EXPECT_TRUE(control<QCheckBox>(f)->isChecked());
    EXPECT_EQ(control<QLineEdit>(f)->text(), u"Tarvela"_s);
    EXPECT_EQ(control<QLineEdit>(f)->placeholderText(), u"Texto"_s);
    EXPECT_EQ(control<QComboBox>(f, 0)->currentText(), u"Helvetica Neue Bold"_s);
    EXPECT_EQ(control<QComboBox>(f, 0)->count(), 8);
    EXPECT_EQ(control<QComboBox>(f, 1)->currentText(), u"Abajo"_s);
    EXPECT_EQ(control<QComboBox>(f, 2)->currentText(), u"Master"_s);
    EXPECT_DOUBLE_EQ(control<Deslizador>(f, 0)->valorMostrado(), 0.08);
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(t.e, dpr), u"textos"_s, u"video/pagina"_s);
}

TEST(EditorTextos, CadaEdicionGuardaLaListaYEscribirConservaElFoco) {
    Editor t;
    t.e.botonAgregar().click();
    QLineEdit* texto = control<QLineEdit>(t.fila(0));
    // Kept to tell later whether typing rebuilt the row: a new row would mean a new field, without
    // the focus and the cursor.
    QWidget* fila = &t.fila(0);
    // A widget only gets the keyboard focus in the active window, so the window is activated
    // before setFocus.
    QApplication::setActiveWindow(&t.e);
    texto->setFocus();
    // Typing "xy" after the third character of "Tarvela" gives "Tarxyvela" and moves the cursor
    // from 3 to 5.
    texto->setCursorPosition(3);
    teclear(texto, u"xy"_s);
    EXPECT_EQ(t.video.capasTexto()[0].texto, u"Tarxyvela"_s);
    EXPECT_EQ(t.guardadas()[0].toObject()["texto"].toString(), u"Tarxyvela"_s);
    // The same row and field, the cursor where the typing left it.
    EXPECT_EQ(&t.fila(0), fila);
    EXPECT_EQ(QApplication::focusWidget(), texto);
    EXPECT_EQ(texto->cursorPosition(), 5);

    control<QComboBox>(t.fila(0), 2)->activated(0);
    EXPECT_EQ(t.guardadas()[0].toObject()["destino"].toInt(), 0);
    control<QCheckBox>(t.fila(0))->click();
    EXPECT_FALSE(t.guardadas()[0].toObject()["visible"].toBool());
    // The size slider cannot leave 0.02 … 0.3.
    Deslizador* tam = control<Deslizador>(t.fila(0), 0);
    // Both ends of the slider's own integer range are tried, and each must land exactly on the end
    // of the size range.
    tam->setValue(tam->maximum());
    EXPECT_DOUBLE_EQ(t.video.capasTexto()[0].tamano, 0.3);
    tam->setValue(tam->minimum());
    EXPECT_DOUBLE_EQ(t.video.capasTexto()[0].tamano, 0.02);
    // A change from elsewhere reaches the field.
    auto capas = t.video.capasTexto();
    capas[0].texto = u"Pastor Juan"_s;
    t.video.ponerCapasTexto(capas);
    // The pointer taken at the start is still the field in use: a change from outside with the
    // same layers updates the row in place.
    EXPECT_EQ(texto->text(), u"Pastor Juan"_s);
}

TEST(EditorTextos, QuitarLaFilaDelMedioConservaLasDemasEnOrden) {
    Editor t;
    for (int k = 0; k < 3; ++k)
        t.e.botonAgregar().click();
    // A copy, since the ids have to be compared after the list has changed: the first and third
    // must remain, in that order.
    const auto antes = t.video.capasTexto();
    QWidget* primera = &t.fila(0);
    control<QToolButton>(t.fila(1))->click();
    ASSERT_EQ(t.video.capasTexto().size(), 2u);
    EXPECT_EQ(t.video.capasTexto()[0].id, antes[0].id);
    EXPECT_EQ(t.video.capasTexto()[1].id, antes[2].id);
    EXPECT_EQ(t.guardadas().size(), 2);
    ASSERT_EQ(t.e.filas().cuantas(), 2);
    EXPECT_NE(&t.fila(0), primera); // rows are made again when one goes
    // No event loop runs here, so deferred deletions are carried out by hand. Fields of the old
    // rows still waiting for it would be counted as children of the editor.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(t.e.findChildren<QLineEdit*>().size(), 2);
}

TEST(EditorTextos, UnaFuenteFueraDeLaListaSeConservaHastaElegirOtra) {
    MotorPrueba m;
    sinKits(m);
    CapaTexto c;
    c.fuente = u"Comic Sans"_s;
    m->video().ponerCapasTexto({c});
    EditorTextos e(m->video());
    QComboBox* fuente = control<QComboBox>(e.filas().fila(0), 0);
    // No item is selected for a font that is not on the list, instead of showing a wrong one.
    EXPECT_EQ(fuente->currentIndex(), -1);
    // Other edits of the row keep it.
    control<QLineEdit>(e.filas().fila(0))->textEdited(u"Hola"_s);
    // An edit that took the font from the box's empty selection would lose it here.
    EXPECT_EQ(m->video().capasTexto()[0].fuente, u"Comic Sans"_s);
    fuente->activated(3);
    EXPECT_EQ(m->video().capasTexto()[0].fuente, u"Futura Bold"_s);
    EXPECT_EQ(fuente->currentIndex(), 3);
}

TEST(EditorTextos, ElegirColorCambiaSoloElColor) {
    Editor t;
    t.e.botonAgregar().click();
    auto capas = t.video.capasTexto();
    // An opacity different from the alpha of 0.1 in the chosen colour, so that copying the alpha
    // into the layer would be noticed.
    capas[0].opacidad = 0.4;
    t.video.ponerCapasTexto(capas);
    int llamadas = 0;
    ponerSelectorColor([&](const QColor& actual) -> std::optional<QColor> {
        ++llamadas;
        // The chooser is opened with the layer's present colour, white for a new layer.
        EXPECT_EQ(actual, QColor(255, 255, 255));
        return QColor::fromRgbF(1.0f, 0.5f, 0.25f, 0.1f);
    });
    BotonColor* pozo = control<BotonColor>(t.fila(0));
    clic(*pozo, {5, 5});
    // The handler refers to llamadas, a local variable, so it is removed as soon as the click is
    // done.
    ponerSelectorColor({});
    EXPECT_EQ(llamadas, 1);
    const CapaTexto& c = t.video.capasTexto()[0];
    // QColor keeps 16 bits per channel, so 0.5 comes back as about 0.500008; hence a tolerance
    // instead of equality.
    EXPECT_NEAR(c.rojo, 1.0, 1e-4);
    EXPECT_NEAR(c.verde, 0.5, 1e-4);
    EXPECT_NEAR(c.azul, 0.25, 1e-4);
    EXPECT_EQ(c.opacidad, 0.4);
    // A colour of another model is taken in sRGB.
    pozo->aplicar(QColor::fromHsvF(0, 1, 1));
    // Hue 0 at full saturation and value is pure red, so green has to fall from 0.5 to 0 while red
    // stays at 1.
    EXPECT_NEAR(t.video.capasTexto()[0].verde, 0, 1e-4);
    EXPECT_NEAR(t.video.capasTexto()[0].rojo, 1, 1e-4);
    // Cancelling changes nothing.
    ponerSelectorColor([](const QColor&) { return std::nullopt; });
    clic(*pozo, {5, 5});
    ponerSelectorColor({});
    EXPECT_NEAR(t.video.capasTexto()[0].rojo, 1, 1e-4);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
