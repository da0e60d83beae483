#include "library/ArchivoBiblioteca.h"

#include "audio/Fallo.h"
#include "library/EscritorJson.h"
#include "library/codificacion.h"

#include <QFile>
#include <QJsonDocument>

namespace tarvela::archivoBiblioteca {

namespace cod = codificacion;
using namespace Qt::StringLiterals;

namespace {

QJsonValue documento(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) cod::invalido();
    return d.isArray() ? QJsonValue(d.array()) : QJsonValue(d.object());
}

QString carpeta(const QJsonValue& v) {
    return cod::texto(v);
}

QStringList textos(const QJsonValue& v) {
    const std::vector<QString> l = cod::lista(v, carpeta);
    return QStringList(l.begin(), l.end());
}

} // namespace

std::optional<QByteArray> leerBytes(const std::filesystem::path& archivo) {
    QFile f(QString::fromStdString(archivo.string()));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

QByteArray codificar(const Guardado& g) {
    EscritorJson e;
    e.reservar(g.pistas.size() * 512 + 4096);
    e.abrirObjeto();
    e.campo("pistas", g.pistas);
    e.clave("carpetas");
    e.lista(g.carpetas);
    e.campo("playlists", g.playlists);
    e.campo("inteligentes", g.inteligentes);
    e.campo("cola", g.cola);
    e.campo("sesiones", g.sesiones);
    e.cerrarObjeto();
    return e.bytes();
}

Guardado decodificar(const QByteArray& bytes) {
    const QJsonObject o = cod::objeto(documento(bytes));
    return {cod::requerido(
                o, "pistas"_L1,
                [](const QJsonValue& v) { return cod::listaEnParalelo(v, Pista::desdeJson); }),
            cod::requerido(o, "carpetas"_L1, textos),
            cod::requerido(o, "playlists"_L1,
                           [](const QJsonValue& v) { return cod::lista(v, Playlist::desdeJson); }),
            cod::requerido(
                o, "inteligentes"_L1,
                [](const QJsonValue& v) { return cod::lista(v, ListaInteligente::desdeJson); }),
            cod::requerido(o, "cola"_L1, cod::uuids),
            cod::requerido(o, "sesiones"_L1,
                           [](const QJsonValue& v) { return cod::lista(v, Sesion::desdeJson); })};
}

std::optional<std::vector<Pista>> leerPistasVersion1(const std::filesystem::path& archivo) {
    const auto bytes = leerBytes(archivo);
    if (!bytes) return std::nullopt;
    try {
        return cod::lista(documento(*bytes), Pista::desdeJson);
    } catch (const Fallo&) {
        return std::nullopt;
    }
}

std::optional<QStringList> leerCarpetasVersion1(const std::filesystem::path& archivo) {
    const auto bytes = leerBytes(archivo);
    if (!bytes) return std::nullopt;
    try {
        return textos(documento(*bytes));
    } catch (const Fallo&) {
        return std::nullopt;
    }
}

} // namespace tarvela::archivoBiblioteca
