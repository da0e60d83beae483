/*
 * These tests drive the menu bar that llenarMenus builds on a plain window over a test engine,
 * without opening a menu on screen. Each scene finds its entries by their visible text, triggers
 * them and checks what changed in the engine, the library, the settings or the program-wide
 * objects they reach. Titles that depend on a state are brought up to date when a menu emits
 * aboutToShow, so the tests emit that signal by hand before reading them. Some of what is touched
 * outlives a test (the file chooser, the zone flags, the video output), so it is reset or closed
 * around its use. The last test paints every menu and measures the pixels of each row.
 */
#include "app/menus/Menus.h"

#include "app/atajos/soporteAtajos.h"

#include "app/Marca.h"
#include "app/Notificaciones.h"
#include "app/TarvelaDJ.h"
#include "app/atajos/Atajos.h"
#include "app/menus/AcercaDe.h"
#include "app/ventana/VisibilidadZonas.h"
#include "audio/ajustes.h"
#include "automix/Automix.h"
#include "plataforma/AlmacenAjustes.h"
#include "soporte/Escritorio.h"
#include "soporte/Temporal.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Lienzo.h"
#include "ui/controls/elegirArchivos.h"
#include "ui/library/Escena.h"
#include "ui/video/SalidaVideo.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// The window the bar belongs to, over a test engine.
struct EscenaMenus {
    // Declared before the window, so destroyed after it: the window and its actions go while the
    // engine they were given still exists.
    MotorPrueba m;
    QMainWindow ventana;
    EscenaMenus() { llenarMenus(*ventana.menuBar(), ventana, m.motor()); }
    // The chooser is set outside the scene, and a test's own captures its locals by reference; an
    // empty one replaces it so that none outlives its test.
    ~EscenaMenus() { ponerSelectorArchivos({}); }

    // Null when no menu has exactly this title; callers dereference the result at once.
    QMenu* menu(const QString& titulo) const {
        for (QAction* a : ventana.menuBar()->actions())
            if (a->menu() && a->text() == titulo) return a->menu();
        return nullptr;
    }
    // Searches all the menus in bar order by the text shown at this moment. An entry that changes
    // its title must be looked up once and kept as a reference, since its first title may no
    // longer be found later.
    QAction& item(const QString& titulo) const {
        for (QAction* a : ventana.menuBar()->actions())
            if (a->menu())
                for (QAction* i : a->menu()->actions())
                    if (i->text() == titulo) return *i;
        // Throwing ends the test with the missing title in its report, where a null result would
        // be dereferenced by the caller.
        throw std::logic_error(titulo.toStdString());
    }
};

