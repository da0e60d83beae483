#include "ui/mixer/CanalMezcla.h"

#include "decks/Deck.h"
#include "decks/MezclaPlato.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Color.h"
#include "ui/controls/Fader.h"
#include "ui/controls/Perilla.h"
#include "ui/controls/VumetroPlato.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/Segmentos.h"
#include "ui/decks/rotulo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int separacionCanalMezcla = 3;
constexpr int altoMinimoFaderCanal = 50;
constexpr int anchoLadoCrossfader = 62;

} // namespace

CanalMezcla::CanalMezcla(Deck& deck, QWidget* padre) : CanalComun(deck, {}, padre), deck_(&deck) {
    setFixedWidth(ancho);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    MezclaPlato& m = deck.mezcla();
    QPointer<MezclaPlato> pm(&m);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(separacionCanalMezcla);
    columna->addWidget(&numero(), 0, Qt::AlignHCenter);

    // The knob shows −1 … +1 for −12 … +12 dB; neither rounded nor clamped here.
    ganancia_ = new Perilla(
        u"GAIN"_s,
        enlazar(&m, &MezclaPlato::gananciaDB, &MezclaPlato::ponerGananciaDB)
            .mapeado([](double db) { return db / 12; }, [](double v) { return v * 12; }),
        {.bipolar = true, .color = Color::blanco, .tamano = 23});
    columna->addWidget(ganancia_, 0, Qt::AlignHCenter);

    autoGain_ = rotulo(textoAutoGain(0), 7.5, Color::conOpacidad(Color::verde, 0.9));
    QFont f = dibujo::fuenteFija(7.5);
    f.setBold(true);
    autoGain_->setFont(f);
    autoGain_->setAlignment(Qt::AlignCenter);
    autoGain_->setToolTip(ayudaAutoGain);
    // Laid out while hidden, so that the knobs below never move when auto gain comes and goes.
    QSizePolicy sp = autoGain_->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    autoGain_->setSizePolicy(sp);
    columna->addWidget(autoGain_, 0, Qt::AlignHCenter);

    for (Perilla* p : {&agudos(), &medios(), &bajos(), &filtro()})
        columna->addWidget(p, 0, Qt::AlignHCenter);

    auriculares().setToolTip(ayudaAuriculares);
    columna->addWidget(&auriculares(), 0, Qt::AlignHCenter);

    QWidget* contenedor = filaFader(&fader(), &vumetro());
    contenedor->setMinimumHeight(altoMinimoFaderCanal);
    contenedor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    columna->addWidget(contenedor, 1);

    lado_ = new Segmentos({u"L"_s, u"T"_s, u"R"_s},
                          Enlace<int>([pm] { return pm ? int(pm->asignacion()) : 0; },
                                      [pm](int k) {
                                          if (pm) pm->ponerAsignacion(AsignacionCrossfader(k));
                                      },
                                      cambiosDe(&m)),
                          [] {
                              EstiloBoton e = Segmentos::mini();
                              e.ancho = 20;
                              return e;
                          }());
    // Three segments of 20 with 1 between them: the picker's 62.
    lado_->layout()->setSpacing(1);
    lado_->setToolTip(ayudaLado);
    columna->addWidget(lado_, 0, Qt::AlignHCenter);

    connect(&m, &MezclaPlato::cambio, this, [this] { refrescar(); });
    refrescar();
}

QString CanalMezcla::textoAutoGain(double db) {
    return QString::asprintf("AUTO %+.1f dB", db);
}

void CanalMezcla::refrescar() {
    if (!deck_) return;
    const MezclaPlato& m = deck_->mezcla();
    const QString t = textoAutoGain(m.autoGainDB());
    if (t != autoGain_->text()) autoGain_->setText(t);
    autoGain_->setVisible(m.autoGainActivo());
    lado_->refrescar();
}

} // namespace tarvela
