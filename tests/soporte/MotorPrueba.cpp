#include "soporte/MotorPrueba.h"

#include "audio/HiloRT.h"
#include "audio/MezcladorRT.h"
#include "library/ArchivoBiblioteca.h"
#include "library/escrituraAtomica.h"
#include "soporte/Temporal.h"

#include <algorithm>
#include <cmath>

namespace tarvela::pruebas {

MotorPrueba::MotorPrueba() : MotorPrueba(Opciones{}) {}

MotorPrueba::MotorPrueba(Opciones o) : carpeta(carpetaTemporal("motor")) {
    for (auto it = o.ajustes.cbegin(); it != o.ajustes.cend(); ++it) {
        if (it->typeId() == QMetaType::QByteArray)
            ajustes->ponerDatos(it.key(), it->toByteArray());
        else
            ajustes->ponerTexto(it.key(), it->toString());
    }
    if (!o.pistas.empty()) {
        Guardado g;
        g.pistas = std::move(o.pistas);
        escribirAtomico(carpeta / archivoBiblioteca::nombre, archivoBiblioteca::codificar(g));
    }
    if (o.antes) o.antes(*this);
    EntornoMotor e;
    e.reloj = reloj;
    e.principal = principal;
    e.fondo = fondo;
    e.ajustes = ajustes;
    e.audio = &audio;
    e.carpetaDatos = carpeta;
    e.relojRT = &RelojManual::ahoraRT;
    e.temporizador = false;
    motor_ = std::make_unique<Motor>(std::move(e));
}

MotorPrueba::~MotorPrueba() {
    motor_.reset();
}

void MotorPrueba::renderizar(int frames) {
    l_.assign(static_cast<size_t>(frames), 0.0f);
    r_.assign(static_cast<size_t>(frames), 0.0f);
    {
        MarcaHiloRT marca;
        MezcladorRT& m = motor_->mezclador();
        for (int h = 0; h < frames; h += MezcladorRT::maxFrames)
            m.render(l_.data() + h, r_.data() + h,
                     std::min(int(MezcladorRT::maxFrames), frames - h));
    }
    if (acumular) {
        salidaL.insert(salidaL.end(), l_.begin(), l_.end());
        salidaR.insert(salidaR.end(), r_.begin(), r_.end());
    }
}

void MotorPrueba::paso(int n) {
    for (int i = 0; i < n; ++i) {
        renderizar(framesPorPaso);
        reloj->avanzar(1.0 / 60);
        motor_->tick();
    }
}

void MotorPrueba::segundos(double s) {
    paso(static_cast<int>(std::lround(s * 60)));
}

int MotorPrueba::ejecutarTrabajos() {
    int n = 0;
    for (;;) {
        const int k = fondo->ejecutarTodo() + principal->ejecutarTodo();
        if (k == 0) return n;
        n += k;
    }
}

} // namespace tarvela::pruebas
