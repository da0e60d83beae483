#include "selftest/Arnes.h"

#include "audio/Fallo.h"
#include "automix/Automix.h"
#include "decks/Deck.h"
#include "decks/EntornoMotor.h"
#include "decks/Motor.h"
#include "plataforma/DecodificadorMedios.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

namespace tarvela {

void esperar(double segundos) {
    if (!(segundos > 0)) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop bucle;
    const auto ms = std::chrono::milliseconds(std::llround(segundos * 1000));
    QTimer::singleShot(ms, Qt::PreciseTimer, &bucle, &QEventLoop::quit);
    bucle.exec();
}

std::unique_ptr<Motor> crearMotor(double maestro) {
    // The modes' recordings are their own, checked and deleted by them: no file manager
    // window for each one.
    EntornoMotor entorno;
    entorno.mostrarArchivo = [](const std::filesystem::path&) {};
    auto motor = std::make_unique<Motor>(std::move(entorno));
    acoplarAutomix(*motor);
    motor->ponerMaestro(maestro);
    return motor;
}

bool esperarCarga(Deck& deck) {
    using Reloj = std::chrono::steady_clock;
    const auto limite = Reloj::now() + std::chrono::duration_cast<Reloj::duration>(
                                           std::chrono::duration<double>(esperaMaximaCarga));
    while (deck.cargando() || deck.duracion() == 0 || !deck.analisis()) {
        if (!deck.cargando() && deck.mensaje()) break;
        if (Reloj::now() >= limite) break;
        esperar(0.05);
    }
    return !deck.cargando() && deck.analisis().has_value();
}

QString motivoSinCarga(const Deck& deck, const QString& ruta) {
    if (deck.mensaje()) return *deck.mensaje();
    return QStringLiteral("No terminó de cargar ") + ruta;
}

void imprimir(std::FILE* consola, const QString& texto) {
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), consola);
    std::fputc('\n', consola);
    std::fflush(consola);
}

namespace {

// Whether two paths name one file, also one that does not exist yet (through links, "." or
// "..", or a relative and an absolute path).
bool mismoArchivo(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    const auto forma = [](const std::filesystem::path& p) {
        std::error_code e;
        std::filesystem::path r = std::filesystem::weakly_canonical(p, e);
        return e ? std::filesystem::absolute(p, e).lexically_normal() : r;
    };
    return forma(a) == forma(b);
}

} // namespace

bool salidaRechazada(const QStringList& salidas, const QStringList& pistas, const char* uso,
                     std::FILE* consola) {
    for (qsizetype i = 0; i < salidas.size(); ++i) {
        const QString& salida = salidas[i];
        const std::filesystem::path s = rutaArchivo(salida);
        std::error_code ec;
        QString motivo;
        if (std::filesystem::is_directory(s, ec))
            motivo = QStringLiteral("La salida es una carpeta: ");
        for (const QString& pista : pistas)
            if (motivo.isEmpty() && std::filesystem::equivalent(s, rutaArchivo(pista), ec))
                motivo = QStringLiteral("La salida es una de las pistas: ");
        // Two outputs in one file would write over each other (the recording and its log).
        for (qsizetype j = 0; j < i; ++j)
            if (motivo.isEmpty() && mismoArchivo(s, rutaArchivo(salidas[j])))
                motivo = QStringLiteral("Dos salidas son el mismo archivo: ");
        if (motivo.isEmpty()) continue;
        imprimir(consola, motivo + salida);
        imprimir(consola, QString::fromUtf8(uso));
        return true;
    }
    return false;
}

namespace {

// Why the output's folder cannot take it; empty when it can.
QString carpetaInutil(const std::filesystem::path& salida) {
    std::filesystem::path carpeta = salida.parent_path();
    if (carpeta.empty()) carpeta = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(carpeta, ec))
        return QStringLiteral("No existe la carpeta de la salida: ");
    // Asked by making a file there: permission bits do not tell (the superuser passes them
    // where the kernel's own folders or a read-only disk still refuse).
    std::string prueba = (carpeta / ".tarvela-prueba-XXXXXX").string();
    const int f = ::mkstemp(prueba.data());
    if (f < 0) return QStringLiteral("No se puede escribir en la carpeta de la salida: ");
    ::close(f);
    ::unlink(prueba.c_str());
    return {};
}

void rechazar(std::FILE* consola, const QString& motivo, const char* uso) {
    imprimir(consola, motivo);
    imprimir(consola, QString::fromUtf8(uso));
}

} // namespace

