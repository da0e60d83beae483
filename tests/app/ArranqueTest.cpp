/*
 * Checks how the command line becomes a mode, how the routine of that mode is run and when drawing
 * goes off screen. Arranque::elegir turns the arguments into a mode with its own argument list, or
 * into nothing, and Arranque::ejecutar calls the matching routine, or the window if there is none,
 * and returns its status. The routines are replaced by recorders, so no real mode runs here. The
 * last tests change state of the whole process, the environment and FFmpeg's log, and put it back
 * afterwards.
 */
#include "app/Arranque.h"

#include "plataforma/RegistroFFmpeg.h"

extern "C" {
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

QStringList lista(std::initializer_list<const char*> textos) {
    QStringList r;
    for (const char* t : textos)
        r.append(QString::fromUtf8(t));
    return r;
}

TEST(Arranque, EligeElModoPorElPrimerInterruptorQueActua) {
    struct Caso {
        QStringList args;
        std::optional<EleccionModo> esperada;
    };
    using M = ModoLinea;
    // The first argument is the program's name and is not looked at as a switch. "--prueba" and
    // "--prueba-tiempos" act even with nothing after them, "--captura" needs one argument, and
    // "--prueba-sync" and "--prueba-loop" need three. These last two take just three: in the loop
    // case the trailing "z" is dropped.
    const Caso casos[] = {
        {lista({"tarvela-dj"}), std::nullopt},
        // Too few after "--prueba-sync": it is passed over and the list goes to the timing.
        {lista({"p", "--prueba-tiempos", "x", "--prueba-sync", "a", "b"}),
         EleccionModo{M::pruebaTiempos, lista({"x", "--prueba-sync", "a", "b"})}},
        // What follows a switch is passed as it is, switches included.
        {lista({"p", "--prueba-sync", "a", "b", "--prueba-tiempos"}),
         EleccionModo{M::pruebaSync, lista({"a", "b", "--prueba-tiempos"})}},
        // "--prueba" wins wherever it stands.
        {lista({"p", "--prueba-sync", "a", "b", "c", "--prueba", "x", "y"}),
         EleccionModo{M::prueba, lista({"x", "y"})}},
        {lista({"p", "--prueba"}), EleccionModo{M::prueba, {}}},
        {lista({"p", "--prueba", "a", "b", "c"}), EleccionModo{M::prueba, lista({"a", "b", "c"})}},
        {lista({"p", "--prueba-loop", "t", "o", "l", "z"}),
         EleccionModo{M::pruebaLoop, lista({"t", "o", "l"})}},
        {lista({"p", "--prueba-loop", "t", "o"}), std::nullopt},
        {lista({"p", "--prueba-tiempos"}), EleccionModo{M::pruebaTiempos, {}}},
        // Only the first occurrence counts.
        {lista({"p", "--prueba-sync", "a", "b", "x", "--prueba-sync", "c", "d", "e"}),
         EleccionModo{M::pruebaSync, lista({"a", "b", "x"})}},
        {lista({"p", "--prueba-loop", "a", "--prueba-loop", "b", "c", "d"}),
         EleccionModo{M::pruebaLoop, lista({"a", "--prueba-loop", "b"})}},
        {lista({"p", "--captura", "img.png", "4 platos", "t.mp3"}),
         EleccionModo{M::captura, lista({"img.png", "4 platos", "t.mp3"})}},
        {lista({"p", "--captura"}), std::nullopt},
        // Exact, case-sensitive matches only.
        {lista({"p", "--Prueba", "a", "b"}), std::nullopt},
        {lista({"p", "--prueba=a"}), std::nullopt},
        {lista({"p", "-prueba", "a", "b"}), std::nullopt},
    };
    // The comparison covers both the mode and the arguments handed on, so a right mode with a
    // wrongly cut list fails as well.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(Arranque::elegir(c.args), c.esperada);
    }
}

// Routines that note their call and return a status of their own.
struct Llamadas {
    // One entry per call, in call order, so that a test can tell both what was passed and how many
    // routines ran.
    std::vector<QStringList> vistas;
    // The lambdas hold a pointer to this object, so it must outlive the routines it returns and
    // must not be moved while they are in use.
    RutinasModo rutinas() {
        RutinasModo r;
        // Each routine has a status of its own, 10 to 15, so the number returned by ejecutar tells
        // which one ran.
        r.prueba = [this](const QStringList& a) { return anotar(a, 10); };
        r.pruebaSync = [this](const QString& a, const QString& b, const QString& c) {
            return anotar({a, b, c}, 11);
        };
        r.pruebaLoop = [this](const QString& a, const QString& b, const QString& c) {
            return anotar({a, b, c}, 12);
        };
        r.pruebaTiempos = [this](const QStringList& a) { return anotar(a, 13); };
        // The window takes no arguments; the word "ventana" stands in the record so that its call
        // can be seen.
        r.ventana = [this] { return anotar({"ventana"}, 15); };
        // The image comes apart from the other arguments. It is put back in front of them here, so
        // one list shows both: "img.png" with "Video" and "a.wav" is recorded as three entries.
        r.captura = [this](const QString& imagen, const QStringList& a) {
            return anotar(QStringList{imagen} + a, 14);
        };
        return r;
    }
    int anotar(const QStringList& a, int estado) {
        vistas.push_back(a);
        return estado;
    }
};

