#include "ui/library/FilaSoltable.h"

#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QMetaObject>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

#include <optional>

namespace tarvela {

namespace {

// A UUID in its canonical 8-4-4-4-12 text, either case, nothing around it.
std::optional<QUuid> uuidDe(QStringView texto) {
    if (texto.size() != 36) return std::nullopt;
    const QUuid id = QUuid::fromString(texto);
    // The all-zero UUID is a UUID too, though QUuid reads it as its "none".
    if (id.isNull() && texto != u"00000000-0000-0000-0000-000000000000") return std::nullopt;
    return id;
}

} // namespace

bool FilaSoltable::acepta(const QMimeData& datos) {
    return datos.hasText() && !datos.hasUrls();
}

std::vector<QUuid> FilaSoltable::identificadores(const QString& texto) {
    std::vector<QUuid> ids;
    for (QStringView pieza : QStringView(texto).split(u',', Qt::SkipEmptyParts)) {
        const auto partes = pieza.split(u'|', Qt::SkipEmptyParts);
        if (partes.isEmpty()) continue;
        if (const std::optional<QUuid> id = uuidDe(partes.front())) ids.push_back(*id);
    }
    return ids;
}

void FilaSoltable::soltar(const QMimeData& datos, QObject* contexto,
                          std::function<void(std::vector<QUuid>)> alSoltar) {
    std::vector<QUuid> ids = identificadores(datos.text());
    // Handed over once the drop has ended: the library changes outside the drag's handling.
    QMetaObject::invokeMethod(
        contexto, [ids = std::move(ids), alSoltar = std::move(alSoltar)] { alSoltar(ids); },
        Qt::QueuedConnection);
}

void FilaSoltable::pintarContorno(QPainter& p, const QRectF& resaltado) {
    const qreal m = grosorContorno / 2;
    p.setRenderHint(QPainter::Antialiasing);
    dibujo::trazar(p, dibujo::redondeado(resaltado.adjusted(m, m, -m, -m), 5 - m),
                   QPen(Color::deckA, grosorContorno));
}

} // namespace tarvela
