/*
 * Assembles the preferences window from panes made elsewhere, one per tab, in a tab widget of
 * fixed size. Six of the panes go through the pestana helper, which wraps each in a scroll area;
 * the shortcut editor is added directly. The window keeps no settings of its own: it hands the
 * engine to the panes that edit it, and they do the reading and writing.
 */
#include "app/preferencias/VentanaPreferencias.h"

#include "app/atajos/VistaAtajos.h"
#include "app/preferencias/PanelesPrefs.h"
#include "ui/automix/AjustesAutomix.h"
#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"

#include <QProxyStyle>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvela {

namespace {

// A pane that never gets squeezed: taller than its tab (larger fonts), it scrolls.
QScrollArea* desplazable(QWidget* contenido, Qt::ScrollBarPolicy vertical) {
    auto* a = new QScrollArea;
    // Lets the pane fill the tab's width and height, while its minimum size still holds; what
    // exceeds the tab is scrolled.
    a->setWidgetResizable(true);
    a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    a->setVerticalScrollBarPolicy(vertical);
    a->setFrameShape(QFrame::NoFrame);
    a->setWidget(contenido);
    return a;
}

// The tab bar's style with less room around each title, so that the seven fit the window.
class EstiloPestanas : public QProxyStyle {
public:
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        if (m == PM_TabBarTabHSpace) return 12;
        return QProxyStyle::pixelMetric(m, o, w);
    }
};

} // namespace

QWidget* VentanaPreferencias::crearAjustesAutomix(Motor& motor) {
    return new AjustesAutomix(motor);
}

VentanaPreferencias::VentanaPreferencias(Motor& motor, QWidget* padre)
    : QWidget(padre, Qt::Window), pestanas_(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("Preferencias"));
    pestanas_->setFixedSize(ancho, alto);
    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    // Keeps the tabs centred if the window is made larger than they are.
    caja->addWidget(pestanas_, 0, Qt::AlignCenter);

    // Seven tabs in 640: a smaller face than the panes'.
    QFont f = pestanas_->tabBar()->font();
    f.setPixelSize(11);
    pestanas_->tabBar()->setFont(f);
    pestanas_->setIconSize(QSize(14, 14));
    // Without scroll buttons all titles must fit at once, hence the small face and the narrower
    // tab spacing.
    pestanas_->setUsesScrollButtons(false);
    auto* estilo = new EstiloPestanas;
    // setStyle() does not take ownership, so the tab bar is made the parent and deletes the style
    // with itself.
    estilo->setParent(pestanas_->tabBar());
    pestanas_->tabBar()->setStyle(estilo);

    // The Automix pane is wrapped to get the same margins that formaPrefs() gives the others; the
    // stretch keeps it at the top.
    auto* margen = new QWidget;
    auto* m = new QVBoxLayout(margen);
    m->setContentsMargins(18, 14, 18, 14);
    m->addWidget(crearAjustesAutomix(motor));
    m->addStretch(1);

    const auto pestana = [this](QWidget* contenido, const char* simbolo, const char* titulo,
                                Qt::ScrollBarPolicy barra = Qt::ScrollBarAsNeeded) {
        // Titles are decoded as UTF-8 because "Grabación y video" is not plain ASCII; the symbol
        // names are.
        pestanas_->addTab(desplazable(contenido, barra),
                          FiguraSimbolo::icono(QString::fromLatin1(simbolo), Color::blanco),
                          QString::fromUtf8(titulo));
    };
    pestana(crearPrefsGeneral(motor), "gearshape", "General");
    pestana(crearPrefsMezcla(motor), "slider.vertical.3", "Mezclador");
    // With the bar always shown, the pane's width does not jump when its height grows past the
    // tab.
    pestana(margen, "infinity", "Automix", Qt::ScrollBarAlwaysOn);
    pestana(new AudioPrefs(motor), "speaker.wave.2", "Audio");
    pestana(crearPrefsGrabacionVideo(motor), "record.circle", "Grabación y video");
    pestana(crearPrefsApariencia(motor), "paintbrush", "Apariencia");
    // The shortcut editor scrolls its own list.
    pestanas_->addTab(new VistaAtajos,
                      FiguraSimbolo::icono(QStringLiteral("keyboard"), Color::blanco),
                      QStringLiteral("Atajos"));
    adjustSize();
}

} // namespace tarvela
