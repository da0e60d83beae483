/*
 * Builds a column of pickers, switches and steppers over the Automix preferences and keeps it in
 * step with them. Each control writes through a link made by enlazarPreferencia; the engine's
 * prefsCambiadas signal then runs refrescar, which sets the pickers, segments, texts and row
 * visibility from Motor::prefs(). The constructor must create the controls before it calls
 * refrescar, since that method uses them without null checks. The static text functions hold the
 * wording: some are handed to the steppers, others are called by refrescar.
 */
#include "ui/automix/AjustesAutomix.h"

#include "decks/Motor.h"
#include "ui/controls/Color.h"
#include "ui/controls/Interruptor.h"
#include "ui/controls/Pasos.h"
#include "ui/controls/dibujo.h"
#include "ui/controls/enlacePreferencia.h"
#include "ui/decks/Segmentos.h"
#include "ui/decks/paletaPaneles.h"
#include "ui/decks/rotulo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal letraTitularAjustes = 13;
constexpr qreal letraNotaAjustes = 10;

// A caption that wraps onto as many lines as the pane's width asks.
QLabel* notaAjustes(const QString& texto) {
    QLabel* l = rotulo(texto, letraNotaAjustes, Color::texto2);
    l->setWordWrap(true);
    return l;
}

// A text, flexible space, then a pop-up picker of the enumeration's raw texts, `ancho` wide,
// bound to one preference. Only a choice the user makes writes.
template <class E>
QComboBox* selectorAjustes(QVBoxLayout* columna, const QString& texto, int ancho, Motor& motor,
                           E Preferencias::*campo) {
    auto* fila = new QHBoxLayout;
    fila->setSpacing(6);
    fila->addWidget(rotulo(texto, AjustesAutomix::letra, Color::blanco));
    fila->addStretch(1);
    auto* c = new QComboBox;
    c->setFixedWidth(ancho);
    c->setFont(dibujo::fuente(AjustesAutomix::letra));
    // The picker does not take keyboard focus by click or Tab, so keys go on reaching the widget
    // that had it.
    c->setFocusPolicy(Qt::NoFocus);
    // Items go in table order, so an item's index is also its case's position in casos; indiceDe
    // and the handler below both rely on that.
    for (E caso : ValoresCrudos<E>::casos)
        c->addItem(textoCrudo(caso));
    const Enlace<E> valor = enlazarPreferencia(motor, campo);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so refrescar
    // can move the picker without writing back. The link is captured by value because the handler
    // outlives this call.
    QObject::connect(c, &QComboBox::activated, c, [valor](int k) {
        if (k >= 0 && k < int(ValoresCrudos<E>::casos.size()))
            valor.escribir(ValoresCrudos<E>::casos[size_t(k)]);
    });
    fila->addWidget(c);
    columna->addLayout(fila);
    return c;
}

// The index of a case in its enumeration's table.
template <class E> int indiceDe(E caso) {
    // A case that is not in the table gives the table's size, an index no item has, which leaves
    // the picker without a selection.
    const auto& casos = ValoresCrudos<E>::casos;
    return int(std::find(casos.begin(), casos.end(), caso) - casos.begin());
}

} // namespace

const QString AjustesAutomix::nota = u"Suena la cola de Automix; si está vacía, la lista elegida "
                                     u"en la biblioteca (carpeta, playlist…)."_s;

QString AjustesAutomix::fraseTiempos(double tiempos) {
    return u"La mezcla dura "_s + entero(tiempos) + u" tiempos y empieza al inicio de un compás."_s;
}

QString AjustesAutomix::textoSegundos(double segundos) {
    return entero(segundos) + u" segundos"_s;
}

QString AjustesAutomix::explicacion(AjusteTempoAutomix modo) {
    switch (modo) {
    case AjusteTempoAutomix::morph:
        return u"Morph: la siguiente entra al tempo de la que suena y los dos tempos viajan "
               u"juntos hasta el tempo original de la nueva. Al terminar, el pitch queda en 0."_s;
    case AjusteTempoAutomix::sync:
        return u"Sync: la siguiente se queda al tempo de la anterior (su pitch cambia)."_s;
    case AjusteTempoAutomix::no:
        break;
    }
    // Reached by the case no and also by a value outside the enumeration.
    return u"Off: no se toca el tempo."_s;
}

QString AjustesAutomix::textoInicio(double segundos) {
    return entero(segundos) + u" s tras el comienzo"_s;
}

QString AjustesAutomix::textoFin(double segundos) {
    return entero(segundos) + u" s antes del final"_s;
}

// 0 is the lower bound of the stepper that uses this text, and it reads as no limit instead of as
// a maximum of zero minutes.
QString AjustesAutomix::textoMaximo(double minutos) {
    if (minutos == 0) return u"Sin límite por canción"_s;
    return u"Máx. "_s + entero(minutos) + u" min por canción"_s;
}

// The match is exact: 16 gives 2, while 10 or 16.5 gives -1.
int AjustesAutomix::segmentoDe(double n) {
    const auto* i = std::find(tiempos.begin(), tiempos.end(), n);
    return i == tiempos.end() ? -1 : int(i - tiempos.begin());
}

