/*
 * Drives the smart-list editor sheet through the sidebar and compares what it shows and returns
 * with what the library stores. A test seeds the library's lists where it needs them, opens the
 * sheet from the sidebar for a new or an existing list, works its widgets and presses save or
 * cancel. Edits stay in the sheet until save writes them to the library, which also selects the
 * saved list. The sheet object outlives its closing until deferred deletions run, so references to
 * it or its rows must not be used after that.
 */
#include "ui/library/EditorInteligente.h"
#include "Escena.h"
#include "ui/controls/Lienzo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using S = SeleccionBiblioteca;
using R = ReglaInteligente;

// Adds access to the open sheet to the settled sidebar scene; each test builds its own, so no
// lists carry over between tests.
struct Editor : Lateral {
    EditorInteligente& editor() {
        EditorInteligente* e = barra.editor();
        EXPECT_TRUE(e);
        return *e;
    }
    // Closing has two stages: the sidebar stops reporting an edit at once, while the sheet goes
    // only when cerrarHojas runs the deferred deletions. The order of the checks follows that.
    void cerrado() {
        EXPECT_FALSE(barra.editandoInteligente());
        cerrarHojas();
        EXPECT_FALSE(barra.editor());
    }
};

ListaInteligente lista(const QString& nombre, std::vector<R> reglas, bool todas = true) {
    ListaInteligente l;
    l.nombre = nombre;
    l.reglas = std::move(reglas);
    l.todas = todas;
    return l;
}

R regla(R::Campo c, R::Operador o, const QString& v) {
    R r;
    r.campo = c;
    r.operador = o;
    r.valor = v;
    return r;
}

TEST(EditorInteligente, UnaListaNuevaGuardadaSinCambios) {
    Editor e;
    // One list is already stored, so the new one must be appended: the count goes from 1 to 2 and
    // back() is the saved list.
    e.b.ponerInteligentes({lista("Primera", {})});
    e.barra.pulsar(FilaLateral::Cabecera::inteligentes, 0);
    ASSERT_TRUE(e.barra.editandoInteligente());
    EditorInteligente& ed = e.editor();
    EXPECT_TRUE(ed.isVisible());
    EXPECT_TRUE(ed.isModal());
    EXPECT_EQ(ed.width(), EditorInteligente::ancho);
    EXPECT_EQ(ed.campoNombre().text(), "Lista inteligente");
    EXPECT_EQ(ed.campoNombre().placeholderText(), "Nombre");
    EXPECT_EQ(ed.cumplir().currentText(), "todas las reglas");
    ASSERT_EQ(ed.filasReglas().size(), 1u);
    const EditorInteligente::FilaRegla& f = ed.filasReglas()[0];
    EXPECT_EQ(f.campo->currentText(), "Genre");
    EXPECT_EQ(f.operador->currentText(), "Contains");
    EXPECT_EQ(f.valor->text(), "");
    EXPECT_EQ(f.valor->placeholderText(), "valor");
    EXPECT_EQ(f.campo->count(), 9);
    EXPECT_EQ(f.operador->count(), 8);
    EXPECT_EQ(f.operador->itemText(1), "Does not contain");
    EXPECT_TRUE(e.b.inteligentes().size() == 1); // nothing before "Guardar"

    ed.botonGuardar().click();
    ASSERT_EQ(e.b.inteligentes().size(), 2u);
    const ListaInteligente& guardada = e.b.inteligentes().back();
    EXPECT_EQ(guardada.nombre, "Lista inteligente");
    EXPECT_TRUE(guardada.todas);
    ASSERT_EQ(guardada.reglas.size(), 1u);
    EXPECT_EQ(guardada.reglas[0].campo, R::Campo::genero);
    EXPECT_EQ(guardada.reglas[0].operador, R::Operador::contiene);
    EXPECT_EQ(guardada.reglas[0].valor, "");
    EXPECT_EQ(e.b.seleccion(), S::inteligente(guardada.id));
    e.cerrado();
}

TEST(EditorInteligente, UnaListaEditadaSeReemplazaEnSuSitio) {
    Editor e;
    // The edited list sits between two others, so a save that appended or moved it would show in
    // the count or at index 1. Its single default rule gives the sheet a row 0 to edit.
    e.b.ponerInteligentes({lista("A", {}), lista("B", {R{}}), lista("C", {})});
    const QUuid id = e.b.inteligentes()[1].id;
    e.barra.editar(id);
    EditorInteligente& ed = e.editor();
    ed.campoNombre().setText("");
    ed.cumplir().setCurrentIndex(1);
    ed.filasReglas()[0].campo->setCurrentText("BPM");
    ed.filasReglas()[0].operador->setCurrentText("Greater than");
    ed.filasReglas()[0].valor->setText("120");
    ed.botonAgregar().click();
    ed.botonGuardar().click();
    ASSERT_EQ(e.b.inteligentes().size(), 3u);
    const ListaInteligente& l = e.b.inteligentes()[1];
    EXPECT_EQ(l.id, id);
    EXPECT_EQ(l.nombre, ""); // nothing is checked
    EXPECT_FALSE(l.todas);
    ASSERT_EQ(l.reglas.size(), 2u);
    EXPECT_EQ(l.reglas[0].campo, R::Campo::bpm);
    EXPECT_EQ(l.reglas[0].operador, R::Operador::mayor);
    EXPECT_EQ(l.reglas[0].valor, "120");
    // The row added by the button was left untouched and still yields a rule, with the genre
    // field.
    EXPECT_EQ(l.reglas[1].campo, R::Campo::genero);
    EXPECT_EQ(e.b.seleccion(), S::inteligente(id));
    e.cerrado();
}

