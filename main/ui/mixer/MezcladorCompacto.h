#pragma once

// Main thread.

#include <QWidget>

#include <vector>

namespace tarvela {

class CanalCompacto;
class CrossfaderConFlechas;
class Deck;
class Fader;
class Motor;
class Panel;
class VumetroMaestro;

// The low mixer beside the video page: one row per deck given, then a master section with
// the master fader and meter only, and the crossfader block below. It keeps its natural
// width however narrow the window: its strips are never squeezed.
class MezcladorCompacto : public QWidget {
    Q_OBJECT

public:
    static constexpr int relleno = 6;
    static constexpr int altoMaster = 62;

    MezcladorCompacto(Motor& motor, std::vector<Deck*> platos, QWidget* padre = nullptr);

    Panel& panel() const { return *panel_; }
    const std::vector<CanalCompacto*>& canales() const { return canales_; }
    Fader& master() const { return *master_; }
    VumetroMaestro& vumetro() const { return *vumetro_; }
    CrossfaderConFlechas& crossfader() const { return *crossfader_; }

private:
    Panel* panel_ = nullptr;
    std::vector<CanalCompacto*> canales_;
    Fader* master_ = nullptr;
    VumetroMaestro* vumetro_ = nullptr;
    CrossfaderConFlechas* crossfader_ = nullptr;
};

} // namespace tarvela
