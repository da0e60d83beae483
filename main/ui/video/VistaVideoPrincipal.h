#pragma once

// Main thread.

#include "ui/controls/Plegable.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QImage;
class QStackedLayout;

namespace tarvela {

class ControlesTransicion;
class FuenteCanal;
class Motor;
class PantallaVideo;
class Segmentos;
class VideoMotor;

// The video mixing page: both channels and the program picture, what a channel shows without
// a clip, the A/B transition and the split of audio and video, and under them the four
// editors of the video engine in tabs. It owns nothing of the engine: every control writes a
// published member of the engine, its mixer controls, the decks or the video engine, which the
// video engine reads at its next tick. Its one state of its own is the tab, "Efectos visuales"
// whenever the page is built. Short of height, its previews are drawn lower, down to a least
// height.
class VistaVideoPrincipal : public QWidget, public Plegable {
    Q_OBJECT

public:
    enum Pestana { efectos = 0, textos = 1, imagenes = 2, fotos = 3 };

    static constexpr int separacion = 8;
    static constexpr int altoPlato = 170;
    static constexpr int altoMaster = 210;
    // The least the program's preview is drawn at where the page is short of height (the
    // channels' previews never taller than it).
    static constexpr int altoMasterMinimo = 64;
    static constexpr int radioPreview = 6;
    static constexpr int anchoPestanas = 420;
    static constexpr int altoContenido = 84;

    // The picture the "Agregar el logo de Tarvela" item writes: the brand's logo, none when
    // the program has none.
    using ProveedorLogo = std::function<std::optional<QImage>()>;

    // `motor` and `video` (the engine's video engine) outlive the page. `logo` none: the
    // logo the video engine draws by default.
    VistaVideoPrincipal(Motor& motor, VideoMotor& video, QWidget* padre = nullptr);
    VistaVideoPrincipal(Motor& motor, VideoMotor& video, ProveedorLogo logo,
                        QWidget* padre = nullptr);
    ~VistaVideoPrincipal() override;

    // The tab shown: any value other than 0, 1 and 2 shows the photos.
    int pestana() const { return pestana_; }
    void ponerPestana(int p);
    // The editor in the tab box now (rebuilt at each change of tab).
    QWidget* contenido() const { return contenido_; }

    Segmentos& selectorPestanas() const { return *pestanas_; }
    FuenteCanal& fuenteCanal(int i) const { return *fuentes_[i]; }
    ControlesTransicion& transicion() const { return *transicion_; }
    PantallaVideo& preview(int i) const { return *previews_[i]; }
    PantallaVideo& previewMaster() const { return *master_; }

    int altoPlegado() override;
    int anchoPara(int) override { return minimumSizeHint().width(); }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The previews as high as the page's height lets them be, up to their designed heights.
    void ajustarPreviews(int alto);
    // What the page needs besides the program's preview.
    int altoSinMaster() const;
    void mostrarContenido();

    QPointer<Motor> motor_;
    QPointer<VideoMotor> video_;
    ProveedorLogo logo_;
    int pestana_ = efectos;
    Segmentos* pestanas_ = nullptr;
    FuenteCanal* fuentes_[2] = {};
    PantallaVideo* previews_[2] = {};
    PantallaVideo* master_ = nullptr;
    ControlesTransicion* transicion_ = nullptr;
    QWidget* caja_ = nullptr;
    QWidget* contenido_ = nullptr;
};

} // namespace tarvela