TEST(Menus, TitulosYTeclas) {
    struct Caso {
        const char* menu;
        const char* item; // "-": a separator
        // In Qt's portable form; empty for an entry without a shortcut.
        const char* teclas;
    };
    const Caso casos[] = {
        {"Archivo", "Agregar música o videos…", "Ctrl+O"},
        {"Archivo", "-", ""},
        {"Archivo", "Salir", "Ctrl+Q"},
        {"Edición", "Deshacer", "Ctrl+Z"},
        {"Edición", "Rehacer", "Ctrl+Shift+Z"},
        {"Edición", "-", ""},
        {"Edición", "Preferencias…", "Ctrl+,"},
        {"Vista", "Mostrar u ocultar la barra de efectos", "Ctrl+Alt+E"},
        {"Vista", "Mostrar u ocultar el sampler", "Ctrl+Alt+S"},
        {"Vista", "Mostrar u ocultar el micrófono", "Ctrl+Alt+M"},
        {"Vista", "-", ""},
        {"Vista", "Restablecer diseño (tamaños de las zonas)", ""},
        {"Mezclador", "Transición a la izquierda", ""},
        {"Mezclador", "Transición a la derecha", ""},
        {"Mezclador", "Crossfader al centro", ""},
        {"Mezclador", "-", ""},
        {"Mezclador", "Empezar Automix", ""},
        {"Mezclador", "Grabar audio", ""},
        {"Mezclador", "Grabar video", ""},
        {"Mezclador", "-", ""},
        {"Mezclador", "Salida de video en una ventana", ""},
        {"Ayuda", "Atajos de teclado", ""},
        {"Ayuda", "Abrir el LEEME", ""},
        {"Ayuda", "-", ""},
        {"Ayuda", "Acerca de Tarvela DJ", ""},
    };
    EscenaMenus e;
    QStringList menus;
    for (QAction* a : e.ventana.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"Archivo", "Edición", "Vista", "Mezclador", "Ayuda"}));

    std::vector<QString> vistos, esperados;
    // Each row becomes one string, such as "Archivo | Salir | Ctrl+Q", so a single comparison of
    // the two lists catches a missing, extra, renamed or moved entry.
    for (const Caso& c : casos)
        esperados.push_back(QString("%1 | %2 | %3").arg(c.menu, c.item, c.teclas));
    for (QAction* m : e.ventana.menuBar()->actions())
        for (QAction* i : m->menu()->actions()) {
            EXPECT_TRUE(i->isEnabled()) << i->text().toStdString();
            vistos.push_back(QString("%1 | %2 | %3")
                                 .arg(m->text(), i->isSeparator() ? "-" : i->text(),
                                      i->shortcut().toString(QKeySequence::PortableText)));
        }
    EXPECT_EQ(vistos, esperados);

    // No menu key is a default shortcut of the keyboard table, which would take it first.
    for (QAction* m : e.ventana.menuBar()->actions())
        for (QAction* i : m->menu()->actions()) {
            // Also guards the [0] below, which needs a sequence with at least one combination.
            if (i->shortcut().isEmpty()) continue;
            const QKeyCombination k = i->shortcut()[0];
            // Rewritten in the keyboard table's terms: the key as a lowercase character and the
            // modifiers as flags. Ctrl+Shift+Z gives "z" with control and shift true and alt
            // false. Turning the key code into a character works because Qt's codes for letters
            // and the comma are their own character codes.
            Atajo a{QString(QChar(k.key())).toLower(),
                    k.keyboardModifiers().testFlag(Qt::ControlModifier),
                    k.keyboardModifiers().testFlag(Qt::AltModifier), false,
                    k.keyboardModifiers().testFlag(Qt::ShiftModifier)};
            for (const AccionAtajo& accion : Atajos::construir())
                EXPECT_NE(accion.porDefecto, std::optional(a))
                    << i->text().toStdString() << " is " << accion.id.toStdString();
        }
}

TEST(Menus, AgregarCarpetaYArchivosDeUnaVez) {
    EscenaMenus e;
    Biblioteca& b = e.m->biblioteca();
    calmar(e.m);
    const auto dir = carpetaTemporal("menu-agregar");
    // Left empty, so the two tracks counted further down can only be the loose files.
    std::filesystem::create_directories(dir / "Discos");
    escribirWav(dir / "uno.wav");
    escribirWav(dir / "dos.wav");
    std::vector<PeticionArchivos> peticiones;
    std::vector<QUrl> respuesta{url(dir / "Discos"), url(dir / "uno.wav"), url(dir / "dos.wav")};
    // Answers at once in place of a dialog and keeps what was asked. It holds the answer by
    // reference, so changing that list later changes the next reply.
    ponerSelectorArchivos([&](const PeticionArchivos& p) {
        peticiones.push_back(p);
        return respuesta;
    });
    e.item("Agregar música o videos…").trigger();
    ASSERT_EQ(peticiones.size(), 1u);
    const PeticionArchivos& p = peticiones[0];
    EXPECT_TRUE(p.carpetas && p.archivos && p.multiples);
    EXPECT_EQ(p.tipos,
              (std::vector{TipoContenido::audio, TipoContenido::video, TipoContenido::carpeta}));
    EXPECT_EQ(p.mensaje, "Elige canciones, videos o carpetas");
    // Only the folder becomes a root, and it is registered before the import has finished; the
    // tracks are counted after calmar.
    EXPECT_EQ(b.rutasRaiz().size(), 1);
    calmar(e.m);
    ASSERT_EQ(b.pistas().size(), 2u);

    // One import: one step undoes both, and comes back.
    e.item("Deshacer").trigger();
    EXPECT_TRUE(b.pistas().empty());
    e.item("Rehacer").trigger();
    EXPECT_EQ(b.pistas().size(), 2u);

    // Cancelled: nothing.
    respuesta.clear();
    // The revision shows more than the number of tracks would: a list rewritten with the same two
    // tracks would still be noticed.
    const auto revision = b.revisionPistas();
    e.item("Agregar música o videos…").trigger();
    EXPECT_FALSE(b.importando());
    calmar(e.m);
    EXPECT_EQ(b.revisionPistas(), revision);
    EXPECT_EQ(b.rutasRaiz().size(), 1);
}

