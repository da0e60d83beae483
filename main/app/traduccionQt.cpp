/*
 * Sets Spanish as Qt's default locale and installs the qtbase translation on the application; the
 * locale stays set even when the translation fails and the result is null.
 */
#include "app/traduccionQt.h"

#include "library/localeEspanol.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace tarvela {

QTranslator* instalarEspanol(QCoreApplication& app) {
    QLocale::setDefault(localeEspanol());
    auto traduccion = std::make_unique<QTranslator>();
    if (!traduccion->load(localeEspanol(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traduccion.get()))
        return nullptr;
    // The application's: it lives as long as the texts it translates.
    traduccion->setParent(&app);
    // The parent deletes it from here on, so unique_ptr must let go.
    return traduccion.release();
}

} // namespace tarvela
