/*
 * Builds the header row, from logo and titles through the warning banner to the selector and
 * buttons, and keeps it in step with the engine and with its own height. Clicks write to the
 * engine or to the flags passed in; the engine's change signal runs refrescar, which updates the
 * selector and the microphone figure. Each resize settles the folded or full form and then gives
 * the banner the width left over.
 */
#include "app/cabecera/Cabecera.h"

#include "app/Marca.h"
#include "app/Notificaciones.h"
#include "app/cabecera/AvisoCabecera.h"
#include "app/cabecera/MenuGrabacion.h"
#include "app/ventana/panelesVentana.h"
#include "decks/Motor.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonFigura.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/paletaPaneles.h"
#include "ui/decks/rotulo.h"
#include "ui/video/BotonSalidaVideo.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvela {

namespace {

// The program's logo, stretched over its square.
class LogoCabecera : public QWidget {
public:
    LogoCabecera(QImage imagen, QWidget* padre) : QWidget(padre), imagen_(std::move(imagen)) {
        setFixedSize(Cabecera::ladoLogo, Cabecera::ladoLogo);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The image is scaled to whatever size the square has, which changes when the header
        // folds.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(rect()), imagen_);
    }

private:
    QImage imagen_;
};

// A switch of the header: lit while its flag is set; a click turns the flag over.
BotonDJ* interruptorCabecera(const QString& texto, const Enlace<bool>& flag, int ancho) {
    // The click handler holds its own copy of flag, since the reference may not outlive this call.
    return new BotonDJ(texto, flag, EstiloBoton{Color::blanco, ancho},
                       [flag] { flag.escribir(!flag.leer()); });
}

QString figuraMic(const Motor* motor) {
    return motor && motor->micActivo() ? QStringLiteral("mic.fill") : QStringLiteral("mic");
}

} // namespace

void abrirPreferencias() {
    // Only passes the request to the notification centre, so a caller needs no pointer to any
    // window.
    Notificaciones::centro().pedirPreferencias();
}

