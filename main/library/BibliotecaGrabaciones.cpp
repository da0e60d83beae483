// The recordings of the store that an earlier run left unfinished.

#include "library/Biblioteca.h"

#include "library/hiloPrincipal.h"
#include "plataforma/recuperarGrabacion.h"

#include <QFile>
#include <QPointer>

#include <utility>

namespace tarvela {

namespace {

QString comoTexto(const std::filesystem::path& p) {
    return QFile::decodeName(QByteArray::fromStdString(p.native()));
}

GrabacionInterrumpida comoInterrumpida(const Recuperacion& r) {
    using E = Recuperacion::Estado;
    using I = GrabacionInterrumpida::Estado;
    const I estado = r.estado == E::irrecuperable ? I::irrecuperable
                     : r.estado == E::sinReparar  ? I::sinReparar
                                                  : I::recuperada;
    return {estado, r.segundos, QString::fromStdString(r.motivo)};
}

} // namespace

void Biblioteca::grabacionEmpezada(const std::filesystem::path& ruta) {
    enCurso_.empezada(ruta);
}

void Biblioteca::grabacionCerrada(const std::filesystem::path& ruta) {
    enCurso_.terminada(ruta);
}

void Biblioteca::recuperarInterrumpidas() {
    std::vector<GrabacionesEnCurso::Marca> marcas = enCurso_.interrumpidas();
    if (marcas.empty()) return;
    // Listed as interrupted at once, before any work on them.
    QHash<QString, GrabacionInterrumpida> lista = interrumpidas_;
    for (const auto& m : marcas)
        lista.insert(comoTexto(m.grabacion), {});
    ponerInterrumpidas(std::move(lista));
    fondo_->enviar(
        [marcas = std::move(marcas), carpeta = carpeta_, yo = QPointer<Biblioteca>(this)] {
            std::vector<std::pair<std::filesystem::path, std::optional<Recuperacion>>> hechas;
            const GrabacionesEnCurso enCurso(carpeta);
            for (const auto& m : marcas)
                hechas.emplace_back(m.grabacion, recuperarInterrumpida(enCurso, m));
            enHiloPrincipal(yo, [hechas = std::move(hechas)](Biblioteca& b) {
                QHash<QString, GrabacionInterrumpida> lista = b.interrumpidas_;
                for (const auto& [ruta, r] : hechas) {
                    // One finished in its time (the program ended while making its index), or
                    // one another copy of the program is repairing: nothing to say about it here.
                    if (!r || r->estado == Recuperacion::Estado::completa)
                        lista.remove(comoTexto(ruta));
                    else
                        lista.insert(comoTexto(ruta), comoInterrumpida(*r));
                }
                b.ponerInterrumpidas(std::move(lista));
            });
        });
}

} // namespace tarvela
