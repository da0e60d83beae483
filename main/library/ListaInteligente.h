#pragma once

#include "library/ReglaInteligente.h"

#include <vector>

namespace tarvela {

struct ListaInteligente {
    QUuid id = QUuid::createUuid();
    QString nombre{};
    std::vector<ReglaInteligente> reglas{ReglaInteligente{}};
    bool todas = true; // every rule must hold; false: any one is enough

    bool operator==(const ListaInteligente&) const = default;

    // Rules are tested in order and the test stops as soon as the answer is known, so a
    // list without rules holds every track when todas is set and none otherwise.
    bool incluye(const Pista& p, Fecha ahora) const;
    bool incluye(const Pista& p) const { return incluye(p, Fecha::ahora()); }

    void escribir(EscritorJson& e) const;
    QJsonObject aJson() const { return aObjetoJson(*this); }
    static ListaInteligente leer(ValorJson& v);
    static ListaInteligente desdeJson(const QJsonValue& v);
};

size_t qHash(const ListaInteligente& l, size_t semilla = 0);

} // namespace tarvela
