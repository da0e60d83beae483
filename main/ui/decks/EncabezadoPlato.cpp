/*
 * Shows one deck's state as a row of labels and forwards two clicks to it. The constructor builds
 * the row once; from then on a change announced by the deck or its engine, or a new pending name,
 * runs refrescar, which rereads the state and sets texts and visibility again. The static text
 * functions turn a deck and the pending name into strings, so refrescar holds no wording of its
 * own. The deck is held weakly, and the header may outlive it.
 */
#include "ui/decks/EncabezadoPlato.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/controls/TiempoPlato.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/BotonTexto.h"
#include "ui/decks/Marbete.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// The caption font of the information line.
constexpr qreal letraLeyendaEncabezado = 10;

// Asks whether the widget would show inside its parent, not whether it is on screen: isVisible is
// false for a child while its window is hidden and would mislead the comparison. Equal states skip
// setVisible.
void mostrarSi(QWidget* w, bool visible) {
    if (w->isVisibleTo(w->parentWidget()) != visible) w->setVisible(visible);
}

} // namespace

EncabezadoPlato::EncabezadoPlato(Deck& deck, QWidget* padre)
    : EncabezadoPlato(deck, RelojPantalla::compartido(), padre) {}

EncabezadoPlato::EncabezadoPlato(Deck& deck, RelojPantalla& reloj, QWidget* padre)
    : QWidget(padre), deck_(&deck) {
    const QColor colorDeck = Color::deck(deck.id);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);

    numero_ = new Marbete(deck.numero(), {.fuente = dibujo::fuente(18, QFont::ExtraBold),
                                          .tinta = colorDeck,
                                          .relleno = Color::conOpacidad(colorDeck, 0.15),
                                          .radio = 14});
    numero_->setFixedSize(28, 28);
    fila->addWidget(numero_, 0, Qt::AlignTop);

    auto* bloque = new QVBoxLayout;
    bloque->setSpacing(1);
    titulo_ = new Marbete(
        {},
        {.fuente = dibujo::fuente(13, QFont::DemiBold), .tinta = Color::blanco, .cortar = true});
    bloque->addWidget(titulo_);
    auto* info = new QHBoxLayout;
    info->setSpacing(6);
    artista_ = new Marbete(
        {},
        {.fuente = dibujo::fuente(letraLeyendaEncabezado), .tinta = Color::texto2, .cortar = true});
    info->addWidget(artista_, 0, Qt::AlignVCenter);
    tono_ = new Marbete({}, {.fuente = dibujo::fuente(10, QFont::Bold),
                             .tinta = Color::blanco,
                             .relleno = Color::conOpacidad(Color::blanco, 0.1),
                             .radio = 3,
                             .margen = 4});
    info->addWidget(tono_, 0, Qt::AlignVCenter);
    video_ = new FiguraSimbolo(u"film"_s, Color::texto2, letraLeyendaEncabezado + 2);
    info->addWidget(video_, 0, Qt::AlignVCenter);
    info->addStretch(1);
    bloque->addLayout(info);
    // The stretch of 1 gives this block the spare width, while the tempo block keeps its own; the
    // title and artist are cut when it runs short.
    fila->addLayout(bloque, 1);
    fila->setAlignment(bloque, Qt::AlignTop);

    fila->addSpacing(4);

    auto* tempoBloque = new QVBoxLayout;
    tempoBloque->setSpacing(1);
    auto* filaTempo = new QHBoxLayout;
    filaTempo->setSpacing(4);
    master_ = new Marbete(u"MASTER"_s, {.fuente = dibujo::fuente(8, QFont::ExtraBold),
                                        .tinta = Color::negro,
                                        .relleno = colorDeck,
                                        .radio = 2,
                                        .margen = 3});
    filaTempo->addWidget(master_, 0, Qt::AlignVCenter);
    // The buttons capture this weak pointer by value, so a click after the deck is gone does
    // nothing.
    QPointer<Deck> d(&deck);
    const QFont letraBoton = dibujo::fuente(10, QFont::Bold);
    mitad_ = new BotonTexto(u"½"_s, letraBoton, Color::texto2, [d] {
        if (d) d->mitadBPM();
    });
    mitad_->setToolTip(
        u"Contar a la mitad de tempo (si el programa cuenta el doble de tiempos que tú)"_s);
    filaTempo->addWidget(mitad_, 0, Qt::AlignVCenter);
    QFont fija = dibujo::fuenteFija(15);
    fija.setBold(true);
    tempo_ = new Marbete({}, {.fuente = fija, .tinta = Color::blanco});
    filaTempo->addWidget(tempo_, 0, Qt::AlignVCenter);
    doble_ = new BotonTexto(u"×2"_s, letraBoton, Color::texto2, [d] {
        if (d) d->dobleBPM();
    });
    doble_->setToolTip(
        u"Contar al doble de tempo (si el programa cuenta la mitad de tiempos que tú)"_s);
    filaTempo->addWidget(doble_, 0, Qt::AlignVCenter);
    filaTempo->addWidget(
        new Marbete(u"BPM"_s, {.fuente = dibujo::fuente(8, QFont::Bold), .tinta = Color::texto2}),
        0, Qt::AlignVCenter);
    tempoBloque->addLayout(filaTempo);
    tempoBloque->setAlignment(filaTempo, Qt::AlignRight);
    tiempoPlato_ = new TiempoPlato(deck, reloj);
    tiempoPlato_->setFixedSize(130, 14);
    tempoBloque->addWidget(tiempoPlato_, 0, Qt::AlignRight);
    fila->addLayout(tempoBloque);
    fila->setAlignment(tempoBloque, Qt::AlignTop);

    connect(&deck, &Deck::cambio, this, [this] { refrescar(); });
    // The master tag and the key's notation follow the engine.
    if (Motor* m = deck.motor()) connect(m, &Motor::cambio, this, [this] { refrescar(); });
    // Comes after the layouts have given the labels their parent, which mostrarSi needs to judge
    // visibility.
    refrescar();
}

