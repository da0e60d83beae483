/*
 * Builds a row whose controls edit two fields of the engine's preferences, the photo folder and
 * the beats per photo, and shows the result as text. Each edit reads the whole preferences record,
 * changes its one field and hands the record back through ponerPrefs, without touching the label.
 * The label is recomputed by refrescar when either engine emits cambio: the folder's name comes
 * from the preferences but the count from the video engine, so both have to be followed.
 */
#include "ui/video/PanelFotos.h"

#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "ui/controls/elegirArchivos.h"
#include "ui/decks/pilas.h"
#include "ui/video/controlesCapa.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

namespace tarvela {

using namespace Qt::StringLiterals;

QString PanelFotos::estado(const QString& carpeta, int fotos) {
    if (carpeta.isEmpty()) return u"Sin carpeta"_s;
    // cleanPath drops a trailing slash, which would leave fileName() empty: "/media/Fotos/" with
    // 12 photos gives "Fotos · 12 fotos".
    return QFileInfo(QDir::cleanPath(carpeta)).fileName() + u" · "_s + QString::number(fotos) +
           u" fotos"_s;
}

PanelFotos::PanelFotos(Motor& motor, VideoMotor& video, QWidget* padre)
    : QWidget(padre), motor_(&motor), video_(&video) {
    auto* f = fila(separacion);
    setLayout(f);
    carpeta_ = botonEncabezado(u"Elegir carpeta de fotos…"_s, false, [this] { elegirCarpeta(); });
    f->addWidget(carpeta_);
    estado_ = new QLabel;
    controlPequeno(estado_);
    QPalette p = estado_->palette();
    p.setColor(QPalette::WindowText, Color::texto2);
    estado_->setPalette(p);
    f->addWidget(estado_);
    f->addWidget(leyendaCapa(u"Cambiar cada"_s, Color::blanco));

    std::vector<std::pair<QString, double>> beats;
    for (int b : {2, 4, 8, 16, 32})
        beats.emplace_back(QString::number(b) + u" beats"_s, double(b));
    // The selector's lambdas hold the engine weakly, as they may outlast it: reading then gives 0
    // and writing does nothing.
    QPointer<Motor> m(&motor);
    intervalo_ = selector(std::move(beats),
                          Enlace<double>([m] { return m ? m->prefs().fotosCadaBeats : 0.0; },
                                         [m](double v) {
                                             if (!m) return;
                                             Preferencias p = m->prefs();
                                             p.fotosCadaBeats = v;
                                             m->ponerPrefs(std::move(p));
                                         },
                                         cambiosDe(&motor)),
                          anchoIntervalo);
    f->addWidget(intervalo_);
    f->addWidget(leyendaCapa(u"Para usarlas, elige «Fotos» como fuente sin video de un plato"_s));
    f->addStretch(1);

    connect(&motor, &Motor::cambio, this, &PanelFotos::refrescar);
    connect(&video, &VideoMotor::cambio, this, &PanelFotos::refrescar);
    refrescar();
}

void PanelFotos::elegirCarpeta() {
    const std::vector<QUrl> elegida = elegirArchivos({.carpetas = true,
                                                      .archivos = false,
                                                      .multiples = false,
                                                      .mensaje = u"Carpeta con fotos"_s});
    // An empty choice leaves the preferences as they were.
    if (elegida.empty() || !motor_) return;
    Preferencias p = motor_->prefs();
    p.carpetaFotos = elegida.front().toLocalFile();
    // An equal record stores and reloads nothing.
    motor_->ponerPrefs(std::move(p));
}

void PanelFotos::refrescar() {
    if (!motor_ || !video_) return;
    const QString t = estado(motor_->prefs().carpetaFotos, int(video_->fotos().size()));
    // Engine changes that leave the folder and the count alone do not touch the label.
    if (estado_->text() != t) estado_->setText(t);
}

} // namespace tarvela
