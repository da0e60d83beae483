/*
 * Builds four of the preferences panes by adding bound controls to a form, in the order they
 * appear on screen. Each control is given a pointer to the Preferencias field it edits, and from
 * then on it reads, writes and refreshes by itself. The functions therefore keep no state and
 * connect nothing themselves. Each returns a panel without a parent, which the caller must place
 * in a widget tree or delete.
 */
#include "app/preferencias/PanelesPrefs.h"

#include "app/preferencias/ControlesPrefs.h"
#include "audio/Rutas.h"
#include "decks/Motor.h"
#include "ui/controls/Pasos.h"

#include <QFormLayout>
#include <QLabel>

#include <array>

namespace tarvela {

namespace {

// The check box carries its own label, so it is added as a single widget across both columns of
// the form, which also gives it a parent. The field must be a bool.
void casillaPref(QFormLayout& forma, Motor& m, const QString& etiqueta, bool Preferencias::*campo) {
    forma.addRow(new CasillaPrefs(etiqueta, enlazarPreferencia(m, campo)));
}

// "±6 %" … "±75 %": the options times 100, truncated.
std::vector<FilaSelector> filasRangoPitch() {
    // The value of a row is the fraction, not the percentage: "±8 %" stores 0.08. A stored range
    // that is not listed, such as 0.12, matches no row, so the picker shows no selection and the
    // preference stays until the user picks one.
    constexpr std::array rangos{0.06, 0.08, 0.10, 0.16, 0.25, 0.50, 0.75};
    std::vector<FilaSelector> filas;
    for (double r : rangos)
        filas.push_back({QStringLiteral("±") + entero(r * 100) + QStringLiteral(" %"), r});
    return filas;
}

} // namespace

// The form belongs to the panel, so the reference stays valid for as long as the panel lives. Each
// seccionPrefs() call heads the rows added after it, so moving a row past one moves it to another
// section.
QWidget* crearPrefsGeneral(Motor& m) {
    auto* panel = new QWidget;
    QFormLayout& f = *formaPrefs(panel);

    seccionPrefs(f, QStringLiteral("Al cargar una canción"));
    casillaPref(f, m, QStringLiteral("Empezar a reproducir automáticamente"),
                &Preferencias::reproducirAlCargar);
    casillaPref(f, m, QStringLiteral("Reiniciar EQ, efectos y controles"),
                &Preferencias::reiniciarAlCargar);
    casillaPref(f, m, QStringLiteral("No cargar en un plato que está sonando"),
                &Preferencias::protegerPlatoActivo);
    casillaPref(f, m, QStringLiteral("Saltar al punto de inicio"), &Preferencias::saltarAlInicio);
    casillaPref(f, m, QStringLiteral("Auto-sync del BPM"), &Preferencias::autoSyncAlCargar);

    seccionPrefs(f, QStringLiteral("Fader Start"));
    casillaPref(f, m,
                QStringLiteral("Al mover el crossfader hacia un plato preparado, arranca solo"),
                &Preferencias::faderStart);
    casillaPref(f, m, QStringLiteral("Al subir el volumen del canal, arranca solo"),
                &Preferencias::faderStartCanal);

    seccionPrefs(f, QStringLiteral("Tempo y sync"));
    f.addRow(QStringLiteral("Rango del pitch"),
             selectorPref(m, &Preferencias::rangoPitch, filasRangoPitch()));
    casillaPref(f, m, QStringLiteral("Invertir el slider de pitch"), &Preferencias::invertirPitch);
    casillaPref(f, m, QStringLiteral("Mantener el sync en pausa o scratch"),
                &Preferencias::mantenerSyncEnPausa);
    casillaPref(f, m, QStringLiteral("Mantener el sync al cargar"),
                &Preferencias::mantenerSyncAlCargar);
    casillaPref(f, m, QStringLiteral("Cuantizar: loops y cues siempre en el beat (recomendado)"),
                &Preferencias::cuantizarLoops);
    // The last argument is the slider's upper end in seconds. It limits what the user can set
    // here, not what may already be stored.
    f.addRow(QStringLiteral("Arranque (vinilo)"),
             new SegundosPrefs(enlazarPreferencia(m, &Preferencias::tiempoArranque), 3));
    f.addRow(QStringLiteral("Frenado (vinilo)"),
             new SegundosPrefs(enlazarPreferencia(m, &Preferencias::tiempoFrenado), 3));

    seccionPrefs(f, QStringLiteral("Tonalidad"));
    // The row texts are the enumeration's raw values, so changing a raw value also changes what
    // the user reads. The row values are case numbers, which deVariante() casts back to the
    // enumeration.
    f.addRow(QStringLiteral("Notación"),
             selectorPref(m, &Preferencias::notacion, filasCrudas<NotacionTono>()));
    return panel;
}

QWidget* crearPrefsMezcla(Motor& m) {
    auto* panel = new QWidget;
    QFormLayout& f = *formaPrefs(panel);
    f.addRow(QStringLiteral("Curva del crossfader"),
             selectorPref(m, &Preferencias::curva, filasCrudas<CurvaCrossfader>()));
    casillaPref(f, m, QStringLiteral("Auto Gain (iguala el volumen de las canciones)"),
                &Preferencias::autoGain);
    casillaPref(f, m, QStringLiteral("Limitador de audio (evita saturar)"),
                &Preferencias::limitador);
    // A bool field offered as two named choices instead of a check box. The row values must be
    // bools, the type aVariante() gives for this field, so that refrescar() finds the row for the
    // stored value.
    f.addRow(QStringLiteral("Efectos"), selectorPref(m, &Preferencias::fxPostFader,
                                                     {{QStringLiteral("Pre-Fader"), false},
                                                      {QStringLiteral("Post-Fader"), true}}));
    return panel;
}

QWidget* crearPrefsGrabacionVideo(Motor& m) {
    auto* panel = new QWidget;
    QFormLayout& f = *formaPrefs(panel);
    f.addRow(QStringLiteral("Formato de grabación de audio"),
             selectorPref(m, &Preferencias::formatoGrabacion, filasCrudas<Grabadora::Formato>()));
    // The text is made from the number at hand: 0 reads "Parar la grabación: nunca", and 45 reads
    // "Parar la grabación tras 45 min". Only exactly 0 means never; any other value takes the
    // second text.
    f.addRow(new Pasos(enlazarPreferencia(m, &Preferencias::pararGrabacionMin), 0, 480, 15,
                       [](double v) {
                           return v == 0 ? QStringLiteral("Parar la grabación: nunca")
                                         : QStringLiteral("Parar la grabación tras ") + entero(v) +
                                               QStringLiteral(" min");
                       }));
    // The folder is read once, when the pane is made; the note does not follow a later change.
    f.addRow(notaPrefs(QStringLiteral("Las grabaciones se guardan en ") +
                       QString::fromStdString(Rutas::grabaciones().string())));
    f.addRow(QStringLiteral("Calidad del video"),
             selectorPref(m, &Preferencias::calidadVideo, filasCrudas<CalidadVideo>()));
    f.addRow(notaPrefs(QStringLiteral("1280 × 720 es más ligero (recomendado en equipos "
                                      "modestos). 1920 × 1080 para proyectores Full HD.")));
    return panel;
}

QWidget* crearPrefsApariencia(Motor& m) {
    auto* panel = new QWidget;
    QFormLayout& f = *formaPrefs(panel);
    f.addRow(QStringLiteral("Colores de la onda"),
             selectorPref(m, &Preferencias::colorOnda, filasCrudas<ColorOnda>()));
    casillaPref(f, m, QStringLiteral("Atenuar el plato inactivo"), &Preferencias::atenuarInactivo);
    f.addRow(QStringLiteral("Vinilo"),
             selectorPref(m, &Preferencias::vinilo, filasCrudas<EstiloVinilo>()));
    casillaPref(f, m, QStringLiteral("Marca de cinta en el vinilo"), &Preferencias::marcaCinta);
    // The size is written into the control's own text, as in "Letra de la biblioteca: 13 pt", so
    // the row has no separate label. The row height below works the same way.
    f.addRow(new Pasos(enlazarPreferencia(m, &Preferencias::tamanoLetra), 10, 18, 1, [](double v) {
        return QStringLiteral("Letra de la biblioteca: ") + entero(v) + QStringLiteral(" pt");
    }));
    f.addRow(new Pasos(enlazarPreferencia(m, &Preferencias::altoFila), 18, 40, 2, [](double v) {
        return QStringLiteral("Alto de fila: ") + entero(v) + QStringLiteral(" pt");
    }));
    return panel;
}

} // namespace tarvela
