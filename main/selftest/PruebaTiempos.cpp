#include "selftest/PruebaTiempos.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "selftest/Arnes.h"
#include "selftest/Verdad.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tarvela {

namespace {

constexpr double maestroTiempos = 0.02;
// Positions measured in each track.
constexpr int puntos = 10;

// The heard positions right before and right after a jump of the deck's jump size in
// `sentido`. When the output renders a block between the two readings, the second is traced
// from that block's own timing against the clock, which can be a block off on a busy machine:
// such a pair is jumped back and read again, a few times at most.
std::pair<double, double> posicionesAlrededorDelSalto(Deck& a, int sentido) {
    std::pair<double, double> p;
    for (int intento = 0; intento < 5; ++intento) {
        if (intento > 0) a.saltar(-sentido);
        const int64_t bloque = a.cuadrosSalida();
        p.first = a.posicionAhora();
        a.saltar(sentido);
        p.second = a.posicionAhora();
        if (a.cuadrosSalida() == bloque) break;
    }
    return p;
}

// The measures at one position of deck A, raising the table's worst values.
void medir(Deck& a, const Verdad& v, TablaErrores& errores) {
    const auto anotar = [&](const QString& etiqueta, double ms) {
        double& peor = errores[etiqueta];
        peor = std::max(peor, ms);
    };
    for (const int n : {4, 8, 16, 32}) {
        a.autoLoop(n);
        esperar(0.02);
        const double e = v.vt(v.vb(a.loopIni()) + n);
        anotar(QStringLiteral("loop %1").arg(n), std::abs(a.loopFin() - e) * 1000);
        a.loopOff();
    }
    // No wait from here on: each value is read right after its operation.
    a.autoLoop(16);
    a.loopMitad();
    anotar(QStringLiteral("½ (16→8)"), std::abs(a.loopFin() - v.vt(v.vb(a.loopIni()) + 8)) * 1000);
    a.loopDoble();
    a.loopDoble();
    anotar(QStringLiteral("×2 (8→32)"),
           std::abs(a.loopFin() - v.vt(v.vb(a.loopIni()) + 32)) * 1000);

    a.loopOff();
    a.ponerSaltoBeats(16);
    const auto [p0, p1] = posicionesAlrededorDelSalto(a, 1);
    anotar(QStringLiteral("salto 16"), std::abs(p1 - v.vt(v.vb(p0) + 16)) * 1000);
    const auto [q1, p2] = posicionesAlrededorDelSalto(a, -1);
    anotar(QStringLiteral("salto −16"), std::abs(p2 - v.vt(v.vb(q1) - 16)) * 1000);
    esperar(0.05);
    a.pausar(false);
}

// Measures one track on deck A and prints its lines; its worst loop-end error, none when it
// could not be measured (said on `salida`).
std::optional<double> medirPista(Deck& a, const QString& ruta, const Verdad& verdad,
                                 std::FILE* salida) {
    const QString nombre = QFileInfo(ruta).fileName();
    imprimir(salida, QStringLiteral("… ") + nombre);
    cargarPista(a, ruta);
    if (!esperarCarga(a)) {
        imprimir(salida, QStringLiteral("no cargó ") + ruta);
        return std::nullopt;
    }
    const auto nota = corregirOctava(
        verdad.bpm, [&] { return a.bpm(); }, [&] { a.mitadBPM(); }, [&] { a.dobleBPM(); });
    if (!nota) {
        imprimir(salida, QStringLiteral("   ½/×2 no corrigió la octava"));
        return std::nullopt;
    }

    TablaErrores errores;
    const double tramo = std::min(a.duracion(), 390.0) - 60;
    for (int k = 0; k < puntos; ++k) {
        a.loopOff();
        a.buscar(tramo * k / puntos + 15);
        a.reproducir();
        esperar(0.35);
        medir(a, verdad, errores);
    }
    double peor = 0;
    for (const auto& [etiqueta, ms] : errores)
        if (esEtiquetaLoop(etiqueta)) peor = std::max(peor, ms);
    const bool fijo = a.rejilla() && a.rejilla()->tempoFijo();
    imprimir(salida, lineaTiempos(nombre, verdad.bpm, a.bpm(), fijo, *nota, errores));
    return peor;
}

} // namespace

std::optional<QString> corregirOctava(double verdad, const std::function<double()>& bpm,
                                      const std::function<void()>& mitad,
                                      const std::function<void()>& doble) {
    QString nota;
    const double alto = 1.5 * verdad;
    for (int i = 0; i < 3; ++i)
        if (bpm() > alto) {
            mitad();
            nota = QStringLiteral(" · corregido con ½");
        }
    const double bajo = verdad / 1.5;
    for (int i = 0; i < 3; ++i)
        if (bpm() < bajo) {
            doble();
            nota = QStringLiteral(" · corregido con ×2");
        }
    if (bpm() > alto || bpm() < bajo) return std::nullopt;
    return nota;
}

bool esEtiquetaLoop(const QString& etiqueta) {
    return etiqueta.startsWith(QStringLiteral("loop")) || etiqueta.startsWith(u'½') ||
           etiqueta.startsWith(u'×');
}

QString lineaTiempos(const QString& nombre, double verdad, double detectado, bool tempoFijo,
                     const QString& nota, const TablaErrores& errores) {
    QString r = nombre.leftJustified(30) +
                QString::asprintf(" verdad %7.3f · detectado %.3f (%s)", verdad, detectado,
                                  tempoFijo ? "tempo fijo" : "tempo variable") +
                nota + QStringLiteral(" · ");
    QStringList partes;
    double peor = 0;
    for (const auto& [etiqueta, ms] : errores) {
        partes.append(etiqueta + QString::asprintf(" %.2f ms", ms));
        peor = std::max(peor, ms);
    }
    return r + partes.join(QStringLiteral(" · ")) + QString::asprintf(" · peor %.2f ms", peor);
}

int pruebaTiempos(const QStringList& pistas, std::FILE* salida, std::FILE* errores) {
    // Each line shows as soon as it is known: a measurement takes minutes.
    std::setvbuf(salida, nullptr, _IONBF, 0);
    // The tracks there is something to measure on, found before the engine is made: for none
    // it would make its folders and library for nothing.
    std::vector<std::pair<QString, Verdad>> medibles;
    for (const QString& ruta : pistas) {
        // A path that names no file is a mistake to tell, not a track without its truth.
        if (const QFileInfo archivo(ruta); !archivo.isFile() || !archivo.isReadable()) {
            imprimir(errores, (archivo.exists() ? QStringLiteral("No se puede leer la pista ")
                                                : QStringLiteral("No existe la pista ")) +
                                  ruta);
            continue;
        }
        if (auto verdad = Verdad::leer(Verdad::archivoDe(rutaArchivo(ruta))))
            medibles.emplace_back(ruta, std::move(*verdad));
    }
    int medidas = 0;
    double peorTodas = 0;
    if (!medibles.empty()) {
        auto motor = crearMotor(maestroTiempos);
        Deck& a = motor->deck(0);
        for (const auto& [ruta, verdad] : medibles)
            if (const auto peor = medirPista(a, ruta, verdad, salida)) {
                peorTodas = std::max(peorTodas, *peor);
                ++medidas;
            }
        motor->detenerTodo();
    }
    // No figure stands for a measurement that was not made.
    if (medidas == 0) {
        imprimir(errores, QStringLiteral("No se midió ninguna pista."));
        return 1;
    }
    imprimir(salida, QString::asprintf("Peor error de final de loop en todas: %.2f ms", peorTodas));
    return 0;
}

} // namespace tarvela
