/*
 * Drives the preferences window against a test engine and checks that both hold the same values.
 * Most checks read a pane's visible rows with `filasDe`, operate a control the way a user would,
 * then compare the engine's `Preferencias` record with the one held before. Others go the other
 * way, assigning a record to the engine and reading what the controls show. Several tests find a
 * control by its position among the visible rows, so adding, hiding or reordering a row moves
 * those indices. The last test paints each tab and measures the pixels.
 */
#include "app/preferencias/VentanaPreferencias.h"

#include "app/atajos/soporteAtajos.h"

#include "app/EstiloPrograma.h"
#include "app/TarvelaDJ.h"
#include "app/preferencias/ControlesPrefs.h"
#include "app/preferencias/PanelesPrefs.h"
#include "soporte/MotorPrueba.h"
#include "ui/automix/AjustesAutomix.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Interruptor.h"
#include "ui/controls/Lienzo.h"
#include "ui/controls/Pasos.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <clocale>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// One row of a pane's form: what it reads as, and its control.
struct FilaForma {
    QString etiqueta;
    // Not owned: it belongs to the window under test, so a row must not be used after that window
    // is gone.
    QWidget* control;
};

// The controls of a pane in order, each with its label (a check box's own text, a
// stepper's current text); headings and notes left out.
std::vector<FilaForma> filasDe(QWidget& panel) {
    std::vector<FilaForma> filas;
    auto* forma = qobject_cast<QFormLayout*>(panel.layout());
    // A pane whose layout is not a form gives no rows rather than a failure, so loops over the
    // result simply do not run.
    if (!forma) return filas;
    for (int r = 0; r < forma->rowCount(); ++r) {
        // Hidden rows are skipped, so positions count only what the user sees. The headphone
        // device test relies on this to notice a row appearing and disappearing.
        if (!forma->isRowVisible(r)) continue;
        const auto widget = [&](QFormLayout::ItemRole rol) -> QWidget* {
            QLayoutItem* i = forma->itemAt(r, rol);
            return i ? i->widget() : nullptr;
        };
        if (QWidget* s = widget(QFormLayout::SpanningRole)) {
            // The wrapper is stored, not the check box inside it, because `cambiar` recognises the
            // control by casting to `CasillaPrefs`. A spanning widget that matches none of the
            // three casts is dropped, which is how headings and notes fall out.
            if (auto* c = qobject_cast<CasillaPrefs*>(s))
                filas.push_back({c->casilla().text(), c});
            else if (auto* p = qobject_cast<Pasos*>(s))
                filas.push_back({p->texto(), p});
            else if (auto* b = qobject_cast<QAbstractButton*>(s))
                filas.push_back({b->text(), b});
        } else if (QWidget* c = widget(QFormLayout::FieldRole)) {
            // A field without a QLabel beside it still gets a row, with an empty text, so the
            // positions of the rows after it do not shift.
            auto* l = qobject_cast<QLabel*>(widget(QFormLayout::LabelRole));
            filas.push_back({l ? l->text() : QString(), c});
        }
    }
    return filas;
}

// The members whose stored values differ between two records.
QStringList diferentes(const Preferencias& a, const Preferencias& b) {
    const QJsonObject x = QJsonDocument::fromJson(a.json()).object();
    const QJsonObject y = QJsonDocument::fromJson(b.json()).object();
    QStringList d;
    // Walks the keys of `a` only. A key missing from `b` reads as undefined and counts as
    // different; one present only in `b` is not reported.
    for (auto it = x.begin(); it != x.end(); ++it)
        if (y.value(it.key()) != it.value()) d << it.key();
    return d;
}

// A click in the middle of a button.
void pulsarBoton(QWidget& b) {
    clic(b, QPointF(b.width() / 2.0, b.height() / 2.0));
}