// The window shows a zone whose flag was never written: the first use hides it.
TEST(Menus, VistaAlternaLasZonasDesdeLaPrimeraVez) {
    EscenaMenus e;
    {
        // The inner scope matters: when this object is destroyed QSettings writes its pending
        // removals to the file, before the store below opens it.
        QSettings s(archivoAjustes(), QSettings::IniFormat);
        for (const char* k : {VerZona::fx, VerZona::sampler, VerZona::mic})
            s.remove(k);
    }
    // A store opened afresh reads the file again, for every store of it in this process.
    const AlmacenQSettings s(archivoAjustes());
    VisibilidadZonas& zonas = VisibilidadZonas::compartida();
    // The shared object may still hold flags from before the keys were removed. Reading again
    // comes before the counter is connected, so a signal from it is not counted.
    zonas.releer();
    int cambios = 0;
    const auto cz = QObject::connect(&zonas, &VisibilidadZonas::cambio, [&] { ++cambios; });
    QStringList avisos;
    // Neither connection has a context object to end it, and both lambdas refer to locals, so each
    // must be disconnected by hand before the test returns.
    const auto c = QObject::connect(&Notificaciones::centro(), &Notificaciones::verZonaCambiada,
                                    [&](const QString& k) { avisos << k; });
    struct Caso {
        const char* item;
        const char* clave;
    };
    const Caso casos[] = {{"Mostrar u ocultar la barra de efectos", VerZona::fx},
                          {"Mostrar u ocultar el sampler", VerZona::sampler},
                          {"Mostrar u ocultar el micrófono", VerZona::mic}};
    for (const Caso& c : casos) {
        // With its key missing, a flag reads as true; that is why the first use has to hide the
        // zone and write "false" instead of showing it.
        EXPECT_TRUE(VerZona::leer(c.clave));
        e.item(c.item).trigger();
        EXPECT_FALSE(VerZona::leer(c.clave)) << c.item;
        EXPECT_EQ(s.texto(QString::fromLatin1(c.clave)), QStringLiteral("false"));
        e.item(c.item).trigger();
        EXPECT_TRUE(VerZona::leer(c.clave)) << c.item;
    }
    QObject::disconnect(c);
    // Three zones, each hidden and shown again: one notice for each use.
    EXPECT_EQ(avisos.size(), 6);
    EXPECT_EQ(avisos.first(), VerZona::fx);
    // The window's own set changed with every use.
    EXPECT_EQ(cambios, 6);

    // The header's toggle and the menu show one state: after the toggle hides the sampler,
    // the menu's first use shows it again.
    zonas.ponerVerSampler(false);
    EXPECT_FALSE(VerZona::leer(VerZona::sampler));
    e.item("Mostrar u ocultar el sampler").trigger();
    EXPECT_TRUE(zonas.verSampler());
    EXPECT_EQ(s.texto(QString::fromLatin1(VerZona::sampler)), QStringLiteral("true"));
    QObject::disconnect(cz);
}

