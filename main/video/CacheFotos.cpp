/*
 * Hands out slideshow photos by list index, decoding each in the background when it is first asked
 * for. A request marks the index as under way, sends the decoding to the background executor and
 * posts the result back through the main one, where guardar() files it as decoded or failed.
 * Estado is thus touched on the main thread alone and needs no lock. The tasks hold it weakly,
 * with the list's generation number, so a late result for a destroyed cache or a replaced list is
 * dropped.
 */
#include "video/CacheFotos.h"

#include "plataforma/Ejecutor.h"
#include "plataforma/LectorFoto.h"
#include "video/UtilVideo.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>

namespace tarvela {

struct CacheFotos::Estado {
    std::vector<QString> rutas;
    uint64_t generacion = 0; // changes with every list
    std::map<int, Imagen> decodificadas;
    std::set<int> enCurso;
    std::set<int> fallidas;
    // The two indexes asked for last (the current photo and the next): what stays when the
    // cache is full.
    std::array<int, 2> pedidas{-1, -1};

    void guardar(int i, std::optional<Imagen> foto) {
        enCurso.erase(i);
        if (!foto) {
            fallidas.insert(i);
            return;
        }
        // At 7 photos all but the last two requested go, so at most 3 remain after the insertion.
        if (decodificadas.size() >= maximo)
            std::erase_if(decodificadas, [&](const auto& par) {
                return par.first != pedidas[0] && par.first != pedidas[1];
            });
        decodificadas.insert_or_assign(i, std::move(*foto));
    }
};

CacheFotos::CacheFotos(std::shared_ptr<Ejecutor> principal, Ejecutor& fondo, QSize cubrir)
    : principal_(std::move(principal)), fondo_(fondo), cubrir_(cubrir),
      e_(std::make_shared<Estado>()) {}

CacheFotos::~CacheFotos() = default;

void CacheFotos::ponerLista(std::vector<QString> rutas) {
    Estado& e = *e_;
    e.rutas = std::move(rutas);
    ++e.generacion;
    e.decodificadas.clear();
    e.enCurso.clear();
    e.fallidas.clear();
}

std::optional<Imagen> CacheFotos::foto(int i) {
    Estado& e = *e_;
    if (i < 0 || std::size_t(i) >= e.rutas.size()) return std::nullopt;
    // Repeating the newest index changes nothing: asking for 3, 4, 4 leaves {4, 3}, so both
    // survive the eviction.
    if (e.pedidas[0] != i) e.pedidas = {i, e.pedidas[0]};
    if (const auto it = e.decodificadas.find(i); it != e.decodificadas.end()) return it->second;
    if (e.enCurso.contains(i) || e.fallidas.contains(i)) return std::nullopt;
    e.enCurso.insert(i);
    const std::filesystem::path archivo(QFile::encodeName(e.rutas[std::size_t(i)]).toStdString());
    fondo_.enviar([archivo, i, generacion = e.generacion, cubrir = cubrir_, principal = principal_,
                   destino = std::weak_ptr<Estado>(e_)] {
        const QImage img = leerFoto(archivo, cubrir);
        std::optional<Imagen> foto;
        if (!img.isNull()) foto = UtilVideo::desdeQImage(img);
        principal->enviar([i, generacion, destino, foto = std::move(foto)]() mutable {
            const std::shared_ptr<Estado> e = destino.lock();
            // Without the generation check, a photo from the old list would be stored under the
            // same index of the new one.
            if (e && e->generacion == generacion) e->guardar(i, std::move(foto));
        });
    });
    return std::nullopt;
}

bool CacheFotos::fallida(int i) const {
    return e_->fallidas.contains(i);
}

void CacheFotos::olvidarFallos() {
    e_->fallidas.clear();
}

} // namespace tarvela