TEST(Arranque, ElEstadoDeLaRutinaEsElDelProceso) {
    struct Caso {
        QStringList args;
        int estado;
        std::optional<QStringList> argumentos;
    };
    // Besides the status, the table covers the way back to the window: no switch, "--prueba-sync"
    // with one argument instead of three, and "--captura" without an image.
    const Caso casos[] = {
        {lista({"p", "--prueba", "a", "b"}), 10, lista({"a", "b"})},
        {lista({"p", "--prueba-sync", "a", "b", "s.wav"}), 11, lista({"a", "b", "s.wav"})},
        {lista({"p", "--prueba-loop", "a", "s.wav", "r.txt"}), 12, lista({"a", "s.wav", "r.txt"})},
        {lista({"p", "--prueba-tiempos"}), 13, QStringList()},
        // No mode: the window.
        {lista({"p"}), 15, lista({"ventana"})},
        {lista({"p", "--prueba-sync", "a"}), 15, lista({"ventana"})},
        {lista({"p", "--captura"}), 15, lista({"ventana"})},
        {lista({"p", "--captura", "img.png"}), 14, lista({"img.png"})},
        {lista({"p", "--captura", "img.png", "Video", "a.wav"}), 14,
         lista({"img.png", "Video", "a.wav"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // A new recorder for each case, or the calls of earlier cases would add to the count.
        Llamadas l;
        EXPECT_EQ(Arranque::ejecutar(c.args, l.rutinas()), c.estado);
        if (c.argumentos) {
            // Exactly one routine may run. The check is an ASSERT because the next line reads the
            // first entry, which does not exist if nothing was called.
            ASSERT_EQ(l.vistas.size(), 1u);
            EXPECT_EQ(l.vistas[0], *c.argumentos);
        } else {
            EXPECT_TRUE(l.vistas.empty());
        }
    }
}

TEST(Arranque, LaCapturaEsUnaRutinaDelPrograma) {
    // Looks only at whether a routine is set; calling it would start a real capture.
    EXPECT_TRUE(RutinasModo::programa().captura);
}

// The capture draws on the display there is; every other mode, and the capture without a
// display, off screen; a platform the user chose is left alone.
TEST(Arranque, LaCapturaDibujaEnLaPantallaQueHay) {
    struct Caso {
        const char* plataforma;
        const char* display;
        const char* wayland;
        ModoLinea modo;
        bool fuera;
    };
    using M = ModoLinea;
    // Either display variable is enough for the capture. With a platform already chosen the answer
    // is false for the modes tried, even if the choice is "offscreen" itself, since nothing is
    // left to decide.
    const Caso casos[] = {
        {nullptr, nullptr, nullptr, M::captura, true},
        {nullptr, ":99", nullptr, M::captura, false},
        {nullptr, nullptr, "wayland-0", M::captura, false},
        {nullptr, ":99", nullptr, M::prueba, true},
        {nullptr, nullptr, nullptr, M::pruebaTiempos, true},
        {"xcb", nullptr, nullptr, M::captura, false},
        {"xcb", nullptr, nullptr, M::pruebaSync, false},
        {"offscreen", ":99", nullptr, M::captura, false},
    };
    const char* nombres[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    // An empty optional means the variable was not set, which differs from being set to an empty
    // text; the two must be restored differently.
    std::optional<QByteArray> antes[3];
    for (int i = 0; i < 3; ++i)
        if (qEnvironmentVariableIsSet(nombres[i])) antes[i] = qgetenv(nombres[i]);
    // A null value removes the variable, so the table can express "not set" as nullptr.
    const auto poner = [](const char* nombre, const char* valor) {
        if (valor)
            qputenv(nombre, valor);
        else
            qunsetenv(nombre);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message()
                     << (c.plataforma ? c.plataforma : "-") << " " << (c.display ? c.display : "-")
                     << " " << (c.wayland ? c.wayland : "-") << " " << static_cast<int>(c.modo));
        // All three are written on every turn, including the removals, so no value of the case
        // before stays behind: ":99" in the second case must be gone in the third.
        poner(nombres[0], c.plataforma);
        poner(nombres[1], c.display);
        poner(nombres[2], c.wayland);
        EXPECT_EQ(Arranque::fueraDePantalla(c.modo), c.fuera);
    }
    // Later tests in this process read the same environment. The loop above uses only EXPECT,
    // which does not leave the test, so this is reached after a mismatch too.
    for (int i = 0; i < 3; ++i)
        poner(nombres[i], antes[i] ? antes[i]->constData() : nullptr);
}

// The modes print only their own lines: what FFmpeg would say while one runs is not heard.
TEST(Arranque, LosModosCallanAFFmpeg) {
    // Only the routine that "--prueba" selects is filled in, as no other is called. It logs at
    // error level, which FFmpeg prints to stderr by default, so the text would show up in the
    // capture if the mode did not silence it.
    RutinasModo r;
    r.prueba = [](const QStringList&) {
        av_log(nullptr, AV_LOG_ERROR, "Failed to read frame size\n");
        return 0;
    };
    // The capture has to be open before the mode runs; GetCapturedStderr closes it and returns
    // what was written in between.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Arranque::ejecutar(QStringList{"p", "--prueba", "a", "b"}, r), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // FFmpeg's log settings belong to the whole process, so the silence is lifted here for the
    // tests that follow.
    silenciarRegistroFFmpeg(false);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
