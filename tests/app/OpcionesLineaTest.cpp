#include "app/OpcionesLinea.h"

#include "app/Arranque.h"
#include "app/Marca.h"
#include "soporte/CorridaPrograma.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

QStringList lista(std::initializer_list<const char*> textos) {
    QStringList r{QStringLiteral("tarvela-dj")};
    for (const char* t : textos)
        r.append(QString::fromUtf8(t));
    return r;
}

TEST(OpcionesLinea, LaPrimeraOpcionQueNoEsDeQtDecide) {
    using T = PeticionLinea::Tipo;
    const struct {
        QStringList args;
        PeticionLinea esperada;
    } casos[] = {
        {lista({}), {}},
        {lista({"cancion.mp3"}), {}},
        {lista({"-h"}), {T::ayuda}},
        {lista({"--ayuda", "--version"}), {T::ayuda}},
        {lista({"--version", "--no"}), {T::version}},
        // Qt's own options, with their values, whatever the value looks like.
        {lista({"-style", "--version"}), {}},
        {lista({"-platform", "offscreen", "--version"}), {T::version}},
        {lista({"--platform=offscreen", "-reverse", "-h"}), {T::ayuda}},
        // A mode passed over for too few arguments opens the window, as without one.
        {lista({"--captura"}), {}},
        {lista({"--prueba-sync", "a"}), {}},
        {lista({"--Help"}), {T::desconocida, QStringLiteral("--Help")}},
        {lista({"-x", "--help"}), {T::desconocida, QStringLiteral("-x")}},
        {lista({"-"}), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const PeticionLinea p = peticionLinea(c.args);
        EXPECT_EQ(p.tipo, c.esperada.tipo);
        EXPECT_EQ(p.opcion, c.esperada.opcion);
    }
}

TEST(OpcionesLinea, ElUsoNombraCadaModoEnUnaLinea) {
    const QStringList lineas = textoUso().split(u'\n');
    for (const char* modo : interruptoresModo) {
        SCOPED_TRACE(modo);
        qsizetype n = 0;
        for (const QString& l : lineas)
            if (l.startsWith(QStringLiteral("  ") + QString::fromLatin1(modo) + u' ')) ++n;
        EXPECT_EQ(n, 1);
    }
    for (const char* opcion : {"--help", "--ayuda", "-h", "--version"})
        EXPECT_TRUE(textoUso().contains(QString::fromLatin1(opcion))) << opcion;
}

// The program itself, with no display at all: the usage and the version come on standard
// output with status 0, an unknown option on standard error with status 2; none of them
// opens the window (which, with no display, would say so and end with 1).
TEST(OpcionesLinea, ElProgramaResponde) {
    const std::filesystem::path raiz = carpetaTemporal("opciones-linea");
    const QString uso = textoUso().split(u'\n').first();
    const struct {
        QStringList args;
        bool enSalida;
        QString primera;
        int estado;
    } casos[] = {
        {{"--help"}, true, uso, 0},
        {{"--ayuda"}, true, uso, 0},
        {{"-h"}, true, uso, 0},
        {{"--version"}, true, "Tarvela DJ " + Marca::version(), 0},
        {{"-platform", "xcb", "--version"}, true, "Tarvela DJ " + Marca::version(), 0},
        {{"--no-existe"}, false, QStringLiteral("tarvela-dj: opción desconocida: --no-existe"), 2},
    };
    std::vector<CorridaPrograma> corridas;
    int i = 0;
    for (const auto& c : casos) {
        CorridaPrograma r = corridaPrograma(raiz, QString::number(i++), c.args);
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            r.entorno.remove(QString::fromLatin1(v));
        corridas.push_back(std::move(r));
    }
    std::vector<CorridaPrograma*> punteros;
    for (CorridaPrograma& r : corridas)
        punteros.push_back(&r);
    correrProgramas(QStringLiteral(TARVELA_PROGRAMA), punteros, 3, 60);
    for (size_t k = 0; k < corridas.size(); ++k) {
        const auto& c = casos[k];
        const CorridaPrograma& r = corridas[k];
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(r.estado, c.estado);
        const QString& dicho = c.enSalida ? r.salida : r.errores;
        const QString& callado = c.enSalida ? r.errores : r.salida;
        EXPECT_EQ(dicho.split(u'\n').first(), c.primera);
        EXPECT_TRUE(callado.isEmpty()) << callado.toStdString();
        if (!c.enSalida) {
            EXPECT_TRUE(r.errores.contains(textoUso()));
        }
        // Nothing of a session: no data folder filled, no settings written.
        EXPECT_TRUE(std::filesystem::is_empty(r.datos()));
        EXPECT_TRUE(std::filesystem::is_empty(r.casa() / ".config"));
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
