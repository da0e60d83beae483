// The track list of the library store: the selection's tracks, the search and the sort.

#include "library/Biblioteca.h"

#include "library/Cotejo.h"
#include "library/vistaTexto.h"

#include <algorithm>

namespace tarvela {

using namespace Qt::StringLiterals;
using Tipo = SeleccionBiblioteca::Tipo;

namespace {

// The pointer leads into the given vector, so it holds only until that vector changes. Null means
// that no element has the id.
template <class T> const T* buscarPorId(const std::vector<T>& lista, const QUuid& id) {
    const auto it =
        std::find_if(lista.begin(), lista.end(), [&](const T& x) { return x.id == id; });
    return it == lista.end() ? nullptr : &*it;
}

} // namespace

// Gives positions in datos_.pistas, not tracks. The cases that test a condition come out in
// library order; those that follow a list of ids keep the order of that list, and an id that it
// holds twice gives its position twice.
std::vector<int> Biblioteca::fuenteLista() const {
    const std::vector<Pista>& pistas = datos_.pistas;
    std::vector<int> fuente;
    const auto porIds = [&](const auto& ids, const auto& idDe) {
        for (const auto& x : ids) {
            const auto it = indice_.constFind(idDe(x));
            // An id with no entry in the index is skipped, so a playlist, session or queue can
            // show fewer rows than it has ids.
            if (it != indice_.cend()) fuente.push_back(*it);
        }
    };
    const auto todasSi = [&](const auto& condicion) {
        for (size_t i = 0; i < pistas.size(); ++i)
            if (condicion(pistas[i])) fuente.push_back(static_cast<int>(i));
    };
    const auto mismo = [](const QUuid& id) { return id; };

    switch (seleccion_.tipo) {
    case Tipo::carpeta: {
        // The closing slash keeps sibling folders out: for /musica/rock the prefix /musica/rock/
        // takes /musica/rock/vivo/a.mp3 but not /musica/rock2/a.mp3. Tracks in subfolders count
        // too.
        const QString prefijo = seleccion_.ruta + u'/';
        todasSi([&](const Pista& p) { return p.ruta.startsWith(prefijo); });
        break;
    }
    case Tipo::playlist:
        if (const Playlist* l = buscarPorId(datos_.playlists, seleccion_.id))
            porIds(l->pistas, mismo);
        break;
    case Tipo::inteligente:
        if (const ListaInteligente* l = buscarPorId(datos_.inteligentes, seleccion_.id)) {
            // Taken once before the loop, so that every track is judged against the same moment.
            const Fecha ahora = Fecha::ahora();
            todasSi([&](const Pista& p) {
                const auto cumple = [&](const ReglaInteligente& r) { return r.cumple(p, ahora); };
                // With no rules, all_of is true and any_of is false: the list then shows the whole
                // library if todas is set, and nothing otherwise.
                return l->todas ? std::all_of(l->reglas.begin(), l->reglas.end(), cumple)
                                : std::any_of(l->reglas.begin(), l->reglas.end(), cumple);
            });
        }
        break;
    case Tipo::sesion:
        if (const Sesion* s = buscarPorId(datos_.sesiones, seleccion_.id))
            porIds(s->entradas, [](const EntradaHistorial& e) { return e.pista; });
        break;
    case Tipo::todas:
        fuente.resize(pistas.size());
        for (size_t i = 0; i < pistas.size(); ++i)
            fuente[i] = static_cast<int>(i);
        break;
    case Tipo::videos:
        todasSi([](const Pista& p) { return p.esVideo; });
        break;
    case Tipo::cola:
        porIds(datos_.cola, mismo);
        break;
    // No positions are given for this selection, so the track list is empty.
    case Tipo::grabaciones:
        break;
    }
    return fuente;
}

std::vector<int> Biblioteca::posicionesLista() const {
    std::vector<int> lista = fuenteLista();

    // Trimmed before it is folded, so a search of spaces alone filters nothing.
    const QString buscado = formaDeBusqueda(recortarEspacios(busqueda_));
    if (!buscado.isEmpty()) {
        // The index is made at the first search that finds it not yet made; without a search it
        // costs nothing.
        if (!indiceBusqueda_.hecho()) indiceBusqueda_.hacer(datos_.pistas);
        const std::u16string_view b = vistaTexto(buscado);
        std::erase_if(lista,
                      [&](int i) { return !indiceBusqueda_.contiene(static_cast<size_t>(i), b); });
    }

    if (orden_ != ColumnaOrden::ninguna) {
        // The source is sorted by the ranks of its tracks' keys, which the store keeps: a
        // keystroke sorts no texts again.
        const std::vector<int>& rangos = rangos_.de(orden_, datos_.pistas);
        // The ranks cover the whole library, so those of the listed tracks are gathered in
        // parallel with lista. For lista {5, 2} with rangos[5] = 7 and rangos[2] = 3, rango is {7,
        // 3} and the sort leaves {2, 5}.
        std::vector<int> rango(lista.size());
        for (size_t k = 0; k < lista.size(); ++k)
            rango[k] = rangos[static_cast<size_t>(lista[k])];
        ordenarPorRango(lista, rango);
        // Descending is the exact reverse of ascending: equal keys too come out reversed.
        if (!ascendente_) std::reverse(lista.begin(), lista.end());
    }
    return lista;
}

std::vector<Pista> Biblioteca::lista() const {
    const std::vector<int> posiciones = posicionesLista();
    std::vector<Pista> lista;
    lista.reserve(posiciones.size());
    for (const int i : posiciones)
        lista.push_back(datos_.pistas[static_cast<size_t>(i)]);
    return lista;
}

// The first marked track in the order shown, after search and sort; a marked track that the search
// hides does not count. With no marks it returns before any of that work.
std::optional<Pista> Biblioteca::marcada() const {
    if (marcadas_.isEmpty()) return std::nullopt;
    for (const int i : posicionesLista()) {
        const Pista& p = datos_.pistas[static_cast<size_t>(i)];
        if (marcadas_.contains(p.id)) return p;
    }
    return std::nullopt;
}

QString Biblioteca::nombreSeleccion() const {
    switch (seleccion_.tipo) {
    case Tipo::carpeta: {
        const QString nombre = QUrl::fromLocalFile(seleccion_.ruta).fileName();
        // The last component is empty for a path such as /, and the whole path then serves as the
        // name.
        return nombre.isEmpty() ? seleccion_.ruta : nombre;
    }
    case Tipo::playlist: {
        const Playlist* l = buscarPorId(datos_.playlists, seleccion_.id);
        // A selection whose id is no longer in the store gets a generic name.
        return l ? l->nombre : u"Playlist"_s;
    }
    case Tipo::inteligente: {
        const ListaInteligente* l = buscarPorId(datos_.inteligentes, seleccion_.id);
        return l ? l->nombre : u"Lista inteligente"_s;
    }
    case Tipo::sesion: {
        const Sesion* s = buscarPorId(datos_.sesiones, seleccion_.id);
        return s ? s->nombre : u"Sesión"_s;
    }
    case Tipo::todas:
        return u"Toda la biblioteca"_s;
    case Tipo::videos:
        return u"Videos"_s;
    case Tipo::cola:
        return u"Cola de Automix"_s;
    case Tipo::grabaciones:
        return u"Grabaciones"_s;
    }
    return {};
}

// Choosing the same column repeatedly goes from ascending to descending to library order; a
// different column starts ascending.
void Biblioteca::ordenarPor(ColumnaOrden columna) {
    if (columna == orden_) {
        if (ascendente_)
            ponerAscendente(false);
        else
            ponerOrden(ColumnaOrden::ninguna);
        return;
    }
    ponerOrden(columna);
    ponerAscendente(true);
}

} // namespace tarvela