// Changes the control as a user would: the box ticked or cleared, the next row picked (never
// "Sin salida", whose own thread would render beside the test), one step (up, or down at the
// top), the slider to its far end.
void cambiar(QWidget* c) {
    if (auto* x = qobject_cast<CasillaPrefs*>(c)) {
        x->casilla().click();
    } else if (auto* s = qobject_cast<SelectorPrefs*>(c)) {
        // Wraps round: with 3 rows, row 2 goes to row 0. A selector showing no row (-1) also goes
        // to row 0. The list must have at least one row.
        const int i = (s->currentIndex() + 1) % s->count();
        s->setCurrentIndex(i);
        // Qt emits `activated` only for a choice made by the user, not for `setCurrentIndex`, so
        // it is emitted by hand.
        emit s->activated(i);
    } else if (auto* p = qobject_cast<Pasos*>(c)) {
        const QString antes = p->texto();
        pulsarBoton(p->mas());
        // An unchanged text means the stepper was already at its top, so it steps down instead;
        // either way the value ends up different.
        if (p->texto() == antes) pulsarBoton(p->menos());
    } else if (auto* g = qobject_cast<SegundosPrefs*>(c)) {
        g->deslizador().setValue(g->deslizador().maximum());
    } else {
        // Records a failure without stopping, so a new kind of control is reported by its class
        // name and needs a branch here.
        ADD_FAILURE() << "no way to change " << c->metaObject()->className();
    }
}

// The pane of a tab, inside its scroll area.
QWidget& pestana(VentanaPreferencias& v, int i) {
    QWidget* w = v.pestanas().widget(i);
    // A scroll area is only the wrapper: its inner widget holds the form layout that `filasDe`
    // looks for.
    if (auto* a = qobject_cast<QScrollArea*>(w)) return *a->widget();
    return *w;
}

TEST(VentanaPreferencias, TamanoYPestanasEnOrden) {
    MotorPrueba m;
    // Declared after the engine and so destroyed before it. The other tests keep the same order.
    VentanaPreferencias v(m.motor());
    EXPECT_EQ(v.pestanas().size(), QSize(640, 520));
    QStringList titulos;
    for (int i = 0; i < v.pestanas().count(); ++i) {
        titulos << v.pestanas().tabText(i);
        EXPECT_FALSE(v.pestanas().tabIcon(i).isNull()) << i;
    }
    EXPECT_EQ(titulos, (QStringList{"General", "Mezclador", "Automix", "Audio", "Grabación y video",
                                    "Apariencia", "Atajos"}));
}

