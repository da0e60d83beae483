#pragma once

// Main thread.

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace tarvela {

// The press of a hold control (a held button, the XY pad) and how it ends when no release
// can come: a control hidden, disabled or destroyed while held gets no release, so it lets
// go itself, or what it drives (a cue, a pad, an effect, a take) would stay on.
//
// What the control's action drives may be watched: once that object is gone, the control
// still lets go but no longer calls its action, which would reach into it.
class Sujecion {
public:
    bool sujeto() const { return sujeto_; }

    // The object the action drives (a deck, the sampler); none: the action is always safe.
    void vigilar(QObject* destino) {
        destino_ = destino;
        vigilado_ = destino != nullptr;
    }

    // Starts a hold; false when one is already under way.
    bool empezar() {
        if (sujeto_) return false;
        sujeto_ = true;
        return true;
    }

    // Ends the hold. True when the control must tell its action: it was held and what the
    // action drives is still there.
    bool terminar() {
        if (!sujeto_) return false;
        sujeto_ = false;
        return !vigilado_ || destino_;
    }

    // True for an event after which a held control gets no release: a real hide (a window
    // minimised keeps its controls) or the control disabled.
    static bool sinSuelta(const QWidget& w, const QEvent& e) {
        return (e.type() == QEvent::Hide && !e.spontaneous()) ||
               (e.type() == QEvent::EnabledChange && !w.isEnabled());
    }

private:
    bool sujeto_ = false;
    bool vigilado_ = false;
    QPointer<QObject> destino_;
};

} // namespace tarvela
