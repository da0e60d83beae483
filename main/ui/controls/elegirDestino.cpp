/*
 * Builds a save chooser from a request, runs it modally and turns its selection into at most one
 * URL. An installed selector takes the whole request instead, so no dialog is built then.
 */
#include "ui/controls/elegirDestino.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace tarvela {

namespace {

// Created on the first call and empty until ponerSelectorDestino fills it; empty means the real
// chooser.
SelectorDestino& selectorDestino() {
    static SelectorDestino s;
    return s;
}

} // namespace

void ponerSelectorDestino(SelectorDestino s) {
    selectorDestino() = std::move(s);
}

std::unique_ptr<QFileDialog> dialogoDestino(const PeticionDestino& pet, QWidget* padre) {
    auto d = std::make_unique<QFileDialog>(padre);
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    d->setLabelText(QFileDialog::Accept, "Guardar");
    d->setLabelText(QFileDialog::Reject, "Cancelar");
    if (!pet.mensaje.isEmpty()) d->setWindowTitle(pet.mensaje);
    // Extensions {"csv", "txt"} with tipo "CSV" give the filter "CSV (*.csv *.txt)" and the suffix
    // "csv". Without extensions there is no filter, and front() is not reached.
    if (!pet.extensiones.isEmpty()) {
        QStringList patrones;
        for (const QString& e : pet.extensiones)
            patrones << "*." + e;
        d->setNameFilter(pet.tipo + " (" + patrones.join(' ') + ")");
        d->setDefaultSuffix(pet.extensiones.front());
    }
    d->setDirectory(QDir::home());
    // Set after the directory, so that a bare name is proposed inside the home folder.
    d->selectFile(pet.nombre);
    return d;
}

std::optional<QUrl> destino(const QFileDialog& dialogo) {
    const QList<QUrl> urls = dialogo.selectedUrls();
    if (urls.isEmpty()) return std::nullopt;
    return urls.front();
}

std::optional<QUrl> elegirDestino(const PeticionDestino& peticion) {
    if (selectorDestino()) return selectorDestino()(peticion);
    const auto d = dialogoDestino(peticion, QApplication::activeWindow());
    if (d->exec() != QDialog::Accepted) return std::nullopt;
    return destino(*d);
}

} // namespace tarvela
