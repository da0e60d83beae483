#include "ui/library/FilaPista.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "library/Pista.h"
#include "ui/controls/CaraBoton.h"
#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/dibujo.h"
#include "ui/controls/formatoTiempo.h"
#include "ui/library/ModeloPistas.h"
#include "ui/library/RejillaColumnas.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tarvela {

namespace {

using namespace Qt::StringLiterals;

// A text on one line, cut with an ellipsis when it does not fit its cell.
template <class F>
void texto(QPainter& p, const QRectF& celda, const QString& t, const F& f, const QColor& color,
           Qt::Alignment alineacion) {
    if (t.isEmpty() || celda.width() <= 0) return;
    p.setFont(f.fuente);
    p.setPen(color);
    const bool cabe = f.medidas.horizontalAdvance(t) <= celda.width();
    p.drawText(celda, alineacion | Qt::AlignVCenter | Qt::TextSingleLine,
               cabe ? t : f.medidas.elidedText(t, Qt::ElideRight, celda.width()));
}

} // namespace

FilaPista::FilaPista(Motor& motor, const ModeloPistas& modelo, QObject* padre)
    : QAbstractItemDelegate(padre), motor_(motor), modelo_(modelo) {}

QString FilaPista::textoTempo(std::optional<double> bpm) {
    if (!bpm) return u"…"_s;
    if (*bpm > 0) return QString::asprintf("%.0f", *bpm);
    return u"—"_s;
}

QString FilaPista::textoTono(const Pista& p, NotacionTono notacion) {
    return (notacion == NotacionTono::camelot ? p.camelot() : p.tonalidad()).value_or(QString());
}

QString FilaPista::estrellas(std::optional<int> valoracion) {
    return QString(std::clamp(valoracion.value_or(0), 0, 5), u'★');
}

FilaPista::Botones FilaPista::botones(const QRectF& fila, int decks, double letra) {
    const auto celda = rejilla::celdas(fila.width())[rejilla::botones];
    const double lado = letra + 2;
    const double ancho = anchoBotonCarga(decks);
    const double total = lado + decks * (separacionBotones + ancho);
    double x = fila.left() + celda.x + (celda.ancho - total) / 2;
    const double medio = fila.center().y();
    Botones b;
    b.decks = decks;
    b.escucha = QRectF(x, medio - lado / 2, lado, lado);
    x += lado + separacionBotones;
    for (int i = 0; i < decks; ++i) {
        b.carga[static_cast<size_t>(i)] =
            QRectF(x, medio - altoBotonCarga / 2, ancho, altoBotonCarga);
        x += ancho + separacionBotones;
    }
    return b;
}

std::optional<int> FilaPista::botonEn(const QRectF& fila, QPointF punto, int decks, double letra) {
    if (!fila.contains(punto)) return std::nullopt;
    const Botones b = botones(fila, decks, letra);
    // Over the row's whole height, so that a click just above a small button still hits it.
    const auto dentro = [&](const QRectF& r) {
        return punto.x() >= r.left() && punto.x() < r.right();
    };
    if (dentro(b.escucha)) return -1;
    for (int i = 0; i < decks; ++i)
        if (dentro(b.carga[static_cast<size_t>(i)])) return i;
    return std::nullopt;
}

const FilaPista::Fuentes& FilaPista::fuentes(double letra) const {
    if (fuentes_.letra != letra) {
        fuentes_.letra = letra;
        const auto hacer = [](QFont f) { return Fuente{f, QFontMetricsF(f)}; };
        fuentes_.base = hacer(dibujo::fuente(letra));
        fuentes_.cifras = hacer(dibujo::fuenteFija(letra - 1));
        fuentes_.tono = hacer(dibujo::fuente(letra - 2));
        fuentes_.estrellas = hacer(dibujo::fuente(letraEstrellas));
    }
    return fuentes_;
}

