#include "plataforma/LectorFoto.h"

#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace tarvela {

// A stand-in until the photo reader exists: Qt's image readers only (no HEIC).

bool esExtensionFoto(std::string_view extension) {
    std::string e(extension);
    std::transform(e.begin(), e.end(), e.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return std::find(extensionesFoto.begin(), extensionesFoto.end(), e) != extensionesFoto.end();
}

QImage leerFoto(const std::filesystem::path& archivo, QSize cubrir) {
    QImageReader lector(QString::fromStdString(archivo.string()));
    lector.setAutoTransform(true);
    QSize tam = lector.size();
    if (lector.transformation() & QImageIOHandler::TransformationRotate90) tam.transpose();
    if (cubrir.isValid() && tam.isValid() && tam.width() > cubrir.width() &&
        tam.height() > cubrir.height()) {
        const double k =
            std::max(double(cubrir.width()) / tam.width(), double(cubrir.height()) / tam.height());
        QSize reducido(int(std::ceil(tam.width() * k)), int(std::ceil(tam.height() * k)));
        if (lector.transformation() & QImageIOHandler::TransformationRotate90) reducido.transpose();
        lector.setScaledSize(reducido);
    }
    const QImage img = lector.read();
    if (img.isNull()) return {};
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace tarvela
