#include "ui/library/EditorInteligente.h"

#include "library/Biblioteca.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/library/hoja.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

QString indicacion(ReglaInteligente::Campo c) {
    return c == ReglaInteligente::Campo::agregada ? "días" : "valor";
}

} // namespace

EditorInteligente::EditorInteligente(ListaInteligente lista, Biblioteca& biblioteca, QWidget* padre)
    : QDialog(padre), lista_(std::move(lista)), biblioteca_(biblioteca),
      nombre_(new QLineEdit(lista_.nombre)), cumplir_(new QComboBox), reglas_(new QVBoxLayout),
      agregar_(new QPushButton("Agregar regla")) {
    setFixedWidth(ancho);
    auto* capa = columnaDeHoja(*this);
    capa->addWidget(tituloDeHoja("Lista inteligente"), 0, Qt::AlignLeft);

    nombre_->setPlaceholderText("Nombre");
    nombre_->setFixedWidth(300);
    capa->addWidget(nombre_, 0, Qt::AlignLeft);
    connect(nombre_, &QLineEdit::textChanged, this,
            [this](const QString& t) { lista_.nombre = t; });

    auto* cumplir = new QWidget;
    auto* filaCumplir = new QHBoxLayout(cumplir);
    filaCumplir->setContentsMargins(0, 0, 0, 0);
    filaCumplir->addWidget(new QLabel("Cumplir"));
    cumplir_->addItem("todas las reglas", true);
    cumplir_->addItem("cualquier regla", false);
    cumplir_->setCurrentIndex(lista_.todas ? 0 : 1);
    filaCumplir->addWidget(cumplir_, 1);
    cumplir->setFixedWidth(260);
    capa->addWidget(cumplir, 0, Qt::AlignLeft);
    connect(cumplir_, &QComboBox::currentIndexChanged, this,
            [this](int i) { lista_.todas = cumplir_->itemData(i).toBool(); });

    reglas_->setSpacing(10);
    reglas_->setContentsMargins(0, 0, 0, 0);
    capa->addLayout(reglas_);

    agregar_->setIcon(FiguraSimbolo::icono(u"plus"_s, palette().color(QPalette::ButtonText), 12));
    agregar_->setAutoDefault(false);
    capa->addWidget(agregar_, 0, Qt::AlignLeft);
    connect(agregar_, &QPushButton::clicked, this, &EditorInteligente::agregarRegla);

    const BotonesHoja b = botonesDeHoja(*this);
    cancelar_ = b.cancelar;
    guardar_ = b.guardar;
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cancelar_);
    botones->addWidget(guardar_);
    capa->addLayout(botones);
    connect(guardar_, &QPushButton::clicked, this, &EditorInteligente::guardar);

    rehacerReglas();
}

ReglaInteligente* EditorInteligente::regla(const QUuid& id) {
    const auto it = std::find_if(lista_.reglas.begin(), lista_.reglas.end(),
                                 [&](const ReglaInteligente& r) { return r.id == id; });
    return it == lista_.reglas.end() ? nullptr : &*it;
}

void EditorInteligente::agregarRegla() {
    lista_.reglas.push_back(ReglaInteligente{});
    rehacerReglas();
}

void EditorInteligente::quitarRegla(const QUuid& id) {
    std::erase_if(lista_.reglas, [&](const ReglaInteligente& r) { return r.id == id; });
    rehacerReglas();
}

void EditorInteligente::rehacerReglas() {
    // The old rows may be the sender of what brought us here (their remove button): they go
    // once the event loop is back.
    for (const FilaRegla& f : filas_) {
        QWidget* fila = f.campo->parentWidget();
        reglas_->removeWidget(fila);
        fila->hide();
        fila->deleteLater();
    }
    filas_.clear();
    for (const ReglaInteligente& r : lista_.reglas) {
        auto* fila = new QWidget;
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        FilaRegla f{r.id, new QComboBox, new QComboBox, new QLineEdit(r.valor), new QToolButton};
        for (ReglaInteligente::Campo c : ReglaInteligente::todosLosCampos())
            f.campo->addItem(ReglaInteligente::crudo(c));
        f.campo->setCurrentIndex(static_cast<int>(r.campo));
        f.campo->setFixedWidth(120);
        for (ReglaInteligente::Operador o : ReglaInteligente::todosLosOperadores())
            f.operador->addItem(ReglaInteligente::crudo(o));
        f.operador->setCurrentIndex(static_cast<int>(r.operador));
        f.operador->setFixedWidth(140);
        f.valor->setPlaceholderText(indicacion(r.campo));
        f.valor->setFixedWidth(150);
        f.quitar->setIcon(
            FiguraSimbolo::icono(u"minus.circle"_s, palette().color(QPalette::ButtonText), 14));
        f.quitar->setAutoRaise(true);
        f.quitar->setFocusPolicy(Qt::TabFocus);
        h->addWidget(f.campo);
        h->addWidget(f.operador);
        h->addWidget(f.valor);
        h->addWidget(f.quitar);
        h->addStretch(1);

        const QUuid id = r.id;
        QLineEdit* valor = f.valor;
        connect(f.campo, &QComboBox::currentIndexChanged, this, [this, id, valor](int i) {
            if (ReglaInteligente* x = regla(id)) {
                x->campo = static_cast<ReglaInteligente::Campo>(i);
                valor->setPlaceholderText(indicacion(x->campo));
            }
        });
        connect(f.operador, &QComboBox::currentIndexChanged, this, [this, id](int i) {
            if (ReglaInteligente* x = regla(id))
                x->operador = static_cast<ReglaInteligente::Operador>(i);
        });
        connect(f.valor, &QLineEdit::textChanged, this, [this, id](const QString& t) {
            if (ReglaInteligente* x = regla(id)) x->valor = t;
        });
        connect(f.quitar, &QToolButton::clicked, this, [this, id] { quitarRegla(id); });
        reglas_->addWidget(fila);
        filas_.push_back(f);
    }
    // The sheet's height follows its rules.
    layout()->activate();
    setFixedHeight(layout()->sizeHint().height());
}

void EditorInteligente::guardar() {
    std::vector<ListaInteligente> listas = biblioteca_.inteligentes();
    const auto it = std::find_if(listas.begin(), listas.end(),
                                 [&](const ListaInteligente& l) { return l.id == lista_.id; });
    if (it != listas.end())
        *it = lista_;
    else
        listas.push_back(lista_);
    biblioteca_.ponerInteligentes(std::move(listas));
    biblioteca_.ponerSeleccion(SeleccionBiblioteca::inteligente(lista_.id));
    accept();
}

} // namespace tarvela
