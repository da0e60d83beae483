/*
 * Shows the audio preferences as a form of pickers over a device list held in dispositivos_. The
 * list comes from the engine's audio provider; llenar() turns it into rows, and each picker reads
 * and writes its own preference. A preference change from anywhere runs mostrarAuriculares(),
 * which shows or hides the headphone device row. The form has to exist before that first runs.
 */
#include "app/preferencias/ControlesPrefs.h"
#include "app/preferencias/PanelesPrefs.h"
#include "audio/Dispositivos.h"
#include "decks/Motor.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace tarvela {

namespace {

enum class FiltroDispositivo { salidas, entradas };

// The picker's rows: the first, then each device of the list that has outputs (or inputs),
// in list order, selecting its uid.
std::vector<FilaSelector> filasDispositivos(const std::vector<DispositivoAudio>& lista,
                                            const QString& primera, FiltroDispositivo filtro,
                                            bool conCanales) {
    // The first row carries an empty QString in place of a uid, and it is there even when no
    // device passes the filter.
    std::vector<FilaSelector> filas{{primera, QString()}};
    for (const DispositivoAudio& d : lista) {
        // The channel count in the wanted direction decides: a device with 2 inputs and 0 outputs
        // is offered as a microphone but not as an output.
        const int n = filtro == FiltroDispositivo::salidas ? d.salidas : d.entradas;
        if (n <= 0) continue;
        QString texto = QString::fromStdString(d.nombre);
        if (conCanales) texto += QStringLiteral(" (%1 canales)").arg(n);
        filas.push_back({texto, QString::fromStdString(d.uid)});
    }
    return filas;
}

} // namespace

// The device pickers start without rows, which llenar() adds once the form is built. No control
// has a parent here; adding it to the form makes this pane its owner. The engine is kept by
// reference and must outlive the pane.
AudioPrefs::AudioPrefs(Motor& m, QWidget* padre)
    : QWidget(padre), motor_(m), dispositivos_(Dispositivos::todos(m.proveedorAudio())),
      salida_(selectorPref(m, &Preferencias::dispositivoSalida, {})),
      preescucha_(selectorPref(m, &Preferencias::preescucha, filasCrudas<ModoPreescucha>())),
      auriculares_(selectorPref(m, &Preferencias::dispositivoAuriculares, {})),
      mic_(selectorPref(m, &Preferencias::dispositivoMic, {})),
      buscar_(new QPushButton(QStringLiteral("Volver a buscar dispositivos"))) {
    QFormLayout& f = *formaPrefs(this);
    f.addRow(QStringLiteral("Salida principal"), salida_);
    f.addRow(QStringLiteral("Preescucha (auriculares)"), preescucha_);
    f.addRow(QStringLiteral("Dispositivo de auriculares"), auriculares_);
    f.addRow(QStringLiteral("Micrófono"), mic_);
    f.addRow(buscar_);
    f.addRow(notaPrefs(QStringLiteral(
        "Split Cue manda los auriculares al canal izquierdo y el master al derecho (con un "
        "cable divisor). Con otro dispositivo (por ejemplo, unos auriculares USB o Bluetooth) "
        "la preescucha sale por él.")));
    llenar();
    mostrarAuriculares();
    connect(buscar_, &QPushButton::clicked, this, &AudioPrefs::volverABuscar);
    connect(&m, &Motor::prefsCambiadas, this, &AudioPrefs::mostrarAuriculares);
}

bool AudioPrefs::conAuriculares() const {
    return motor_.prefs().preescucha == ModoPreescucha::dispositivo;
}

void AudioPrefs::volverABuscar() {
    // The stored uids are not touched. If a chosen device has gone, its picker shows no selection,
    // and a later search that finds the same uid selects it again.
    dispositivos_ = Dispositivos::todos(motor_.proveedorAudio());
    llenar();
}

void AudioPrefs::llenar() {
    salida_->ponerFilas(filasDispositivos(dispositivos_, QStringLiteral("La del sistema"),
                                          FiltroDispositivo::salidas, true));
    auriculares_->ponerFilas(filasDispositivos(dispositivos_, QStringLiteral("Elegir…"),
                                               FiltroDispositivo::salidas, false));
    mic_->ponerFilas(filasDispositivos(dispositivos_, QStringLiteral("El del sistema"),
                                       FiltroDispositivo::entradas, false));
}

void AudioPrefs::mostrarAuriculares() {
    // Hides the label together with the picker. The stored headphone device stays as it was, so it
    // is selected again when the row returns.
    if (auto* f = qobject_cast<QFormLayout*>(layout()))
        f->setRowVisible(auriculares_, conAuriculares());
}

} // namespace tarvela
