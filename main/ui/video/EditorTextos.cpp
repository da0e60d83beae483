/*
 * Edits the engine's list of text layers, one row of bound controls per layer. The add button
 * appends a default CapaTexto to the engine, and the row appears when cambio returns and
 * FilasCapas finds a new id. Edits in a row travel the same circle: the control writes its field,
 * the engine signals, and the row's bindings read the value back.
 */
#include "ui/video/EditorTextos.h"

#include "decks/VideoMotor.h"
#include "ui/controls/Color.h"
#include "ui/decks/Deslizador.h"
#include "ui/decks/pilas.h"
#include "ui/video/BotonColor.h"
#include "ui/video/FilasCapas.h"
#include "ui/video/controlesCapa.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tarvela {

using namespace Qt::StringLiterals;

const std::vector<QString>& EditorTextos::fuentesPorDefecto() {
    // Built at the first call and kept for the whole process, so the returned reference stays
    // valid.
    static const std::vector<QString> f{u"Helvetica Neue Bold"_s, u"Helvetica Neue"_s,
                                        u"Avenir Next Heavy"_s,   u"Futura Bold"_s,
                                        u"Georgia Bold"_s,        u"Gill Sans"_s,
                                        u"Menlo Bold"_s,          u"Marker Felt Wide"_s};
    return f;
}

EditorTextos::EditorTextos(VideoMotor& video, std::vector<QString> fuentes, QWidget* padre)
    : QWidget(padre), video_(&video), fuentes_(std::move(fuentes)) {
    auto* columna = columnaDe(this, separacion);
    auto* encabezado = new QHBoxLayout;
    encabezado->setContentsMargins(0, 0, 0, 0);
    QPointer<VideoMotor> v(&video);
    // Captures a guarded pointer to the engine, so a press after the engine is gone adds nothing.
    agregar_ = botonEncabezado(u"Agregar texto"_s, true, [v] {
        if (v) agregarCapa(*v, CapaTexto{});
    });
    encabezado->addWidget(agregar_);
    encabezado->addWidget(
        leyendaCapa(u"Textos encima del video (ej. letra del canto, nombre del predicador)"_s));
    encabezado->addStretch(1);
    columna->addLayout(encabezado);

    filas_ = new FilasCapas(separacion, [this](QUuid id) { return nuevaFila(id); });
    columna->addWidget(filas_, 1);

    connect(&video, &VideoMotor::cambio, this, [this] {
        // Runs at every engine change, but rows are rebuilt only if the ids differ from those
        // shown.
        if (video_) filas_->mostrar(idsDe(video_->capasTexto()));
    });
    filas_->mostrar(idsDe(video.capasTexto()));
}

// Called by FilasCapas from within mostrar, with video_ known to be alive. The bindings carry the
// layer's id, so a row still edits its own layer after others are added or removed.
QWidget* EditorTextos::nuevaFila(QUuid id) {
    VideoMotor& v = *video_;
    auto* w = new QWidget;
    auto* f = tarvela::fila(separacionFila);
    w->setLayout(f);

    f->addWidget(casilla(campoCapa(v, id, &CapaTexto::visible)));

    auto* texto = new QLineEdit;
    controlPequeno(texto);
    texto->setPlaceholderText(u"Texto"_s);
    QPalette campo = texto->palette();
    campo.setColor(QPalette::Base, Color::panel2); // a field that shows where to type
    texto->setPalette(campo);
    texto->setMinimumWidth(180);
    const Enlace<QString> enlaceTexto = campoCapa(v, id, &CapaTexto::texto);
    texto->setText(enlaceTexto.leer());
    // textEdited fires for the user's typing but not for setText, so a text shown from the engine
    // is not written back to it. Both lambdas copy the binding, which therefore outlives this
    // function.
    connect(texto, &QLineEdit::textEdited, texto,
            [enlaceTexto](const QString& t) { enlaceTexto.escribir(t); });
    // What the user types is already the text: only a change from elsewhere is shown.
    enlaceTexto.seguir(texto, [texto, enlaceTexto] {
        // setText would move the cursor to the end. Typing "a" in the middle of a word writes the
        // new text, the engine signals, the two texts compare equal and the cursor stays where it
        // was.
        const QString t = enlaceTexto.leer();
        if (texto->text() != t) texto->setText(t);
    });
    f->addWidget(texto, 1);

    std::vector<std::pair<QString, QString>> fuentes;
    // The name serves as both the label shown and the value stored in the layer.
    for (const QString& n : fuentes_)
        fuentes.emplace_back(n, n);
    f->addWidget(selector(std::move(fuentes), campoCapa(v, id, &CapaTexto::fuente), 140));

    f->addWidget(new BotonColor(campoCapa(v, id, &CapaTexto::rojo),
                                campoCapa(v, id, &CapaTexto::verde),
                                campoCapa(v, id, &CapaTexto::azul)));

    f->addWidget(leyendaCapa(u"Tam."_s));
    auto* tamano = new Deslizador(campoCapa(v, id, &CapaTexto::tamano), tamanoTextoMinimo,
                                  tamanoTextoMaximo, 1000);
    tamano->setFixedWidth(70);
    f->addWidget(tamano);
    finFilaCapa<CapaTexto>(f, v, id, 60);
    return w;
}

} // namespace tarvela