TEST(Menus, RestablecerReescribeLosNueveTamanos) {
    EscenaMenus e;
    Diseno& d = Diseno::de(e.m.motor());
    // Two sizes are moved off their defaults first, so that the reset has something to restore.
    d.ponerAnchoMezclador(999);
    d.ponerAltoSampler(55);
    // Taken after the two changes above, so their own writes are not credited to the reset.
    const int antes = e.m.ajustes->escrituras();
    e.item("Restablecer diseño (tamaños de las zonas)").trigger();
    const Diseno::Valores defecto = Diseno::porDefecto(Diseno::areaDisponible());
    EXPECT_EQ(d.valores(), defecto);
    // At least one write per field, including those that already had their default value.
    EXPECT_GE(e.m.ajustes->escrituras() - antes, Diseno::numCampos);
    for (int i = 0; i < Diseno::numCampos; ++i) {
        const auto c = static_cast<Diseno::Campo>(i);
        // A key that was never written reads as 0 here, which fails for any default other than 0.
        // The comparison is exact, so the stored text must give back the same number.
        EXPECT_EQ(e.m.ajustes->texto(Diseno::clave(c)).value_or("").toDouble(), defecto[size_t(i)])
            << Diseno::nombres[size_t(i)];
    }
}

TEST(Menus, AutomixTituladoAlAbrirElMenu) {
    EscenaMenus e;
    QMenu& mezclador = *e.menu("Mezclador");
    emit mezclador.aboutToShow();
    // Kept as a reference: once the title has changed, looking it up by this text would throw.
    QAction& automix = e.item("Empezar Automix");
    automix.trigger();
    EXPECT_TRUE(automixDe(e.m.motor()).activo());
    // Triggering alone leaves the title as it was; it follows the state at the next aboutToShow.
    EXPECT_EQ(automix.text(), "Empezar Automix");
    emit mezclador.aboutToShow();
    EXPECT_EQ(automix.text(), "Detener Automix");
    automix.trigger();
    EXPECT_FALSE(automixDe(e.m.motor()).activo());
    emit mezclador.aboutToShow();
    EXPECT_EQ(automix.text(), "Empezar Automix");
}

