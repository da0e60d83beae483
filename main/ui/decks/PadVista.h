#pragma once

// Main thread. A dropped file's address is read inside the drop, on the main thread; its
// assignment to the pad runs at the next turn of the event loop.

#include "ui/controls/BotonMantener.h"

#include <QPointer>
#include <QUrl>

#include <array>
#include <memory>

class QMenu;

namespace tarvela {

class Sampler;
struct PadSampler;

// One sampler pad: a hold button that plays the pad while pressed, lit while it sounds and
// coloured as the pad; a white outline while a file is dragged over it or while it is the
// target of the next recording; "HOLD" in its corner in hold mode; "CARGANDO…" for its caption
// while its sound is being decoded (pressing it then does nothing, and it does not light).
// Its context menu loads a file, switches the mode, sets volume and colour, makes it the
// recording target or empties it; a file dropped on it becomes its sound.
class PadVista : public BotonMantener {
    Q_OBJECT

public:
    static constexpr int alto = 40;
    static constexpr qreal letra = 10;
    static constexpr qreal radioContorno = 5;
    static inline const QString textoCargando = QStringLiteral("CARGANDO…");
    // The colour names of the context menu, by colour number.
    static constexpr std::array<const char*, 9> nombresColor{
        "Azul", "Cian", "Gris", "Verde", "Naranja", "Rosa", "Púrpura", "Rojo", "Amarillo"};
    static constexpr std::array<double, 4> volumenes{0.25, 0.5, 0.75, 1.0};

    PadVista(Sampler& sampler, int i, QWidget* padre = nullptr);
    ~PadVista() override;

    int indice() const { return i_; }
    // The caption of a pad: its name, or "—" without one.
    static QString textoDe(const PadSampler& pad);
    // A file is being dragged over the pad.
    bool encima() const { return encima_; }
    // The white outline is drawn: a file over the pad, or the pad is the recording target.
    bool contorno() const;
    // "HOLD" is shown: the pad plays only while held.
    bool mantener() const;
    // "CARGANDO…" is shown: the pad's sound is not in yet.
    bool cargando() const;
    bool iluminado() const override;

    // The context menu, built afresh for the pad as it is now.
    std::unique_ptr<QMenu> menuContextual();

protected:
    void paintEvent(QPaintEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void refrescar();
    void ponerEncima(bool v);
    std::array<bool, 3> marcas() const;
    static void cargarArchivo(const QPointer<Sampler>& sampler, int i);
    // Gives the file at that address to the pad; any other address is refused with a warning.
    static void asignar(const QPointer<Sampler>& sampler, int i, const QUrl& url);

    QPointer<Sampler> sampler_;
    int i_;
    bool encima_ = false;
    // Outline, "HOLD" and the loading state as last drawn.
    std::array<bool, 3> pintado_{};
};

} // namespace tarvela
