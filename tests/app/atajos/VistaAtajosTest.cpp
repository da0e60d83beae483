/*
 * Drives the shortcut editor through its real child widgets and compares them with the model
 * behind it, an Atajos on an in-memory store. Buttons are found by action id, clicked, and read
 * back by their titles, while the model is also changed directly to see the view follow. The last
 * test paints the editor at two pixel densities and measures where the titles' ink falls. In each
 * test the store and the model are declared before the view, so they outlive it.
 */
#include "app/atajos/VistaAtajos.h"

#include "app/atajos/Atajos.h"
#include "plataforma/AlmacenAjustes.h"
#include "ui/controls/Color.h"
#include "ui/controls/Lienzo.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// Each row's button has its action's id as object name. The view owns the button, so the reference
// is good only while the view lives. An unknown id throws and fails the test.
QPushButton& boton(const VistaAtajos& v, const char* id) {
    auto* b = v.findChild<QPushButton*>(QString::fromLatin1(id));
    if (!b) throw std::logic_error(id);
    return *b;
}

// Section titles in the order findChildren meets them, which is how the test sees the order of the
// groups.
QStringList secciones(const VistaAtajos& v) {
    QStringList s;
    for (const QLabel* l : v.findChildren<QLabel*>("seccion"))
        s << l->text();
    return s;
}