std::optional<Grabadora::Formato> formatoDeSalidas(const QStringList& salidas,
                                                   const QStringList& pistas, const char* uso,
                                                   std::FILE* consola) {
    if (salidaRechazada(salidas, pistas, uso, consola)) return std::nullopt;
    for (const QString& salida : salidas)
        if (const QString motivo = carpetaInutil(rutaArchivo(salida)); !motivo.isEmpty()) {
            rechazar(consola, motivo + salida, uso);
            return std::nullopt;
        }
    const QString extension = QFileInfo(salidas.value(0)).suffix().toLower();
    if (extension == u"wav") return Grabadora::Formato::wav;
    if (extension == u"m4a") return Grabadora::Formato::aac;
    rechazar(consola,
             QStringLiteral("La grabación debe terminar en .wav o .m4a: ") + salidas.value(0), uso);
    return std::nullopt;
}

namespace {

// What the engine said about its recording's failure.
QString motivoGrabacion(const Motor& motor) {
    return motor.aviso().value_or(QStringLiteral("No se pudo grabar"));
}

} // namespace

bool empezarGrabacion(Motor& motor, Grabadora::Formato formato, std::FILE* consola) {
    motor.alternarGrabacion(ModoGrabacion::audio, formato);
    if (motor.grabando()) return true;
    imprimir(consola, motivoGrabacion(motor));
    return false;
}

bool entregarGrabacion(Motor& motor, const QString& salida, std::FILE* consola) {
    const auto archivo = motor.archivoGrabacion();
    // A recording that stopped by itself (a full disk) has failed.
    bool correcta = motor.grabando().has_value();
    const QMetaObject::Connection fin =
        QObject::connect(&motor, &Motor::grabacionTerminada,
                         [&](const QString&, bool bien) { correcta = correcta && bien; });
    motor.terminarGrabacion();
    QObject::disconnect(fin);
    esperar(0.5);
    if (!archivo) {
        imprimir(consola, motivoGrabacion(motor));
        return false;
    }
    std::error_code ec;
    if (correcta && reemplazarCon(*archivo, rutaArchivo(salida), &ec)) return true;
    imprimir(consola, correcta ? QStringLiteral("No se pudo guardar la grabación en ") + salida +
                                     QStringLiteral(": ") + QString::fromStdString(ec.message())
                               : motivoGrabacion(motor));
    // The recording was the run's own: it does not stay behind among the user's.
    std::filesystem::remove(*archivo, ec);
    return false;
}

std::filesystem::path rutaArchivo(const QString& ruta) {
    return std::filesystem::path(QFile::encodeName(ruta).toStdString());
}

Pista pistaDe(const QString& ruta) {
    Pista p;
    p.ruta = ruta;
    p.titulo = QFileInfo(ruta).completeBaseName();
    p.artista = QStringLiteral("Prueba");
    try {
        const DecodificadorMedios medio(rutaArchivo(ruta));
        const double d = medio.duracion();
        p.duracion = std::isfinite(d) && d > 0 ? d : 0;
        p.esVideo = medio.tieneVideo();
    } catch (const Fallo&) {
        // Not a media file: the load will fail and say so.
    }
    return p;
}

void cargarPista(Deck& deck, const QString& ruta) {
    deck.cargar(pistaDe(ruta), ModoCarga::todo);
}

std::optional<std::filesystem::path> archivoGrabando(const Motor& motor) {
    if (!motor.grabando()) return std::nullopt;
    return motor.archivoGrabacion();
}

bool reemplazarCon(const std::filesystem::path& origen, const std::filesystem::path& destino,
                   std::error_code* motivo) {
    std::error_code ec;
    // Within one file system a rename replaces the destination in one step.
    std::filesystem::rename(origen, destino, ec);
    if (ec == std::errc::cross_device_link) {
        // A copy under a name of its own beside the destination (never over another file),
        // renamed over it once whole.
        std::filesystem::path copia = destino;
        copia += ".parcial-" + std::to_string(::getpid());
        ec.clear();
        std::filesystem::copy_file(origen, copia, ec);
        if (!ec) std::filesystem::rename(copia, destino, ec);
        std::error_code otro;
        if (ec)
            std::filesystem::remove(copia, otro);
        else
            std::filesystem::remove(origen, otro);
    }
    if (ec && motivo) *motivo = ec;
    return !ec;
}

double posicionOida(const Deck& deck) {
    DeckRT& rt = deck.rt();
    return rt.candado.con([&] { return rt.posEnSalida() / rt.sr; });
}

bool variablePresente(const char* nombre) {
    return std::getenv(nombre) != nullptr;
}

} // namespace tarvela