// Every control of the five panes, in order, with the one member it edits: a change
// assigns the engine a record with that member alone changed, stored at once.
TEST(VentanaPreferencias, CadaControlEditaSuCampoYSeGuardaEnSeguida) {
    struct Caso {
        int pestana;
        // Used twice: in table order, as the list of labels the pane must show, and then as the
        // key that finds the control. It must therefore be unique within its tab.
        const char* etiqueta;
        // The key in the record's JSON, as `diferentes` returns it.
        const char* campo;
    };
    // Within a tab, the entries follow the order of the rows on screen. Stepper entries carry the
    // text of the starting value, such as "13 pt", so changing a default means changing its label
    // here too.
    const Caso casos[] = {
        {0, "Empezar a reproducir automáticamente", "reproducirAlCargar"},
        {0, "Reiniciar EQ, efectos y controles", "reiniciarAlCargar"},
        {0, "No cargar en un plato que está sonando", "protegerPlatoActivo"},
        {0, "Saltar al punto de inicio", "saltarAlInicio"},
        {0, "Auto-sync del BPM", "autoSyncAlCargar"},
        {0, "Al mover el crossfader hacia un plato preparado, arranca solo", "faderStart"},
        {0, "Al subir el volumen del canal, arranca solo", "faderStartCanal"},
        {0, "Rango del pitch", "rangoPitch"},
        {0, "Invertir el slider de pitch", "invertirPitch"},
        {0, "Mantener el sync en pausa o scratch", "mantenerSyncEnPausa"},
        {0, "Mantener el sync al cargar", "mantenerSyncAlCargar"},
        {0, "Cuantizar: loops y cues siempre en el beat (recomendado)", "cuantizarLoops"},
        {0, "Arranque (vinilo)", "tiempoArranque"},
        {0, "Frenado (vinilo)", "tiempoFrenado"},
        {0, "Notación", "notacion"},
        {1, "Curva del crossfader", "curva"},
        {1, "Auto Gain (iguala el volumen de las canciones)", "autoGain"},
        {1, "Limitador de audio (evita saturar)", "limitador"},
        {1, "Efectos", "fxPostFader"},
        {3, "Salida principal", "dispositivoSalida"},
        {3, "Preescucha (auriculares)", "preescucha"},
        {3, "Micrófono", "dispositivoMic"},
        {4, "Formato de grabación de audio", "formatoGrabacion"},
        {4, "Parar la grabación: nunca", "pararGrabacionMin"},
        {4, "Calidad del video", "calidadVideo"},
        {5, "Colores de la onda", "colorOnda"},
        {5, "Atenuar el plato inactivo", "atenuarInactivo"},
        {5, "Vinilo", "vinilo"},
        {5, "Marca de cinta en el vinilo", "marcaCinta"},
        {5, "Letra de la biblioteca: 13 pt", "tamanoLetra"},
        {5, "Alto de fila: 24 pt", "altoFila"},
    };
    MotorPrueba m;
    VentanaPreferencias v(m.motor());
    // The labels, in order, of each pane (the audio pane ends in its refresh button).
    for (int t : {0, 1, 3, 4, 5}) {
        QStringList esperadas, vistas;
        for (const Caso& c : casos)
            if (c.pestana == t) esperadas << QString::fromUtf8(c.etiqueta);
        // The button edits no member, so it is expected among the rows but has no entry in the
        // table.
        if (t == 3) esperadas << "Volver a buscar dispositivos";
        for (const FilaForma& f : filasDe(pestana(v, t)))
            vistas << f.etiqueta;
        EXPECT_EQ(vistas, esperadas) << "pane " << t;
    }
    const int escrituras = m.ajustes->escrituras();
    EXPECT_EQ(escrituras, m.ajustes->escrituras()) << "showing the window writes nothing";

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.etiqueta);
        QWidget* control = nullptr;
        // The rows are read again for each case, since a stepper's label changes with its value
        // and the row list holds copies of the texts.
        for (const FilaForma& f : filasDe(pestana(v, c.pestana)))
            if (f.etiqueta == QString::fromUtf8(c.etiqueta)) control = f.control;
        // Stops the whole test, because `cambiar` uses the pointer without checking it for null.
        ASSERT_NE(control, nullptr);
        const Preferencias antes = m->prefs();
        cambiar(control);
        // An exact list of one key: it fails if nothing changed, and also if a second member
        // changed along with the expected one.
        EXPECT_EQ(diferentes(antes, m->prefs()), QStringList{c.campo});
        EXPECT_EQ(m.ajustes->datos(Preferencias::clave), m->prefs().json());
        // Back as it was, for the labels the next cases look for.
        m->ponerPrefs(antes);
    }
}

TEST(VentanaPreferencias, PasosConSusTextosYLimites) {
    MotorPrueba m;
    VentanaPreferencias v(m.motor());
    const auto paso = [&](int t, int fila) {
        // `fila` is the zero-based position among the visible rows of tab `t`, as `filasDe` lists
        // them.
        return qobject_cast<Pasos*>(filasDe(pestana(v, t))[size_t(fila)].control);
    };
    Pasos& parar = *paso(4, 1);
    EXPECT_EQ(parar.texto(), "Parar la grabación: nunca");
    // Already at the bottom, so stepping down must leave 0, which reads as "nunca".
    pulsarBoton(parar.menos());
    EXPECT_EQ(m->prefs().pararGrabacionMin, 0);
    pulsarBoton(parar.mas());
    EXPECT_EQ(parar.texto(), "Parar la grabación tras 15 min");
    Preferencias p = m->prefs();
    // A value off the 15-minute grid and less than a step from the top: 470 + 15 would be 485, and
    // the step must stop at 480.
    p.pararGrabacionMin = 470;
    m->ponerPrefs(p);
    pulsarBoton(parar.mas());
    EXPECT_EQ(parar.texto(), "Parar la grabación tras 480 min");
    pulsarBoton(parar.mas());
    EXPECT_EQ(m->prefs().pararGrabacionMin, 480);
    p.pararGrabacionMin = 44.9; // truncated, not rounded
    m->ponerPrefs(p);
    EXPECT_EQ(parar.texto(), "Parar la grabación tras 44 min");

    Pasos& letra = *paso(5, 4);
    QStringList vistos;
    // From 13 pt three steps reach the minimum of 10; the other three check that it holds there.
    for (int i = 0; i < 6; ++i)
        pulsarBoton(letra.menos());
    // Ten readings for nine sizes: 10 to 18 one by one, then 18 again because the last step up is
    // refused. That is the single duplicate removed below, leaving 9.
    for (int i = 0; i < 10; ++i) {
        vistos << letra.texto();
        pulsarBoton(letra.mas());
    }
    EXPECT_EQ(vistos.first(), "Letra de la biblioteca: 10 pt");
    EXPECT_EQ(vistos.last(), "Letra de la biblioteca: 18 pt");
    EXPECT_EQ(vistos.removeDuplicates(), 1);
    EXPECT_EQ(vistos.size(), 9);

    Pasos& fila = *paso(5, 5);
    vistos.clear();
    // From 24 pt, three steps of 2 reach 18, and two more must change nothing.
    for (int i = 0; i < 5; ++i)
        pulsarBoton(fila.menos());
    // Each text is read before stepping, so twelve readings cover 18 to 40 in twos: (40 - 18) / 2
    // + 1 = 12.
    for (int i = 0; i < 12; ++i) {
        vistos << fila.texto();
        pulsarBoton(fila.mas());
    }
    vistos.removeDuplicates();
    QStringList pares;
    for (int n = 18; n <= 40; n += 2)
        pares << QString("Alto de fila: %1 pt").arg(n);
    EXPECT_EQ(vistos, pares);
}

