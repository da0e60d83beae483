/*
 * Runs a fixed sequence of engine checks on two loaded decks and turns the results into an exit
 * code. pruebaMotor makes the engine and the results object, ejecutar calls the stages in order,
 * and final pauses the decks and stops the engine. The stages share the decks and the engine's
 * settings, so moving one changes what the next starts from.
 */
#include "selftest/PruebaMotor.h"

#include "audio/SalidaAudio.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "sampler/Sampler.h"
#include "selftest/Arnes.h"
#include "selftest/Resultados.h"

#include <utility>

namespace tarvela {

namespace {

constexpr double maestroPrueba = 0.05;

// UTF-8 because QString::asprintf reads its %s arguments as UTF-8; a deck without a key shows a
// dash.
QByteArray tono(const Deck& d) {
    return d.tonoActual().value_or(QStringLiteral("-")).toUtf8();
}

} // namespace

int pruebaMotor(const QStringList& argumentos, std::FILE* salida) {
    Resultados resultados(salida);
    if (argumentos.size() < 2) {
        resultados.informar(QString::fromUtf8(usoPruebaMotor));
        return 2;
    }
    auto motor = crearMotor(maestroPrueba);
    PruebaMotor(*motor, resultados).ejecutar(argumentos[0], argumentos[1]);
    resultados.cerrar();
    return resultados.estado();
}

PruebaMotor::PruebaMotor(Motor& motor, Resultados& resultados)
    : m_(motor), r_(resultados), a_(motor.deck(0)), b_(motor.deck(1)) {}

void PruebaMotor::ejecutar(const QString& pistaA, const QString& pistaB) {
    arranque(pistaA, pistaB);
    transporte();
    loops();
    cues();
    rollos();
    sincronia();
    bombosGrabados();
    efectos();
    crossfader();
    automix();
    morph();
    vinilo();
    sampler();
    grabacionAudio();
    grabacionVideo();
    final();
}

void PruebaMotor::cambiarPrefs(const std::function<void(Preferencias&)>& cambio) {
    // Works on a copy of the whole set, so that what the change does not touch is put back as it
    // was.
    Preferencias p = m_.prefs();
    cambio(p);
    m_.ponerPrefs(p);
}

double PruebaMotor::beatOido(const Deck& deck) {
    return deck.beatEn(posicionOida(deck));
}

void PruebaMotor::arranque(const QString& pistaA, const QString& pistaB) {
    r_.ok(m_.salida().enMarcha(), QStringLiteral("motor de audio en marcha"));

    cargarPista(a_, pistaA);
    cargarPista(b_, pistaB);
    // A track that does not load is named, with the deck's reason, before the checks that
    // fail for it.
    bool cargadas = true;
    // Both loads are already under way, so waiting in turn takes at most two waits of 40 s, and a
    // failure on A still lets B be reported.
    for (const auto& [d, ruta] : {std::pair<Deck*, QString>{&a_, pistaA}, {&b_, pistaB}})
        if (!esperarCarga(*d)) {
            r_.informar(motivoSinCarga(*d, ruta));
            cargadas = false;
        }
    r_.ok(cargadas, QStringLiteral("carga de las dos pistas"));
    r_.informar(QString::asprintf("     A: %.2f BPM, %s, %.1f s · B: %.2f BPM, %s, video: %s",
                                  a_.bpm(), tono(a_).constData(), a_.duracion(), b_.bpm(),
                                  tono(b_).constData(), b_.videoURL() ? "sí" : "no"));
}

void PruebaMotor::sampler() {
    Sampler& s = m_.sampler();
    s.tocar(0, true);
    esperar(0.15);
    // The pad must still be sounding 0.15 s after it was triggered.
    r_.ok(s.sonando()[0], QStringLiteral("sampler: el pad 1 suena (") + s.pads()[0].nombre + u')');
}

void PruebaMotor::final() {
    for (const auto& d : m_.decks())
        d->pausar(false);
    m_.detenerTodo();
}

} // namespace tarvela
