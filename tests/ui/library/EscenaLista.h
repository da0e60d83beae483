#pragma once

// What the tests of the track list share: the engine with a library of small tracks (no
// files behind them unless a test writes some), and the list over it, settled and shown.

#include "Escena.h"
#include "ui/library/ListaPistas.h"
#include "ui/library/ModeloPistas.h"
#include "ui/library/VistaFilas.h"

#include <QAction>
#include <QMenu>

#include <set>

namespace tarvela::pruebas {

// Tracks "Tema 0" … "Tema n-1", in that order, with a tempo, a key and a rating that vary.
inline std::vector<Pista> pistasDeLista(int n) {
    std::vector<Pista> r;
    for (int i = 0; i < n; ++i) {
        Pista p{.ruta = QString("/M/Tema %1.mp3").arg(i),
                .titulo = QString("Tema %1").arg(i),
                .artista = QString("Artista %1").arg(i % 3),
                .duracion = 180.0 + 7 * i,
                .esVideo = i % 5 == 4};
        p.album = QString("Álbum %1").arg(i % 2);
        if (i % 3) p.genero = "House";
        p.bpm = 118 + (i * 7) % 13;
        p.tonica = i % 12;
        p.menor = i % 2 == 0;
        if (i % 4) p.valoracion = i % 6;
        r.push_back(std::move(p));
    }
    return r;
}

struct EscenaLista {
    MotorPrueba m;
    Biblioteca& b = m->biblioteca();
    std::unique_ptr<ListaPistas> lista;

    explicit EscenaLista(int n = 8, QSize tam = {1100, 360}) {
        m.fondo->descartar(); // the sampler's kits
        calmar(m);
        b.ponerPistas(pistasDeLista(n));
        lista = std::make_unique<ListaPistas>(m.motor(), b);
        lista->resize(tam);
        lista->show();
        asentar();
    }
    // The list worked out again and laid out, as after a turn of the event loop.
    void asentar() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    const std::vector<Pista>& pistas() const { return b.pistas(); }
    QUuid id(int i) const { return pistas()[size_t(i)].id; }
    // The library tracks marked, by their position in pistas().
    std::set<int> marcadas() const {
        std::set<int> r;
        for (size_t i = 0; i < pistas().size(); ++i)
            if (b.marcadas().contains(pistas()[i].id)) r.insert(int(i));
        return r;
    }
    // The entries of a menu, "—" for a divider.
    static QStringList textos(const QMenu& menu) {
        QStringList r;
        for (QAction* a : menu.actions())
            r << (a->isSeparator() ? "—" : a->text());
        return r;
    }
    static QAction* accion(const QMenu& menu, const QString& texto) {
        for (QAction* a : menu.actions())
            if (a->text() == texto) return a;
        ADD_FAILURE() << "no " << texto.toStdString();
        return nullptr;
    }
    static QMenu* submenu(const QMenu& menu, const QString& texto) {
        QAction* a = accion(menu, texto);
        return a ? a->menu() : nullptr;
    }
};

} // namespace tarvela::pruebas
