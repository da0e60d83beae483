#pragma once

// Main thread.

#include <QPointer>
#include <QWidget>

namespace tarvela {

class BotonTexto;
class Deck;
class Marbete;
class Motor;
class RelojPantalla;
class FiguraSimbolo;
class TiempoPlato;

// The top row of a deck panel (and of the Automix page's now-playing card): the deck's
// number, the track's title and artist, its key and a film mark while a video is loaded, the
// MASTER tag, the tempo as played with "½" and "×2" to correct a tempo counted at half or
// double speed, and the elapsed and remaining time. It writes nothing but through those two
// buttons, and is refreshed whenever the deck or the engine (master, key notation) changes.
class EncabezadoPlato : public QWidget {
    Q_OBJECT

public:
    explicit EncabezadoPlato(Deck& deck, QWidget* padre = nullptr);
    // With a display clock of its own for the time readout (tests).
    EncabezadoPlato(Deck& deck, RelojPantalla& reloj, QWidget* padre = nullptr);

    // What the header shows for a deck, as text.
    static QString titulo(const Deck& deck);
    static QString artista(const Deck& deck);
    static QString tempo(const Deck& deck);

    Marbete& numero() const { return *numero_; }
    Marbete& lineaTitulo() const { return *titulo_; }
    Marbete& lineaArtista() const { return *artista_; }
    Marbete& tono() const { return *tono_; }
    FiguraSimbolo& marcaVideo() const { return *video_; }
    Marbete& master() const { return *master_; }
    BotonTexto& mitad() const { return *mitad_; }
    BotonTexto& doble() const { return *doble_; }
    Marbete& lineaTempo() const { return *tempo_; }
    TiempoPlato& tiempo() const { return *tiempoPlato_; }

private:
    void refrescar();

    QPointer<Deck> deck_;
    Marbete* numero_ = nullptr;
    Marbete* titulo_ = nullptr;
    Marbete* artista_ = nullptr;
    Marbete* tono_ = nullptr;
    FiguraSimbolo* video_ = nullptr;
    Marbete* master_ = nullptr;
    BotonTexto* mitad_ = nullptr;
    BotonTexto* doble_ = nullptr;
    Marbete* tempo_ = nullptr;
    TiempoPlato* tiempoPlato_ = nullptr;
};

} // namespace tarvela
