/*
 * Checks how files and folders are chosen, at two levels. The first test replaces the chooser with
 * a function and verifies that the request and the answer pass through unchanged. The others build
 * the real dialog, never run it modally, select a path in a temporary folder and accept or reject
 * it from code. The selection is then read back as a list of URLs.
 */
#include "ui/controls/elegirArchivos.h"
#include "soporte/Temporal.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QScreen>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(ElegirArchivos, QuienLlamaRecibeLoQueDevuelveElSelectorInyectado) {
    std::vector<PeticionArchivos> vistas;
    // The injected function stays installed globally and refers to a local vector, so it has to be
    // removed before this test returns.
    ponerSelectorArchivos([&](const PeticionArchivos& p) {
        vistas.push_back(p);
        return std::vector<QUrl>{QUrl::fromLocalFile("/musica")};
    });
    const auto r = elegirArchivos(
        {.carpetas = true, .archivos = false, .mensaje = "Elige tu carpeta de música o videos"});
    ponerSelectorArchivos({});
    EXPECT_EQ(r, std::vector<QUrl>{QUrl::fromLocalFile("/musica")});
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_TRUE(vistas[0].carpetas);
    EXPECT_FALSE(vistas[0].archivos);
    // Not set in the request, so this shows that multiple selection is the default.
    EXPECT_TRUE(vistas[0].multiples);
    EXPECT_FALSE(vistas[0].tipos.has_value());
    EXPECT_EQ(vistas[0].mensaje, "Elige tu carpeta de música o videos");
}

// The chooser's own Open button.
void aceptar(QFileDialog& d) {
    // The slot is protected in QFileDialog, so it is invoked by name through the meta-object
    // system.
    QMetaObject::invokeMethod(&d, "accept");
}

// A folder with a subfolder and two files.
struct Arbol {
    QDir raiz;
    // The subfolder and files are created on disk because the dialog checks that a selected path
    // exists before accepting it.
    Arbol() : raiz(QString::fromStdString(pruebas::carpetaTemporal("elegir").string())) {
        raiz.mkdir("discos");
        for (const char* n : {"tema.mp3", "notas.txt"}) {
            QFile f(raiz.filePath(n));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
    }
    QUrl url(const QString& n) const { return QUrl::fromLocalFile(raiz.filePath(n)); }
};

TEST(ElegirArchivos, SoloCarpetasDevuelveCarpetas) {
    const Arbol a;
    const auto d = dialogoArchivos(
        {.carpetas = true, .archivos = false, .multiples = false, .mensaje = "Elige"});
    EXPECT_EQ(d->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(d->testOption(QFileDialog::ShowDirsOnly));
    // The folder is set first, so that the selection is made inside it.
    d->setDirectory(a.raiz);
    d->selectFile(a.raiz.filePath("discos"));
    aceptar(*d);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(elegidos(*d), std::vector<QUrl>{a.url("discos")});
    EXPECT_EQ(d->windowTitle(), "Elige");

    // Several folders: the chooser's lists take extended selections.
    const auto varias = dialogoArchivos({.carpetas = true, .archivos = false});
    // These are the object names of the views in Qt's own dialog; a native system dialog would
    // have no such children and the lookup would return null.
    for (const char* nombre : {"listView", "treeView"}) {
        const auto* v = varias->findChild<QAbstractItemView*>(nombre);
        ASSERT_NE(v, nullptr) << nombre;
        EXPECT_EQ(v->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
}

TEST(ElegirArchivos, ArchivosYCarpetasALaVez) {
    const Arbol a;
    const auto d = dialogoArchivos({.carpetas = true, .mensaje = "Elige canciones"});
    d->setDirectory(a.raiz);
    d->selectFile(a.raiz.filePath("discos"));
    aceptar(*d);
    // Accepting with a folder selected returns it instead of opening it.
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(elegidos(*d), std::vector<QUrl>{a.url("discos")});
}

TEST(ElegirArchivos, ArchivosDeLasClasesDadas) {
    const Arbol a;
    const auto d = dialogoArchivos(
        {.multiples = false, .tipos = std::vector{TipoContenido::audio}, .mensaje = "Elige"});
    EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
    const QStringList filtros = d->nameFilters();
    ASSERT_EQ(filtros.size(), 1);
    EXPECT_TRUE(filtros[0].contains("*.mp3"));
    EXPECT_TRUE(filtros[0].contains("*.wav"));
    EXPECT_FALSE(filtros[0].contains("*.txt"));
    EXPECT_FALSE(filtros[0].contains("*.mp4"));
    d->setDirectory(a.raiz);
    d->selectFile(a.raiz.filePath("tema.mp3"));
    aceptar(*d);
    EXPECT_EQ(elegidos(*d), std::vector<QUrl>{a.url("tema.mp3")});

    // No kinds given: any file.
    EXPECT_EQ(dialogoArchivos({})->nameFilters(), QStringList{QFileDialog::tr("All Files (*)")});
}

TEST(ElegirArchivos, SeAbreAnchoParaSusColumnasDentroDeSuPantalla) {
    const auto d = dialogoArchivos({});
    ASSERT_TRUE(d->screen());
    const QSize libre = d->screen()->availableGeometry().size();
    // The preferred size is cut to 90 % of the free screen area in each direction. The width check
    // below therefore needs a screen with more than about 673 free pixels across.
    EXPECT_EQ(d->size(), tamanoDialogoArchivos.boundedTo(libre * 0.9));
    EXPECT_GT(d->width(), 606);
}

TEST(ElegirArchivos, CancelarNoDevuelveNada) {
    const Arbol a;
    const auto d = dialogoArchivos({.mensaje = "Elige"});
    d->setDirectory(a.raiz);
    d->selectFile(a.raiz.filePath("tema.mp3"));
    // A file is selected, yet the dialog's result is what tells a cancelled choice from an
    // accepted one.
    d->reject();
    EXPECT_NE(d->result(), QDialog::Accepted);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
