/*
 * Offers a channel's choice of what to show without video, and a second selector for the
 * visualization. Both are bound to element i of arrays that the engine reads and assigns whole.
 * After every engine change refrescar shows the second selector only while the first one's value
 * is the visualizer.
 */
#include "ui/video/FuenteCanal.h"

#include "ui/decks/pilas.h"
#include "ui/video/controlesCapa.h"

#include "decks/VideoMotor.h"
#include <QLabel>

namespace tarvela {

namespace {

// Element i of one of the engine's per-channel arrays, bound on its own.
template <class T, size_t N>
Enlace<T> elementoCanal(VideoMotor& video, int i,
                        const std::array<T, N>& (VideoMotor::*leer)() const,
                        void (VideoMotor::*poner)(std::array<T, N>)) {
    // Reading gives T{} once the engine is gone, and writing does nothing. The index is not
    // checked, so i must be below N.
    QPointer<VideoMotor> v(&video);
    return Enlace<T>([v, i, leer] { return v ? ((*v).*leer)()[size_t(i)] : T{}; },
                     [v, i, leer, poner](T x) {
                         if (!v) return;
                         // Copies the array as it is at this moment, not as it was when the
                         // binding was made, so that the other channel's latest value survives:
                         // writing x to element 1 of {a, b} assigns {a, x}.
                         auto a = ((*v).*leer)();
                         a[size_t(i)] = x;
                         ((*v).*poner)(a);
                     },
                     cambiosDe(&video));
}

} // namespace

FuenteCanal::FuenteCanal(VideoMotor& video, int i, QWidget* padre)
    : QWidget(padre), video_(&video), i_(i) {
    auto* fila = tarvela::fila(separacion);
    setLayout(fila);
    fila->addWidget(leyendaCapa(QStringLiteral("Sin video:")));

    std::vector<std::pair<QString, FuenteSinVideo>> fuentes;
    for (FuenteSinVideo f : ValoresCrudos<FuenteSinVideo>::casos)
        fuentes.emplace_back(textoCrudo(f), f);
    fuente_ = selector(
        std::move(fuentes),
        elementoCanal(video, i, &VideoMotor::fuenteSinVideo, &VideoMotor::ponerFuenteSinVideo),
        anchoFuente);
    fila->addWidget(fuente_);

    std::vector<std::pair<QString, Visualizacion>> visuales;
    for (Visualizacion v : todasLasVisualizaciones) {
        const std::string_view t = valorCrudo(v);
        // The length is passed because a string_view need not end in a null character.
        visuales.emplace_back(QString::fromUtf8(t.data(), qsizetype(t.size())), v);
    }
    visual_ = selector(
        std::move(visuales),
        elementoCanal(video, i, &VideoMotor::visualizacion, &VideoMotor::ponerVisualizacion),
        anchoVisual);
    fila->addWidget(visual_);

    connect(&video, &VideoMotor::cambio, this, &FuenteCanal::refrescar);
    // Sets the initial visibility; visual_ must exist by now.
    refrescar();
}

void FuenteCanal::refrescar() {
    // Without an engine the visualization selector is hidden.
    const bool conVisual =
        video_ && video_->fuenteSinVideo()[size_t(i_)] == FuenteSinVideo::visualizador;
    visual_->setVisible(conVisual);
}

} // namespace tarvela
