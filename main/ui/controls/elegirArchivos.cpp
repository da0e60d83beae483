#include "ui/controls/elegirArchivos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QScreen>

#include <algorithm>

namespace tarvela {

namespace {

SelectorArchivos& selector() {
    static SelectorArchivos s;
    return s;
}

// Files and folders in one choice: the stock chooser opens a folder when it is accepted
// with one selected; this one returns it instead.
class DialogoMixto : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList elegidos = selectedFiles();
        const bool existen = !elegidos.isEmpty() &&
                             std::all_of(elegidos.begin(), elegidos.end(),
                                         [](const QString& r) { return QFileInfo::exists(r); });
        if (existen)
            QDialog::accept();
        else
            QFileDialog::accept();
    }
};

const char* prefijoMime(TipoContenido t) {
    switch (t) {
    case TipoContenido::audio:
        return "audio/";
    case TipoContenido::video:
        return "video/";
    case TipoContenido::imagen:
        return "image/";
    case TipoContenido::carpeta:
        return nullptr;
    }
    return nullptr;
}

// The file name patterns of every known type of the given kinds; folders add none.
QStringList patrones(const std::vector<TipoContenido>& tipos) {
    QStringList p;
    const QMimeDatabase db;
    for (const QMimeType& m : db.allMimeTypes()) {
        const bool entra = std::any_of(tipos.begin(), tipos.end(), [&](TipoContenido t) {
            const char* prefijo = prefijoMime(t);
            return prefijo && m.name().startsWith(QLatin1String(prefijo));
        });
        if (!entra) continue;
        for (const QString& g : m.globPatterns())
            if (!p.contains(g)) p.push_back(g);
    }
    std::sort(p.begin(), p.end());
    return p;
}

} // namespace

void ponerSelectorArchivos(SelectorArchivos s) {
    selector() = std::move(s);
}

std::unique_ptr<QFileDialog> dialogoArchivos(const PeticionArchivos& pet, QWidget* padre) {
    const bool mixto = pet.carpetas && pet.archivos;
    std::unique_ptr<QFileDialog> d =
        mixto ? std::make_unique<DialogoMixto>(padre) : std::make_unique<QFileDialog>(padre);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setLabelText(QFileDialog::Accept, "Abrir");
    d->setLabelText(QFileDialog::Reject, "Cancelar");
    if (!pet.mensaje.isEmpty()) d->setWindowTitle(pet.mensaje);
    // Several folders, or files and folders together, need the chooser of our toolkit: the
    // desktop's own cannot return them.
    const bool variasCarpetas = pet.carpetas && pet.multiples;
    if (mixto || variasCarpetas) d->setOption(QFileDialog::DontUseNativeDialog);
    if (pet.carpetas && !pet.archivos) {
        d->setFileMode(QFileDialog::Directory);
        d->setOption(QFileDialog::ShowDirsOnly);
    } else {
        d->setFileMode(pet.multiples ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (variasCarpetas)
        for (const char* vista : {"listView", "treeView"})
            if (auto* v = d->findChild<QAbstractItemView*>(vista))
                v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (pet.tipos && pet.archivos) {
        const QStringList p = patrones(*pet.tipos);
        if (!p.isEmpty()) d->setNameFilter("Archivos admitidos (" + p.join(' ') + ")");
    }
    // The toolkit's chooser opens at about 600 × 400, its columns of names and dates cut:
    // room for them, within the screen it opens on.
    const QScreen* pantalla = padre && padre->screen() ? padre->screen() : d->screen();
    QSize tamano = tamanoDialogoArchivos;
    if (pantalla) tamano = tamano.boundedTo(pantalla->availableGeometry().size() * 0.9);
    d->resize(tamano);
    return d;
}

std::vector<QUrl> elegidos(const QFileDialog& dialogo) {
    const QList<QUrl> urls = dialogo.selectedUrls();
    return std::vector<QUrl>(urls.begin(), urls.end());
}

std::vector<QUrl> elegirArchivos(const PeticionArchivos& peticion) {
    if (selector()) return selector()(peticion);
    const auto d = dialogoArchivos(peticion, QApplication::activeWindow());
    // Accepted is the OK answer (1); anything else is a cancel.
    if (d->exec() != QDialog::Accepted) return {};
    return elegidos(*d);
}

} // namespace tarvela
