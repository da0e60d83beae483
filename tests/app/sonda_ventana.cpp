// The windowed program on a real X server (run under xvfb-run): the application in this
// process, then the program itself in a child process. The engine plays on the silent output
// "Sin salida". Prints what failed and exits 1; 0 when all held.
//
//   sonda_ventana <path of tarvela-dj>

#include "app/TarvelaDJ.h"
#include "app/atajos/Atajos.h"
#include "app/preferencias/VentanaPreferencias.h"
#include "app/ventana/VentanaPrincipal.h"
#include "audio/Dispositivos.h"
#include "audio/Rutas.h"
#include "audio/ajustes.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "library/Biblioteca.h"
#include "plataforma/AlmacenAjustes.h"
#include "ui/controls/elegirArchivos.h"
#include "ui/video/SalidaVideo.h"

#include "soporte/ControladoresGL.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace tarvela;

int fallos = 0;

void comprobar(bool bien, const char* que) {
    std::printf("%s %s\n", bien ? "OK   " : "FALLO", que);
    std::fflush(stdout);
    if (!bien) ++fallos;
}

// A home of its own for each program: data, settings, music.
std::filesystem::path casa(const std::filesystem::path& raiz) {
    for (const char* d : {"casa/.config", "casa/.local/share", "casa/.cache", "datos"})
        std::filesystem::create_directories(raiz / d);
    return raiz;
}

// The preferences each program starts with: the silent output, recordings as WAV.
void prepararAjustes(const std::filesystem::path& datos) {
    AlmacenQSettings almacen(QString::fromStdString((datos / "ajustes-prueba.ini").string()));
    Preferencias p;
    p.dispositivoSalida = QString::fromLatin1(Dispositivos::uidSinSalida);
    p.formatoGrabacion = Grabadora::Formato::wav;
    p.guardar(almacen);
}

uint32_t le32(const std::string& b, size_t i) {
    return uint32_t(uint8_t(b[i])) | uint32_t(uint8_t(b[i + 1])) << 8 |
           uint32_t(uint8_t(b[i + 2])) << 16 | uint32_t(uint8_t(b[i + 3])) << 24;
}

// A WAV file whose header was finished: the RIFF and data sizes agree with the file, and it
// holds some sound.
bool wavCompleto(const std::filesystem::path& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    if (le32(b, 4) != b.size() - 8) return false;
    for (size_t i = 12; i + 8 <= b.size();) {
        const uint32_t tam = le32(b, i + 4);
        if (b.compare(i, 4, "data") == 0) return tam > 0 && i + 8 + tam == b.size();
        i += 8 + tam + (tam & 1);
    }
    return false;
}

QAction* itemMenu(QMainWindow& v, const QString& titulo) {
    for (QAction* m : v.menuBar()->actions())
        if (m->menu())
            for (QAction* i : m->menu()->actions())
                if (i->text() == titulo) return i;
    return nullptr;
}

// The files under a folder, its subfolders' included.
QStringList archivosEn(const std::filesystem::path& carpeta) {
    QStringList r;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(carpeta, ec))
        if (!e.is_directory()) r << QString::fromStdString(e.path().string());
    return r;
}

// With a data folder of its own, a session writes nothing in the user's configuration folder.
void sinAjustesDelUsuario(const std::filesystem::path& casa) {
    const QStringList escritos = archivosEn(casa / ".config");
    comprobar(escritos.isEmpty(), "nada escrito en la configuración del usuario");
    for (const QString& a : escritos)
        std::printf("      %s\n", qPrintable(a));
}

