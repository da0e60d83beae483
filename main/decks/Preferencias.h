#pragma once

// Main thread.

#include "audio/CurvaCrossfader.h"
#include "audio/Grabadora.h"
#include "decks/ColorOnda.h"
#include "library/ValorCrudo.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace tarvela {

class AlmacenAjustes;

// Automix transition style.
enum class TransicionAutomix {
    automatica,
    fade,
    eq,
    filtro,
    eco,
    brake,
    reverse,
    backspin,
    riser,
    waves,
    aleatoria
};
// Automix tempo handling.
enum class AjusteTempoAutomix { no, sync, morph };
// How musical keys are written.
enum class NotacionTono { musical, camelot };
// The look of the platter disc.
enum class EstiloVinilo { real, picture };
// The size of the video program and of movie recordings.
enum class CalidadVideo { hd720, hd1080 };

// The frame size in pixels.
QSize tamano(CalidadVideo c);

// Every user preference, one plain value. The engine keeps the one live copy
// (Motor::prefs) and saves it as JSON under "preferencias.v2" whenever it changes.
struct Preferencias {
    static constexpr const char* clave = "preferencias.v2";
    static constexpr int numCampos = 52;

    bool reproducirAlCargar = false;
    bool reiniciarAlCargar = true;
    bool protegerPlatoActivo = true;
    bool saltarAlInicio = false;
    bool autoSyncAlCargar = false;
    bool cuantizarLoops = true;
    double rangoPitch = 0.08;
    bool invertirPitch = false;
    bool mantenerSyncEnPausa = true;
    bool mantenerSyncAlCargar = false;
    double tiempoArranque = 0;
    double tiempoFrenado = 0;
    bool faderStart = true;
    bool faderStartCanal = false;
    NotacionTono notacion = NotacionTono::musical;
    bool distinguirMayorMenor = true; // stored only
    CurvaCrossfader curva = CurvaCrossfader::normal;
    bool autoGain = true;
    bool limitador = true;
    bool fxPostFader = false;
    TransicionAutomix automixTransicion = TransicionAutomix::automatica;
    bool automixDuracionAuto = true;
    double automixCompases = 8; // stored only
    double automixTiempos = 16;
    bool migracionAutomix2 = false; // read only by cargar()
    double automixSegundos = 10;
    AjusteTempoAutomix automixTempo = AjusteTempoAutomix::morph;
    bool automixInicioAuto = true;
    double automixInicioSeg = 0;
    bool automixFinAuto = true;
    double automixFinSeg = 10;
    bool automixUsarPuntos = true;
    double automixMaxMinutos = 0;
    bool automixShuffle = false;
    bool automixQuitarAlSonar = false;
    QString dispositivoSalida; // device uid; empty = system default
    ModoPreescucha preescucha = ModoPreescucha::apagado;
    QString dispositivoAuriculares;
    QString dispositivoMic;
    Grabadora::Formato formatoGrabacion = Grabadora::Formato::aac;
    double pararGrabacionMin = 0;
    CalidadVideo calidadVideo = CalidadVideo::hd720;
    double fpsVideo = 30; // stored only
    QString carpetaFotos;
    double fotosCadaBeats = 8;
    bool atenuarInactivo = true;
    ColorOnda colorOnda = ColorOnda::nivel;
    bool desenfoqueColor = true; // stored only
    EstiloVinilo vinilo = EstiloVinilo::real;
    bool marcaCinta = true;
    double tamanoLetra = 13;
    double altoFila = 24;

    bool operator==(const Preferencias&) const = default;

    // The record to start with, from the store: the stored record read strictly, else
    // merged over the defaults, else the defaults; the one-time Automix migration applied;
    // migracionAutomix2 always set. Every number is read into its range (see rangos in the
    // source: the preferences window's controls). Never fails and never writes.
    static Preferencias cargar(const AlmacenAjustes& almacen);
    // Writes the record under `clave`; a record holding a number JSON cannot represent
    // (not finite) is not written, and what was stored stays. Throws Fallo when the store
    // cannot write it.
    void guardar(AlmacenAjustes& almacen) const;