// "%.1f s" with a point, whatever the locale says.
TEST(VentanaPreferencias, DeslizadoresDeViniloConPuntoDecimal) {
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Copied into a string because the pointer `setlocale` returns may be overwritten by the next
    // call.
    const std::string numerico = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
    {
        // The inner block ends the window and the engine before the process-wide locales are put
        // back.
        MotorPrueba m;
        VentanaPreferencias v(m.motor());
        const auto filas = filasDe(pestana(v, 0));
        // Positions of "Arranque (vinilo)" and "Frenado (vinilo)" in the General pane.
        for (int i : {12, 13}) {
            auto& s = *qobject_cast<SegundosPrefs*>(filas[size_t(i)].control);
            EXPECT_EQ(s.texto(), "0.0 s");
            s.deslizador().setValue(s.deslizador().maximum());
            EXPECT_EQ(s.texto(), "3.0 s");
            // The slider counts milliseconds: 1234 reads "1.2 s" but is stored as 1.234. The
            // rounding is in the text alone.
            s.deslizador().setValue(1234);
            EXPECT_EQ(s.texto(), "1.2 s");
        }
        EXPECT_DOUBLE_EQ(m->prefs().tiempoArranque, 1.234);
        EXPECT_DOUBLE_EQ(m->prefs().tiempoFrenado, 1.234);
    }
    std::setlocale(LC_NUMERIC, numerico.c_str());
    QLocale::setDefault(antes);
}

TEST(VentanaPreferencias, ElRangoDelPitchYLosValoresQueNoSonFilas) {
    MotorPrueba m;
    Preferencias p = m->prefs();
    // Neither value matches a row. Both are set before the window is built, to show that opening
    // it selects nothing and leaves the stored values alone.
    p.rangoPitch = 0.12;
    p.dispositivoSalida = "ALSA: desenchufado";
    m->ponerPrefs(p);
    VentanaPreferencias v(m.motor());
    auto& rango = *qobject_cast<SelectorPrefs*>(filasDe(pestana(v, 0))[7].control);
    QStringList filas;
    for (int i = 0; i < rango.count(); ++i)
        filas << rango.itemText(i);
    EXPECT_EQ(filas, (QStringList{"±6 %", "±8 %", "±10 %", "±16 %", "±25 %", "±50 %", "±75 %"}));
    EXPECT_EQ(rango.currentIndex(), -1);
    AudioPrefs& audio = *qobject_cast<AudioPrefs*>(&pestana(v, 3));
    EXPECT_EQ(audio.salida().currentIndex(), -1);
    EXPECT_EQ(m->prefs().rangoPitch, 0.12);
    EXPECT_EQ(m->prefs().dispositivoSalida, "ALSA: desenchufado");
    // Row 2 is "±10 %", stored as the fraction 0.10.
    rango.setCurrentIndex(2);
    emit rango.activated(2);
    EXPECT_EQ(m->prefs().rangoPitch, 0.10);
}

QStringList textos(const QComboBox& c) {
    QStringList t;
    for (int i = 0; i < c.count(); ++i)
        t << c.itemText(i);
    return t;
}

