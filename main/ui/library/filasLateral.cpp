/*
 * Flattens the library into the sidebar's rows, in display order: the fixed section, then folders,
 * playlists, smart lists and history, each under its header. Small helpers fill in a title row or
 * a selectable row, and a recursive one walks the folder tree. The list is built anew on each
 * call, so a change in the library or in the folded paths shows only after another call.
 */
#include "ui/library/FilaLateral.h"

#include "library/Biblioteca.h"

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

using Fila = FilaLateral;

Fila titulo(QString texto, Fila::Tipo tipo, Fila::Cabecera cabecera = Fila::Cabecera::ninguna) {
    Fila f;
    f.tipo = tipo;
    f.titulo = std::move(texto);
    f.cabecera = cabecera;
    return f;
}

Fila entrada(QString texto, QString simbolo, SeleccionBiblioteca seleccion,
             std::optional<int> total, Fila::Menu menu = Fila::Menu::ninguno, QUuid id = {}) {
    Fila f;
    f.titulo = std::move(texto);
    f.simbolo = std::move(simbolo);
    f.seleccion = std::move(seleccion);
    f.total = total;
    f.menu = menu;
    f.id = id;
    return f;
}

// Depth first, each folder before its children: a root with a child and a grandchild gives levels
// 0, 1 and 2. With the child's path in cerradas, the rows stop at level 1 and the child is marked
// as folded.
void arbol(std::vector<Fila>& filas, const Carpeta& c, int nivel, const QHash<QString, int>& conteo,
           const QSet<QString>& cerradas) {
    Fila f = entrada(c.nombre, nivel == 0 ? u"folder.fill"_s : u"folder"_s,
                     SeleccionBiblioteca::carpeta(c.ruta), std::nullopt,
                     nivel == 0 ? Fila::Menu::raiz : Fila::Menu::carpeta);
    // A folder absent from the counts keeps an empty total, which is not the same as zero.
    if (const auto it = conteo.constFind(c.ruta); it != conteo.cend()) f.total = *it;
    f.nivel = nivel;
    // True for a child list that is present but empty as well; only an absent one makes the folder
    // a leaf.
    f.hijos = c.hijos.has_value();
    f.plegada = f.hijos && cerradas.contains(c.ruta);
    f.ruta = c.ruta;
    filas.push_back(std::move(f));
    // Folded folders inside a folded one are skipped without touching cerradas, so they are still
    // folded when the outer one opens.
    if (c.hijos && !cerradas.contains(c.ruta))
        for (const Carpeta& h : *c.hijos)
            arbol(filas, h, nivel + 1, conteo, cerradas);
}

} // namespace

std::vector<FilaLateral> filasLateral(const Biblioteca& b, const QSet<QString>& cerradas,
                                      int videos) {
    using T = Fila::Tipo;
    using S = SeleccionBiblioteca;
    std::vector<Fila> filas;
    // Only a size hint: with folders present nine rows are fixed, which leaves room for seven
    // folder rows, and a larger tree just makes the vector grow.
    filas.reserve(16 + b.playlists().size() + b.inteligentes().size() + b.sesiones().size());

    filas.push_back(titulo("BIBLIOTECA", T::seccion));
    filas.push_back(entrada("Toda la biblioteca", u"music.note.house"_s, S::todas(),
                            static_cast<int>(b.pistas().size())));
    // The number of videos is the caller's; the other totals of this section are read from the
    // library.
    filas.push_back(entrada("Videos", u"film"_s, S::videos(), videos));
    filas.push_back(
        entrada("Cola de Automix", u"list.number"_s, S::cola(), static_cast<int>(b.cola().size())));
    filas.push_back(entrada("Grabaciones", u"record.circle"_s, S::grabaciones(),
                            static_cast<int>(b.grabaciones().size())));

    filas.push_back(titulo("CARPETAS", T::cabecera, Fila::Cabecera::carpetas));
    for (const Carpeta& raiz : b.raices())
        arbol(filas, raiz, 0, b.conteo(), cerradas);
    if (b.raices().empty())
        filas.push_back(
            titulo("Agrega una carpeta (ej. «Videos») para ver sus subcarpetas", T::pista));

    filas.push_back(titulo("PLAYLISTS", T::cabecera, Fila::Cabecera::playlists));
    for (const Playlist& p : b.playlists())
        filas.push_back(entrada(p.nombre, u"music.note.list"_s, S::playlist(p.id),
                                static_cast<int>(p.pistas.size()), Fila::Menu::playlist, p.id));

    // Smart lists carry no total, unlike playlists and sessions, whose stored entries are counted.
    filas.push_back(titulo("LISTAS INTELIGENTES", T::cabecera, Fila::Cabecera::inteligentes));
    for (const ListaInteligente& l : b.inteligentes())
        filas.push_back(entrada(l.nombre, u"gearshape"_s, S::inteligente(l.id), std::nullopt,
                                Fila::Menu::inteligente, l.id));

    filas.push_back(titulo("HISTORIAL", T::cabecera, Fila::Cabecera::historial));
    for (const Sesion& s : b.sesiones())
        filas.push_back(entrada(s.nombre, u"clock"_s, S::sesion(s.id),
                                static_cast<int>(s.entradas.size()), Fila::Menu::sesion, s.id));
    return filas;
}

} // namespace tarvela
