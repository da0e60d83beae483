#include "ui/decks/VistaSampler.h"

#include "audio/MezcladorRT.h"
#include "decks/Deck.h"
#include "decks/soportePlatos.h"
#include "plataforma/EscritorWavFlotante.h"
#include "sampler/Sampler.h"
#include "sampler/soporteSampler.h"
#include "soporte/Temporal.h"
#include "soportePaneles.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Lienzo.h"
#include "ui/controls/elegirArchivos.h"
#include "ui/decks/Deslizador.h"
#include "ui/decks/HojaNombre.h"
#include "ui/decks/PadVista.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

// What the pad's player holds: the pad sounds when pressed only if it is not empty.
bool conSonido(Motor& motor, int i) {
    MezcladorRT& mx = motor.mezclador();
    return mx.candado.con([&] { return !mx.pads[size_t(i)].muestras.empty(); });
}

// A short float WAV of a rising ramp.
std::filesystem::path wav(const std::filesystem::path& ruta) {
    std::vector<float> l(3000), r(3000);
    for (size_t i = 0; i < l.size(); ++i)
        r[i] = -(l[i] = float(i) / 6000);
    EscritorWavFlotante e(ruta);
    e.escribir(l.data(), r.data(), int(l.size()));
    e.cerrar();
    return ruta;
}

// A sampler panel on an engine whose kits have arrived ("Esenciales" selected).
struct Fijo {
    MotorPrueba m;
    Sampler& s = m->sampler();
    std::unique_ptr<VistaSampler> v;

    // Without the kits: the job that makes them waits on the background queue.
    explicit Fijo(bool conKits = true) {
        if (conKits) m.ejecutarTrabajos();
        v = std::make_unique<VistaSampler>(s);
        mostrar(*v, {900, 150});
    }
    QStringList menuPresets() const {
        emit v->menuPresets().aboutToShow();
        return textos(v->menuPresets());
    }
    void confirmarHoja(const QString& nombre) const {
        v->campoNombre()->setText(nombre);
        v->hoja()->findChildren<QPushButton*>()[1]->click(); // "Guardar"
    }
};

TEST(VistaSampler, AntesDeLosKitsUnSelectorVacioYPadsMudos) {
    Fijo f(false);
    EXPECT_TRUE(f.s.presets().empty());
    EXPECT_EQ(f.v->selector().count(), 0);
    EXPECT_EQ(f.menuPresets(), QStringList{u"Guardar como nuevo…"_s});
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(f.v->pad(i).texto(), u"—"_s);
    clic(f.v->pad(0), {20, 20});
    f.m.paso();
    EXPECT_FALSE(f.s.sonando()[0]);
    EXPECT_EQ(f.v->destino().text(), u"Grabar en el pad 1:"_s);
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(*f.v, dpr), "sampler-sin-kits", "paneles");

    // The kits arrive: the panel follows.
    f.m.ejecutarTrabajos();
    EXPECT_EQ(f.v->selector().count(), 2);
    EXPECT_EQ(f.v->pad(0).texto(), f.s.pads()[0].nombre);
}

TEST(VistaSampler, SelectorPadsYElMenuDePresetsIncluidos) {
    Fijo f;
    ASSERT_EQ(f.s.presets().size(), 2u);
    ASSERT_EQ(f.v->selector().count(), 2);
    EXPECT_EQ(f.v->selector().itemText(0), f.s.presets()[0].nombre + u" (incluido)"_s);
    EXPECT_EQ(f.v->selector().itemText(1), f.s.presets()[1].nombre + u" (incluido)"_s);
    EXPECT_EQ(f.v->selector().currentIndex(), 0);
    EXPECT_EQ(f.menuPresets(), QStringList{u"Guardar como nuevo…"_s});

    emit f.v->selector().activated(1);
    EXPECT_EQ(f.s.actual(), f.s.presets()[1].id);
    EXPECT_EQ(f.v->pad(0).texto(), f.s.presets()[1].pads[0].nombre);

    f.s.cambiar(0, [](PadSampler& p) {
        p.nombre.clear();
        p.mantener = true;
        p.color = 7;
    });
    EXPECT_EQ(f.v->pad(0).texto(), u"—"_s);
    EXPECT_TRUE(f.v->pad(0).mantener());
    EXPECT_EQ(f.v->pad(0).color(), Color::cue(7));
    EXPECT_FALSE(f.v->pad(1).mantener());

    // A user preset is listed by its name alone, and its menu offers more.
    f.s.guardarComoNuevo(u"Mío"_s);
    EXPECT_EQ(f.v->selector().itemText(2), u"Mío"_s);
    EXPECT_EQ(f.v->selector().currentIndex(), 2);
    EXPECT_EQ(f.menuPresets(),
              (QStringList{u"Guardar como nuevo…"_s, u"Renombrar…"_s, u"Borrar"_s}));
    accion(f.v->menuPresets(), u"Borrar"_s)->trigger();
    EXPECT_EQ(f.s.presets().size(), 2u);
    EXPECT_EQ(f.v->selector().count(), 2);
}

