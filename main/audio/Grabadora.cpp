/*
 * Carries audio from the ring to a file in two stages. On the main thread the timer calls vaciar,
 * which takes a block, applies the limit, shows it to receptorExtra and queues its write. The
 * writer and the first error belong to the queue, so the other methods reach them through jobs
 * they wait for. terminar depends on its order: stop the timer, drain once more, close behind the
 * pending writes, and only then throw.
 */
#include "audio/Grabadora.h"

#include "audio/Fallo.h"
#include "plataforma/EscritorM4a.h"
#include "plataforma/EscritorWav.h"
#include "plataforma/grabacionSinAudio.h"

#include <QTimer>

#include <algorithm>
#include <vector>

namespace tarvela {

namespace {

struct NombreFormato {
    Grabadora::Formato formato;
    std::string_view valor;
};
// Kept in the order of the enum, because valor uses the format as an index.
constexpr NombreFormato nombres[] = {
    {Grabadora::Formato::aac, "AAC (M4A)"},
    {Grabadora::Formato::wav, "WAV"},
};

constexpr int periodoArchivo = 100; // ms
constexpr int periodoReceptor = 50; // ms: the movie's audio wants small blocks

std::unique_ptr<EscritorAudio> escritorPara(const std::filesystem::path& url,
                                            Grabadora::Formato f) {
    if (f == Grabadora::Formato::wav) return std::make_unique<EscritorWav>(url);
    return std::make_unique<EscritorM4a>(url);
}

} // namespace

std::string_view Grabadora::valor(Formato f) {
    return nombres[int(f)].valor;
}

std::optional<Grabadora::Formato> Grabadora::formatoDesde(std::string_view valor) {
    for (const auto& n : nombres)
        if (n.valor == valor) return n.formato;
    return std::nullopt;
}

Grabadora::Grabadora(AnilloAudio& anillo, Fabrica fabrica)
    : anillo_(anillo), fabrica_(fabrica ? std::move(fabrica) : Fabrica(escritorPara)),
      hilo_(std::make_unique<QTimer>()) {
    QObject::connect(hilo_.get(), &QTimer::timeout, [this] { vaciar(); });
}

Grabadora::~Grabadora() {
    // Unlike terminar, destruction neither drains the ring nor reports a failure.
    hilo_->stop();
    cola_.esperar([this] {
        if (const auto cerrado = cerrarArchivo()) cerrado->terminarIndice();
    });
}

bool Grabadora::activa() const {
    return hilo_->isActive();
}

void Grabadora::empezar(const std::filesystem::path& url, Formato formato) {
    // A failure of the recording being ended is thrown from here, before the new file is created.
    if (activa()) terminar();
    // Created before any state changes: if it throws, the timer stays stopped and url_ still names
    // the previous file.
    auto archivo = fabrica_(url, formato);
    cola_.esperar([&] {
        archivo_ = std::move(archivo);
        error_.reset();
    });
    fallida_ = false;
    url_ = url;
    limite_.reset();
    cuadros_ = 0;
    anillo_.vaciar();
    hilo_->start(periodoArchivo);
}

// No writer is set, so the write jobs that vaciar queues return at once.
void Grabadora::empezarSoloReceptor() {
    if (activa()) terminar();
    limite_.reset();
    cuadros_ = 0;
    anillo_.vaciar();
    hilo_->start(periodoReceptor);
}

void Grabadora::vaciar() {
    const int64_t disponibles = anillo_.disponibles();
    // With a limit of 1000, 900 frames taken and 300 waiting, n is 100 and the other 200 are
    // discarded.
    const int64_t n =
        limite_ ? std::clamp<int64_t>(*limite_ - cuadros_, 0, disponibles) : disponibles;
    if (n <= 0) {
        anillo_.descartar(disponibles);
        return;
    }
    cuadros_ += n;
    // Each block is its own buffer: the queue may still be writing the previous ones.
    std::vector<float> l(n), r(n);
    anillo_.leer(l.data(), r.data(), n);
    // What came after the limit is not the recording's.
    if (n < disponibles) anillo_.descartar(disponibles - n);
    // Must come before the job below, which moves the buffers away.
    if (receptorExtra) receptorExtra(l.data(), r.data(), n);
    cola_.enviar([this, l = std::move(l), r = std::move(r)] {
        if (!archivo_) return;
        try {
            archivo_->escribir(l.data(), r.data(), int(l.size()));
        } catch (const Fallo& e) {
            if (!error_) error_ = e.mensaje();
            fallida_ = true;
        }
    });
}

std::unique_ptr<EscritorAudio> Grabadora::cerrarArchivo() {
    if (!archivo_) return nullptr;
    try {
        archivo_->cerrar();
    } catch (const Fallo& e) {
        // An earlier write error is kept, being the first failure.
        if (!error_) error_ = e.mensaje();
    }
    if (error_ && url_ && quitarGrabacionSinAudio(*url_)) {
        archivo_.reset();
        return nullptr;
    }
    if (error_ && archivo_->conservaLoEscrito())
        *error_ += " (lo grabado hasta entonces se guardó)";
    // Leaves archivo_ null, which marks that no file is open.
    return std::move(archivo_);
}

void Grabadora::terminar() {
    hilo_->stop();
    vaciar();
    std::optional<std::string> error;
    std::shared_ptr<EscritorAudio> cerrado;
    cola_.esperar([&] {
        cerrado = cerrarArchivo();
        // Taken out, so that the next recording does not inherit it.
        error = std::exchange(error_, std::nullopt);
    });
    // The ordinary file is made behind the caller's back: on a long recording it reads every
    // fragment's index, and the file plays as it is meanwhile.
    if (cerrado) cola_.enviar([cerrado] { cerrado->terminarIndice(); });
    fallida_ = false;
    // Thrown last, once the recorder is ready to start again.
    if (error) throw Fallo(*error);
}

} // namespace tarvela
