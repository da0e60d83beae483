/*
 * Installs the Spanish translation over a default locale forced to English, then reads the labels
 * of a file dialog and a formatted date. Both the translator and the default locale belong to the
 * whole process, so the test puts them back at the end.
 */
#include "app/traduccionQt.h"

#include "ui/controls/elegirArchivos.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QLabel>
#include <QTranslator>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// After the start, Qt's own file chooser (the one the program draws itself) speaks Spanish,
// and so do the dates Qt formats, whatever the system's language.
TEST(TraduccionQt, ElSelectorDeArchivosYLasFechasEnEspanol) {
    // A default-built QLocale copies the current default, which makes it the value to restore.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTranslator* t = instalarEspanol(*QCoreApplication::instance());
    ASSERT_NE(t, nullptr) << sinTraduccionQt;
    {
        const auto d = dialogoArchivos({.carpetas = true, .archivos = true});
        // A native dialog would not be drawn by Qt, and the labels looked up below would prove
        // nothing.
        ASSERT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        const struct {
            const char* nombre;
            const char* ingles;
        } etiquetas[] = {{"fileNameLabel", "File &name:"},
                         {"fileTypeLabel", "Files of type:"},
                         {"lookInLabel", "Look in:"}};
        for (const auto& e : etiquetas) {
            SCOPED_TRACE(e.nombre);
            const auto* l = d->findChild<QLabel*>(e.nombre);
            ASSERT_NE(l, nullptr);
            EXPECT_FALSE(l->text().isEmpty());
            EXPECT_NE(l->text(), e.ingles);
        }
        EXPECT_EQ(d->findChild<QLabel*>("fileNameLabel")->text(), "&Nombre de fichero:");
    }
    // QLocale() takes the default locale, so this passes only if the installation replaced the
    // English one set above.
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 17), u"d MMM yyyy"), "17 dic 2026");
    QCoreApplication::removeTranslator(t);
    delete t;
    QLocale::setDefault(antes);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