TEST(VistaSampler, LaHojaRecuerdaQueElementoLaAbrio) {
    Fijo f;
    const auto nombres = [&] {
        QStringList n;
        for (const PresetSampler& p : f.s.presets())
            if (p.propio) n.push_back(p.nombre);
        return n;
    };
    // Built-in selected: "Guardar como nuevo…" proposes "Mi preset"; Return saves it.
    f.menuPresets();
    accion(f.v->menuPresets(), u"Guardar como nuevo…"_s)->trigger();
    ASSERT_TRUE(f.v->hoja() && f.v->hoja()->isVisible());
    EXPECT_EQ(f.v->hoja()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(f.v->campoNombre()->text(), u"Mi preset"_s);
    EXPECT_EQ(f.v->campoNombre()->placeholderText(), u"Nombre"_s);
    QKeyEvent retorno(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.v->campoNombre(), &retorno);
    EXPECT_FALSE(f.v->hoja()->isVisible());
    EXPECT_EQ(nombres(), QStringList{u"Mi preset"_s});

    // "Renombrar…" shows the name; an edited name renames it.
    f.v->abrirHoja(VistaSampler::Hoja::renombrar);
    EXPECT_EQ(f.v->campoNombre()->text(), u"Mi preset"_s);
    f.confirmarHoja(u"Uno"_s);
    EXPECT_EQ(nombres(), QStringList{u"Uno"_s});
    // Unchanged or empty: nothing changes, nothing is saved.
    for (const QString& n : {u"Uno"_s, u""_s, u"   "_s}) {
        f.v->abrirHoja(VistaSampler::Hoja::renombrar);
        f.confirmarHoja(n);
        EXPECT_EQ(nombres(), QStringList{u"Uno"_s}) << n.toStdString();
    }
    // "Guardar como nuevo…" confirmed unedited saves a new preset and renames nothing.
    f.v->abrirHoja(VistaSampler::Hoja::nuevo);
    f.confirmarHoja(f.v->campoNombre()->text());
    EXPECT_EQ(nombres(), (QStringList{u"Uno"_s, u"Mi preset"_s}));
    // An empty name gives "Mi preset"; "Cancelar" does nothing.
    f.v->abrirHoja(VistaSampler::Hoja::nuevo);
    f.confirmarHoja(u""_s);
    EXPECT_EQ(nombres(), (QStringList{u"Uno"_s, u"Mi preset"_s, u"Mi preset"_s}));
    f.v->abrirHoja(VistaSampler::Hoja::nuevo);
    f.v->campoNombre()->setText(u"Otro"_s);
    f.v->hoja()->findChildren<QPushButton*>()[0]->click(); // "Cancelar"
    EXPECT_FALSE(f.v->hoja()->isVisible());
    EXPECT_EQ(nombres().size(), 3);
}

TEST(VistaSampler, UnaTomaPasaElDestinoDelPad12AlPad1) {
    Fijo f;
    Deck& deck = cargarConTempo(f.m, 0, 120, 4);
    deck.reproducir();
    f.s.ponerPadDestinoGrabacion(11);
    EXPECT_EQ(f.v->destino().text(), u"Grabar en el pad 12:"_s);
    EXPECT_TRUE(f.v->pad(11).contorno());
    EXPECT_FALSE(f.v->pad(0).contorno());
    BotonMantener& plato1 = f.v->grabar(0);
    EXPECT_EQ(plato1.texto(), u"Plato 1"_s);
    EXPECT_EQ(plato1.toolTip(),
              u"Mantén pulsado para grabar; al soltar queda en el pad indicado"_s);
    presionar(plato1, {10, 10});
    EXPECT_EQ(plato1.texto(), u"● Plato 1"_s);
    EXPECT_TRUE(plato1.activo());
    EXPECT_EQ(f.v->grabar(1).texto(), u"Plato 2"_s);
    f.m.paso(4);
    soltar(plato1, {10, 10});
    EXPECT_EQ(plato1.texto(), u"Plato 1"_s);
    EXPECT_EQ(f.v->pad(11).texto(), u"Plato 1"_s);
    EXPECT_EQ(f.v->destino().text(), u"Grabar en el pad 1:"_s);
    EXPECT_TRUE(f.v->pad(0).contorno());
    EXPECT_FALSE(f.v->pad(11).contorno());
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintarDispuesto(*f.v, dpr);
        const QPointF a = en(f.v->pad(0), *f.v, {0.5, 20}), b = en(f.v->pad(11), *f.v, {0.5, 20});
        EXPECT_TRUE(cerca(en(img, a.x(), a.y()), Color::blanco, 40));
        EXPECT_FALSE(cerca(en(img, b.x(), b.y()), Color::blanco, 40));
    }
}

