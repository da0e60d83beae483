#pragma once

// Main thread.

#include "decks/VideoMotor.h"
#include "ui/controls/Color.h"
#include "ui/controls/Enlace.h"
#include "ui/decks/Deslizador.h"
#include "video/CapasVideo.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QString>
#include <QToolButton>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;

namespace tarvela {

// Where each kind of layer lives in the video engine.
template <class Capa> struct ListaCapas;
template <> struct ListaCapas<CapaTexto> {
    static const std::vector<CapaTexto>& de(const VideoMotor& v) { return v.capasTexto(); }
    static void poner(VideoMotor& v, std::vector<CapaTexto> l) { v.ponerCapasTexto(std::move(l)); }
};
template <> struct ListaCapas<CapaImagen> {
    static const std::vector<CapaImagen>& de(const VideoMotor& v) { return v.capasImagen(); }
    static void poner(VideoMotor& v, std::vector<CapaImagen> l) {
        v.ponerCapasImagen(std::move(l));
    }
};

// One field of the layer `id` of the engine's list, bound on its own: writing it assigns the
// whole list with that field changed, which stores both lists. A layer no longer in the list
// reads T{} and takes no writes.
template <class Capa, class T> Enlace<T> campoCapa(VideoMotor& video, QUuid id, T Capa::*campo) {
    QPointer<VideoMotor> v(&video);
    return Enlace<T>(
        [v, id, campo]() -> T {
            if (!v) return T{};
            const auto& lista = ListaCapas<Capa>::de(*v);
            const auto c =
                std::find_if(lista.begin(), lista.end(), [&](const Capa& x) { return x.id == id; });
            return c == lista.end() ? T{} : (*c).*campo;
        },
        [v, id, campo](T valor) {
            if (!v) return;
            auto lista = ListaCapas<Capa>::de(*v);
            const auto c =
                std::find_if(lista.begin(), lista.end(), [&](const Capa& x) { return x.id == id; });
            if (c == lista.end()) return;
            (*c).*campo = std::move(valor);
            ListaCapas<Capa>::poner(*v, std::move(lista));
        },
        cambiosDe(&video));
}

// Appends a layer to its list in one assignment.
template <class Capa> void agregarCapa(VideoMotor& video, Capa capa) {
    auto lista = ListaCapas<Capa>::de(video);
    lista.push_back(std::move(capa));
    ListaCapas<Capa>::poner(video, std::move(lista));
}

// Removes every layer of that id, the others kept in their order, in one assignment.
template <class Capa> void quitarCapa(VideoMotor& video, QUuid id) {
    auto lista = ListaCapas<Capa>::de(video);
    std::erase_if(lista, [&](const Capa& c) { return c.id == id; });
    ListaCapas<Capa>::poner(video, std::move(lista));
}

// The layers' identities in order: a row list is rebuilt only when they change.
template <class Capa> std::vector<QUuid> idsDe(const std::vector<Capa>& lista) {
    std::vector<QUuid> ids;
    ids.reserve(lista.size());
    for (const Capa& c : lista)
        ids.push_back(c.id);
    return ids;
}

// A caption of the page in the caption font ("Sin video:", "Tam.", the editors' hints).
QLabel* leyendaCapa(const QString& texto, QColor color = Color::texto2);

// The size of the editors' platform controls, their font included.
void controlPequeno(QWidget* w, int ancho = 0);

// A pop-up picker bound to a value: one item per (text, value), the item of the value the
// binding reads selected, none when no item holds it (that value is kept until the user
// picks one). Picking writes the item's value.
template <class T>
QComboBox* selector(std::vector<std::pair<QString, T>> items, Enlace<T> valor, int ancho) {
    auto* c = new QComboBox;
    controlPequeno(c, ancho);
    for (const auto& [texto, v] : items)
        c->addItem(texto);
    auto mostrar = [c, items, valor] {
        const T actual = valor.leer();
        int k = -1;
        for (int i = 0; i < int(items.size()); ++i)
            if (items[size_t(i)].second == actual) k = i;
        if (c->currentIndex() == k) return;
        const QSignalBlocker b(c);
        c->setCurrentIndex(k);
    };
    mostrar();
    QObject::connect(c, &QComboBox::activated, c, [items, valor](int k) {
        if (k >= 0 && k < int(items.size())) valor.escribir(items[size_t(k)].second);
    });
    valor.seguir(c, mostrar);
    return c;
}

// The anchor picker (110 wide) and the destination picker (90 wide) of a layer row.
QComboBox* selectorAlineacion(Enlace<int> alineacion);
QComboBox* selectorDestino(Enlace<DestinoCapa> destino);

// A checkbox bound to a boolean.
QCheckBox* casilla(Enlace<bool> valor, const QString& texto = {});

// The borderless "minus.circle" button that removes a row's layer.
QToolButton* botonQuitar(std::function<void()> accion);

// The end of a layer's row, the same for every kind of layer: its opacity ("Opac.", the
// slider that wide), its anchor and destination pickers, and the button that removes it.
template <class Capa>
void finFilaCapa(QBoxLayout* filaCapa, VideoMotor& video, QUuid id, int anchoOpacidad) {
    filaCapa->addWidget(leyendaCapa(QStringLiteral("Opac.")));
    auto* opacidad = new Deslizador(campoCapa(video, id, &Capa::opacidad), 0, 1, 1000);
    opacidad->setFixedWidth(anchoOpacidad);
    filaCapa->addWidget(opacidad);
    filaCapa->addWidget(selectorAlineacion(campoCapa(video, id, &Capa::alineacion)));
    filaCapa->addWidget(selectorDestino(campoCapa(video, id, &Capa::destino)));
    QPointer<VideoMotor> v(&video);
    filaCapa->addWidget(botonQuitar([v, id] {
        if (v) quitarCapa<Capa>(*v, id);
    }));
}

// A button of an editor's header ("Agregar texto"), with the symbol "plus" when `mas`.
QToolButton* botonEncabezado(const QString& texto, bool mas, std::function<void()> accion);

} // namespace tarvela