AjustesAutomix::AjustesAutomix(Motor& motor, QWidget* padre) : QWidget(padre), motor_(&motor) {
    setPalette(paletaPaneles());
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(separacion);
    // This helper and the next append to the column at once, so the order of the calls below is
    // the order of the rows. They capture by reference and must not outlive the constructor.
    const auto interruptor = [&](const QString& texto, bool Preferencias::*campo) {
        auto* i = new Interruptor(texto, enlazarPreferencia(motor, campo));
        columna->addWidget(i);
        return i;
    };
    const auto pasos = [&](double Preferencias::*campo, double minimo, double maximo,
                           QString (*texto)(double)) {
        auto* p = new Pasos(enlazarPreferencia(motor, campo), minimo, maximo, 1, texto);
        columna->addWidget(p);
        return p;
    };

    columna->addWidget(
        rotulo(u"Ajustes de Automix"_s, letraTitularAjustes, Color::blanco, QFont::DemiBold));
    fusion_ = selectorAjustes(columna, u"Fusión"_s, 130, motor, &Preferencias::automixTransicion);
    porTiempos_ = interruptor(u"Mezclar por tiempos (beats)"_s, &Preferencias::automixDuracionAuto);

    // The segments and their sentence share one container, so a single setVisible call hides both.
    // It and segundos_ are alternatives: automixDuracionAuto on shows this block, off shows the
    // seconds.
    filaTiempos_ = new QWidget;
    auto* bloque = new QVBoxLayout(filaTiempos_);
    bloque->setContentsMargins(0, 0, 0, 0);
    bloque->setSpacing(separacion);
    const Enlace<double> tiemposElegidos = enlazarPreferencia(motor, &Preferencias::automixTiempos);
    std::vector<QString> nombres;
    for (double t : tiempos)
        nombres.push_back(entero(t));
    // The control speaks in indices and the preference in beat counts, so this link translates
    // between them: a stored 12 reads as 1, and choosing index 3 writes 32.
    segmentos_ =
        new Segmentos(std::move(nombres),
                      Enlace<int>([tiemposElegidos] { return segmentoDe(tiemposElegidos.leer()); },
                                  [tiemposElegidos](int k) {
                                      // An index outside the table is dropped, so the array is not
                                      // read past its ends.
                                      if (k >= 0 && k < int(tiempos.size()))
                                          tiemposElegidos.escribir(tiempos[size_t(k)]);
                                  }),
                      Segmentos::pequeno());
    bloque->addWidget(segmentos_);
    // Starts empty; refrescar fills it from the current preference.
    frase_ = notaAjustes({});
    bloque->addWidget(frase_);
    columna->addWidget(filaTiempos_);
    segundos_ = pasos(&Preferencias::automixSegundos, 2, 60, &AjustesAutomix::textoSegundos);

    tempo_ =
        selectorAjustes(columna, u"Ajuste de tempo"_s, 100, motor, &Preferencias::automixTempo);
    explicacion_ = notaAjustes({});
    columna->addWidget(explicacion_);

    inicioAuto_ = interruptor(u"Punto de inicio automático"_s, &Preferencias::automixInicioAuto);
    inicioSeg_ = pasos(&Preferencias::automixInicioSeg, 0, 120, &AjustesAutomix::textoInicio);
    finAuto_ = interruptor(u"Punto final automático"_s, &Preferencias::automixFinAuto);
    finSeg_ = pasos(&Preferencias::automixFinSeg, 0, 120, &AjustesAutomix::textoFin);
    usarPuntos_ =
        interruptor(u"Usar inicio/fin guardados de la canción"_s, &Preferencias::automixUsarPuntos);
    maxMinutos_ = pasos(&Preferencias::automixMaxMinutos, 0, 20, &AjustesAutomix::textoMaximo);
    shuffle_ = interruptor(u"Aleatorio (shuffle)"_s, &Preferencias::automixShuffle);
    quitar_ = interruptor(u"Quitar de la cola al sonar"_s, &Preferencias::automixQuitarAlSonar);
    columna->addWidget(notaAjustes(nota));
    columna->addStretch(1);

    // With this pane as the context object, the connection ends when the pane is destroyed.
    connect(&motor, &Motor::prefsCambiadas, this, [this] { refrescar(); });
    // The signal reports later changes only; this call gives the pickers and texts their first
    // values and hides the rows that do not apply.
    refrescar();
}

void AjustesAutomix::refrescar() {
    // The QPointer is null once the engine is destroyed; the pane then keeps showing what it last
    // had.
    if (!motor_) return;
    const Preferencias& p = motor_->prefs();
    fusion_->setCurrentIndex(indiceDe(p.automixTransicion));
    filaTiempos_->setVisible(p.automixDuracionAuto);
    segmentos_->refrescar();
    const QString frase = fraseTiempos(p.automixTiempos);
    if (frase != frase_->text()) frase_->setText(frase);
    segundos_->setVisible(!p.automixDuracionAuto);
    tempo_->setCurrentIndex(indiceDe(p.automixTempo));
    const QString e = explicacion(p.automixTempo);
    if (e != explicacion_->text()) explicacion_->setText(e);
    // With automixInicioAuto on, the row of the start offset is hidden, and finSeg_ follows
    // automixFinAuto in the same way. Hiding writes nothing, so the stored seconds are still there
    // when the switch goes off again.
    inicioSeg_->setVisible(!p.automixInicioAuto);
    finSeg_->setVisible(!p.automixFinAuto);
}

} // namespace tarvela
