#include "app/captura/CapturaInterfaz.h"

#include "app/ventana/Principal.h"
#include "automix/Automix.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "selftest/Arnes.h"
#include "ui/decks/VistaOnda.h"
#include "video/CapasVideo.h"
#include "video/imagen/BufferBGRA.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace tarvela {

namespace {

constexpr double maestroCaptura = 0;
// Seconds the engine and then the window are left to run before anything is taken.
constexpr double esperaCaptura = 2.0;
constexpr int movimientosCaptura = 120;
// The whole window repainted costs tens of milliseconds where it holds a GL view drawn in
// software: its moves stop after this time, so the mode takes about as long as it did.
constexpr double segundosRedibujoCompleto = 1.0;
constexpr int cuadrosOndaCaptura = 200;
constexpr double escalaCaptura = 2;

// The video engine's outputs, with the label each picture's name takes.
struct SalidaVideoCaptura {
    const char* etiqueta;
    VideoMotor::Fuente fuente;
};
constexpr SalidaVideoCaptura salidasVideoCaptura[] = {
    {"master", VideoMotor::Fuente::master()},
    {"plato1", VideoMotor::Fuente::plato(0)},
    {"plato2", VideoMotor::Fuente::plato(1)},
};

// The waveform views timed, with the label of their line.
struct OndaCaptura {
    const char* etiqueta;
    VistaOnda::Tipo tipo;
};
constexpr OndaCaptura ondasCaptura[] = {
    {"onda ampliada", VistaOnda::Tipo::detalle},
    {"vista general", VistaOnda::Tipo::general},
};

std::optional<QString> variableCaptura(const char* nombre) {
    if (!variablePresente(nombre)) return std::nullopt;
    return qEnvironmentVariable(nombre);
}

// A decimal number cut to whole pixels, when it is one within 1 … tamanoMaximoCaptura.
std::optional<int> ladoCaptura(const QString& texto) {
    bool ok = false;
    const double v = QLocale::c().toDouble(texto, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    if (v < 1 || v >= tamanoMaximoCaptura + 1) return std::nullopt;
    return int(v);
}

bool esNumeroCaptura(const QString& texto) {
    bool ok = false;
    const double v = QLocale::c().toDouble(texto, &ok);
    return ok && std::isfinite(v);
}

using RelojCaptura = std::chrono::steady_clock;

double msDesde(RelojCaptura::time_point t0, int veces) {
    const std::chrono::duration<double, std::milli> d = RelojCaptura::now() - t0;
    return d.count() / veces;
}

void imprimirMedida(std::FILE* consola, const char* formato, double ms) {
    imprimir(consola, QString::asprintf(formato, ms));
}

// Writes the picture as PNG, whole or not at all; why it could not, otherwise.
std::optional<QString> guardarPNG(const QImage& imagen, const QString& ruta) {
    QSaveFile archivo(ruta);
    if (archivo.open(QIODevice::WriteOnly) && imagen.save(&archivo, "PNG") && archivo.commit())
        return std::nullopt;
    return archivo.errorString().isEmpty() ? QStringLiteral("no se pudo escribir la imagen")
                                           : archivo.errorString();
}

bool guardarImagenCaptura(std::FILE* consola, const QImage& imagen, const QString& ruta) {
    const auto fallo = guardarPNG(imagen, ruta);
    if (fallo)
        imprimir(consola, QStringLiteral("No se pudo guardar la imagen %1: %2").arg(ruta, *fallo));
    return !fallo;
}

// A copy of the output's latest frame; none before the first.
QImage imagenSalidaVideo(const VideoMotor& video, VideoMotor::Fuente fuente) {
    const std::shared_ptr<const BufferBGRA> b = video.ultimoBuffer(fuente);
    if (!b) return {};
    // Premultiplied B, G, R, A bytes: what this format holds on a little-endian machine.
    return QImage(b->datos(), b->ancho(), b->alto(), qsizetype(b->paso()),
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

// One pass of what the window does on its own: pending events handled once, layouts done,
// then the parts marked for redrawing painted and shown at once.
void redibujarCaptura(QWidget& ventana) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QEvent pedido(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&ventana, &pedido);
}

} // namespace

RedibujoCompleto redibujarVentanaCompleta(QWidget& ventana, const std::function<void()>& anunciar,
                                          int movimientos, double segundos) {
    const auto t0 = RelojCaptura::now();
    const auto fin = t0 + std::chrono::duration<double>(segundos);
    int hechos = 0;
    while (hechos < movimientos) {
        anunciar();
        ventana.update();
        redibujarCaptura(ventana);
        ++hechos;
        if (RelojCaptura::now() >= fin) break;
    }
    return {msDesde(t0, std::max(hechos, 1)), hechos};
}

namespace {

// The scene of a typical set: deck 1 looping with an echo, deck 2 pitched up with its
// bass down and its treble cut, the crossfader towards deck 1.
void prepararEscena(Motor& m) {
    Deck& a = m.deck(0);
    a.buscar(40);
    a.fijarHotCue(0);
    a.buscar(46);
    a.fijarHotCue(1);
    a.buscar(47);
    a.reproducir();
    a.autoLoop(4);
    Deck::SlotsFX fx = a.fx();
    fx[0].nombre = QStringLiteral("Echo");
    fx[0].activo = true;
    fx[1].nombre = QStringLiteral("Flanger");
    a.ponerFx(fx);

    Deck& b = m.deck(1);
    b.buscar(12);
    b.ponerPitch(0.032);
    b.ponerBajos(-0.4);
    b.ponerKillAgudos(true);
    b.reproducir();

    m.ponerCrossfader(-0.3);
    if (variablePresente("CAPTURA_TEXTO")) {
        CapaTexto capa;
        capa.texto = QString::fromUtf8(textoMuestraCaptura);
        m.video().ponerCapasTexto({capa});
        m.ponerTransicionVideo(TransicionVideo::cube);
        m.ponerCrossfader(0.1);
    }
}

} // namespace

ArgumentosCaptura ordenarArgumentosCaptura(const QStringList& argumentos) {
    ArgumentosCaptura r;
    for (const QString& a : argumentos) {
        if (!a.isEmpty() && QFileInfo::exists(a))
            r.pistas.append(a);
        else if (const auto d = desdeValorCrudo<Disposicion>(QStringView(a)))
            r.disposiciones.push_back(*d);
    }
    return r;
}

QSize tamanoCaptura(const std::optional<QString>& valor) {
    if (!valor) return tamanoCapturaPorDefecto;
    QStringList numeros;
    for (const QString& pieza : valor->split(u'x', Qt::SkipEmptyParts))
        if (esNumeroCaptura(pieza)) numeros.append(pieza);
    if (numeros.size() != 2) return tamanoCapturaPorDefecto;
    const auto ancho = ladoCaptura(numeros[0]);
    const auto alto = ladoCaptura(numeros[1]);
    if (!ancho || !alto) return tamanoCapturaPorDefecto;
    return {*ancho, *alto};
}

QSize tamanoOndaCaptura(const std::optional<QString>& ancho, const std::optional<QString>& alto) {
    const auto lado = [](const std::optional<QString>& v, int porDefecto) {
        const auto n = v ? ladoCaptura(*v) : std::nullopt;
        return n.value_or(porDefecto);
    };
    return {lado(ancho, tamanoOndaPorDefecto.width()), lado(alto, tamanoOndaPorDefecto.height())};
}

QString rutaImagenVideo(const QString& imagen, const QString& etiqueta) {
    const QString sufijo = QStringLiteral(".png");
    const QString base = imagen.endsWith(sufijo) ? imagen.chopped(sufijo.size()) : imagen;
    return base + u'-' + etiqueta + sufijo;
}

QImage imagenVentana(QWidget& ventana) {
    const QSize tamano = ventana.size() * escalaCaptura;
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    if (imagen.isNull()) return imagen;
    imagen.setDevicePixelRatio(escalaCaptura);
    imagen.fill(Qt::transparent);
    ventana.render(&imagen);
    return imagen;
}

int capturaInterfaz(const QString& imagen, const QStringList& argumentos, std::FILE* consola) {
    const ArgumentosCaptura args = ordenarArgumentosCaptura(argumentos);
    QStringList salidas{imagen};
    for (const SalidaVideoCaptura& s : salidasVideoCaptura)
        salidas.append(rutaImagenVideo(imagen, QString::fromLatin1(s.etiqueta)));
    if (salidaRechazada(salidas, args.pistas, usoCaptura, consola)) return 2;

    auto motor = crearMotor(maestroCaptura);
    Motor& m = *motor;

    if (!args.disposiciones.empty()) m.ponerDisposicion(args.disposiciones.front());

    const qsizetype cargadas = std::min<qsizetype>(args.pistas.size(), 2);
    for (qsizetype i = 0; i < cargadas; ++i)
        cargarPista(m.deck(int(i)), args.pistas[i]);
    for (qsizetype i = 0; i < cargadas; ++i)
        esperarCarga(m.deck(int(i)));

    if (m.deck(0).duracion() > 0) prepararEscena(m);
    if (variablePresente("CAPTURA_AUTOMIX")) automixDe(m).ponerActivo(true);
    esperar(esperaCaptura);

    // The window stays behind every other and never takes the focus.
    Principal ventana(m);
    ventana.setWindowTitle(QStringLiteral("Tarvela DJ"));
    ventana.setAttribute(Qt::WA_ShowWithoutActivating);
    ventana.setGeometry(QRect(QPoint(0, 0), tamanoCaptura(variableCaptura("CAPTURA_TAM"))));
    ventana.show();
    // Off screen there is nothing to be behind (and the platform says so on standard error).
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) ventana.lower();
    esperar(esperaCaptura);

    for (const SalidaVideoCaptura& s : salidasVideoCaptura) {
        const QImage cuadro = imagenSalidaVideo(m.video(), s.fuente);
        if (!cuadro.isNull())
            guardarImagenCaptura(consola, cuadro,
                                 rutaImagenVideo(imagen, QString::fromLatin1(s.etiqueta)));
    }

    redibujarCaptura(ventana);
    auto t0 = RelojCaptura::now();
    for (int i = 0; i < movimientosCaptura; ++i) {
        m.ponerCrossfader((i % 60) / 100.0 - 0.3);
        redibujarCaptura(ventana);
    }
    imprimirMedida(consola, "Mover el crossfader: %.2f ms por movimiento",
                   msDesde(t0, movimientosCaptura));

    const RedibujoCompleto completo = redibujarVentanaCompleta(
        ventana, [&m] { emit m.cambio(); }, movimientosCaptura, segundosRedibujoCompleto);
    imprimirMedida(consola, "(Antes, redibujando toda la ventana: %.2f ms por movimiento)",
                   completo.ms);

    const QSize onda = tamanoOndaCaptura(variableCaptura("ONDA_W"), variableCaptura("ONDA_H"));
    for (const OndaCaptura& o : ondasCaptura) {
        VistaOnda vista;
        vista.setGeometry(QRect(QPoint(0, 0), onda));
        vista.ponerDeck(&m.deck(0));
        vista.ponerTipo(o.tipo);
        QImage lienzo(onda * escalaCaptura, QImage::Format_ARGB32_Premultiplied);
        if (lienzo.isNull()) {
            imprimir(consola, QStringLiteral("No se pudo dibujar la %1: no hay memoria para una "
                                             "imagen de %2 × %3")
                                  .arg(QString::fromLatin1(o.etiqueta))
                                  .arg(lienzo.width())
                                  .arg(lienzo.height()));
            continue;
        }
        lienzo.setDevicePixelRatio(escalaCaptura);
        t0 = RelojCaptura::now();
        for (int i = 0; i < cuadrosOndaCaptura; ++i)
            vista.render(&lienzo);
        imprimir(consola, QString::asprintf("Dibujar %s: %.2f ms por cuadro", o.etiqueta,
                                            msDesde(t0, cuadrosOndaCaptura)));
    }

    redibujarCaptura(ventana);
    const QImage final = imagenVentana(ventana);
    int estado = 0;
    if (final.isNull()) {
        imprimir(consola, QStringLiteral("No se pudo guardar la imagen %1: no hay memoria para "
                                         "una imagen de %2 × %3")
                              .arg(imagen)
                              .arg(ventana.width() * 2)
                              .arg(ventana.height() * 2));
        estado = 1;
    } else if (!guardarImagenCaptura(consola, final, imagen)) {
        estado = 1;
    }

    for (const auto& d : m.decks())
        d->pausar(false);
    // Nothing of the engine may still run while the process ends: the sound stops here.
    m.detenerTodo();
    return estado;
}

} // namespace tarvela
