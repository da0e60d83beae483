#include "plataforma/BusSesion.h"

#include "soporte/Temporal.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// A variable of the environment set (or removed) for one case, as it was afterwards.
class Variable {
public:
    Variable(const char* nombre, std::optional<std::string> valor) : nombre_(nombre) {
        if (const char* v = std::getenv(nombre)) antes_ = v;
        poner(valor);
    }
    ~Variable() { poner(antes_); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    void poner(const std::optional<std::string>& v) {
        if (v)
            ::setenv(nombre_, v->c_str(), 1);
        else
            ::unsetenv(nombre_);
    }
    const char* nombre_;
    std::optional<std::string> antes_;
};

// A bus is used where the session has one; where it has none, nothing may launch one.
TEST(BusSesion, SoloSinBusAlAlcanceSeDeclaraQueNoHay) {
    const auto conBus = pruebas::carpetaTemporal("con-bus");
    const auto sinBus = pruebas::carpetaTemporal("sin-bus");
    // The user bus of a session: a socket named "bus".
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string ruta = (conBus / "bus").string();
    ASSERT_LT(ruta.size(), sizeof a.sun_path);
    std::strcpy(a.sun_path, ruta.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);

    struct Caso {
        std::optional<std::string> direccion, runtime;
        std::string queda;
    };
    const Caso casos[] = {
        {"unix:path=/run/user/1000/bus", std::nullopt, "unix:path=/run/user/1000/bus"},
        {std::nullopt, conBus.string(), ""},
        {std::nullopt, sinBus.string(), "disabled:"},
        {std::nullopt, std::nullopt, "disabled:"},
        {std::string(), std::nullopt, "disabled:"},
    };
    for (const Caso& c : casos) {
        Variable direccion("DBUS_SESSION_BUS_ADDRESS", c.direccion);
        Variable runtime("XDG_RUNTIME_DIR", c.runtime);
        noLanzarBusDeSesion();
        const char* v = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_EQ(v ? std::string(v) : std::string(), c.queda)
            << c.direccion.value_or("(none)") << " " << c.runtime.value_or("(none)");
    }
    ::close(s);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