TEST(EditorInteligente, QuitarLaReglaDelMedio) {
    Editor e;
    // The three rules differ in field, operator and value, so the comparisons after the removal
    // tell exactly which one went.
    const std::vector<R> tres{regla(R::Campo::artista, R::Operador::es, "Uno"),
                              regla(R::Campo::album, R::Operador::empieza, "Dos"),
                              regla(R::Campo::agregada, R::Operador::menor, "7")};
    e.b.ponerInteligentes({lista("Tres", tres)});
    e.barra.editar(e.b.inteligentes()[0].id);
    EditorInteligente& ed = e.editor();
    ASSERT_EQ(ed.filasReglas().size(), 3u);
    EXPECT_EQ(ed.filasReglas()[2].valor->placeholderText(), "días");
    for (qreal dpr : {1.0, 2.0})
        guardar(pintar(ed, dpr, ed.palette().color(QPalette::Window)), "editor-inteligente",
                "biblioteca");
    const int alto = ed.height();
    ed.filasReglas()[1].quitar->click();
    // Runs pending deferred deletions first, so the checks below see the sheet without anything
    // the removal left to delete later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ed.lista().reglas.size(), 2u);
    EXPECT_EQ(ed.lista().reglas[0], tres[0]);
    EXPECT_EQ(ed.lista().reglas[1], tres[2]);
    ASSERT_EQ(ed.filasReglas().size(), 2u);
    EXPECT_EQ(ed.filasReglas()[1].valor->text(), "7");
    EXPECT_LT(ed.height(), alto); // the sheet follows its rules

    // Every rule taken out: a list without rules is saved.
    ed.filasReglas()[0].quitar->click();
    // Index 0 again: with two rules left, removing the first moves the other into its place.
    ed.filasReglas()[0].quitar->click();
    ed.botonGuardar().click();
    EXPECT_TRUE(e.b.inteligentes()[0].reglas.empty());
}

TEST(EditorInteligente, FechaDeAltaPideDias) {
    Editor e;
    e.barra.nuevaInteligente();
    EditorInteligente& ed = e.editor();
    // The same field widget is kept across both changes of the rule's field: only its placeholder
    // switches, and text already typed stays.
    QLineEdit* valor = ed.filasReglas()[0].valor;
    valor->setText("House");
    ed.filasReglas()[0].campo->setCurrentText("Date Added");
    EXPECT_EQ(valor->placeholderText(), "días");
    EXPECT_EQ(valor->text(), "House");
    EXPECT_EQ(ed.lista().reglas[0].campo, R::Campo::agregada);
    ed.filasReglas()[0].campo->setCurrentText("Rating");
    EXPECT_EQ(valor->placeholderText(), "valor");
}

TEST(EditorInteligente, CancelarNoCambiaNada) {
    Editor e;
    e.b.ponerInteligentes({lista("Guardada", {regla(R::Campo::tono, R::Operador::es, "8A")})});
    // A copy, not a reference, so that it still holds the state from before the edits when
    // compared after cancelling.
    const std::vector<ListaInteligente> antes = e.b.inteligentes();
    const S seleccion = e.b.seleccion();
    e.barra.editar(antes[0].id);
    EditorInteligente& ed = e.editor();
    ed.campoNombre().setText("Cambiada");
    ed.filasReglas()[0].valor->setText("9B");
    ed.botonAgregar().click();
    ed.botonCancelar().click();
    EXPECT_EQ(e.b.inteligentes(), antes);
    EXPECT_EQ(e.b.seleccion(), seleccion);
    e.cerrado();

    // Opened again it shows what is stored.
    e.barra.editar(antes[0].id);
    // The sheet is fetched afresh because cerrado() had the previous one deleted, which leaves
    // `ed` dangling. The discarded "Cambiada", "9B" and extra rule must not reappear.
    EXPECT_EQ(e.editor().campoNombre().text(), "Guardada");
    ASSERT_EQ(e.editor().filasReglas().size(), 1u);
    EXPECT_EQ(e.editor().filasReglas()[0].valor->text(), "8A");
    EXPECT_EQ(e.editor().filasReglas()[0].campo->currentText(), "Key");
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
