#include "ui/video/VistaVideoPrincipal.h"

#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/Segmentos.h"
#include "ui/decks/pilas.h"
#include "ui/decks/rotulo.h"
#include "ui/video/ControlesTransicion.h"
#include "ui/video/EditorImagenes.h"
#include "ui/video/EditorTextos.h"
#include "ui/video/EfectosVideoPanel.h"
#include "ui/video/FuenteCanal.h"
#include "ui/video/PanelFotos.h"
#include "ui/video/PantallaVideo.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int margenRotuloPreview = 5;

// What lies over a preview's picture, drawn by a transparent widget of its size: the
// program's outline (1 pt of white at 0.3 along the rounded corners) and, where the picture
// cannot be clipped, its corners cut in the page's colour. A GL view clipped to a shape
// would stack above every widget of the window, captions included; unclipped, it stacks in
// its place and the widgets raised over it show.
class MarcoPreview : public QWidget {
public:
    MarcoPreview(bool contorno, bool esquinas) : contorno_(contorno), esquinas_(esquinas) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal r = VistaVideoPrincipal::radioPreview;
        if (esquinas_) {
            QPainterPath fuera;
            fuera.addRect(QRectF(rect()));
            fuera.addRoundedRect(QRectF(rect()), r, r);
            fuera.setFillRule(Qt::OddEvenFill);
            p.fillPath(fuera, Color::fondo);
        }
        if (contorno_) {
            p.setPen(QPen(Color::conOpacidad(Color::blanco, 0.3), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
        }
    }

private:
    bool contorno_, esquinas_;
};

// A preview with its caption over the top-left corner (and the program's outline), in one
// cell: the overlays are raised above the picture.
QWidget* conRotulo(PantallaVideo* preview, int alto, QLabel* rotulo, bool contorno) {
    auto* celda = new QWidget;
    auto* g = new QGridLayout(celda);
    g->setContentsMargins(0, 0, 0, 0);
    preview->setFixedHeight(alto);
    const bool gpu = preview->camino() == CaminoVideo::gpu;
    if (!gpu) preview->ponerForma(FormaVideo::redondeado(VistaVideoPrincipal::radioPreview));
    g->addWidget(preview, 0, 0);
    if (contorno || gpu) {
        auto* marco = new MarcoPreview(contorno, gpu);
        g->addWidget(marco, 0, 0);
        marco->raise();
    }
    rotulo->setContentsMargins(margenRotuloPreview, margenRotuloPreview, margenRotuloPreview,
                               margenRotuloPreview);
    rotulo->setAttribute(Qt::WA_TransparentForMouseEvents);
    g->addWidget(rotulo, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    rotulo->raise();
    return celda;
}

} // namespace

VistaVideoPrincipal::VistaVideoPrincipal(Motor& motor, VideoMotor& video, QWidget* padre)
    : VistaVideoPrincipal(motor, video, EditorImagenes::logoPorDefecto, padre) {}

VistaVideoPrincipal::VistaVideoPrincipal(Motor& motor, VideoMotor& video, ProveedorLogo logo,
                                         QWidget* padre)
    : QWidget(padre), motor_(&motor), video_(&video), logo_(std::move(logo)) {
    auto* pila = columnaDe(this, separacion);

    auto* previews = fila(separacion);
    for (int i = 0; i < 2; ++i) {
        auto* col = columna(4);
        previews_[i] = new PantallaVideo(&video, VideoMotor::Fuente::plato(i), false);
        col->addWidget(
            conRotulo(previews_[i], altoPlato,
                      rotulo(QString::number(i + 1), 13, Color::deck(i), QFont::ExtraBold), false));
        fuentes_[i] = new FuenteCanal(video, i);
        col->addWidget(fuentes_[i], 0, Qt::AlignHCenter);
        col->addStretch(1);
        previews->addLayout(col, 1);
        if (i == 0) {
            auto* centro = columna(4);
            master_ = new PantallaVideo(&video, VideoMotor::Fuente::master(), false);
            centro->addWidget(conRotulo(master_, altoMaster,
                                        rotulo(u"MASTER"_s, 10, Color::blanco, QFont::ExtraBold),
                                        true));
            transicion_ = new ControlesTransicion(motor);
            centro->addWidget(transicion_);
            centro->addStretch(1);
            previews->addLayout(centro, 1);
        }
    }
    pila->addLayout(previews);

    pestanas_ =
        new Segmentos({u"Efectos visuales"_s, u"Textos"_s, u"Imágenes"_s, u"Fotos"_s},
                      Enlace<int>([this] { return pestana_; }, [this](int p) { ponerPestana(p); }),
                      {.color = Color::gris, .ancho = 103, .alto = 20, .letra = 10});
    pestanas_->setFixedWidth(anchoPestanas);
    pila->addWidget(pestanas_, 0, Qt::AlignHCenter);

    caja_ = new QWidget;
    caja_->setFixedHeight(altoContenido);
    auto* enCaja = columnaDe(caja_, 0);
    enCaja->setAlignment(Qt::AlignTop);
    pila->addWidget(caja_, 0, Qt::AlignHCenter);
    pila->addStretch(1);
    mostrarContenido();
}

VistaVideoPrincipal::~VistaVideoPrincipal() = default;

int VistaVideoPrincipal::altoSinMaster() const {
    // The program's column is the page's tallest: the preview over the transition controls;
    // under the row, the tabs and their box.
    return 4 + transicion_->minimumSizeHint().height() + separacion +
           pestanas_->minimumSizeHint().height() + separacion + altoContenido;
}

int VistaVideoPrincipal::altoPlegado() {
    return altoSinMaster() + altoMasterMinimo;
}

void VistaVideoPrincipal::ajustarPreviews(int alto) {
    const int master = std::clamp(alto - altoSinMaster(), int(altoMasterMinimo), int(altoMaster));
    if (master == master_->minimumHeight()) return;
    master_->setFixedHeight(master);
    for (PantallaVideo* p : previews_)
        p->setFixedHeight(std::min(int(altoPlato), master));
}

bool VistaVideoPrincipal::event(QEvent* e) {
    const bool r = QWidget::event(e);
    // The transition controls grow a row with the split of audio and video.
    if (e->type() == QEvent::LayoutRequest) ajustarPreviews(height());
    return r;
}

void VistaVideoPrincipal::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ajustarPreviews(height());
}

void VistaVideoPrincipal::ponerPestana(int p) {
    if (p == pestana_ && contenido_) return;
    pestana_ = p;
    mostrarContenido();
    pestanas_->refrescar();
}

void VistaVideoPrincipal::mostrarContenido() {
    if (!motor_ || !video_) return;
    // Only the chosen editor exists: one that goes lets go of anything it held.
    if (contenido_) {
        caja_->layout()->removeWidget(contenido_);
        contenido_->hide();
        contenido_->deleteLater();
    }
    switch (pestana_) {
    case efectos:
        contenido_ = new EfectosVideoPanel(*motor_, *video_);
        break;
    case textos:
        contenido_ = new EditorTextos(*video_);
        break;
    case imagenes:
        contenido_ = new EditorImagenes(*video_, logo_);
        break;
    default:
        contenido_ = new PanelFotos(*motor_, *video_);
        break;
    }
    caja_->layout()->addWidget(contenido_);
    // A widget added to a page already on screen is not shown by itself.
    contenido_->show();
}

} // namespace tarvela
