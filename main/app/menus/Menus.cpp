/*
 * Fills the main window's menu bar and holds the small actions behind it. Each item runs a lambda
 * that acts on the engine, on the window or on a shared object such as the notification centre or
 * the zone flags. The lambdas hold guarded pointers to the engine and the window, so an item
 * outliving either does nothing with it. Titles that depend on the engine's state are set once
 * while the menus are built and again each time their menu is about to open.
 */
#include "app/menus/Menus.h"

#include "app/Notificaciones.h"
#include "app/menus/AcercaDe.h"
#include "app/ventana/VisibilidadZonas.h"
#include "automix/Automix.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/elegirArchivos.h"
#include "ui/library/agregarURLs.h"
#include "ui/video/SalidaVideo.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QUrl>

#include <string_view>

namespace tarvela {

namespace VerZona {

namespace {

// The getter and setter of one zone's flag, as member pointers, so that reading and toggling share
// a single lookup by key.
struct Zona {
    bool (VisibilidadZonas::*ver)() const;
    void (VisibilidadZonas::*poner)(bool);
};

// Compares the text of the key, not its address. Any key other than fx and sampler falls through
// to the microphone's flag, so a new zone needs its own case here.
Zona zona(const char* clave) {
    const std::string_view k(clave);
    if (k == fx) return {&VisibilidadZonas::verFX, &VisibilidadZonas::ponerVerFX};
    if (k == sampler) return {&VisibilidadZonas::verSampler, &VisibilidadZonas::ponerVerSampler};
    return {&VisibilidadZonas::verMic, &VisibilidadZonas::ponerVerMic};
}

} // namespace

bool leer(const char* clave) {
    return (VisibilidadZonas::compartida().*zona(clave).ver)();
}

// Writes the opposite of the current value, then announces the key. The order matters: whoever
// reads the flag on hearing the notice must find the new value.
void alternar(const char* clave) {
    VisibilidadZonas& z = VisibilidadZonas::compartida();
    const Zona campo = zona(clave);
    (z.*campo.poner)(!(z.*campo.ver)());
    // Any other set over the same store reads it again.
    Notificaciones::centro().avisarVerZona(QString::fromLatin1(clave));
}

} // namespace VerZona

// An empty folder stands for the one holding the executable. The result is empty when LEEME.md is
// missing or is not a file, which abrirLeeme takes as nothing to open.
QString rutaLeeme(const QString& carpeta) {
    const QString dir = carpeta.isEmpty() ? QCoreApplication::applicationDirPath() : carpeta;
    const QString ruta = QDir(dir).filePath(QStringLiteral("LEEME.md"));
    return QFileInfo(ruta).isFile() ? ruta : QString();
}

void abrirLeeme(const QString& carpeta) {
    const QString ruta = rutaLeeme(carpeta);
    if (!ruta.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

namespace {

// Adds an item to the menu, which owns it. An empty key sequence leaves it without a shortcut. The
// action is also the connection's context, so the stored function goes away with it.
QAction* item(QMenu& menu, const QString& titulo, const QKeySequence& tecla,
              std::function<void()> accion) {
    QAction* a = menu.addAction(titulo);
    if (!tecla.isEmpty()) a->setShortcut(tecla);
    QObject::connect(a, &QAction::triggered, a, [accion = std::move(accion)] { accion(); });
    return a;
}

QKeySequence teclas(QKeyCombination combinacion) {
    return QKeySequence(combinacion);
}

} // namespace

// Call it once per bar: the menus are appended, so a second call would add them all again. The
// window is used only to be closed and as the About panel's parent.
void llenarMenus(QMenuBar& barra, QWidget& ventana, Motor& motor) {
    QPointer<Motor> m(&motor);
    QPointer<QWidget> v(&ventana);
    const QKeySequence sin;

    QMenu& archivo = *barra.addMenu(QStringLiteral("Archivo"));
    item(archivo, QStringLiteral("Agregar música o videos…"), teclas(Qt::CTRL | Qt::Key_O), [m] {
        const auto urls =
            elegirArchivos({.carpetas = true,
                            .archivos = true,
                            .multiples = true,
                            .tipos = std::vector{TipoContenido::audio, TipoContenido::video,
                                                 TipoContenido::carpeta},
                            .mensaje = QStringLiteral("Elige canciones, videos o carpetas")});
        // The engine is checked after the picker returns, since it may have gone while the picker
        // was open.
        if (m) agregarURLs(urls, m->biblioteca());
    });
    archivo.addSeparator();
    item(archivo, QStringLiteral("Salir"), teclas(Qt::CTRL | Qt::Key_Q), [v] {
        // Asks the window to close rather than ending the process, so the window's own close
        // handling runs first.
        if (v) v->close();
    });

    QMenu& edicion = *barra.addMenu(QStringLiteral("Edición"));
    item(edicion, QStringLiteral("Deshacer"), teclas(Qt::CTRL | Qt::Key_Z), [m] {
        if (m) m->biblioteca().deshacer().deshacer();
    });
    item(edicion, QStringLiteral("Rehacer"), teclas(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [m] {
        if (m) m->biblioteca().deshacer().rehacer();
    });
    edicion.addSeparator();
    // Set by hand: some desktops map no key to the standard preferences sequence.
    item(edicion, QStringLiteral("Preferencias…"), teclas(Qt::CTRL | Qt::Key_Comma),
         [] { Notificaciones::centro().pedirPreferencias(); });

    QMenu& vista = *barra.addMenu(QStringLiteral("Vista"));
    // The three zone items go through alternar, so their change is announced as well as stored.
    item(vista, QStringLiteral("Mostrar u ocultar la barra de efectos"),
         teclas(Qt::CTRL | Qt::ALT | Qt::Key_E), [] { VerZona::alternar(VerZona::fx); });
    item(vista, QStringLiteral("Mostrar u ocultar el sampler"),
         teclas(Qt::CTRL | Qt::ALT | Qt::Key_S), [] { VerZona::alternar(VerZona::sampler); });
    item(vista, QStringLiteral("Mostrar u ocultar el micrófono"),
         teclas(Qt::CTRL | Qt::ALT | Qt::Key_M), [] { VerZona::alternar(VerZona::mic); });
    vista.addSeparator();
    item(vista, QStringLiteral("Restablecer diseño (tamaños de las zonas)"), sin, [m] {
        if (m) Diseno::de(*m).restablecer();
    });

    QMenu& mezclador = *barra.addMenu(QStringLiteral("Mezclador"));
    // The argument is the side to move to: -1 for the left, 1 for the right and 0 for the centre,
    // as the next two items show.
    item(mezclador, QStringLiteral("Transición a la izquierda"), sin, [m] {
        if (m) m->transicion(-1);
    });
    item(mezclador, QStringLiteral("Transición a la derecha"), sin, [m] {
        if (m) m->transicion(1);
    });
    item(mezclador, QStringLiteral("Crossfader al centro"), sin, [m] {
        if (m) m->transicion(0);
    });
    mezclador.addSeparator();
    // Created without a title because it depends on whether Automix is active; tituloAutomix sets
    // it below. The click reads that state afresh and flips it, whatever the title says.
    QAction* automix = item(mezclador, QString(), sin, [m] {
        if (m) automixDe(*m).ponerActivo(!automixDe(*m).activo());
    });
    // With the engine gone this falls back to the starting title. It captures the item it renames,
    // and the connection below uses that same item as context, so it cannot run after the item is
    // deleted.
    const auto tituloAutomix = [m, automix] {
        automix->setText(m && automixDe(*m).activo() ? QStringLiteral("Detener Automix")
                                                     : QStringLiteral("Empezar Automix"));
    };
    tituloAutomix();
    QObject::connect(&mezclador, &QMenu::aboutToShow, automix, tituloAutomix);
    // Either item stops a running recording, whatever its mode: both say so meanwhile.
    QAction* grabarAudio = item(mezclador, QString(), sin, [m] {
        if (m) m->alternarGrabacion(ModoGrabacion::audio);
    });
    QAction* grabarVideo = item(mezclador, QString(), sin, [m] {
        if (m) m->alternarGrabacion(ModoGrabacion::video);
    });
    const auto titulosGrabacion = [m, grabarAudio, grabarVideo] {
        const bool grabando = m && m->grabando();
        const QString detener = QStringLiteral("Detener grabación");
        grabarAudio->setText(grabando ? detener : QStringLiteral("Grabar audio"));
        grabarVideo->setText(grabando ? detener : QStringLiteral("Grabar video"));
    };
    titulosGrabacion();
    // Refreshed on opening only: a recording started or stopped elsewhere changes these titles the
    // next time the menu is shown.
    QObject::connect(&mezclador, &QMenu::aboutToShow, grabarAudio, titulosGrabacion);
    mezclador.addSeparator();
    item(mezclador, QStringLiteral("Salida de video en una ventana"), sin,
         [] { SalidaVideo::compartida().abrir(nullptr); });

    QMenu& ayuda = *barra.addMenu(QStringLiteral("Ayuda"));
    item(ayuda, QStringLiteral("Atajos de teclado"), sin,
         [] { Notificaciones::centro().pedirAtajos(); });
    item(ayuda, QStringLiteral("Abrir el LEEME"), sin, [] { abrirLeeme(); });
    ayuda.addSeparator();
    item(ayuda, QStringLiteral("Acerca de Tarvela DJ"), sin, [v] {
        // Passing the window as parent makes repeated clicks bring back the same panel instead of
        // stacking new ones.
        if (v) AcercaDe::mostrar(v);
    });
}

} // namespace tarvela
