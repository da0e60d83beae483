// The video mixing page, at the size it takes in the "Video" layout and a device pixel ratio
// of 2, on an engine with two decks loaded, a composed frame and a few layers. Main-thread
// CPU time of:
// - building the page to its first complete paint (previews, pickers, transition controls
//   and the first tab, laid out and drawn): each switch to the "Video" layout builds it;
// - a keystroke in a caption until both layer lists are stored: every edit assigns the list,
//   and the engine writes both lists into the settings file (the real INI store, synced at
//   each write as the program does) before the key event returns.

#include "decks/Disposicion.h"
#include "decks/VideoMotor.h"
#include "medida.h"
#include "motorBench.h"
#include "plataforma/AlmacenAjustes.h"
#include "ui/video/EditorTextos.h"
#include "ui/video/FilasCapas.h"
#include "ui/video/VistaVideoPrincipal.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace tarvela;
namespace fs = std::filesystem;

constexpr QSize tamano{1280, 480};

struct Escena : bench::MotorBench {
    Escena()
        : MotorBench(120, [](EntornoMotor& e) {
              const fs::path carpeta = fs::path(qgetenv("HOME").constData()) / "config";
              fs::create_directories(carpeta);
              e.ajustes = std::make_shared<AlmacenQSettings>(
                  QString::fromStdString((carpeta / "ajustes.ini").string()));
              e.hilosVideo = 1;
          }) {
        cargar(0);
        cargar(1);
        motor->ponerDisposicion(Disposicion::video);
        VideoMotor& v = motor->video();
        std::vector<CapaTexto> textos(3);
        textos[0].texto = QStringLiteral("Bienvenidos a la boda de Ana y Luis");
        textos[1].texto = QStringLiteral("Pastor Juan Pérez");
        textos[2].alineacion = valorCrudo(AlineacionCapa::arriba);
        v.ponerCapasTexto(textos);
        std::vector<CapaImagen> imagenes;
        for (const char* n : {"/tmp/logo.png", "/tmp/marca.png"})
            imagenes.emplace_back(QString::fromLatin1(n));
        v.ponerCapasImagen(imagenes);
        motor->tick();
        v.cuadro();
    }
};

Escena& escena() {
    static Escena e;
    return e;
}

void BM_PaginaHastaPrimerPintado(benchmark::State& estado) {
    Escena& e = escena();
    QImage img(tamano * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    QPainter p(&img);
    for (auto _ : estado) {
        const double t0 = bench::cpuHilo();
        {
            VistaVideoPrincipal v(*e.motor, e.motor->video());
            v.resize(tamano);
            v.show();
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            v.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        estado.SetIterationTime(bench::cpuHilo() - t0);
    }
}
BENCHMARK(BM_PaginaHastaPrimerPintado)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TeclaEnTexto(benchmark::State& estado) {
    Escena& e = escena();
    VistaVideoPrincipal v(*e.motor, e.motor->video());
    v.ponerPestana(VistaVideoPrincipal::textos);
    v.resize(tamano);
    v.show();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto& editor = dynamic_cast<EditorTextos&>(*v.contenido());
    QLineEdit* campo = editor.filas().fila(1).findChild<QLineEdit*>();
    campo->setFocus();
    campo->end(false);
    const QString base = campo->text();
    int n = 0;
    for (auto _ : estado) {
        // A caption of a realistic length: typed again from the name every 40 keys.
        if (++n % 40 == 0) {
            estado.PauseTiming();
            campo->setText(base);
            campo->textEdited(base);
            estado.ResumeTiming();
        }
        const double t0 = bench::cpuHilo();
        QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(campo, &pulsa);
        QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(campo, &suelta);
        estado.SetIterationTime(bench::cpuHilo() - t0);
    }
    if (e.motor->video().capasTexto()[1].texto != campo->text()) std::abort();
}
BENCHMARK(BM_TeclaEnTexto)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return tarvela::bench::principalBench(
        argc, argv, [] { escena(); }, [] { escena().motor.reset(); });
}