void FilaPista::pintar(QPainter& p, const QRectF& fila, const Pista& t, bool marcada,
                       bool impar) const {
    const Preferencias& prefs = motor_.prefs();
    const double letra = prefs.tamanoLetra;
    const Fuentes& f = fuentes(letra);
    if (marcada)
        dibujo::rellenarRect(p, fila, Color::conOpacidad(Color::deckA, 0.35));
    else if (impar)
        dibujo::rellenarRect(p, fila, Color::conOpacidad(Color::blanco, 0.025));

    const auto c = rejilla::celdas(fila.width());
    const auto celda = [&](rejilla::Columna i) {
        const rejilla::Celda& x = c[static_cast<size_t>(i)];
        return QRectF(fila.left() + x.x, fila.top(), x.ancho, fila.height());
    };
    const auto alineada = [&](rejilla::Columna i, const QString& s, const Fuente& fuente,
                              const QColor& color) {
        texto(p, celda(i), s, fuente, color, rejilla::alineaciones[static_cast<size_t>(i)]);
    };
    using namespace rejilla;

    const QRectF icono = celda(rejilla::icono);
    const double lado = std::min(icono.width(), letra + 2);
    FiguraSimbolo::dibujar(p, t.esVideo ? u"film"_s : u"music.note"_s,
                           QRectF(icono.center() - QPointF(lado, lado) / 2, QSizeF(lado, lado)),
                           Color::texto2);
    alineada(titulo, t.titulo, f.base, Color::blanco);
    alineada(artista, t.artista, f.base, Color::texto2);
    alineada(album, t.album.value_or(QString()), f.base, Color::texto2);
    alineada(genero, t.genero.value_or(QString()), f.base, Color::texto2);
    alineada(tempo, textoTempo(t.bpmFinal()), f.cifras, Color::blanco);
    alineada(tono, textoTono(t, prefs.notacion), f.tono, Color::blanco);
    alineada(tiempo, reloj(t.duracion), f.cifras, Color::blanco);
    alineada(valoracion, estrellas(t.valoracion), f.estrellas, Color::amarillo);

    const Botones b = botones(fila, decksEnUso(motor_.disposicion()), letra);
    const std::optional<Pista>& previa = motor_.previewPista();
    FiguraSimbolo::dibujar(
        p, previa && previa->id == t.id ? u"headphones.circle.fill"_s : u"headphones"_s, b.escucha,
        Color::amarillo);
    for (int i = 0; i < b.decks; ++i) {
        const QRectF& r = b.carga[static_cast<size_t>(i)];
        const qreal dpr = dibujo::escala(p);
        const QPointF origen(dibujo::alPixel(r.left(), dpr), dibujo::alPixel(r.top(), dpr));
        // Every row draws the same few faces: each is painted once and kept.
        dibujo::imagen(p, origen, r.size(), u"cargaFila/%1"_s.arg(i), [&](QPainter& q) {
            pintarCara(q, QRectF(QPointF(), r.size()), QString::number(i + 1),
                       {.color = Color::deck(i), .letra = letraBotonCarga}, false);
        });
    }
}

void FilaPista::paint(QPainter* p, const QStyleOptionViewItem& opcion,
                      const QModelIndex& indice) const {
    const Pista* t = modelo_.pista(indice.row());
    if (!t) return;
    pintar(*p, opcion.rect, *t, motor_.biblioteca().marcadas().contains(t->id),
           indice.row() % 2 == 1);
}

QSize FilaPista::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // As wide as the view (the list stretches its rows), as high as the preference says.
    return QSize(1, std::max(1, qRound(motor_.prefs().altoFila)));
}

bool FilaPista::editorEvent(QEvent* evento, QAbstractItemModel*, const QStyleOptionViewItem& opcion,
                            const QModelIndex& indice) {
    const auto tipo = evento->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick &&
        tipo != QEvent::MouseButtonRelease)
        return false;
    const auto* raton = static_cast<const QMouseEvent*>(evento);
    const std::optional<int> boton =
        botonEn(opcion.rect, raton->position(), decksEnUso(motor_.disposicion()),
                motor_.prefs().tamanoLetra);
    if (tipo == QEvent::MouseButtonRelease) {
        if (!apretado_) return false;
        const auto [fila, apretado] = *apretado_;
        apretado_.reset();
        if (raton->button() == Qt::LeftButton && boton == apretado && fila == indice.row())
            accionar(fila, apretado);
        return true;
    }
    if (!boton || raton->button() != Qt::LeftButton) return false;
    apretado_ = {indice.row(), *boton};
    return true;
}

bool FilaPista::helpEvent(QHelpEvent* evento, QAbstractItemView* vista,
                          const QStyleOptionViewItem& opcion, const QModelIndex&) {
    if (evento->type() != QEvent::ToolTip) return false;
    // Only the headphones have a help text.
    if (botonEn(opcion.rect, evento->pos(), decksEnUso(motor_.disposicion()),
                motor_.prefs().tamanoLetra) == -1)
        QToolTip::showText(evento->globalPos(), u"Escuchar en auriculares"_s, vista);
    else
        QToolTip::hideText();
    return true;
}

void FilaPista::accionar(int fila, int boton) const {
    const Pista* t = modelo_.pista(fila);
    if (!t) return;
    if (boton >= 0) {
        motor_.deck(boton).cargar(*t, ModoCarga::todo);
        return;
    }
    const std::optional<Pista>& previa = motor_.previewPista();
    if (previa && previa->id == t->id)
        motor_.escuchaPrevia(std::nullopt);
    else
        motor_.escuchaPrevia(*t);
}

} // namespace tarvela
