/*
 * Converts the system's raw device list into entries with identifiers of their own, and converts
 * such an identifier back into the system's current index. Both directions build the same text
 * keys from the list and look them up in one table shared by the whole process, so a number given
 * out by one listing is still recognized after the system reorders its devices.
 */
#include "audio/Dispositivos.h"

#include <map>
#include <mutex>

namespace tarvela {

namespace {

uint32_t idPara(const std::string& clave) {
    static std::mutex m;
    static std::map<std::string, uint32_t> ids;
    std::lock_guard g(m);
    // The size is read before the insertion, so the first key gets 1 and 0 is not handed out. A
    // known key keeps its number.
    const auto [it, nuevo] = ids.try_emplace(clave, uint32_t(ids.size() + 1));
    return it->second;
}

// The uid key of every device of the list, in order.
std::vector<std::string> claves(const std::vector<DispositivoSistema>& lista) {
    std::map<std::string, int> vistos;
    std::vector<std::string> r;
    r.reserve(lista.size());
    for (const auto& d : lista) {
        std::string c = d.api + ": " + d.nombre;
        const int k = ++vistos[c];
        if (k > 1) c += " #" + std::to_string(k);
        r.push_back(std::move(c));
    }
    return r;
}

} // namespace

std::vector<DispositivoAudio> Dispositivos::desde(const std::vector<DispositivoSistema>& lista) {
    const auto c = claves(lista);
    std::vector<DispositivoAudio> r;
    r.reserve(lista.size() + 1);
    for (size_t i = 0; i < lista.size(); ++i) {
        const auto& d = lista[i];
        DispositivoAudio a;
        a.id = idPara(c[i]);
        a.nombre = d.nombre.empty() ? "Dispositivo " + std::to_string(a.id) : d.nombre;
        a.uid = d.nombre.empty() ? std::to_string(a.id) : c[i];
        // A negative channel count from the system becomes 0.
        a.salidas = std::max(d.salidas, 0);
        a.entradas = std::max(d.entradas, 0);
        r.push_back(std::move(a));
    }
    r.push_back({idSinSalida, nombreSinSalida, uidSinSalida, 2, 0});
    return r;
}

std::vector<DispositivoAudio> Dispositivos::todos(ProveedorAudio& proveedor) {
    return desde(proveedor.dispositivos());
}

std::optional<int> Dispositivos::indiceDe(uint32_t id,
                                          const std::vector<DispositivoSistema>& lista) {
    if (id == 0 || id == idSinSalida) return std::nullopt;
    const auto c = claves(lista);
    // The lookup goes through idPara, so a device not seen before gets its number here too.
    for (size_t i = 0; i < lista.size(); ++i)
        if (idPara(c[i]) == id) return lista[i].indice;
    return std::nullopt;
}

bool Dispositivos::asignar(uint32_t id, int* indice, ProveedorAudio& proveedor) {
    if (id == 0 || !indice) return false;
    const auto i = indiceDe(id, proveedor.dispositivos());
    if (!i) return false;
    *indice = *i;
    return true;
}

} // namespace tarvela
