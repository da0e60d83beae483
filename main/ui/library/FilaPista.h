#pragma once

// Main thread.

#include "decks/Disposicion.h"
#include "decks/Preferencias.h"

#include <QAbstractItemDelegate>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>

#include <array>
#include <optional>

namespace tarvela {

class Motor;
class ModeloPistas;
struct Pista;

// One row of the track list, painted (rows are no widgets): the type icon, title, artist,
// album, genre, tempo, key, time and rating on the columns' grid, the marked or striped
// background, and the buttons: pre-listen in the headphones and one load button per deck in
// use. The buttons are hit by the row's own events and never light up; only the headphones
// follow the engine (filled while this track is pre-listened).
class FilaPista : public QAbstractItemDelegate {
    Q_OBJECT

public:
    static constexpr double separacionBotones = 3;
    static constexpr double altoBotonCarga = 18;
    static constexpr double letraBotonCarga = 9;
    static constexpr double letraEstrellas = 8;

    FilaPista(Motor& motor, const ModeloPistas& modelo, QObject* padre = nullptr);

    // What the cells say.
    //
    // The tempo: "…" before the analysis, the whole tempo, or "—" when none was found.
    static QString textoTempo(std::optional<double> bpm);
    // The key in the chosen notation; empty when unknown.
    static QString textoTono(const Pista& p, NotacionTono notacion);
    // One "★" per point of the rating.
    static QString estrellas(std::optional<int> valoracion);
    // Decks in use: four in the four-deck layout, two in every other one.
    static int decksEnUso(Disposicion d) { return platos(d) == 4 ? 4 : 2; }
    static double anchoBotonCarga(int decks) { return decks == 4 ? 15 : 28; }

    // Where the buttons of a row stand: the headphones, then the load buttons of decks 1 … n.
    struct Botones {
        QRectF escucha;
        std::array<QRectF, 4> carga;
        int decks = 0;
    };
    static Botones botones(const QRectF& fila, int decks, double letra);
    // The button under the point: -1 the headphones, 0 … 3 the load button of that deck.
    static std::optional<int> botonEn(const QRectF& fila, QPointF punto, int decks, double letra);

    // The row of the track into `fila`.
    void pintar(QPainter& p, const QRectF& fila, const Pista& pista, bool marcada,
                bool impar) const;

    void paint(QPainter* p, const QStyleOptionViewItem& opcion,
               const QModelIndex& indice) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
    // Presses and releases on the buttons: a button acts when released over itself. True
    // when the event was the buttons' (the row's own click must not see it).
    bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcion,
                     const QModelIndex& indice) override;
    // The headphones' help text, "Escuchar en auriculares".
    bool helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcion,
                   const QModelIndex& indice) override;
    // A press on a button is waiting for its release.
    bool apretado() const { return apretado_.has_value(); }

private:
    struct Fuente {
        QFont fuente;
        QFontMetricsF medidas{fuente};
    };
    struct Fuentes {
        double letra = 0;
        Fuente base, cifras, tono, estrellas;
    };
    const Fuentes& fuentes(double letra) const;
    void accionar(int fila, int boton) const;

    Motor& motor_;
    const ModeloPistas& modelo_;
    mutable Fuentes fuentes_;
    std::optional<std::pair<int, int>> apretado_; // row and button of the press
};

} // namespace tarvela