Cabecera::Cabecera(Motor& motor, Enlace<bool> verSampler, Enlace<bool> verMic, Enlace<bool> verFX,
                   QWidget* padre)
    : QWidget(padre), motor_(&motor) {
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPalette(paletaPaneles());
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(margenLado, margenAlto, margenLado, margenAlto);
    fila->setSpacing(separacion);

    // Without an image no logo widget is made; the folding code below checks logo_ for that case.
    if (const std::optional<QImage>& imagen = Marca::logo()) {
        logo_ = new LogoCabecera(*imagen, this);
        fila->addWidget(logo_);
    }
    auto* titulo = new QVBoxLayout;
    titulo->setSpacing(1);
    titulo->addWidget(rotulo(QStringLiteral("Tarvela DJ"), 21, Color::blanco, QFont::Bold));
    subtitulo_ = rotulo(subtitulo, 11, Color::texto2);
    titulo->addWidget(subtitulo_);
    fila->addLayout(titulo);
    // This gap is at least 6 wide and takes the spare width, pushing what follows to the right.
    fila->addSpacerItem(new QSpacerItem(6, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    aviso_ = new AvisoCabecera(motor, this);
    fila->addWidget(aviso_);

    selector_ = new QComboBox(this);
    selector_->setFont(dibujo::fuente(11));
    // Keeps the focus off the closed selector, where the arrow keys could change the layout.
    selector_->setFocusPolicy(Qt::NoFocus);
    selector_->setToolTip(QStringLiteral("Disposición de la pantalla"));
    // The items go in the order of casos, so an item's index is also its position there. The
    // handler below and refrescar both depend on that.
    for (Disposicion d : ValoresCrudos<Disposicion>::casos)
        selector_->addItem(textoCrudo(d));
    // Its designed width, or more where a layout's name needs it.
    selector_->setFixedWidth(std::max(anchoSelector, selector_->sizeHint().width()));
    // activated reports only the user's choice; the setCurrentIndex in refrescar does not emit it,
    // so an engine change is not written back to the engine.
    connect(selector_, &QComboBox::activated, this, [this](int i) {
        if (motor_ && i >= 0 && i < int(ValoresCrudos<Disposicion>::casos.size()))
            motor_->ponerDisposicion(ValoresCrudos<Disposicion>::casos[size_t(i)]);
    });
    fila->addWidget(selector_);

    automix_ = crearBotonAutomix(motor, this);
    fila->addWidget(automix_);

    fx_ = interruptorCabecera(QStringLiteral("FX"), verFX, 40);
    fx_->setToolTip(QStringLiteral("Mostrar la barra de efectos"));
    fila->addWidget(fx_);
    sampler_ = interruptorCabecera(QStringLiteral("Sampler"), verSampler, 70);
    fila->addWidget(sampler_);
    mic_ = new BotonFigura(figuraMic(&motor), verMic, EstiloBoton{Color::blanco, 34},
                           [verMic] { verMic.escribir(!verMic.leer()); });
    mic_->setToolTip(QStringLiteral("Micrófono"));
    fila->addWidget(mic_);

    grabacion_ = new MenuGrabacion(motor, this);
    fila->addWidget(grabacion_);
    salida_ = new BotonSalidaVideo(this);
    fila->addWidget(salida_);
    preferencias_ = new BotonFigura(QStringLiteral("gearshape"), Enlace<bool>(false),
                                    EstiloBoton{Color::blanco, 30}, abrirPreferencias);
    preferencias_->setToolTip(QStringLiteral("Preferencias (Ctrl+,)"));
    fila->addWidget(preferencias_);

    connect(&motor, &Motor::cambio, this, &Cabecera::refrescar);
    // The signal reports later changes only, so the present layout is read once here.
    refrescar();

    // When v is true the subtitle goes, and the margins and logo take their compact sizes. The
    // list at the end names the widgets affected; without a logo it repeats the subtitle, so that
    // it holds no null pointer.
    pliegues_.agregar(
        [this, fila](bool v) {
            subtitulo_->setVisible(!v);
            const int m = v ? margenAltoCompacto : margenAlto;
            fila->setContentsMargins(margenLado, m, margenLado, m);
            if (logo_) logo_->setFixedSize(QSize(1, 1) * (v ? ladoLogoCompacto : ladoLogo));
        },
        {subtitulo_, logo_ ? logo_ : subtitulo_});
}

void Cabecera::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Folding changes the margins, the logo and the subtitle, all of which ajustarAviso measures,
    // so it has to come first.
    pliegues_.ajustar(height());
    ajustarAviso();
}

void Cabecera::ajustarAviso() {
    // What the row's other parts take at their size (the flexible gap at its least); the
    // warning may have the rest, in as many lines as the row's height holds.
    const QLayout* fila = layout();
    int ocupado = 0, separaciones = 0;
    for (int i = 0; i < fila->count(); ++i) {
        QLayoutItem* item = fila->itemAt(i);
        // Hidden widgets count as empty and take no room. A spacer item counts as empty too, which
        // is why the gap's 6 is subtracted separately below. The banner is left out because its
        // own width is what is being worked out.
        if (item->widget() == aviso_ || item->isEmpty()) continue;
        ocupado += item->sizeHint().width();
        // Ten parts counted here take eleven spacings off the width below.
        ++separaciones;
    }
    const QMargins m = fila->contentsMargins();
    // The gap keeps its least 6, and a spacing on each side of the warning.
    const int ancho =
        width() - m.left() - m.right() - ocupado - (separaciones + 1) * separacion - 6;
    // The conversion drops the fraction, so a line that fits only in part is not offered: 40 high
    // with lines of 15 gives 2.
    const int lineas = int((height() - m.top() - m.bottom()) /
                           QFontMetricsF(AvisoCabecera::fuente()).lineSpacing());
    // No lower limit is needed here, as ponerCabida raises values that are too small.
    aviso_->ponerCabida(ancho, lineas);
}

void Cabecera::refrescar() {
    // motor_ may be null once the engine is gone; the controls then keep what they last showed.
    if (!motor_) return;
    const int i = int(std::find(ValoresCrudos<Disposicion>::casos.begin(),
                                ValoresCrudos<Disposicion>::casos.end(), motor_->disposicion()) -
                      ValoresCrudos<Disposicion>::casos.begin());
    if (selector_->currentIndex() != i) selector_->setCurrentIndex(i);
    // The figure follows the engine's microphone state, while the button's flag is the separate
    // verMic.
    mic_->ponerFigura(figuraMic(motor_));
}

void Cabecera::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Color::panel);
}

} // namespace tarvela
