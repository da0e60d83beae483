#include "audio/Dispositivos.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Only the device list matters here: the defaults answer -1 and opening yields a null stream, so
// no sound hardware is touched.
class ProveedorLista final : public ProveedorAudio {
public:
    std::vector<DispositivoSistema> lista;
    std::vector<DispositivoSistema> dispositivos() override { return lista; }
    int salidaPredeterminada() override { return -1; }
    int entradaPredeterminada() override { return -1; }
    std::unique_ptr<FlujoAudio> abrirSalida(int, RellenoAudio) override { return nullptr; }
    std::unique_ptr<FlujoAudio> abrirEntrada(int, CapturaAudio) override { return nullptr; }
};

// Entry 0 has an empty name. Entries 1, 2 and 4 share both API and name, so their uids need
// numbering, while entry 3 has the same name under another API and starts its own count.
const std::vector<DispositivoSistema> lista = {
    {0, "ALSA", "", 0, 2},          {1, "ALSA", "USB Audio", 2, 0},
    {2, "ALSA", "USB Audio", 4, 2}, {3, "JACK Audio Connection Kit", "USB Audio", 2, 2},
    {4, "ALSA", "USB Audio", 2, 1},
};

TEST(Dispositivos, NombresIdentificadoresYCanales) {
    const auto d = Dispositivos::desde(lista);
    ASSERT_EQ(d.size(), 6u);
    // The fallback name and uid contain the id itself, so the expected text is built from the
    // result.
    const std::string sinNombre = std::to_string(d[0].id);
    struct Caso {
        std::string nombre, uid;
        int salidas, entradas;
    } casos[] = {
        {"Dispositivo " + sinNombre, sinNombre, 0, 2},
        {"USB Audio", "ALSA: USB Audio", 2, 0},
        {"USB Audio", "ALSA: USB Audio #2", 4, 2},
        {"USB Audio", "JACK Audio Connection Kit: USB Audio", 2, 2},
        {"USB Audio", "ALSA: USB Audio #3", 2, 1},
        {"Sin salida", "sin-salida", 2, 0},
    };
    std::unordered_set<uint32_t> ids;
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i].nombre, casos[i].nombre) << i;
        EXPECT_EQ(d[i].uid, casos[i].uid) << i;
        EXPECT_EQ(d[i].salidas, casos[i].salidas) << i;
        EXPECT_EQ(d[i].entradas, casos[i].entradas) << i;
        EXPECT_NE(d[i].id, 0u) << i;
        ids.insert(d[i].id);
    }
    EXPECT_EQ(ids.size(), d.size());
    EXPECT_EQ(d.back().id, Dispositivos::idSinSalida);
}

// The system renumbers its devices when they come and go; ours keep their identifiers.
TEST(Dispositivos, LosIdentificadoresNoCambianSiCambiaElOrdenDelSistema) {
    const auto antes = Dispositivos::desde(lista);
    std::vector<DispositivoSistema> otra = {
        {0, "ALSA", "Nuevo", 2, 0},
        {1, "JACK Audio Connection Kit", "USB Audio", 2, 2},
        {2, "ALSA", "USB Audio", 2, 0},
    };
    const auto despues = Dispositivos::desde(otra);
    EXPECT_EQ(despues[1].id, antes[3].id);
    EXPECT_EQ(despues[1].uid, antes[3].uid);
    // The only ALSA "USB Audio" left takes the unnumbered uid, and so the id of the first of the
    // former three.
    EXPECT_EQ(despues[2].id, antes[1].id);
    EXPECT_EQ(Dispositivos::indiceDe(antes[3].id, otra), 1);
    EXPECT_EQ(Dispositivos::indiceDe(antes[2].id, otra), std::nullopt); // "#2" is gone
}

TEST(Dispositivos, IgualdadYHashSobreTodosLosCampos) {
    DispositivoAudio a{7, "Placa", "ALSA: Placa", 2, 2};
    DispositivoAudio b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<DispositivoAudio>{}(a), std::hash<DispositivoAudio>{}(b));
    b.entradas = 0;
    EXPECT_NE(a, b);
    EXPECT_EQ((std::unordered_set<DispositivoAudio>{a, b}.size()), 2u);
}

TEST(Dispositivos, Asignar) {
    ProveedorLista p;
    p.lista = lista;
    const auto d = Dispositivos::todos(p);
    // The 99 is a marker: a rejected request must leave the caller's index as it was.
    int indice = 99;
    EXPECT_FALSE(Dispositivos::asignar(0, &indice, p));
    EXPECT_FALSE(Dispositivos::asignar(d[2].id, nullptr, p));
    EXPECT_FALSE(Dispositivos::asignar(Dispositivos::idSinSalida, &indice, p));
    EXPECT_FALSE(Dispositivos::asignar(0x7654321u, &indice, p));
    EXPECT_EQ(indice, 99);
    EXPECT_TRUE(Dispositivos::asignar(d[2].id, &indice, p));
    EXPECT_EQ(indice, 2);
}

// Whatever the machine has (CI has no sound card), the list can be read and offers the
// silent output last.
TEST(Dispositivos, ListaDelSistema) {
    const auto d = Dispositivos::todos();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back().uid, "sin-salida");
    for (const auto& x : d)
        EXPECT_FALSE(x.nombre.empty());
}

} // namespace
} // namespace tarvela
