/*
 * Builds the preferences window as one tab widget with seven pages. The constructor makes the
 * pages over the engine it is given, and only the Automix page is put inside a scroll area here.
 */
#include "app/VentanaPreferencias.h"

#include "app/PanelesPrefs.h"
#include "app/VistaAtajos.h"

#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvela {

QWidget* VentanaPreferencias::crearAjustesAutomix(Motor&) {
    return new QLabel(QStringLiteral("Ajustes de Automix"));
}

// Qt::Window keeps this a window of its own even when it has a parent.
VentanaPreferencias::VentanaPreferencias(Motor& motor, QWidget* padre)
    : QWidget(padre, Qt::Window), pestanas_(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("Preferencias"));
    pestanas_->setFixedSize(ancho, alto);
    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->addWidget(pestanas_, 0, Qt::AlignCenter);

    auto* automix = new QScrollArea;
    automix->setWidgetResizable(true);
    automix->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An always visible bar keeps the page's width from changing with its height.
    automix->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    automix->setFrameShape(QFrame::NoFrame);
    auto* margen = new QWidget;
    auto* m = new QVBoxLayout(margen);
    m->setContentsMargins(20, 20, 20, 20);
    m->addWidget(crearAjustesAutomix(motor));
    m->addStretch(1);
    // The layout must be on the widget before the scroll area takes it, or its contents would not
    // show.
    automix->setWidget(margen);

    pestanas_->addTab(crearPrefsGeneral(motor), QStringLiteral("General"));
    pestanas_->addTab(crearPrefsMezcla(motor), QStringLiteral("Mezclador"));
    pestanas_->addTab(automix, QStringLiteral("Automix"));
    pestanas_->addTab(new AudioPrefs(motor), QStringLiteral("Audio"));
    pestanas_->addTab(crearPrefsGrabacionVideo(motor), QStringLiteral("Grabación y video"));
    pestanas_->addTab(crearPrefsApariencia(motor), QStringLiteral("Apariencia"));
    pestanas_->addTab(new VistaAtajos, QStringLiteral("Atajos"));
    // Fits the window to the fixed-size tabs.
    adjustSize();
}

} // namespace tarvela