// The application's dark look, for the pictures.
void oscuro(QWidget& w) {
    QPalette p = w.palette();
    p.setColor(QPalette::Window, Color::fondo);
    p.setColor(QPalette::Base, Color::panel);
    p.setColor(QPalette::Button, Color::panel2);
    // Text roles must turn light along with the dark backgrounds, or the titles would hardly stand
    // out in the pictures.
    for (auto rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(rol, Color::blanco);
    w.setPalette(p);
}

TEST(VistaAtajos, SeccionesFilasYTitulos) {
    AlmacenMemoria almacen;
    Atajos atajos(almacen);
    VistaAtajos v(atajos);
    // Groups come sorted by name, unlike the table, which begins with "Plato 1".
    EXPECT_EQ(secciones(v),
              (QStringList{"Biblioteca", "General", "Mezclador", "Plato 1", "Plato 2", "Sampler"}));
    // One button for each action, plus the one that restores the defaults.
    EXPECT_EQ(v.findChildren<QPushButton*>().size(), 147 + 1);
    // Rows in table order, under their group.
    const auto filas = v.findChildren<QLabel*>();
    const auto plato1 = std::find_if(filas.begin(), filas.end(),
                                     [](const QLabel* l) { return l->text() == "Plato 1"; });
    // Stops the test before the iterator is dereferenced. The labels after the heading are its
    // rows' names, so the next two must be the table's first two actions.
    ASSERT_NE(plato1, filas.end());
    EXPECT_EQ((*std::next(plato1))->text(), "Play/Pausa");
    EXPECT_EQ((*std::next(plato1, 2))->text(), "Reverse");

    EXPECT_EQ(boton(v, "p0.tempomenos").text(), "Alt+Super+3");
    EXPECT_EQ(boton(v, "p0.tempomenos").width(), VistaAtajos::anchoBoton);
    EXPECT_EQ(boton(v, "m.volmenos").text(), "−");
    EXPECT_EQ(v.findChild<QCheckBox*>("activos")->text(), "Atajos de teclado activos");
    EXPECT_TRUE(v.findChild<QCheckBox*>("activos")->isChecked());
    EXPECT_EQ(v.findChild<QPushButton*>("restaurar")->text(), "Restaurar los predeterminados");
}

TEST(VistaAtajos, CapturaDesdeLasFilas) {
    AlmacenMemoria almacen;
    Atajos atajos(almacen);
    VistaAtajos v(atajos);
    boton(v, "p0.play").click();
    EXPECT_EQ(atajos.grabandoPara(), "p0.play");
    EXPECT_EQ(boton(v, "p0.play").text(), "Pulsa una tecla…");
    // Only the capturing row shows the prompt; the others keep their combinations.
    EXPECT_EQ(boton(v, "p0.reverse").text(), "Alt+1");
    // The same button keeps capturing; another one moves the capture.
    boton(v, "p0.play").click();
    EXPECT_EQ(atajos.grabandoPara(), "p0.play");
    boton(v, "p1.play").click();
    EXPECT_EQ(atajos.grabandoPara(), "p1.play");
    EXPECT_EQ(boton(v, "p0.play").text(), "1");
    EXPECT_EQ(boton(v, "p1.play").text(), "Pulsa una tecla…");

    // A combination taken from the user's entry of another action leaves it with "—".
    atajos.asignar("p0.sync", Atajo{"j", true});
    // The capture moved to p1.play is still on, and its button would show the prompt instead of a
    // combination.
    atajos.ponerGrabandoPara(std::nullopt);
    atajos.asignar("p1.play", Atajo{"j", true});
    EXPECT_EQ(boton(v, "p1.play").text(), "Ctrl+J");
    EXPECT_EQ(boton(v, "p0.sync").text(), "—");

    // The switch flips the model's value, whatever the box showed.
    auto* activos = v.findChild<QCheckBox*>("activos");
    activos->click();
    // The click must reach the model, and the box must then agree with it. The next change goes
    // the other way, from the model to the box.
    EXPECT_FALSE(atajos.activos());
    EXPECT_FALSE(activos->isChecked());
    atajos.alternarActivos();
    EXPECT_TRUE(activos->isChecked());

    v.findChild<QPushButton*>("restaurar")->click();
    EXPECT_TRUE(atajos.personalizados().isEmpty());
    EXPECT_EQ(boton(v, "p1.play").text(), "0");
    EXPECT_EQ(boton(v, "p0.sync").text(), "2");
}

TEST(VistaAtajos, OcultarElEditorTerminaLaCaptura) {
    AlmacenMemoria almacen;
    Atajos atajos(almacen);
    {
        // The inner scope destroys the view before the model, so the state left by closing it can
        // be checked afterwards.
        VistaAtajos v(atajos);
        v.show();
        boton(v, "s.pad3").click();
        v.hide();
        EXPECT_EQ(atajos.grabandoPara(), std::nullopt);
        EXPECT_EQ(boton(v, "s.pad3").text(), "B");

        v.show();
        boton(v, "s.pad3").click();
    } // closed while capturing
    EXPECT_EQ(atajos.grabandoPara(), std::nullopt);
    // Neither hiding nor closing may store a combination for the action that was being captured.
    EXPECT_TRUE(atajos.personalizados().isEmpty());
}

// The logical x of the first and the last column of `zona` that holds ink (as tinta counts
// it); {0, -1} without any.
std::pair<qreal, qreal> extremosDeTinta(const QImage& img, const QRectF& zona) {
    const qreal k = img.devicePixelRatio();
    // An end before the start means no ink so far. The first inked column sets the start, and each
    // later one moves the end to its right edge: at 2x, columns from 10 to 11.5 give 10 and 12.
    std::pair<qreal, qreal> e{0, -1};
    // One step is one physical pixel column, which is half a logical unit at 2x.
    for (qreal x = zona.left(); x < zona.right(); x += 1 / k)
        if (tinta(img, QRectF(x, zona.top(), 1 / k, zona.height())) > 0) {
            if (e.second < e.first) e.first = x;
            e.second = x + 1 / k;
        }
    return e;
}

// The editor with one combination changed, one cleared, and then capturing another: each
// button in view writes its title ("Pulsa una tecla…" while capturing, "—" without a
// combination) centred in its face, as wide as the title is.
TEST(VistaAtajos, ImagenesDeLosTitulosDeCadaFila) {
    AlmacenMemoria almacen;
    Atajos atajos(almacen);
    atajos.asignar("b.buscar", Atajo{"b", true, true});
    atajos.asignar("b.cola", std::nullopt);
    VistaAtajos v(atajos);
    oscuro(v);
    // The library section sorts first, so its rows are in view at this size without scrolling.
    v.resize(560, 560);
    v.ensurePolished();
    // Returns how many buttons were measured. Rows with another title are skipped, so the caller
    // must check the count or a wrong title would go unnoticed.
    const auto revisar = [&](const QImage& img) {
        int vistos = 0;
        for (const auto& [accion, nombre] :
             {std::pair{"b.cargar1", "Ctrl+←"}, std::pair{"b.cargar2", "Pulsa una tecla…"},
              std::pair{"b.cola", "—"}, std::pair{"b.buscar", "Ctrl+Alt+B"}}) {
            const QPushButton& b = boton(v, accion);
            SCOPED_TRACE(testing::Message() << accion << " at " << img.devicePixelRatio() << "x");
            // Four units off each side keep the button's frame from being counted as ink.
            const QRectF cara = zonaDe(b, v).adjusted(4, 4, -4, -4);
            if (b.text() != QString::fromUtf8(nombre)) continue; // before the capture
            ++vistos;
            const auto [desde, hasta] = extremosDeTinta(img, cara);
            const qreal ancho = QFontMetricsF(b.font()).horizontalAdvance(b.text());
            // The advance includes the small blank margins around the glyphs, hence the tolerance.
            // A cut-off title would come out clearly narrower.
            EXPECT_NEAR(hasta - desde, ancho, 3);
            EXPECT_NEAR((desde + hasta) / 2, cara.center().x(), 2);
        }
        return vistos;
    };
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(v, dpr, Color::fondo);
        guardar(img, "editor", "atajos");
        // Three, because b.cargar2 still shows its own combination here; once it is capturing, all
        // four are measured.
        EXPECT_EQ(revisar(img), 3);
    }
    boton(v, "b.cargar2").click();
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(v, dpr, Color::fondo);
        guardar(img, "editor-capturando", "atajos");
        EXPECT_EQ(revisar(img), 4);
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
