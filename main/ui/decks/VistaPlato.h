#pragma once

// Main thread: a drop is read where Qt hands it over; a dropped file is checked on the
// engine's background executor, and the library and deck calls come from the event loop.

#include "decks/Deck.h"
#include "decks/ModoCarga.h"
#include "decks/Motor.h"
#include "ui/controls/Plegable.h"
#include "ui/controls/Pliegues.h"
#include "ui/decks/EstiloPlato.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QMimeData;

namespace tarvela {

class AvisoPlato;
class ColumnaPitch;
class EncabezadoPlato;
class Herramientas;
class OndaDetalle;
class OndaGeneral;
class Panel;
class TiraPlato;
class Transporte;
class VistaTornamesa;

// The face of one deck in one of four styles: its header, overview, close-up, platter,
// transport, tool tabs and pitch column (or the compact strip), and the deck's message
// with a button that clears it. A loaded deck that is neither playing nor heard is dimmed
// (a preference), a hovering drag draws a 2-point border in the deck colour, the master
// deck a 1-point one.
//
// It is the drop target that loads a deck: a file (the first of a drop) is checked off the
// main thread, added to the library and its first track loaded, the header saying
// "Cargando…" from the drop on; a text of track identifiers (the track list's drag) loads
// the first, with an optional "|video" or "|<other>" mode. What cannot be used (a file that
// is no audio or video, damaged, unreadable or gone, a folder without any, a text naming no
// track) changes nothing and says why in the engine's warning. A drop is always taken as a
// copy, never a move (a file manager deletes the source of a move it sees accepted).
//
// Short of height it lets go, in this order: the overview, the platter, the close-up (the
// compact style: the close-up, then the overview); while the deck's message shows and there is no
// room for it, the tool tabs (the compact style: the header) make room for it until it is
// closed.
class VistaPlato : public QWidget, public Plegable {
    Q_OBJECT

public:
    static constexpr int relleno = 7;
    static constexpr int separacion = 6;
    static constexpr double zoomInicial = 8;
    // The dimmed panel: the window's background at this opacity over the finished panel
    // (the same as the panel at 0.72 over that background).
    static constexpr double velo = 0.28;

    VistaPlato(Deck& deck, Motor& motor, EstiloPlato estilo = EstiloPlato::vinilo,
               QWidget* padre = nullptr);
    ~VistaPlato() override;

    // What a text drop asks for: the first identifier and its load mode.
    struct PedidoTexto {
        QUuid id;
        ModoCarga modo = ModoCarga::todo;
        bool operator==(const PedidoTexto&) const = default;
    };
    // The first non-empty piece before ",", split at "|": a UUID in the first field, the
    // mode from the second ("video": only the video; any other: only the audio; none:
    // both). None when the first field is no UUID.
    static std::optional<PedidoTexto> leerTexto(const QString& texto);

    Deck& deck() const { return *deck_; }
    EstiloPlato estilo() const { return estilo_; }
    // Seconds of track across the close-up (starts at 8; the close-up changes it).
    double zoom() const { return zoom_; }
    // A drag of an accepted kind hovers over the panel.
    bool encima() const { return encima_; }
    // Dimmed now: the preference on, a track loaded, the deck neither playing nor heard.
    bool inactivo() const;
    // The border's width now: 2 while a drag hovers, 1 on the master deck, else 0.
    int anchoBorde() const;

    // The parts; those the style leaves out are null.
    Panel& panel() const { return *panel_; }
    EncabezadoPlato& encabezado() const { return *encabezado_; }
    OndaGeneral& general() const { return *general_; }
    OndaDetalle* detalle() const { return detalle_; }
    VistaTornamesa* tornamesa() const { return tornamesa_; }
    Transporte* transporte() const { return transporte_; }
    Herramientas* herramientas() const { return herramientas_; }
    ColumnaPitch* pitch() const { return pitch_; }
    TiraPlato* tira() const { return tira_; }
    AvisoPlato& aviso() const { return *aviso_; }

    int altoPlegado() override;
    int anchoPara(int alto) override { return pliegues_.minimoPara(alto).width(); }
    Pliegues& pliegues() { return pliegues_; }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    class Velo;

    void refrescar();
    void ponerEncima(bool v);
    void soltar(const QMimeData& datos);
    // The parts it keeps for its height now (and for the message, shown or not).
    void plegar();

    QPointer<Deck> deck_;
    QPointer<Motor> motor_;
    EstiloPlato estilo_;
    double zoom_ = zoomInicial;
    bool encima_ = false;
    // Counts the drops: only the newest one loads the deck.
    uint64_t soltadas_ = 0;

    Panel* panel_ = nullptr;
    EncabezadoPlato* encabezado_ = nullptr;
    OndaGeneral* general_ = nullptr;
    OndaDetalle* detalle_ = nullptr;
    VistaTornamesa* tornamesa_ = nullptr;
    Transporte* transporte_ = nullptr;
    Herramientas* herramientas_ = nullptr;
    ColumnaPitch* pitch_ = nullptr;
    TiraPlato* tira_ = nullptr;
    AvisoPlato* aviso_ = nullptr;
    Velo* velo_ = nullptr;
    Pliegues pliegues_{*this};
    bool avisoMedido_ = false;
};

} // namespace tarvela