    // The stored form: one JSON object of the 52 members (enumerations by raw value).
    QByteArray json() const;
    // Strict reading: every member present with its JSON type, every number finite (and
    // read into its range), every enumeration one of its raw values; members the record
    // lacks are ignored. Texts come back exactly as json() wrote them.
    static std::optional<Preferencias> desdeJson(const QByteArray& datos);

    bool todoFinito() const;
    // This record with each non-finite number replaced by that field's value in `anterior`.
    Preferencias conFinitosDe(const Preferencias& anterior) const;
};

template <> struct ValoresCrudos<TransicionAutomix> {
    static constexpr std::array casos{
        TransicionAutomix::automatica, TransicionAutomix::fade,     TransicionAutomix::eq,
        TransicionAutomix::filtro,     TransicionAutomix::eco,      TransicionAutomix::brake,
        TransicionAutomix::reverse,    TransicionAutomix::backspin, TransicionAutomix::riser,
        TransicionAutomix::waves,      TransicionAutomix::aleatoria};
    static constexpr std::string_view texto(TransicionAutomix t) {
        constexpr std::array<std::string_view, 11> v{"Automatic", "Fade",  "EQ",      "Filter",
                                                     "Echo",      "Brake", "Reverse", "Backspin",
                                                     "Riser",     "Waves", "Random"};
        return v[static_cast<size_t>(t)];
    }
};

template <> struct ValoresCrudos<AjusteTempoAutomix> {
    static constexpr std::array casos{AjusteTempoAutomix::no, AjusteTempoAutomix::sync,
                                      AjusteTempoAutomix::morph};
    static constexpr std::string_view texto(AjusteTempoAutomix a) {
        constexpr std::array<std::string_view, 3> v{"Off", "Sync", "Morph"};
        return v[static_cast<size_t>(a)];
    }
};

template <> struct ValoresCrudos<NotacionTono> {
    static constexpr std::array casos{NotacionTono::musical, NotacionTono::camelot};
    static constexpr std::string_view texto(NotacionTono n) {
        constexpr std::array<std::string_view, 2> v{"Musical (a minor)", "Camelot (8A)"};
        return v[static_cast<size_t>(n)];
    }
};

template <> struct ValoresCrudos<EstiloVinilo> {
    static constexpr std::array casos{EstiloVinilo::real, EstiloVinilo::picture};
    static constexpr std::string_view texto(EstiloVinilo e) {
        constexpr std::array<std::string_view, 2> v{"Real Vinyl", "Picture Disc"};
        return v[static_cast<size_t>(e)];
    }
};

template <> struct ValoresCrudos<CalidadVideo> {
    static constexpr std::array casos{CalidadVideo::hd720, CalidadVideo::hd1080};
    static constexpr std::string_view texto(CalidadVideo c) {
        constexpr std::array<std::string_view, 2> v{"1280 × 720", "1920 × 1080"};
        return v[static_cast<size_t>(c)];
    }
};

// The audio engine's enumerations keep their tables beside their declarations.
template <> struct ValoresCrudos<CurvaCrossfader> {
    static constexpr auto casos = todasLasCurvas;
    static std::string_view texto(CurvaCrossfader c) { return tarvela::valorCrudo(c); }
};

template <> struct ValoresCrudos<ModoPreescucha> {
    static constexpr auto casos = todosLosModosPreescucha;
    static std::string_view texto(ModoPreescucha m) { return tarvela::valorCrudo(m); }
};

template <> struct ValoresCrudos<Grabadora::Formato> {
    static constexpr auto casos = Grabadora::formatos;
    static std::string_view texto(Grabadora::Formato f) { return Grabadora::valor(f); }
};

} // namespace tarvela
