#include "app/captura/CapturaInterfaz.h"

#include "soporte/Temporal.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

// A view that counts its paintings.
struct Contadora : QWidget {
    using QWidget::QWidget;
    int pintadas = 0;
    void paintEvent(QPaintEvent*) override { ++pintadas; }
};

// "Redrawing the whole window" repaints every view at each move, whether or not the move
// changed what it shows; the moves stop at the count, or after the time (one at least).
TEST(CapturaInterfaz, RedibujoCompletoPintaCadaVistaEnCadaMovimiento) {
    for (const auto& [segundos, esperados] : {std::pair{60.0, 5}, std::pair{0.0, 1}}) {
        SCOPED_TRACE(segundos);
        QWidget ventana;
        ventana.resize(200, 100);
        Contadora a(&ventana), b(&ventana);
        a.setGeometry(0, 0, 100, 100);
        b.setGeometry(100, 0, 100, 100);
        ventana.show();
        QCoreApplication::processEvents();
        const int antesA = a.pintadas, antesB = b.pintadas;
        int anuncios = 0;
        const RedibujoCompleto r = redibujarVentanaCompleta(
            ventana, [&] { ++anuncios; }, 5, segundos);
        EXPECT_EQ(r.movimientos, esperados);
        EXPECT_EQ(anuncios, esperados);
        EXPECT_EQ(a.pintadas - antesA, esperados);
        EXPECT_EQ(b.pintadas - antesB, esperados);
        EXPECT_GT(r.ms, 0);
    }
}

TEST(CapturaInterfaz, TamanoDeLaVentana) {
    struct Caso {
        std::optional<QString> valor;
        QSize tamano;
    };
    const QSize d = tamanoCapturaPorDefecto;
    const Caso casos[] = {
        {std::nullopt, {1440, 872}},
        {QStringLiteral("1920x1080"), {1920, 1080}},
        {QStringLiteral("1280.9x800"), {1280, 800}},
        // Empty pieces and pieces that are not numbers are dropped before counting.
        {QStringLiteral("1920xx1080"), {1920, 1080}},
        {QStringLiteral("x1920x1080x"), {1920, 1080}},
        {QStringLiteral("1920xax1080"), {1920, 1080}},
        {QStringLiteral("1920"), d},
        {QStringLiteral("1920x1080x2"), d},
        {QStringLiteral("axb"), d},
        {QStringLiteral("1920x"), d},
        {QStringLiteral(""), d},
        {QStringLiteral("1920X1080"), d},
        // Numbers, but no window can be that size.
        {QStringLiteral("0x1080"), d},
        {QStringLiteral("-1920x1080"), d},
        {QStringLiteral("1920x100000"), d},
        {QStringLiteral("infx1080"), d},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.value_or(QStringLiteral("(ninguno)")).toStdString());
        EXPECT_EQ(tamanoCaptura(c.valor), c.tamano);
    }
}

// The picture is twice the window's size, at a pixel ratio of 2.
TEST(CapturaInterfaz, ImagenAlDobleDeLaVentana) {
    QWidget ventana;
    ventana.resize(tamanoCaptura(QStringLiteral("1920x1080")));
    ventana.setStyleSheet(QStringLiteral("background: rgb(10, 20, 30)"));
    const QImage img = imagenVentana(ventana);
    EXPECT_EQ(img.size(), QSize(3840, 2160));
    EXPECT_EQ(img.devicePixelRatio(), 2);
    EXPECT_EQ(img.pixelColor(3839, 2159), QColor(10, 20, 30));
}

TEST(CapturaInterfaz, TamanoDeLasOndas) {
    const auto t = [](const char* w, const char* h) {
        const auto v = [](const char* s) {
            return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
        };
        return tamanoOndaCaptura(v(w), v(h));
    };
    EXPECT_EQ(t(nullptr, nullptr), QSize(1280, 100));
    EXPECT_EQ(t("640", "60"), QSize(640, 60));
    EXPECT_EQ(t("abc", "60"), QSize(1280, 60));
    EXPECT_EQ(t("640", ""), QSize(640, 100));
    EXPECT_EQ(t("0", "-3"), QSize(1280, 100));
    EXPECT_EQ(t("99999", "60.7"), QSize(1280, 60));
}

// A folder counts as a track, three files give three tracks (the mode loads the first two),
// a word that is neither is ignored, and each kind keeps its order.
TEST(CapturaInterfaz, ArgumentosEnPistasYDisposiciones) {
    const fs::path c = pruebas::carpetaTemporal("captura-argumentos");
    const auto archivo = [&](const char* nombre) {
        std::ofstream(c / nombre) << "x";
        return QString::fromStdString((c / nombre).string());
    };
    const QString a = archivo("a.wav"), b = archivo("b.mp4"), t = archivo("t.mp3");
    const QString carpeta = QString::fromStdString(c.string());
    const ArgumentosCaptura r = ordenarArgumentosCaptura(
        {QStringLiteral("Video"), a, QStringLiteral("ni-pista-ni-disposicion"), carpeta,
         QStringLiteral("4 platos"), b, QStringLiteral("2 platos"), t, QString(),
         QStringLiteral("2 platos · Ondas")});
    EXPECT_EQ(r.pistas, (QStringList{a, carpeta, b, t}));
    EXPECT_EQ(r.disposiciones, (std::vector<Disposicion>{Disposicion::video, Disposicion::cuatro,
                                                         Disposicion::ondas}));
    EXPECT_TRUE(ordenarArgumentosCaptura({}).pistas.isEmpty());
}

// Only a final ".png" gives way to the label; any other path gets it appended, so no
// picture is written over another.
TEST(CapturaInterfaz, NombresDeLasImagenesDeVideo) {
    struct Caso {
        const char* imagen;
        const char* master;
    };
    const Caso casos[] = {
        {"captura.png", "captura-master.png"},
        {"/tmp/x.png.d/captura.png", "/tmp/x.png.d/captura-master.png"},
        {"captura", "captura-master.png"},
        {"captura.PNG", "captura.PNG-master.png"},
        {"a.png.jpg", "a.png.jpg-master.png"},
        {".png", "-master.png"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.imagen);
        EXPECT_EQ(rutaImagenVideo(QString::fromUtf8(c.imagen), QStringLiteral("master")),
                  QString::fromUtf8(c.master));
    }
    EXPECT_EQ(rutaImagenVideo(QStringLiteral("c.png"), QStringLiteral("plato2")),
              QStringLiteral("c-plato2.png"));
}

// A picture never replaces one of the tracks: the mode refuses before anything runs.
TEST(CapturaInterfaz, NingunaImagenSobreUnaPista) {
    const fs::path dir = pruebas::carpetaTemporal("captura-sobre-pista");
    const fs::path pista = dir / "tema-master.png";
    std::ofstream(pista) << "no es una imagen";
    const QString base = QString::fromStdString((dir / "tema.png").string());
    for (const QString& imagen : {QString::fromStdString(pista.string()), base}) {
        SCOPED_TRACE(imagen.toStdString());
        std::FILE* consola = std::tmpfile();
        EXPECT_EQ(capturaInterfaz(imagen, {QString::fromStdString(pista.string())}, consola), 2);
        std::rewind(consola);
        char linea[256] = {};
        EXPECT_TRUE(std::fgets(linea, sizeof linea, consola));
        EXPECT_TRUE(std::string(linea).starts_with("La salida es una de las pistas: "));
        std::fclose(consola);
    }
    std::ifstream leida(pista);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(leida), {}), "no es una imagen");
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