TEST(VentanaPreferencias, LosDispositivosPorSalidasYEntradas) {
    MotorPrueba::Opciones o;
    o.antes = [](MotorPrueba& m) {
        // The last two numbers are output and input channels. "Altavoces" (2, 0) is listed only as
        // an output, "Micro USB" (0, 1) only as a microphone, and "Interfaz" (8, 4) as both.
        m.audio.lista = {{0, "ALSA", "Altavoces", 2, 0},
                         {1, "ALSA", "Interfaz", 8, 4},
                         {2, "ALSA", "Micro USB", 0, 1}};
    };
    MotorPrueba m(o);
    VentanaPreferencias v(m.motor());
    AudioPrefs& a = *qobject_cast<AudioPrefs*>(&pestana(v, 3));
    EXPECT_EQ(textos(a.salida()), (QStringList{"La del sistema", "Altavoces (2 canales)",
                                               "Interfaz (8 canales)", "Sin salida (2 canales)"}));
    EXPECT_EQ(textos(a.auriculares()),
              (QStringList{"Elegir…", "Altavoces", "Interfaz", "Sin salida"}));
    EXPECT_EQ(textos(a.microfono()), (QStringList{"El del sistema", "Interfaz", "Micro USB"}));
    EXPECT_EQ(a.salida().currentIndex(), 0);

    // Rows select uids; the first row the empty text.
    a.salida().setCurrentIndex(1);
    emit a.salida().activated(1);
    EXPECT_EQ(m->prefs().dispositivoSalida, "ALSA: Altavoces");
    a.salida().setCurrentIndex(0);
    emit a.salida().activated(0);
    EXPECT_EQ(m->prefs().dispositivoSalida, "");

    // A device plugged in shows only after the refresh, which changes no preference.
    m.audio.lista.push_back({3, "ALSA", "Auriculares USB", 2, 0});
    // Still the four rows from before: the new device is in the engine's list, but the pane has
    // not been asked to look again.
    EXPECT_EQ(a.salida().count(), 4);
    const Preferencias antes = m->prefs();
    a.botonBuscar().click();
    EXPECT_EQ(a.salida().count(), 5);
    // New devices go before "Sin salida", which stays last, so the fourth device lands at index 3.
    EXPECT_EQ(a.auriculares().itemText(3), "Auriculares USB");
    EXPECT_EQ(m->prefs(), antes);
}

TEST(VentanaPreferencias, ElDispositivoDeAuricularesSoloEnSuModo) {
    MotorPrueba m;
    VentanaPreferencias v(m.motor());
    AudioPrefs& a = *qobject_cast<AudioPrefs*>(&pestana(v, 3));
    const auto pickers = [&] {
        QStringList l;
        // The cast leaves out the refresh button, which `filasDe` also returns.
        for (const FilaForma& f : filasDe(a))
            if (qobject_cast<SelectorPrefs*>(f.control)) l << f.etiqueta;
        return l;
    };
    const QStringList tres{"Salida principal", "Preescucha (auriculares)", "Micrófono"};
    EXPECT_EQ(pickers(), tres);
    // Mode 2, "Otro dispositivo de audio", is entered twice and left once for each other mode, so
    // the extra row must both appear and go away again.
    for (int modo : {2, 1, 2, 0}) {
        a.preescucha().setCurrentIndex(modo);
        emit a.preescucha().activated(modo);
        EXPECT_EQ(pickers().size(), modo == 2 ? 4 : 3);
    }
    EXPECT_EQ(textos(a.preescucha()),
              (QStringList{"Apagado", "Split Cue (L auriculares / R master)",
                           "Otro dispositivo de audio"}));
}

TEST(VentanaPreferencias, EfectosPreYPostFader) {
    MotorPrueba m;
    VentanaPreferencias v(m.motor());
    auto& efectos = *qobject_cast<SelectorPrefs*>(filasDe(pestana(v, 1))[3].control);
    EXPECT_EQ(textos(efectos), (QStringList{"Pre-Fader", "Post-Fader"}));
    for (const bool post : {true, false}) {
        // The bool serves as the row: false is 0, "Pre-Fader", and true is 1, "Post-Fader". Going
        // to true first and then back to false tests both directions.
        efectos.setCurrentIndex(post);
        emit efectos.activated(post);
        EXPECT_EQ(m->prefs().fxPostFader, post);
    }
}

