// The image-layer editor and the photo panel: images chosen several at once, the logo
// written once into the data folder, a picture that cannot be decoded, the photo folder and
// its interval.

#include "ui/video/EditorImagenes.h"

#include "../controls/Lienzo.h"
#include "../decks/soportePaneles.h"
#include "EscenaVideo.h"
#include "decks/VideoMotor.h"
#include "decks/soportePlatos.h"
#include "ui/controls/elegirArchivos.h"
#include "ui/video/FilasCapas.h"
#include "ui/video/PanelFotos.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

// The chooser answers with these files and records what it was asked.
struct Selector {
    std::vector<PeticionArchivos> peticiones;
    // The handler holds this, so the object has to stay where it is for as long as it is
    // installed. A second Selector takes over from the first even while the first is still in
    // scope.
    explicit Selector(std::vector<QUrl> respuesta) {
        ponerSelectorArchivos([this, respuesta](const PeticionArchivos& p) {
            peticiones.push_back(p);
            return respuesta;
        });
    }
    // Takes the handler away, since a later click would otherwise call into a destroyed object.
    ~Selector() { ponerSelectorArchivos({}); }
};

QUrl url(const fs::path& p) {
    return QUrl::fromLocalFile(QString::fromStdString(p.string()));
}

QImage logoRojo() {
    QImage l(40, 20, QImage::Format_ARGB32_Premultiplied);
    l.fill(Qt::red);
    return l;
}

TEST(EditorImagenes, TresImagenesElegidasSeAnadenEnOrden) {
    MotorPrueba m;
    sinKits(m);
    EditorImagenes e(m->video());
    mostrar(e, {900, 200});
    const fs::path d = carpetaTemporal("imagenes-elegidas");
    // The names are in neither rising nor falling order, so a list sorted by name would fail the
    // checks on the order below.
    Selector s({url(d / "c.png"), url(d / "a.jpg"), url(d / "b.webp")});
    e.botonImagen().click();
    ASSERT_EQ(s.peticiones.size(), 1u);
    const PeticionArchivos& p = s.peticiones[0];
    EXPECT_FALSE(p.carpetas);
    EXPECT_TRUE(p.archivos);
    EXPECT_TRUE(p.multiples);
    EXPECT_EQ(p.tipos, std::vector{TipoContenido::imagen});
    EXPECT_EQ(p.mensaje, u"Elige una imagen (logo, marca de agua…)"_s);
    const auto& capas = m->video().capasImagen();
    ASSERT_EQ(capas.size(), 3u);
    const char* nombres[] = {"c.png", "a.jpg", "b.webp"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(QFileInfo(capas[size_t(k)].ruta).fileName(), QString::fromLatin1(nombres[k]));
        EXPECT_EQ(capas[size_t(k)].escala, 0.25);
        EXPECT_EQ(capas[size_t(k)].alineacion, valorCrudo(AlineacionCapa::arribaDer));
        EXPECT_EQ(capas[size_t(k)].destino, DestinoCapa::master);
        // The file name stays though the file is not there.
        EXPECT_EQ(e.filas().fila(k).findChildren<QLabel*>()[0]->text(),
                  QString::fromLatin1(nombres[k]));
        EXPECT_EQ(e.filas().fila(k).findChildren<QComboBox*>()[0]->currentText(), u"Arriba der."_s);
    }
    // The click alone has stored the list; there is no separate step for saving.
    EXPECT_TRUE(m.ajustes->datos(QString::fromLatin1(claveCapasImagen)).has_value());
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(e, dpr), u"imagenes"_s, u"video/pagina"_s);

    // Cancelling adds and stores nothing.
    const auto guardado = m.ajustes->datos(QString::fromLatin1(claveCapasImagen));
    Selector nada({});
    e.botonImagen().click();
    EXPECT_EQ(m->video().capasImagen().size(), 3u);
    // Comparing the stored bytes, not just the number of layers, shows that the list was not
    // changed behind the same count.
    EXPECT_EQ(m.ajustes->datos(QString::fromLatin1(claveCapasImagen)), guardado);
}

