/*
 * Checks the choice of a destination for saving. One test swaps the chooser for a function and
 * follows the request and the answer through it; the other drives the real save dialog from code
 * and reads the resulting URL.
 */
#include "ui/controls/elegirDestino.h"
#include "soporte/Temporal.h"

#include <QDir>
#include <QFileDialog>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(ElegirDestino, QuienLlamaRecibeLoQueDevuelveElSelectorInyectado) {
    std::vector<PeticionDestino> vistas;
    ponerSelectorDestino([&](const PeticionDestino& p) {
        vistas.push_back(p);
        return std::optional(QUrl::fromLocalFile("/tmp/Sesión.csv"));
    });
    const auto r = elegirDestino({.nombre = "Sesión.csv", .tipo = "CSV", .extensiones = {"csv"}});
    // Removes the injected function, which refers to a vector local to this test.
    ponerSelectorDestino({});
    EXPECT_EQ(r, QUrl::fromLocalFile("/tmp/Sesión.csv"));
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].nombre, "Sesión.csv");
}

TEST(ElegirDestino, ProponeElNombreYSeCineAlTipo) {
    const QDir carpeta(QString::fromStdString(pruebas::carpetaTemporal("destino").string()));
    const auto d = dialogoDestino(
        {.nombre = "Viernes.csv", .tipo = "CSV", .extensiones = {"csv"}, .mensaje = "Exportar"});
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d->nameFilters(), QStringList{"CSV (*.csv)"});
    EXPECT_EQ(d->defaultSuffix(), "csv");
    EXPECT_EQ(d->windowTitle(), "Exportar");
    // Overwrite confirmation stays on, so a Viernes.csv already in the folder would make the
    // accept below stop at a question.
    EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite));
    // Qt's own dialog is needed here, because its selection and accept are driven from code with
    // no window shown.
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setDirectory(carpeta);
    d->selectFile("Viernes");
    QMetaObject::invokeMethod(d.get(), "accept");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // A name typed without its extension gets it.
    EXPECT_EQ(destino(*d), QUrl::fromLocalFile(carpeta.filePath("Viernes.csv")));

    const auto cancelado = dialogoDestino({.nombre = ".csv"});
    cancelado->reject();
    EXPECT_NE(cancelado->result(), QDialog::Accepted);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
