#include "selftest/Arnes.h"

#include "audio/Fallo.h"
#include "decks/Deck.h"
#include "decks/EntornoMotor.h"
#include "decks/Motor.h"
#include "plataforma/DecodificadorMedios.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <system_error>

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

bool salidaRechazada(const QStringList& salidas, const QStringList& pistas, const char* uso,
                     std::FILE* consola) {
    for (const QString& salida : salidas) {
        const std::filesystem::path s = rutaArchivo(salida);
        std::error_code ec;
        QString motivo;
        if (std::filesystem::is_directory(s, ec))
            motivo = QStringLiteral("La salida es una carpeta: ");
        for (const QString& pista : pistas)
            if (motivo.isEmpty() && std::filesystem::equivalent(s, rutaArchivo(pista), ec))
                motivo = QStringLiteral("La salida es una de las pistas: ");
        if (motivo.isEmpty()) continue;
        imprimir(consola, motivo + salida);
        imprimir(consola, QString::fromUtf8(uso));
        return true;
    }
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

bool reemplazarCon(const std::filesystem::path& origen, const std::filesystem::path& destino) {
    std::error_code ec;
    std::filesystem::remove(destino, ec);
    std::filesystem::rename(origen, destino, ec);
    if (!ec) return true;
    // Another file system: copy, then remove the original only once the copy is whole.
    ec.clear();
    std::filesystem::copy_file(origen, destino, std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec) {
        std::filesystem::remove(destino, ec);
        return false;
    }
    std::filesystem::remove(origen, ec);
    return true;
}

double posicionOida(const Deck& deck) {
    DeckRT& rt = deck.rt();
    return rt.candado.con([&] { return rt.posEnSalida() / rt.sr; });
}

bool variablePresente(const char* nombre) {
    return std::getenv(nombre) != nullptr;
}

} // namespace tarvela