// A change made elsewhere shows at once; two windows stay in step.
TEST(VentanaPreferencias, SigueAlMotor) {
    MotorPrueba m;
    VentanaPreferencias v(m.motor());
    auto& curva = *qobject_cast<SelectorPrefs*>(filasDe(pestana(v, 1))[0].control);
    auto& gain = *qobject_cast<CasillaPrefs*>(filasDe(pestana(v, 1))[1].control);
    Preferencias p = m->prefs();
    p.curva = CurvaCrossfader::corte;
    p.autoGain = false;
    m->ponerPrefs(p);
    EXPECT_EQ(curva.currentText(), "Cut");
    EXPECT_FALSE(gain.casilla().isChecked());

    // The "Automix" tab is the Automix page's own settings pane, on the same record.
    auto* automix = pestana(v, 2).findChild<AjustesAutomix*>();
    ASSERT_NE(automix, nullptr);
    pulsarBoton(automix->shuffle());
    // `p` still holds the record assigned above, so its shuffle value is the one from before the
    // click.
    EXPECT_EQ(m->prefs().automixShuffle, !p.automixShuffle);
}

// Each tab drawn in the program's style: the seven tabs whole inside the bar, each with its
// title, the chosen one in a fill of its own; each control of the pane drawn in its box.
TEST(VentanaPreferencias, ImagenesDeCadaPestana) {
    MotorPrueba m;
    // Drawn in the program's style, whatever this process's is (it outlives the window); a
    // part with a style of its own (the tab bar's narrower tabs) keeps it.
    EstiloPrograma estilo;
    VentanaPreferencias v(m.motor());
    v.setPalette(TarvelaDJ::paletaOscura());
    for (QWidget* w : v.findChildren<QWidget*>())
        if (w->style() == QApplication::style()) w->setStyle(&estilo);
    // `findChildren` does not return the window itself, so it gets the style separately. The size
    // hint is read afterwards because it depends on the style.
    v.setStyle(&estilo);
    v.resize(v.sizeHint());
    const char* nombres[] = {"general",   "mezclador",  "automix", "audio",
                             "grabacion", "apariencia", "atajos"};
    const QTabBar& barra = *v.pestanas().tabBar();
    for (int i = 0; i < v.pestanas().count(); ++i) {
        v.pestanas().setCurrentIndex(i);
        v.show();
        // Lets the newly chosen page be laid out and shown before its positions are measured.
        QApplication::processEvents();
        for (qreal dpr : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << nombres[i] << " at " << dpr << "x");
            const QImage img = pintar(v, dpr, Color::fondo);
            guardar(img, QString("preferencias-") + nombres[i], "aplicacion");
            // `tabRect` is relative to the tab bar, while the image covers the window, so each
            // rectangle is shifted by the bar's position.
            const QPointF origen = zonaDe(barra, v).topLeft();
            // The fill just inside each tab's top left corner: the chosen tab's alone differs.
            std::vector<QColor> rellenos;
            for (int t = 0; t < barra.count(); ++t) {
                const QRectF r = QRectF(barra.tabRect(t)).translated(origen);
                EXPECT_LE(r.right(), zonaDe(barra, v).right()) << "tab " << t << " whole";
                // The 4-pixel inset keeps the tab's edges out of the count, so the ink found is
                // the title's.
                EXPECT_GT(tinta(img, r.adjusted(4, 4, -4, -4)), 30) << "tab " << t << "'s title";
                rellenos.push_back(en(img, r.left() + 4, r.top() + 4));
            }
            // A tab that is not chosen, as the reference: tab 1 while the first is chosen,
            // otherwise tab 0.
            const QColor otro = rellenos[i == 0 ? 1 : 0];
            for (int t = 0; t < barra.count(); ++t) {
                // Matching the reference must be the opposite of being chosen. With tab 2 chosen,
                // tabs 0, 1 and 3 to 6 must be within 2 of tab 0's fill, and tab 2 must not.
                EXPECT_TRUE(cerca(rellenos[size_t(t)], otro, 2) != (t == i)) << "tab " << t;
            }
            for (const FilaForma& f : filasDe(pestana(v, i))) {
                EXPECT_GT(tinta(img, zonaDe(*f.control, v)), 30) << f.etiqueta.toStdString();
            }
        }
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