TEST(EditorImagenes, ElLogoSeEscribeUnaVezEnLaCarpetaDeDatos) {
    MotorPrueba m;
    sinKits(m);
    // The second argument is a function that supplies the logo picture, so the test decides what
    // is written, or that there is nothing to write.
    EditorImagenes e(m->video(), logoRojo);
    const fs::path archivo = m.carpeta / "logo.png";
    e.botonLogo().click();
    ASSERT_EQ(m->video().capasImagen().size(), 1u);
    const CapaImagen& c = m->video().capasImagen()[0];
    EXPECT_EQ(c.ruta, QString::fromStdString(archivo.string()));
    EXPECT_EQ(c.escala, 0.18);
    // Reading the file back through the layer's path proves that a decodable 40 by 20 picture was
    // written, not merely that a path was set.
    EXPECT_EQ(QImage(c.ruta).size(), QSize(40, 20));
    EXPECT_EQ(e.filas().fila(0).findChildren<QLabel*>()[0]->text(), u"logo.png"_s);
    // A second press uses the file as it stands: never written again.
    QImage otro(8, 8, QImage::Format_RGB32);
    otro.fill(Qt::blue);
    // The file now holds 8 by 8 pixels instead of 40 by 20, so the size read after the second
    // press tells whether the logo was written over it.
    ASSERT_TRUE(otro.save(c.ruta));
    e.botonLogo().click();
    ASSERT_EQ(m->video().capasImagen().size(), 2u);
    EXPECT_EQ(QImage(m->video().capasImagen()[1].ruta).size(), QSize(8, 8));
}

TEST(EditorImagenes, SinLogoNadaYUnaEscrituraFallidaLoDice) {
    MotorPrueba m;
    sinKits(m);
    // A supplier without a picture is no error: the press leaves no layer, no file and no message.
    EditorImagenes sinLogo(m->video(), [] { return std::optional<QImage>(); });
    sinLogo.botonLogo().click();
    EXPECT_TRUE(m->video().capasImagen().empty());
    EXPECT_FALSE(fs::exists(m.carpeta / "logo.png"));
    EXPECT_FALSE(m->aviso().has_value());

    // A logo file that cannot be made (its name leads into a folder that does not exist):
    // a message, and no layer.
    fs::create_symlink(m.carpeta / "no-existe" / "logo.png", m.carpeta / "logo.png");
    // The link made above points to a missing target. A check for existence follows it and finds
    // nothing, as with a logo not written yet, while writing through it fails because the target's
    // folder is missing.
    EditorImagenes e(m->video(), logoRojo);
    e.botonLogo().click();
    EXPECT_TRUE(m->video().capasImagen().empty());
    ASSERT_TRUE(m->aviso().has_value());
    // Only the start is compared, leaving the rest of the message open.
    EXPECT_TRUE(m->aviso()->startsWith(u"No se pudo guardar el logo: "_s))
        << m->aviso()->toStdString();
}