// At the main window's least width the sampler panel gets 1180 less the row's side margins
// (2 × 6), the divider (7) and the microphone panel (330 by default): every control of the
// top row keeps at least its least size, none covers another, the target's text is whole.
TEST(VistaSampler, AlAnchoMinimoDeLaVentanaLaFilaDeArribaConservaCadaControlEntero) {
    // Placed by hand, as the main window's row places it: a window of its own would grow
    // to the panel's least size.
    QWidget ventana;
    Fijo f;
    f.v = std::make_unique<VistaSampler>(f.s, &ventana);
    f.v->setGeometry(0, 0, 831, 150);
    mostrar(ventana, {831, 150});
    const QWidget& panel = *f.v->destino().parentWidget();
    std::vector<const QWidget*> fila;
    for (const QWidget* w : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !qobject_cast<const PadVista*>(w)) fila.push_back(w);
    ASSERT_EQ(fila.size(),
              10u); // title, picker, menu, target, 3 record buttons, "Vol", slider, stop
    for (int pad : {0, 11}) {
        f.s.ponerPadDestinoGrabacion(pad);
        const QImage img = pintarDispuesto(*f.v, 2);
        if (pad == 0) guardar(img, "sampler-1180", "paneles");
        const QLabel& d = f.v->destino();
        EXPECT_GE(d.width(), d.fontMetrics().horizontalAdvance(d.text())) << d.text().toStdString();
        for (size_t i = 0; i < fila.size(); ++i) {
            const QWidget& a = *fila[i];
            EXPECT_TRUE(panel.layout()->contentsRect().contains(a.geometry())) << i;
            EXPECT_GE(a.width(), a.minimumSizeHint().width()) << i;
            for (size_t j = i + 1; j < fila.size(); ++j)
                EXPECT_FALSE(a.geometry().intersects(fila[j]->geometry())) << i << " " << j;
        }
    }
    // The picker only gives up width it would have: with room it is as wide as ever.
    f.v->setGeometry(0, 0, 1091, 150); // its width in the 1440-wide window
    EXPECT_EQ(f.v->selector().width(), VistaSampler::anchoSelector);
}

