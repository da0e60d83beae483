// Background analysis of the library's tracks on the serial queue "dj.analisis".

#include "library/Biblioteca.h"

#include "audio/FuentePCM.h"
#include "library/hiloPrincipal.h"

#include <QFile>

namespace tarvela {

namespace {

// Below this confidence the key found is no key.
constexpr double confianzaMinimaTono = 0.1;

} // namespace

void Biblioteca::analizarPendientes(const std::vector<QUuid>& forzar) {
    const QSet<QUuid> forzadas(forzar.begin(), forzar.end());
    for (const Pista& p : datos_.pistas) {
        if (p.bpm && p.tonica && !forzadas.contains(p.id)) continue;
        if (enAnalisis_.contains(p.id)) continue;
        enAnalisis_.insert(p.id);
        ponerAnalizando(analizando_ + 1);
        const QUuid id = p.id;
        const std::filesystem::path ruta(QFile::encodeName(p.ruta).toStdString());
        colaAnalisis_->enviar([id, ruta, cerrada = cerrada_, yo = QPointer<Biblioteca>(this)] {
            if (cerrada->load()) return;
            std::optional<Analisis> resultado;
            try {
                const std::shared_ptr<const FuentePCM> fuente = FuentePCM::abrir(ruta);
                resultado = analizar(*fuente, Rutas::clave(ruta));
            } catch (...) {
                // A file that cannot be opened or decoded: analysed without a result.
            }
            enHiloPrincipal(yo,
                            [id, resultado](Biblioteca& b) { b.terminarAnalisis(id, resultado); });
        });
    }
    if (!anterioresRevisados_) {
        anterioresRevisados_ = true;
        revisarAnalisisAnteriores();
    }
}

// Every analysis is stored under its version; one of an earlier version is brought up to
// date when it is next asked for. So that the decks rarely have to, the tracks whose file
// content has only such a record are looked for once, on the analysis queue after the jobs
// queued so far, and queued as forced ones. The user's own grid (manual tempo, grid start
// and octave) is kept in the track, where no analysis writes. The first call comes while the
// window first shows: the main thread only copies the shared path strings, and the queue
// makes them file names.
void Biblioteca::revisarAnalisisAnteriores() {
    std::vector<std::pair<QUuid, QString>> pistas;
    pistas.reserve(datos_.pistas.size());
    for (const Pista& p : datos_.pistas)
        if (p.bpm && p.tonica && !enAnalisis_.contains(p.id)) pistas.emplace_back(p.id, p.ruta);
    if (pistas.empty()) return;
    colaAnalisis_->enviar(
        [pistas = std::move(pistas), cerrada = cerrada_, yo = QPointer<Biblioteca>(this)] {
            if (cerrada->load() || !hayAnalisisAnteriores()) return;
            std::vector<QUuid> anteriores;
            for (const auto& [id, ruta] : pistas) {
                if (cerrada->load()) return;
                const std::filesystem::path archivo(QFile::encodeName(ruta).toStdString());
                if (analisisAnterior(Rutas::clave(archivo))) anteriores.push_back(id);
            }
            if (anteriores.empty()) return;
            enHiloPrincipal(yo, [anteriores = std::move(anteriores)](Biblioteca& b) {
                b.analizarPendientes(anteriores);
            });
        });
}

void Biblioteca::terminarAnalisis(const QUuid& id, const std::optional<Analisis>& analisis) {
    enAnalisis_.remove(id);
    ponerAnalizando(analizando_ - 1);
    if (analisis) {
        aplicarAnalisis(id, *analisis);
        return;
    }
    // Present values that mark the track as analysed, so that later passes skip it.
    actualizar(id, [](Pista& p) {
        p.bpm = 0;
        p.tonica = -1;
    });
}

void Biblioteca::aplicarAnalisis(const QUuid& id, const Analisis& a) {
    actualizar(id, [&](Pista& p) {
        p.bpm = a.bpm;
        p.tonica = a.confianzaTono >= confianzaMinimaTono ? a.tonica : -1;
        p.menor = a.menor;
        p.lufs = a.lufs;
    });
}

} // namespace tarvela
