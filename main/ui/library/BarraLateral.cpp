/*
 * Keeps the sidebar's rows in step with the library. Every library change arrives at alCambiar,
 * which compares the rows shown with the library's present contents, rebuilds them only if they
 * differ, and then moves the selection mark. Header buttons lead to library operations or to the
 * sidebar's own actions. Folding a folder changes nothing in the library, so it rebuilds the rows
 * itself.
 */
#include "ui/library/BarraLateral.h"

#include "library/Biblioteca.h"
#include "ui/library/ContenidoLateral.h"
#include "ui/library/EditorInteligente.h"
#include "ui/library/HojaRenombrar.h"
#include "ui/library/estiloBarra.h"

#include <QMenu>
#include <QScrollBar>

#include <algorithm>

namespace tarvela {

namespace {

using Fila = FilaLateral;

// The order matters: pulsar receives a button's position and takes 0 as reading the folders again.
constexpr BarraLateral::BotonCabecera botonesCarpetas[] = {
    {"arrow.clockwise", "Volver a leer las carpetas"},
    {"folder.badge.plus", "Agregar una carpeta"},
};
constexpr BarraLateral::BotonCabecera botonesPlaylists[] = {{"plus", "Nueva playlist"}};
constexpr BarraLateral::BotonCabecera botonesInteligentes[] = {{"plus", ""}};
constexpr BarraLateral::BotonCabecera botonesHistorial[] = {{"plus", "Empezar una sesión nueva"}};

} // namespace

std::span<const BarraLateral::BotonCabecera> BarraLateral::botones(Fila::Cabecera c) {
    switch (c) {
    case Fila::Cabecera::carpetas:
        return botonesCarpetas;
    case Fila::Cabecera::playlists:
        return botonesPlaylists;
    case Fila::Cabecera::inteligentes:
        return botonesInteligentes;
    case Fila::Cabecera::historial:
        return botonesHistorial;
    case Fila::Cabecera::ninguna:
        break;
    }
    // Rows that are no section header have no buttons.
    return {};
}

BarraLateral::BarraLateral(Motor& motor, Biblioteca& biblioteca, QWidget* padre)
    : QScrollArea(padre), motor_(motor), biblioteca_(biblioteca),
      contenido_(new ContenidoLateral(*this)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setStyleSheet(estiloBarraFina);
    setWidgetResizable(true);
    setWidget(contenido_);
    // Drawn over the pane's own background.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    contenido_->setAutoFillBackground(false);

    // The selection and the rows are taken before connecting, so the first change heard already
    // has something to be compared with.
    seleccionVista_ = biblioteca_.seleccion();
    reconstruir();
    connect(&biblioteca_, &Biblioteca::cambio, this, &BarraLateral::alCambiar);
}

BarraLateral::~BarraLateral() = default;

HojaRenombrar* BarraLateral::hojaRenombrar() const {
    return hoja_;
}

EditorInteligente* BarraLateral::editor() const {
    return editor_;
}

const std::vector<FilaLateral>& BarraLateral::filas() const {
    return contenido_->filas();
}

// The tracks are counted again only when they were replaced (a new index is made then);
// changes in place (tempo, cues, analysis) never turn a track into a video.
void BarraLateral::contarVideos() {
    const Biblioteca& b = biblioteca_;
    // The copy kept in indiceVisto_ makes the library's index detach if it is modified, so storage
    // still shared means an unchanged index. The size is compared as well, because two empty
    // indexes can count as shared.
    if (b.indice().isSharedWith(indiceVisto_) && b.pistas().size() == pistasVistas_) return;
    indiceVisto_ = b.indice();
    pistasVistas_ = b.pistas().size();
    videos_ = int(std::count_if(b.pistas().begin(), b.pistas().end(),
                                [](const Pista& p) { return p.esVideo; }));
}

void BarraLateral::alCambiar() {
    const Biblioteca& b = biblioteca_;
    // Must come first: mismasFilas compares the videos row with the number counted here.
    contarVideos();
    if (!mismasFilas()) reconstruir();
    // Compared after the rows, so that the mark moves on rows that are already up to date.
    if (!(b.seleccion() == seleccionVista_)) {
        contenido_->seleccionMovida(seleccionVista_, b.seleccion());
        seleccionVista_ = b.seleccion();
    }
}

// Whether the rows shown still say what the library holds, without building them again.
bool BarraLateral::mismasFilas() const {
    const Biblioteca& b = biblioteca_;
    const std::vector<Fila>& f = contenido_->filas();
    // Rows 1 to 4 are all tracks, videos, queue and recordings, read by fixed position;
    // filasLateral has to keep that order.
    const auto total = [&](size_t i, size_t n) { return f[i].total == std::optional(int(n)); };
    if (!total(1, b.pistas().size()) || !total(2, size_t(videos_)) || !total(3, b.cola().size()) ||
        !total(4, b.grabaciones().size()))
        return false;
    if (!b.conteo().isSharedWith(conteoVisto_) || !(b.raices() == raicesVistas_)) return false;

    // The three lists close the column: a header and a row per entry each.
    const size_t n = 3 + b.playlists().size() + b.inteligentes().size() + b.sesiones().size();
    // Without this the unsigned subtraction below would wrap around.
    if (f.size() < n) return false;
    // Counting from the end avoids knowing how many folder rows come before. With 2 playlists, 1
    // smart list, 4 sessions and 25 rows, n is 10 and k starts at 15: headers are expected at 15,
    // 18 and 20. After one playlist is removed, k starts at 16, where a playlist row stands
    // instead of the header, and the answer is false.
    size_t k = f.size() - n;
    const auto cabecera = [&](Fila::Cabecera c) { return f[k++].cabecera == c; };
    // Steps to the next row at each call, so the lists must be walked in the order they are shown.
    const auto fila = [&](const QUuid& id, const QString& nombre, std::optional<int> cuenta) {
        const Fila& x = f[k++];
        return x.id == id && x.titulo == nombre && x.total == cuenta;
    };
    if (!cabecera(Fila::Cabecera::playlists)) return false;
    for (const Playlist& p : b.playlists())
        if (!fila(p.id, p.nombre, int(p.pistas.size()))) return false;
    if (!cabecera(Fila::Cabecera::inteligentes)) return false;
    // Smart lists are expected to show no count, so a row with one counts as different.
    for (const ListaInteligente& l : b.inteligentes())
        if (!fila(l.id, l.nombre, std::nullopt)) return false;
    if (!cabecera(Fila::Cabecera::historial)) return false;
    for (const Sesion& s : b.sesiones())
        if (!fila(s.id, s.nombre, int(s.entradas.size()))) return false;
    return true;
}

// Records what the rows are built from along with building them; otherwise mismasFilas would
// compare against old folders and counts and rebuild at every change. The selection is not
// recorded here but in alCambiar.
void BarraLateral::reconstruir() {
    const Biblioteca& b = biblioteca_;
    contarVideos();
    raicesVistas_ = b.raices();
    conteoVisto_ = b.conteo();
    contenido_->ponerFilas(filasLateral(b, cerradas_, videos_));
}

void BarraLateral::pulsar(Fila::Cabecera cabecera, int boton) {
    switch (cabecera) {
    case Fila::Cabecera::carpetas:
        // Positions follow botonesCarpetas; the other sections have a single button, so they
        // ignore the position.
        if (boton == 0)
            biblioteca_.refrescar();
        else
            agregarCarpetas();
        break;
    case Fila::Cabecera::playlists:
        nuevaPlaylist();
        break;
    case Fila::Cabecera::inteligentes:
        nuevaInteligente();
        break;
    case Fila::Cabecera::historial:
        biblioteca_.nuevaSesion();
        break;
    case Fila::Cabecera::ninguna:
        break;
    }
}

void BarraLateral::plegar(const QString& ruta) {
    // remove tells whether the path was there: a closed folder is opened by it, and an open one is
    // added as closed.
    if (!cerradas_.remove(ruta)) cerradas_.insert(ruta);
    // Needed here because mismasFilas does not look at the folded folders.
    reconstruir();
}

} // namespace tarvela