TEST(VistaSampler, ElMenuContextualDeLosPads) {
    Fijo f;
    PadVista& pad = f.v->pad(4);
    std::unique_ptr<QMenu> menu = pad.menuContextual();
    EXPECT_EQ(textos(*menu), (QStringList{u"Cargar archivo de audio…"_s,
                                          u"Modo mantener (suena mientras pulsas)"_s, u"Volumen"_s,
                                          u"Color"_s, u"Grabar aquí lo siguiente"_s, u"Vaciar"_s}));
    EXPECT_EQ(textos(*submenu(*menu, u"Volumen"_s)),
              (QStringList{u"25 %"_s, u"50 %"_s, u"75 %"_s, u"100 %"_s}));
    EXPECT_EQ(textos(*submenu(*menu, u"Color"_s)),
              (QStringList{u"Azul"_s, u"Cian"_s, u"Gris"_s, u"Verde"_s, u"Naranja"_s, u"Rosa"_s,
                           u"Púrpura"_s, u"Rojo"_s, u"Amarillo"_s}));

    accion(*submenu(*menu, u"Volumen"_s), u"50 %"_s)->trigger();
    accion(*submenu(*menu, u"Color"_s), u"Rojo"_s)->trigger();
    accion(*menu, u"Modo mantener (suena mientras pulsas)"_s)->trigger();
    EXPECT_EQ(f.s.pads()[4].volumen, 0.5);
    EXPECT_EQ(f.s.pads()[4].color, 7);
    EXPECT_TRUE(f.s.pads()[4].mantener);
    EXPECT_EQ(textos(*pad.menuContextual())[1], u"Modo One Shot"_s);
    accion(*menu, u"Grabar aquí lo siguiente"_s)->trigger();
    EXPECT_EQ(f.s.padDestinoGrabacion(), 4);
    EXPECT_TRUE(pad.contorno());
    accion(*menu, u"Vaciar"_s)->trigger();
    EXPECT_EQ(f.s.pads()[4], PadSampler{});
    EXPECT_EQ(pad.texto(), u"—"_s);

    // "Cargar archivo de audio…": one audio file; a cancelled chooser changes nothing.
    const auto archivo = wav(carpetaTemporal("menu") / "Campana.wav");
    std::optional<PeticionArchivos> pedida;
    std::vector<QUrl> respuesta;
    ponerSelectorArchivos([&](const PeticionArchivos& p) {
        pedida = p;
        return respuesta;
    });
    accion(*menu, u"Cargar archivo de audio…"_s)->trigger();
    ASSERT_TRUE(pedida);
    EXPECT_FALSE(pedida->carpetas);
    EXPECT_TRUE(pedida->archivos);
    EXPECT_FALSE(pedida->multiples);
    EXPECT_EQ(pedida->tipos, std::vector{TipoContenido::audio});
    EXPECT_EQ(pedida->mensaje, u"Elige un sonido"_s);
    EXPECT_EQ(f.s.pads()[4], PadSampler{});
    respuesta = {QUrl::fromLocalFile(QString::fromStdString(archivo.string()))};
    accion(*menu, u"Cargar archivo de audio…"_s)->trigger();
    ponerSelectorArchivos({});
    EXPECT_TRUE(pad.cargando());
    f.m.ejecutarTrabajos();
    EXPECT_EQ(pad.texto(), u"Campana"_s);
    EXPECT_TRUE(conSonido(f.m.motor(), 4));
}