// Turns of the event loop until `hecho` holds or `ms` have passed.
template <class F> void esperar(F hecho, int ms) {
    QElapsedTimer t;
    t.start();
    while (!hecho() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The application in this process: shown, then ended by SIGTERM while a recording runs and
// the output and preferences windows are open.
void enEsteProceso(const std::filesystem::path& raiz) {
    prepararAjustes(raiz / "datos");
    // The finished recording is not shown in a file manager.
    EntornoMotor entorno;
    entorno.mostrarArchivo = [](const std::filesystem::path&) {};
    TarvelaDJ app(std::move(entorno));
    std::filesystem::path grabacion;
    bool visible = false, cabe = false, enmarcada = false, instalado = false, mismo = false,
         cuadros = false;
    QTimer::singleShot(0, &app, [&] {
        VentanaPrincipal& v = app.ventana();
        visible = v.isVisible() && v.windowTitle() == "Tarvela DJ";
        // Once the window manager has framed it (a first start: maximised), its frame within
        // the screen's free area, and never made to need more than it.
        // The window manager frames and places it in steps of its own: what counts is where
        // it settles.
        const QRect libre = v.screen()->availableGeometry();
        esperar(
            [&] {
                return v.isMaximized() && v.frameGeometry() != v.geometry() &&
                       libre.contains(v.frameGeometry());
            },
            10000);
        enmarcada = v.frameGeometry() != v.geometry();
        cabe = libre.contains(v.frameGeometry()) && v.minimumWidth() <= libre.width() &&
               v.minimumHeight() <= libre.height();
        if (!cabe)
            std::printf("      marco %d,%d %d×%d en %d,%d %d×%d\n", v.frameGeometry().x(),
                        v.frameGeometry().y(), v.frameGeometry().width(),
                        v.frameGeometry().height(), libre.x(), libre.y(), libre.width(),
                        libre.height());
        instalado = Atajos::compartido().instalado();
        // Shown again: still the one handler (a second install would be a second filter).
        v.hide();
        v.show();
        app.mostrarPreferencias();
        app.mostrarPreferencias();
        mismo = app.conPreferencias();
        SalidaVideo::compartida().abrir(nullptr);
        // What a session keeps for next time: a zone shown or hidden, Qt's file chooser's
        // last folder.
        if (QAction* a = itemMenu(v, "Mostrar u ocultar el sampler")) a->trigger();
        dialogoArchivos({.carpetas = true, .archivos = true})->setDirectory(QDir::tempPath());
        if (QAction* a = itemMenu(v, "Grabar audio")) a->trigger();
        Motor& m = app.motor();
        if (m.archivoGrabacion()) grabacion = *m.archivoGrabacion();
        // A change whose save is still pending when the signal comes.
        m.biblioteca().nuevaPlaylist("Antes de salir", {});
        // The video frames start once the window is painted: the output gets them. The
        // signal comes after 1.5 s of recording, once it has (or after 10 s: a loaded
        // machine paints late).
        auto* espera = new QTimer(&app);
        QElapsedTimer desde;
        desde.start();
        QObject::connect(espera, &QTimer::timeout, &app, [&app, &cuadros, espera, desde] {
            cuadros = app.motor().video().ultimoBuffer(VideoMotor::Fuente::master()) != nullptr;
            if (desde.elapsed() < 1500 || (!cuadros && desde.elapsed() < 10000)) return;
            espera->stop();
            std::raise(SIGTERM);
        });
        espera->start(50);
    });
    comprobar(app.ejecutar() == 0, "SIGTERM: el bucle termina con estado 0");
    comprobar(visible, "la ventana «Tarvela DJ» se muestra");
    comprobar(enmarcada, "el gestor de ventanas le pone su marco");
    comprobar(cabe, "la ventana y su marco caben en el área libre de la pantalla");
    comprobar(instalado, "los atajos se instalan al mostrarla");
    comprobar(mismo && !app.preferencias().isVisible(), "las preferencias se cierran con ella");
    comprobar(cuadros, "la salida de video recibe cuadros tras la primera pintura");
    comprobar(!SalidaVideo::compartida().abierta(), "la salida de video se cierra con ella");
    comprobar(!app.motor().grabando(), "la grabación termina al salir");
    comprobar(!grabacion.empty() && wavCompleto(grabacion),
              "la grabación WAV queda completa y legible");
    std::ifstream f(raiz / "datos" / "biblioteca2.json");
    const std::string json((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    comprobar(json.find("Antes de salir") != std::string::npos, "la biblioteca se guarda al salir");
    sinAjustesDelUsuario(raiz / "casa");
}

// The name of a top-level window of the X server: _NET_WM_NAME, else WM_NAME.
QString nombreVentana(xcb_connection_t* c, xcb_window_t w, xcb_atom_t utf8, xcb_atom_t netNombre) {
    for (auto [atomo, tipo] :
         {std::pair{netNombre, utf8},
          std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
        auto* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, atomo, tipo, 0, 256), nullptr);
        if (!r) continue;
        const QString n = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                                            xcb_get_property_value_length(r));
        std::free(r);
        if (!n.isEmpty()) return n;
    }
    return {};
}

xcb_atom_t atomo(xcb_connection_t* c, const char* nombre) {
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nombre)), nombre),
                                    nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// Whether a mapped window of that name is under `w`: a top-level one, or one the window
// manager has put in its frame.
bool hayVentanaBajo(xcb_connection_t* c, xcb_window_t w, const QString& titulo, xcb_atom_t utf8,
                    xcb_atom_t net, int niveles) {
    auto* arbol = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!arbol) return false;
    bool hay = false;
    const xcb_window_t* hijos = xcb_query_tree_children(arbol);
    for (int i = 0; i < xcb_query_tree_children_length(arbol) && !hay; ++i) {
        auto* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, hijos[i]), nullptr);
        const bool mapeada = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        if (!mapeada) continue;
        hay = nombreVentana(c, hijos[i], utf8, net) == titulo ||
              (niveles > 1 && hayVentanaBajo(c, hijos[i], titulo, utf8, net, niveles - 1));
    }
    std::free(arbol);
    return hay;
}

