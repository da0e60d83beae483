/*
 * Turns a session's history into CSV text, quoting titles and artists.
 */
#include "library/historialCSV.h"

#include <QDateTime>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

QString entreComillas(QString t) {
    // Inner quotes are doubled, so a"b becomes "a""b"; commas and line breaks then stay inside the
    // field.
    return u'"' + t.replace(u'"', u"\"\""_s) + u'"';
}

} // namespace

QByteArray historialCSV(const Sesion& sesion) {
    QString t = u"Hora,Título,Artista,Plato\n"_s;
    for (const EntradaHistorial& e : sesion.entradas) {
        t += e.fecha.local().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u',' + entreComillas(e.titulo) +
             u',' + entreComillas(e.artista) + u',' + QString::number(qint64{e.plato} + 1) + u'\n';
    }
    return t.toUtf8();
}

} // namespace tarvela
