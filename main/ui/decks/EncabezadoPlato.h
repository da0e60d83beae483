#pragma once

// Main thread.

#include <QPointer>
#include <QWidget>

#include <optional>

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

    // What the header shows for a deck, as text. From a drop until the deck can play (the
    // file checked and imported: `pendiente`, its name; then the deck's own load) the title
    // reads "Cargando…" and the line below names what is coming.
    static QString titulo(const Deck& deck, const std::optional<QString>& pendiente = {});
    static QString artista(const Deck& deck, const std::optional<QString>& pendiente = {});

    // A file dropped on the deck is being checked and imported (its name); none: no longer.
    void ponerPendiente(std::optional<QString> nombre);
    const std::optional<QString>& pendiente() const { return pendiente_; }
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
    std::optional<QString> pendiente_;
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