TEST(EditorImagenes, UnaImagenQueNoSeDecodificaConservaSuFilaYNoDibujaNada) {
    EscenaVideo e;
    e.cuadro();
    const fs::path roto = carpetaTemporal("imagen-rota") / "roto.png";
    {
        // Plain text under a .png name, so the failure comes from decoding and not from a missing
        // file. The inner block closes the file, which flushes the text to disk before the engine
        // is given the path.
        QFile f(QString::fromStdString(roto.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es una imagen");
    }
    // The scene already has one image layer, which is kept: the broken one is added behind it,
    // hence the two rows expected below.
    auto capas = e.video().capasImagen();
    CapaImagen c(QString::fromStdString(roto.string()));
    // At full scale and centred, the layer would cover the middle of the frame if it drew
    // anything, and the middle is where the pixel is read.
    c.escala = 1;
    c.alineacion = valorCrudo(AlineacionCapa::centro);
    capas.push_back(c);
    e.video().ponerCapasImagen(capas);
    EditorImagenes ed(e.video());
    ASSERT_EQ(ed.filas().cuantas(), 2);
    EXPECT_EQ(ed.filas().fila(1).findChildren<QLabel*>()[0]->text(), u"roto.png"_s);
    e.m.paso();
    e.m.ejecutarTrabajos();
    e.m.paso();
    e.video().cuadro();
    const auto b = e.video().ultimoBuffer(VideoMotor::Fuente::master());
    ASSERT_TRUE(b);
    // Four bytes per pixel: in a frame of 1280 by 720 the middle pixel starts at byte 2560 of row
    // 360.
    const uint8_t* p = b->fila(b->alto() / 2) + 4 * (b->ancho() / 2);
    // The bytes are in the order blue, green, red, so p[2] is the red part. The scene's green,
    // within 3 per channel, means nothing covers it.
    EXPECT_TRUE(cerca(QColor(p[2], p[1], p[0]), EscenaVideo::verde, 3));
    EXPECT_EQ(ed.filas().cuantas(), 2);
}

TEST(PanelFotos, LaCarpetaSuCuentaYElIntervalo) {
    MotorPrueba m;
    sinKits(m);
    PanelFotos p(m.motor(), m->video());
    mostrar(p, {1000, 40});
    EXPECT_EQ(p.textoEstado().text(), u"Sin carpeta"_s);
    EXPECT_EQ(p.intervalo().count(), 5);
    EXPECT_EQ(p.intervalo().itemText(0), u"2 beats"_s);
    EXPECT_EQ(p.intervalo().currentText(), u"8 beats"_s);

    // The photos lie one level below the temporary folder, so the status line can be checked to
    // show the last folder's name and not the path.
    const fs::path carpeta = carpetaTemporal("fotos-panel") / "Boda";
    fs::create_directories(carpeta);
    // Twelve small pictures with red from 0 to 220 in steps of 20; their number has to appear in
    // the status line.
    for (int k = 0; k < 12; ++k) {
        QImage f(4, 4, QImage::Format_RGB32);
        f.fill(QColor(k * 20, 0, 0));
        f.save(QString::fromStdString((carpeta / ("f" + std::to_string(k) + ".png")).string()));
    }
    {
        Selector s({url(carpeta)});
        p.botonCarpeta().click();
        ASSERT_EQ(s.peticiones.size(), 1u);
        EXPECT_TRUE(s.peticiones[0].carpetas);
        EXPECT_FALSE(s.peticiones[0].archivos);
        EXPECT_FALSE(s.peticiones[0].multiples);
        EXPECT_FALSE(s.peticiones[0].tipos.has_value());
        EXPECT_EQ(s.peticiones[0].mensaje, u"Carpeta con fotos"_s);
    }
    EXPECT_EQ(m->prefs().carpetaFotos, QString::fromStdString(carpeta.string()));
    EXPECT_EQ(p.textoEstado().text(), u"Boda · 12 fotos"_s);
    for (qreal dpr : {1.0, 2.0})
        guardar(pintarDispuesto(p, dpr), u"fotos"_s, u"video/pagina"_s);

    // The same folder again: nothing stored, nothing reloaded.
    const int escrituras = m.ajustes->escrituras();
    int recargas = 0;
    QObject contexto;
    // The context object ends the connection when it is destroyed. It is declared after recargas
    // and so goes first, which keeps the lambda's reference valid for as long as the signal can
    // reach it.
    QObject::connect(&m->video(), &VideoMotor::cambio, &contexto, [&] { ++recargas; });
    {
        Selector s({url(carpeta)});
        p.botonCarpeta().click();
    }
    EXPECT_EQ(m.ajustes->escrituras(), escrituras);
    EXPECT_EQ(recargas, 0);
    // Cancelling changes nothing either.
    {
        Selector s({});
        p.botonCarpeta().click();
    }
    EXPECT_EQ(m->prefs().carpetaFotos, QString::fromStdString(carpeta.string()));

    // Qt sends activated when the user picks an item, not when code sets the index, so emitting it
    // stands in for the user's choice. The fifth and last item is 32 beats.
    p.intervalo().activated(4);
    EXPECT_EQ(m->prefs().fotosCadaBeats, 32);
    // A stored interval that is not offered selects no item, and stays.
    Preferencias pr = m->prefs();
    pr.fotosCadaBeats = 12;
    m->ponerPrefs(pr);
    // The box follows preferences set from elsewhere without writing back: if it fell back to one
    // of its items and stored that, the 12 would be lost.
    EXPECT_EQ(p.intervalo().currentIndex(), -1);
    EXPECT_EQ(m->prefs().fotosCadaBeats, 12);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