TEST(VistaSampler, SoltarAsignaElPrimerArchivoComoCopia) {
    Fijo f;
    const auto samples = samplesVacia();
    const auto carpeta = carpetaTemporal("soltar");
    const auto a = wav(carpeta / "Primero.wav"), b = wav(carpeta / "Segundo.wav");
    PadVista& pad = f.v->pad(7);
    Arrastre arrastre({a, b});
    EXPECT_EQ(arrastre.entrar(pad), Qt::CopyAction);
    EXPECT_TRUE(pad.encima());
    EXPECT_TRUE(pad.contorno());
    EXPECT_EQ(arrastre.soltar(pad), Qt::CopyAction);
    EXPECT_FALSE(pad.encima());
    EXPECT_FALSE(pad.contorno());
    QApplication::sendPostedEvents(); // the assignment starts at the next turn

    // While the file is checked, decoded and copied, the pad shows it is loading; pressed,
    // it neither plays nor lights.
    EXPECT_TRUE(pad.cargando());
    EXPECT_EQ(pad.texto(), PadVista::textoCargando);
    presionar(pad, {20, 20});
    f.m.paso();
    EXPECT_FALSE(f.s.sonando()[7]);
    EXPECT_FALSE(pad.iluminado());
    soltar(pad, {20, 20});
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(*f.v, dpr), "sampler-pad-cargando", "paneles");
    f.m.ejecutarTrabajos();
    EXPECT_FALSE(pad.cargando());
    EXPECT_EQ(pad.texto(), u"Primero"_s);
    EXPECT_TRUE(conSonido(f.m.motor(), 7));
    EXPECT_TRUE(std::filesystem::exists(a)); // copied, never moved
    EXPECT_TRUE(std::filesystem::exists(samples / "Primero.wav"));

    // A name that is not UTF-8: the pad's copy gets a name that is, and plays.
    const std::filesystem::path latino = carpeta / "caf\xe9.wav";
    std::filesystem::copy_file(a, latino);
    Arrastre crudo;
    crudo.datos.setUrls({QUrl::fromEncoded(
        "file://" + QByteArray(carpeta.c_str()).toPercentEncoding("/") + "/caf%E9.wav")});
    crudo.entrar(f.v->pad(6));
    crudo.soltar(f.v->pad(6));
    QApplication::sendPostedEvents();
    f.m.ejecutarTrabajos();
    EXPECT_EQ(f.v->pad(6).texto(), u"caf\uFFFD"_s);
    EXPECT_EQ(f.s.pads()[6].archivo, u"caf\uFFFD.wav"_s);
    EXPECT_TRUE(conSonido(f.m.motor(), 6));
    EXPECT_EQ(avisoDe(f.m.motor()), "");

    // A drag that leaves takes the outline away; text that is no file is not taken.
    arrastre.entrar(pad);
    QDragLeaveEvent salir;
    QApplication::sendEvent(&pad, &salir);
    EXPECT_FALSE(pad.contorno());
    QMimeData texto;
    texto.setText(u"hola"_s);
    QDragEnterEvent e({20, 20}, Qt::CopyAction, &texto, Qt::LeftButton, {});
    QApplication::sendEvent(&pad, &e);
    EXPECT_FALSE(e.isAccepted());
}