TEST(Menus, MezcladorTransicionesYGrabaciones) {
    EscenaMenus e;
    e.m->cambiarA(-1);
    e.item("Crossfader al centro").trigger();
    // Time enough for the slide from the left to end, as the comparison with 0 allows no
    // remainder.
    e.m.segundos(1.6);
    EXPECT_DOUBLE_EQ(e.m->crossfader(), 0);
    // With no deck playing, each side is a slide of the crossfader towards it.
    e.item("Transición a la derecha").trigger();
    e.m.segundos(0.5);
    // Only the direction is checked after half a second, so the test does not depend on how long a
    // slide lasts.
    EXPECT_GT(e.m->crossfader(), 0);
    const double derecha = e.m->crossfader();
    e.item("Transición a la izquierda").trigger();
    e.m.segundos(0.5);
    EXPECT_LT(e.m->crossfader(), derecha);

    // The engine toggles whichever recording runs: "Grabar audio" stops a movie. Meanwhile
    // both items say so when the menu opens.
    QMenu& mezclador = *e.menu("Mezclador");
    QAction& audio = e.item("Grabar audio");
    QAction& video = e.item("Grabar video");
    // Opens the menu as far as its titles are concerned, then reads both, so each check below sees
    // them refreshed.
    const auto titulos = [&] {
        emit mezclador.aboutToShow();
        return QStringList{audio.text(), video.text()};
    };
    video.trigger();
    EXPECT_EQ(e.m->grabando(), std::optional(ModoGrabacion::video));
    EXPECT_EQ(titulos(), QStringList({"Detener grabación", "Detener grabación"}));
    e.m.paso(3);
    audio.trigger();
    EXPECT_EQ(e.m->grabando(), std::nullopt);
    EXPECT_EQ(titulos(), QStringList({"Grabar audio", "Grabar video"}));
    audio.trigger();
    EXPECT_EQ(e.m->grabando(), std::optional(ModoGrabacion::audio));
    EXPECT_EQ(titulos(), QStringList({"Detener grabación", "Detener grabación"}));
    audio.trigger();
    EXPECT_EQ(e.m->grabando(), std::nullopt);
    EXPECT_EQ(titulos(), QStringList({"Grabar audio", "Grabar video"}));
    // Lets the movie finish while the engine still exists, serving both its jobs and Qt's events.
    // The 500 rounds are a limit, so a movie that never ends cannot hang the test.
    for (int i = 0; i < 500 && e.m->terminandoPelicula(); ++i) {
        e.m.ejecutarTrabajos();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

TEST(Menus, PeticionesAlRestoDelPrograma) {
    EscenaMenus e;
    int preferencias = 0, atajos = 0;
    // Ends both connections when it is destroyed. It is declared after the counters, so it goes
    // before them and no lambda is left pointing at a dead one.
    QObject contexto;
    QObject::connect(&Notificaciones::centro(), &Notificaciones::mostrarPreferencias, &contexto,
                     [&] { ++preferencias; });
    QObject::connect(&Notificaciones::centro(), &Notificaciones::mostrarAtajos, &contexto,
                     [&] { ++atajos; });
    e.item("Preferencias…").trigger();
    e.item("Atajos de teclado").trigger();
    EXPECT_EQ(preferencias, 1);
    EXPECT_EQ(atajos, 1);

    e.item("Salida de video en una ventana").trigger();
    EXPECT_TRUE(SalidaVideo::compartida().abierta());
    EXPECT_EQ(SalidaVideo::compartida().pantalla(), nullptr);
    // The output is shared by the whole process and would otherwise stay open after this test.
    SalidaVideo::compartida().cerrar();

    // Shown first, since a window that was never visible would pass the check below without the
    // entry doing anything.
    e.ventana.show();
    e.item("Salir").trigger();
    EXPECT_FALSE(e.ventana.isVisible());
}

TEST(Menus, ElLeemeJuntoAlPrograma) {
    EscenaMenus e;
    Escritorio escritorio;
    // The tests' own folder holds none: nothing happens.
    ASSERT_TRUE(rutaLeeme().isEmpty());
    e.item("Abrir el LEEME").trigger();
    EXPECT_TRUE(escritorio.urls.empty());

    const auto dir = carpetaTemporal("leeme");
    const QString carpeta = QString::fromStdString(dir.string());
    abrirLeeme(carpeta);
    EXPECT_TRUE(escritorio.urls.empty());
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before the next call looks for it.
    std::ofstream(dir / "LEEME.md") << "# Tarvela DJ\n";
    abrirLeeme(carpeta);
    ASSERT_EQ(escritorio.urls.size(), 1u);
    EXPECT_EQ(escritorio.urls[0], url(dir / "LEEME.md"));
}

TEST(Menus, AcercaDe) {
    EscenaMenus e;
    e.item("Acerca de Tarvela DJ").trigger();
    auto* d = e.ventana.findChild<AcercaDe*>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    QStringList textos;
    for (const QLabel* l : d->findChildren<QLabel*>())
        if (!l->text().isEmpty()) textos << l->text();
    // Compared in order, so the labels' sequence counts as well as their words.
    EXPECT_EQ(textos, (QStringList{"Tarvela DJ", "Versión " + Marca::version(),
                                   QString::fromUtf8(Marca::firma),
                                   "Mezcla de música y video con tus archivos locales."}));
    // Asked again: the same panel, in front.
    e.item("Acerca de Tarvela DJ").trigger();
    EXPECT_EQ(e.ventana.findChildren<AcercaDe*>().size(), 1);
    d->setPalette(TarvelaDJ::paletaOscura());
    d->adjustSize();
    for (qreal dpr : {1.0, 2.0})
        guardar(pintar(*d, dpr, Color::fondo), "acerca-de", "aplicacion");
}

// The columns of a picture's logical rectangle that differ from its top left pixel (its
// background) by more than 60 in a channel, left to right, as logical x.
std::vector<qreal> columnasConTinta(const QImage& img, const QRectF& zona) {
    const qreal k = img.devicePixelRatio();
    // From logical units to the picture's pixels, clipped to it. At a scale of 2 a zone from x 10
    // to 20 is scanned from pixel 20, and ink in pixel column 25 is returned as 12.5.
    const QRect r = QRectF(zona.topLeft() * k, zona.size() * k).toAlignedRect() & img.rect();
    const QColor fondo = img.pixelColor(r.topLeft());
    std::vector<qreal> c;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (!cerca(img.pixelColor(x, y), fondo, 60)) {
                c.push_back(x / k);
                // One differing pixel is enough: each column is listed once, which keeps the
                // result in ascending order.
                break;
            }
    return c;
}

// Every menu of the bar drawn in the program's dark palette: each entry's text written from
// the left of its row, as long as the text is; its shortcut, where it has one, apart to the
// right of it, and nothing there where it has none; a divider only a line.
TEST(Menus, ImagenesDeCadaMenu) {
    EscenaMenus e;
    e.ventana.setPalette(TarvelaDJ::paletaOscura());
    for (QAction* a : e.ventana.menuBar()->actions()) {
        QMenu& m = *a->menu();
        m.setPalette(TarvelaDJ::paletaOscura());
        // Sets the titles that depend on a state before the menu is measured, since their length
        // decides its width.
        emit m.aboutToShow();
        // The menu is never shown, so its style, font and size are settled here, before the font
        // is measured and the rows' rectangles are read.
        m.ensurePolished();
        m.adjustSize();
        const QFontMetricsF letra(m.font());
        for (qreal dpr : {1.0, 2.0}) {
            const QImage img = pintar(m, dpr, Color::panel2);
            guardar(img, "menu-" + a->text().toLower(), "aplicacion");
            for (QAction* i : m.actions()) {
                if (!i->isVisible()) continue;
                SCOPED_TRACE(testing::Message() << a->text().toStdString() << " › "
                                                << i->text().toStdString() << " at " << dpr << "x");
                // Trimmed by 2 on the left, 4 on the right and 1 above and below, so that the
                // corner pixel taken as the background lies inside the row and not on its edge.
                const QRectF fila = QRectF(m.actionGeometry(i)).adjusted(2, 1, -4, -1);
                const std::vector<qreal> columnas = columnasConTinta(img, fila);
                if (i->isSeparator()) {
                    // A strip one logical pixel wide through the middle of the row; the limit
                    // grows with the scale, 2 at 1x and 4 at 2x.
                    EXPECT_LE(tinta(img, QRectF(fila.center().x(), fila.top(), 1, fila.height())),
                              2 * dpr);
                    continue;
                }
                ASSERT_FALSE(columnas.empty());
                const qreal inicio = columnas.front();
                EXPECT_LT(inicio - fila.left(), 40) << "the text from the left";
                // Where the text should end by the font's own measure. The "&" is removed because
                // it marks the access key and is not drawn.
                const qreal fin = inicio + letra.horizontalAdvance(QString(i->text()).remove(u'&'));
                // The first ink clearly beyond the text. For a text that starts at 30 and measures
                // 100, the end is 130: ink past 146 belongs to the shortcut, and some ink past 122
                // must come before it. A text cut short leaves that stretch empty.
                const auto mas = std::find_if(columnas.begin(), columnas.end(),
                                              [&](qreal x) { return x > fin + 16; });
                EXPECT_GT(
                    std::count_if(columnas.begin(), mas, [&](qreal x) { return x > fin - 8; }), 0)
                    << "the text as long as it is";
                // Checked both ways: a shortcut that is not drawn fails, and so does stray ink in
                // a row without one.
                EXPECT_EQ(mas != columnas.end(), !i->shortcut().isEmpty()) << "the shortcut";
            }
        }
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
