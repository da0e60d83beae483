#pragma once

// Any thread: plain values and pure functions.

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace tarvela {

// Where a layer is composited. Stored as its raw integer 0 … 2.
enum class DestinoCapa {
    plato1, // over channel 0 (deck 1's picture), before the A/B transition
    plato2, // over channel 1 (deck 2's picture), before the A/B transition
    master, // over the mixed output, after the A/B transition
};

inline constexpr std::array<DestinoCapa, 3> todosLosDestinos{
    DestinoCapa::plato1, DestinoCapa::plato2, DestinoCapa::master};

constexpr int valorCrudo(DestinoCapa d) {
    return static_cast<int>(d);
}
// None outside 0 … 2.
std::optional<DestinoCapa> destinoCapaDesdeValor(int v);
// "Plato 1", "Plato 2", "Master".
QString nombre(DestinoCapa d);

// A layer's anchor on a 3 × 3 grid: column = raw mod 3 (left, centre, right), row = raw div 3
// (top, middle, bottom). The layer records keep the raw integer, which may be out of range.
enum class AlineacionCapa {
    arribaIzq,
    arriba,
    arribaDer,
    izq,
    centro,
    der,
    abajoIzq,
    abajo,
    abajoDer
};

inline constexpr std::array<AlineacionCapa, 9> todasLasAlineaciones{
    AlineacionCapa::arribaIzq, AlineacionCapa::arriba, AlineacionCapa::arribaDer,
    AlineacionCapa::izq,       AlineacionCapa::centro, AlineacionCapa::der,
    AlineacionCapa::abajoIzq,  AlineacionCapa::abajo,  AlineacionCapa::abajoDer};

constexpr int valorCrudo(AlineacionCapa a) {
    return static_cast<int>(a);
}
// None outside 0 … 8.
std::optional<AlineacionCapa> alineacionDesdeValor(int v);

// A caption's size, as a fraction of the frame height, is drawn limited to this range.
inline constexpr double tamanoTextoMinimo = 0.02, tamanoTextoMaximo = 0.3;

// One text layer: a caption (lines split at "\n"; an empty caption is not drawn).
struct CapaTexto {
    QUuid id = QUuid::createUuid();
    QString texto = QStringLiteral("Tarvela");
    QString fuente = QStringLiteral("Helvetica Neue Bold");
    double tamano = 0.08; // font size as a fraction of the frame height
    double rojo = 1.0, verde = 1.0, azul = 1.0;
    double opacidad = 1.0;
    int alineacion = valorCrudo(AlineacionCapa::abajo);
    DestinoCapa destino = DestinoCapa::master;
    bool visible = true;

    bool operator==(const CapaTexto&) const = default;
};

// One picture layer (a logo, a watermark) from a file.
struct CapaImagen {
    explicit CapaImagen(QString ruta) : ruta(std::move(ruta)) {}

    QUuid id = QUuid::createUuid();
    QString ruta;         // the picture file
    double escala = 0.25; // drawn height as a fraction of the frame height; ≤ 0: own size
    double opacidad = 1.0;
    int alineacion = valorCrudo(AlineacionCapa::arribaDer);
    DestinoCapa destino = DestinoCapa::master;
    bool visible = true;

    bool operator==(const CapaImagen&) const = default;
};

// The settings keys of the two lists.
inline constexpr const char* claveCapasTexto = "capas.texto";
inline constexpr const char* claveCapasImagen = "capas.imagen";

// A list as the stored JSON array of objects whose members are the field names, "id" the
// UUID in upper case, "alineacion" and "destino" their raw integers. None when a number is
// not finite (JSON cannot hold it): nothing is written then.
std::optional<QByteArray> codificarCapas(const std::vector<CapaTexto>& capas);
std::optional<QByteArray> codificarCapas(const std::vector<CapaImagen>& capas);

// Strict reading: every member present with its JSON type, "destino" 0 … 2, "alineacion" any
// integer, "id" a UUID text in groups 8-4-4-4-12; members of other names ignored. One bad
// element fails the whole list. Numbers are read into the editors' ranges: a caption's size
// into tamanoTextoMinimo…tamanoTextoMaximo, colours and opacities into 0…1, a picture's scale
// to at most 1 (0 or less, its own size, is kept).
std::optional<std::vector<CapaTexto>> decodificarCapasTexto(const QByteArray& datos);
std::optional<std::vector<CapaImagen>> decodificarCapasImagen(const QByteArray& datos);

} // namespace tarvela