// Every kind of file that cannot be a pad's sound, dropped on a pad: one message naming the
// file and the reason, and nothing else changes (the pad, its sound, the samples folder).
TEST(VistaSampler, SoltarLoQueNoPuedeSerSonidoDeUnPadSeDiceYNoCambiaNada) {
    Fijo f;
    const auto samples = samplesVacia();
    const auto carpeta = carpetaTemporal("malos");
    namespace fs = std::filesystem;
    struct Caso {
        const char* nombre;
        std::function<void(const fs::path&)> hacer;
        const char* motivo;
    };
    const std::vector<Caso> casos = {
        {"notas.txt", [](const fs::path& p) { std::ofstream(p) << "no es audio"; },
         "no es un archivo de audio que se pueda leer"},
        {"Sin audio", [](const fs::path& p) { fs::create_directory(p); },
         "es una carpeta, no un archivo de audio"},
        {"Con audio",
         [](const fs::path& p) {
             fs::create_directory(p);
             wav(p / "dentro.wav");
         },
         "es una carpeta, no un archivo de audio"},
        {"ido.wav", [](const fs::path&) {}, "ya no existe"},
        {"vacío.wav", [](const fs::path& p) { std::ofstream{p}; },
         "no tiene audio que se pueda leer"},
        {"cortado.wav",
         [](const fs::path& p) {
             wav(p);
             fs::resize_file(p, 30);
         },
         "no es un archivo de audio que se pueda leer"},
        {"tubería.wav", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); },
         "no es un archivo de audio"},
        {"quince minutos.wav",
         [](const fs::path& p) {
             // A header that says 15 minutes, over a sparse file: no disk, no time.
             wav(p);
             std::fstream w(p, std::ios::in | std::ios::out | std::ios::binary);
             std::string cabecera(4096, '\0');
             w.read(cabecera.data(), 4096);
             const auto datos = cabecera.find("data");
             const uint32_t bytes = 900u * 44100 * 8;
             w.seekp(std::streamoff(datos + 4));
             w.write(reinterpret_cast<const char*>(&bytes), 4);
             w.close();
             fs::resize_file(p, datos + 8 + bytes);
         },
         "dura más de 10 minutos, lo más largo que admite un pad"},
        {"enorme.mp3",
         [](const fs::path& p) {
             std::ofstream{p};
             fs::resize_file(p, 4000000000); // sparse: no disk
         },
         "pesa más de 1 GB, demasiado para un pad"},
    };
    PadVista& pad = f.v->pad(5);
    const PadSampler antes = f.s.pads()[5];
    MezcladorRT& mx = f.m->mezclador();
    const std::vector<float> sonido = mx.candado.con([&] { return mx.pads[5].muestras; });
    const auto soltarEnPad = [&](const QUrl& url) {
        Arrastre arrastre;
        arrastre.datos.setUrls({url});
        arrastre.entrar(pad);
        arrastre.soltar(pad);
        QApplication::sendPostedEvents();
        f.m.ejecutarTrabajos();
    };
    const auto nadaCambio = [&](const std::string& caso) {
        EXPECT_EQ(f.s.pads()[5], antes) << caso;
        EXPECT_EQ(mx.candado.con([&] { return mx.pads[5].muestras; }), sonido) << caso;
        EXPECT_FALSE(pad.cargando()) << caso;
        EXPECT_EQ(pad.texto(), antes.nombre) << caso;
        EXPECT_TRUE(fs::is_empty(samples)) << caso;
    };
    for (const Caso& c : casos) {
        const fs::path ruta = carpeta / c.nombre;
        c.hacer(ruta);
        soltarEnPad(QUrl::fromLocalFile(QString::fromStdString(ruta.string())));
        EXPECT_EQ(avisoDe(f.m.motor()), std::string("No se pudo cargar «") + c.nombre +
                                            "» en el pad 6: " + c.motivo + ".");
        nadaCambio(c.nombre);
        f.m->ponerAviso(std::nullopt);
    }
    // An address that is no file of this computer.
    soltarEnPad(QUrl(u"https://example.com/sonidos/kick.wav"_s));
    EXPECT_EQ(avisoDe(f.m.motor()),
              "No se pudo cargar «kick.wav» en el pad 6: no es un archivo de este equipo.");
    nadaCambio("remoto");
    // A file this user may not read (root reads everything: then there is no such file).
    if (::geteuid() != 0) {
        const fs::path cerrado = carpeta / "cerrado.wav";
        wav(cerrado);
        fs::permissions(cerrado, fs::perms::none);
        soltarEnPad(QUrl::fromLocalFile(QString::fromStdString(cerrado.string())));
        EXPECT_EQ(avisoDe(f.m.motor()),
                  "No se pudo cargar «cerrado.wav» en el pad 6: no hay permiso para leerlo.");
        nadaCambio("cerrado");
    }
}

TEST(VistaSampler, PadsYTomasSostenidosSueltanAlOcultarseOIrseElPanel) {
    Fijo f;
    Deck& deck = cargarConTempo(f.m, 0, 120, 4);
    deck.reproducir();
    f.s.cambiar(0, [](PadSampler& p) { p.mantener = true; });
    presionar(f.v->pad(0), {20, 20});
    f.m.paso();
    EXPECT_TRUE(f.s.sonando()[0]);
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(*f.v, dpr), "sampler", "paneles");
    f.v->hide();
    f.m.paso();
    EXPECT_FALSE(f.s.sonando()[0]);

    // Destroyed inside its window while a hold pad plays and a take records.
    QWidget ventana;
    f.v = std::make_unique<VistaSampler>(f.s, &ventana);
    mostrar(ventana, {900, 150});
    presionar(f.v->pad(0), {20, 20});
    f.m.paso();
    presionar(f.v->grabar(0), {10, 10});
    f.m.paso(3);
    ASSERT_TRUE(f.s.grabandoDesde());
    f.v.reset();
    f.m.paso();
    EXPECT_FALSE(f.s.sonando()[0]);
    EXPECT_FALSE(f.s.grabandoDesde());
    EXPECT_EQ(f.s.pads()[0].nombre, u"Plato 1"_s); // the take was kept
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