QString EncabezadoPlato::titulo(const Deck& deck, const std::optional<QString>& pendiente) {
    if (pendiente || deck.cargando()) return u"Cargando…"_s;
    if (deck.pista()) return deck.pista()->titulo;
    return u"Arrastra aquí una canción o un video"_s;
}

// Follows the stages of a load: a pending file gives its name, a loading deck the title of the
// track it holds, a ready deck the artist. While the deck loads with no track yet, the line is
// blank.
QString EncabezadoPlato::artista(const Deck& deck, const std::optional<QString>& pendiente) {
    if (pendiente) return *pendiente;
    if (deck.cargando() && deck.pista()) return deck.pista()->titulo;
    // A space keeps the line's height.
    return deck.pista() ? deck.pista()->artista : u" "_s;
}

// A name set here hides the deck's own state in both lines, even with a track loaded, until the
// caller passes none.
void EncabezadoPlato::ponerPendiente(std::optional<QString> nombre) {
    pendiente_ = std::move(nombre);
    refrescar();
}

// bpm() only decides whether there is a tempo; the number shown is bpmActual(), to one decimal, so
// 127.96 reads "128.0".
QString EncabezadoPlato::tempo(const Deck& deck) {
    return deck.bpm() > 0 ? QString::asprintf("%.1f", deck.bpmActual()) : u"—"_s;
}

void EncabezadoPlato::refrescar() {
    // Once the deck is destroyed, the labels keep their last contents.
    if (!deck_) return;
    const Deck& d = *deck_;
    titulo_->ponerTexto(titulo(d, pendiente_));
    artista_->ponerTexto(artista(d, pendiente_));
    const std::optional<QString> tono = d.tonoActual();
    tono_->ponerTexto(tono.value_or(QString()));
    mostrarSi(tono_, tono.has_value());
    mostrarSi(video_, d.videoURL().has_value());
    // The engine keeps naming its last master after that deck is emptied: an empty deck is
    // master of nothing.
    mostrarSi(master_, d.esMaster() && d.pista());
    // Without a tempo there is nothing to halve or double: both buttons go and the dash stays
    // alone beside "BPM".
    const bool conTempo = d.bpm() > 0;
    mostrarSi(mitad_, conTempo);
    mostrarSi(doble_, conTempo);
    tempo_->ponerTexto(tempo(d));
}

} // namespace tarvela
