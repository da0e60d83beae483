/*
 * Completes the shared controls with gain, auto-gain reading and crossfader side, and arranges
 * them in a two-column grid. The widgets are created once; a change of form only places and sizes
 * them again, so their bindings survive it. Edits go straight to the deck's MezclaPlato, and its
 * change signal brings back the reading and the side through refrescar.
 */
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

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int separacionCanalMezcla = 3;
constexpr int altoMinimoFaderCanal = 50;
constexpr int anchoLadoCrossfader = 62;
// Two by two: the knobs and the headphone button smaller, so that a pair fits the strip.
constexpr qreal perillaPares = 20;
constexpr int anchoAuricularesPares = 28;
constexpr qreal perillaGanancia = 23;
constexpr qreal perillaEcualizador = 24;
constexpr int anchoAuriculares = 34;

} // namespace

// Uses the default sizes of MedidasCanal; disponer then sets the knob and headphone button sizes
// for the form. On the gain knob, +6 dB stands at 0.5, and 0.5 is written back as 6 dB.
CanalMezcla::CanalMezcla(Deck& deck, QWidget* padre) : CanalComun(deck, {}, padre), deck_(&deck) {
    setFixedWidth(ancho);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    MezclaPlato& m = deck.mezcla();
    QPointer<MezclaPlato> pm(&m);

    rejilla_ = new QGridLayout(this);
    rejilla_->setContentsMargins(0, 0, 0, 0);
    rejilla_->setSpacing(separacionCanalMezcla);

    // The knob shows −1 … +1 for −12 … +12 dB; neither rounded nor clamped here.
    ganancia_ = new Perilla(
        u"GAIN"_s,
        enlazar(&m, &MezclaPlato::gananciaDB, &MezclaPlato::ponerGananciaDB)
            .mapeado([](double db) { return db / 12; }, [](double v) { return v * 12; }),
        {.bipolar = true, .color = Color::blanco, .tamano = perillaGanancia});

    // The zero is a placeholder until refrescar, at the end of the constructor, puts in the real
    // reading.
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

    auriculares().setToolTip(ayudaAuriculares);

    filaFader_ = filaFader(&fader(), &vumetro());
    filaFader_->setMinimumHeight(altoMinimoFaderCanal);
    filaFader_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    // The segment's index is cast straight to AsignacionCrossfader and back, so the labels must
    // keep the order of its values. Once the MezclaPlato is gone the picker reads 0 and writes
    // nothing.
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
    // Must come before refrescar: it gives autoGain_ its parent, and showing a label without one
    // would open it as a window.
    disponer();

    connect(&m, &MezclaPlato::cambio, this, [this] { refrescar(); });
    refrescar();
}

void CanalMezcla::ponerForma(Forma f) {
    // The constructor has already laid out the initial form, so asking for the current one needs
    // no work.
    if (f == forma_) return;
    forma_ = f;
    disponer();
}

void CanalMezcla::disponer() {
    // takeAt hands over the layout item, and deleting that leaves its widget alive as a child of
    // the strip, ready to be added again.
    while (QLayoutItem* i = rejilla_->takeAt(0))
        delete i;
    const bool pares = forma_ != Forma::columna;
    const bool titulos = forma_ != Forma::paresSinTitulos;
    for (Perilla* p : {ganancia_, &agudos(), &medios(), &bajos(), &filtro()}) {
        p->ponerConTitulo(titulos);
        p->ponerTamano(pares            ? perillaPares
                       : p == ganancia_ ? perillaGanancia
                                        : perillaEcualizador);
    }
    auriculares().ponerAncho(pares ? anchoAuricularesPares : anchoAuriculares);
    const auto centro = Qt::AlignHCenter;
    int fila = 0;
    // Puts a widget across both columns and moves fila to the next free row.
    const auto entera = [&](QWidget* w, Qt::Alignment a = Qt::AlignHCenter) {
        rejilla_->addWidget(w, fila++, 0, 1, 2, a);
    };
    entera(&numero());
    if (pares) {
        entera(autoGain_);
        // Left and right of each row: gain and high, mid and low, filter and headphones.
        const std::pair<QWidget*, QWidget*> filas[] = {
            {ganancia_, &agudos()}, {&medios(), &bajos()}, {&filtro(), &auriculares()}};
        for (const auto& [a, b] : filas) {
            rejilla_->addWidget(a, fila, 0, centro | Qt::AlignVCenter);
            rejilla_->addWidget(b, fila, 1, centro | Qt::AlignVCenter);
            ++fila;
        }
    } else {
        entera(ganancia_);
        entera(autoGain_);
        for (QWidget* w : {static_cast<QWidget*>(&agudos()), static_cast<QWidget*>(&medios()),
                           static_cast<QWidget*>(&bajos()), static_cast<QWidget*>(&filtro()),
                           static_cast<QWidget*>(&auriculares())})
            entera(w);
    }
    // A grid never loses rows, and their stretch stays when they are emptied. The fader is in row
    // 8 in the single column and in row 5 in pairs; without this reset, row 8 would go on taking
    // half the spare height after the change.
    for (int r = 0; r < rejilla_->rowCount(); ++r)
        rejilla_->setRowStretch(r, 0);
    rejilla_->setRowStretch(fila, 1);
    // Without an alignment the holder fills its cell and so grows with the stretched row; the
    // aligned widgets do not.
    entera(filaFader_, {});
    entera(lado_);
}

QString CanalMezcla::textoAutoGain(double db) {
    // The sign is always written: 3 gives "AUTO +3.0 dB" and −2.34 gives "AUTO -2.3 dB".
    return QString::asprintf("AUTO %+.1f dB", db);
}

void CanalMezcla::refrescar() {
    if (!deck_) return;
    const MezclaPlato& m = deck_->mezcla();
    // Compared as text, after rounding to a tenth: going from 3.21 to 3.24 leaves the label alone.
    const QString t = textoAutoGain(m.autoGainDB());
    if (t != autoGain_->text()) autoGain_->setText(t);
    autoGain_->setVisible(m.autoGainActivo());
    lado_->refrescar();
}

} // namespace tarvela
