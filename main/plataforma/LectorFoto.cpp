/*
 * Decodes a photo by one of two routes, chosen by the lower-cased extension, and hands back the
 * same pixel format from both. The HEIC route decodes at full size and shrinks the result; the Qt
 * route works out the smaller size first and gives it to the reader before decoding. Both get the
 * factor from escalaCubrir() and then the size from escalado(). Nothing is kept between calls.
 */
#include "plataforma/LectorFoto.h"

#include <QImageIOHandler>
#include <QImageReader>

#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace tarvela {

namespace {

// Changes A to Z only, whatever the locale; other bytes, such as those of UTF-8 letters, pass
// through.
std::string minusculas(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return r;
}

// The scale (at most 1) at which a w × h picture still covers `cubrir`.
double escalaCubrir(QSize tam, QSize cubrir) {
    // Nothing to cover, or an empty picture, means no scaling; this also keeps the divisions below
    // from dividing by zero.
    if (!cubrir.isValid() || cubrir.isEmpty() || tam.isEmpty()) return 1;
    // The larger ratio makes both sides reach: 4000 × 3000 over 1920 × 1080 gives max(0.48, 0.36)
    // = 0.48, so about 1920 × 1440.
    return std::min(1.0, std::max(double(cubrir.width()) / tam.width(),
                                  double(cubrir.height()) / tam.height()));
}

// Rounds up, since rounding down could leave a side one pixel short of covering; a very thin
// picture keeps at least one pixel.
QSize escalado(QSize tam, double k) {
    return QSize(std::max(1, int(std::ceil(tam.width() * k))),
                 std::max(1, int(std::ceil(tam.height() * k))));
}

struct BorrarContexto {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct BorrarManija {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct BorrarImagen {
    void operator()(heif_image* i) const { heif_image_release(i); }
};

// libheif applies the rotation and mirroring the file declares, which is where HEIF keeps
// a camera's orientation.
QImage leerHeic(const std::filesystem::path& archivo) {
    std::unique_ptr<heif_context, BorrarContexto> ctx(heif_context_alloc());
    if (!ctx) return {};
    if (heif_context_read_from_file(ctx.get(), archivo.c_str(), nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle* h = nullptr;
    if (heif_context_get_primary_image_handle(ctx.get(), &h).code != heif_error_Ok) return {};
    // Declared after the context, so every return releases the handle before the context.
    std::unique_ptr<heif_image_handle, BorrarManija> manija(h);
    heif_image* i = nullptr;
    if (heif_decode_image(h, &i, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
        heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, BorrarImagen> imagen(i);
    int paso = 0;
    const uint8_t* datos = heif_image_get_plane_readonly(i, heif_channel_interleaved, &paso);
    const int w = heif_image_get_width(i, heif_channel_interleaved);
    const int alto = heif_image_get_height(i, heif_channel_interleaved);
    if (!datos || w <= 0 || alto <= 0) return {};
    // Straight RGBA in libheif's memory: converted (and so copied) before it is released.
    return QImage(datos, w, alto, paso, QImage::Format_RGBA8888)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

bool esExtensionFoto(std::string_view extension) {
    const std::string e = minusculas(extension);
    return std::find(extensionesFoto.begin(), extensionesFoto.end(), e) != extensionesFoto.end();
}

QImage leerFoto(const std::filesystem::path& archivo, QSize cubrir) {
    std::string ext = archivo.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    QImage r;
    if (minusculas(ext) == "heic") {
        r = leerHeic(archivo);
        // A failed decode has an empty size, for which the factor is 1.
        const double k = escalaCubrir(r.size(), cubrir);
        if (!r.isNull() && k < 1)
            r = r.scaled(escalado(r.size(), k), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        QImageReader lector(QString::fromStdString(archivo.string()));
        lector.setAutoTransform(true);
        QSize tam = lector.size();
        if (tam.isValid()) {
            // The size to cover is upright; the reader's size is before the rotation.
            QSize c = cubrir;
            // The bit is also set for 270 degrees and for the mirrored quarter turns. To cover
            // 1080 × 1920 with a photo stored sideways, the stored pixels must cover 1920 × 1080.
            if (lector.transformation() & QImageIOHandler::TransformationRotate90) c.transpose();
            const double k = escalaCubrir(tam, c);
            // Must come before read(); when the reader cannot tell the size beforehand, the photo
            // is decoded at full size.
            if (k < 1) lector.setScaledSize(escalado(tam, k));
        }
        r = lector.read();
    }
    if (r.isNull()) return {};
    return r.format() == QImage::Format_ARGB32_Premultiplied
               ? r
               : r.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace tarvela