bool hayVentana(const QString& titulo) {
    auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x ? x->connection() : nullptr;
    if (!c) return false;
    const xcb_atom_t utf8 = atomo(c, "UTF8_STRING"), net = atomo(c, "_NET_WM_NAME");
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    return hayVentanaBajo(c, raiz, titulo, utf8, net, 3);
}

// Openbox on the X server, as a DJ's desktop has a window manager: the frame it puts around
// the window is what must fit the screen. Its process id once it manages the screen; 0 when
// it could not be started or did not take the screen within ten seconds.
pid_t iniciarGestorVentanas() {
    const pid_t pid = ::fork();
    if (pid < 0) return 0;
    if (pid == 0) {
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    bool lista = false;
    if (c && !xcb_connection_has_error(c)) {
        const xcb_atom_t marca = atomo(c, "_NET_SUPPORTING_WM_CHECK");
        const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        for (int i = 0; i < 200 && !lista; ++i) {
            auto* r = xcb_get_property_reply(
                c, xcb_get_property(c, 0, raiz, marca, XCB_ATOM_WINDOW, 0, 1), nullptr);
            lista = r && xcb_get_property_value_length(r) > 0;
            std::free(r);
            if (!lista) ::usleep(50000);
        }
    }
    if (c) xcb_disconnect(c);
    if (lista) return pid;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return 0;
}

// How long the program may take to show its window: under ThreadSanitizer, on a loaded
// machine, several times what it needs otherwise.
#if defined(__SANITIZE_THREAD__)
constexpr int esperaVentanaMs = 240000;
#else
constexpr int esperaVentanaMs = 60000;
#endif

// The program itself: its window appears, and SIGTERM ends it with status 0, its library
// saved.
void elPrograma(const QString& programa, const std::filesystem::path& raiz) {
    prepararAjustes(raiz / "datos");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const auto poner = [&](const char* v, const std::filesystem::path& p) {
        env.insert(v, QString::fromStdString(p.string()));
    };
    poner("HOME", raiz / "casa");
    poner("XDG_CONFIG_HOME", raiz / "casa/.config");
    poner("XDG_DATA_HOME", raiz / "casa/.local/share");
    poner("XDG_CACHE_HOME", raiz / "casa/.cache");
    poner("TARVDJ_DATOS", raiz / "datos");
    env.remove("QT_QPA_PLATFORM");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(programa, {});
    comprobar(p.waitForStarted(10000), "el programa arranca");
    QElapsedTimer t;
    t.start();
    bool vista = false;
    while (!vista && t.elapsed() < esperaVentanaMs && p.state() == QProcess::Running) {
        p.waitForFinished(100);
        vista = hayVentana("Tarvela DJ");
    }
    comprobar(vista, "el programa muestra la ventana «Tarvela DJ»");
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    const bool termina = p.waitForFinished(30000);
    comprobar(termina && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
              "SIGTERM: el programa termina con estado 0");
    if (!termina) p.kill();
    comprobar(std::filesystem::exists(raiz / "datos" / "biblioteca2.json"),
              "el programa guarda la biblioteca al salir");
    sinAjustesDelUsuario(raiz / "casa");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Uso: sonda_ventana <tarvela-dj>\n");
        return 2;
    }
    char plantilla[] = "/tmp/tarvela-ventana-XXXXXX";
    const char* base = mkdtemp(plantilla);
    if (!base) return 2;
    const std::filesystem::path raiz = casa(std::filesystem::path(base) / "propio");
    casa(std::filesystem::path(base) / "programa");
    setenv("HOME", (raiz / "casa").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (raiz / "casa/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (raiz / "casa/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (raiz / "casa/.cache").c_str(), 1);
    setenv("TARVDJ_DATOS", (raiz / "datos").c_str(), 1);
    std::filesystem::create_directories(raiz / "run");
    std::filesystem::permissions(raiz / "run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (raiz / "run").c_str(), 1);
    // On the X server xvfb-run started, whatever platform the shell asks for.
    unsetenv("QT_QPA_PLATFORM");
    const pid_t gestor = iniciarGestorVentanas();
    comprobar(gestor != 0, "Openbox maneja la pantalla");
    // As the program does at its start.
    apartarAjustesQt();
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication qapp(argc, argv);
        TarvelaDJ::prepararAspecto(qapp);
        enEsteProceso(raiz);
        elPrograma(QString::fromLocal8Bit(argv[1]), std::filesystem::path(base) / "programa");
        tarvela::pruebas::retenerControladoresGL();
    }
    if (gestor) {
        ::kill(gestor, SIGTERM);
        ::waitpid(gestor, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    std::printf("%s\n", fallos ? "Hubo fallos" : "Todo correcto");
    return fallos ? 1 : 0;
}
