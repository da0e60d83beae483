#pragma once

// Main thread.

#include "ui/controls/Enlace.h"
#include "ui/controls/Plegable.h"
#include "ui/controls/Pliegues.h"

#include <QPointer>
#include <QWidget>

class QComboBox;

namespace tarvela {

class AvisoCabecera;
class BotonDJ;
class BotonFigura;
class BotonSalidaVideo;
class MenuGrabacion;
class Motor;

// Asks for the preferences window (whichever window answers the application's request).
void abrirPreferencias();

// The main window's top strip: the logo and the program's name, the engine's warning, the
// layout picker, the Automix button, the switches that show the effects bar, the sampler and
// the microphone panel, the recording menu, the video output menu and the preferences button.
// The three switches are bindings to the window's own flags; the rest reads and writes the
// engine.
//
// Given less than its height, it lets the subtitle go and draws a smaller logo within
// narrower margins.
class Cabecera : public QWidget, public Plegable {
    Q_OBJECT

public:
    static constexpr int margenLado = 14;
    static constexpr int margenAlto = 7;
    static constexpr int separacion = 10;
    static constexpr int ladoLogo = 50;
    static constexpr int margenAltoCompacto = 4;
    static constexpr int ladoLogoCompacto = 32;
    static constexpr int anchoSelector = 170;
    static inline const QString subtitulo =
        QStringLiteral("Mezcla de música y video · Tarvela Bellmar");

    Cabecera(Motor& motor, Enlace<bool> verSampler, Enlace<bool> verMic, Enlace<bool> verFX,
             QWidget* padre = nullptr);

    // The logo; none when the program has no logo image.
    QWidget* logo() const { return logo_; }
    AvisoCabecera& aviso() const { return *aviso_; }
    QComboBox& selector() const { return *selector_; }
    QWidget& botonAutomix() const { return *automix_; }
    BotonDJ& botonFX() const { return *fx_; }
    BotonDJ& botonSampler() const { return *sampler_; }
    BotonFigura& botonMic() const { return *mic_; }
    MenuGrabacion& grabacion() const { return *grabacion_; }
    BotonSalidaVideo& salidaVideo() const { return *salida_; }
    BotonFigura& preferencias() const { return *preferencias_; }

    // Its height with and without the subtitle.
    int altoCompleto() { return pliegues_.minimoCon(0).height(); }
    int altoPlegado() override { return pliegues_.altoMinimo(); }
    int anchoPara(int alto) override { return pliegues_.minimoPara(alto).width(); }
    bool compacta() const { return pliegues_.plegados() > 0; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void refrescar();
    // The warning's room: the row's width its other parts leave, and the lines its height holds.
    void ajustarAviso();

    QPointer<Motor> motor_;
    QWidget* logo_ = nullptr;
    AvisoCabecera* aviso_;
    QComboBox* selector_;
    QWidget* automix_;
    BotonDJ* fx_;
    BotonDJ* sampler_;
    BotonFigura* mic_;
    MenuGrabacion* grabacion_;
    BotonSalidaVideo* salida_;
    BotonFigura* preferencias_;
    QWidget* subtitulo_;
    Pliegues pliegues_{*this};
};

} // namespace tarvela
