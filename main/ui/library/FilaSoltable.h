#pragma once

// Main thread, but identificadores() is pure and may run anywhere.

#include <QUuid>

#include <functional>
#include <vector>

class QMimeData;
class QObject;
class QPainter;
class QRectF;
class QString;

namespace tarvela {

// What makes a sidebar row a drop target for tracks: the playlist rows take the track ids
// dragged out of the track list (or any plain text) and hand them to their `alSoltar`.
class FilaSoltable {
public:
    static constexpr double grosorContorno = 1.5;

    // A drag the row takes: plain text that is not a list of files (a file manager offers
    // the files' paths as text too; those drops belong to the library pane).
    static bool acepta(const QMimeData& datos);

    // The track ids of a dropped text, in order, repeats kept: the text is cut at every ",",
    // empty pieces dropped; of each piece the first non-empty part between "|" is read as a
    // UUID text exactly as it stands (" A" is none); pieces that read as none are skipped.
    static std::vector<QUuid> identificadores(const QString& texto);

    // A drop: reads the ids of the text and hands them to alSoltar from the event loop (also
    // when there are none), unless `contexto` is gone by then.
    static void soltar(const QMimeData& datos, QObject* contexto,
                       std::function<void(std::vector<QUuid>)> alSoltar);

    // The outline of a row while a drag hovers over it; `resaltado` is where the row's
    // selection highlight lies.
    static void pintarContorno(QPainter& p, const QRectF& resaltado);
};

} // namespace tarvela
