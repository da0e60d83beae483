#pragma once

// Main thread: empezada(), terminada(). interrumpidas() and olvidar(): any one thread at a
// time (they touch only the marks' folder).

#include <filesystem>
#include <map>
#include <vector>

namespace tarvela {

// The recordings this program is making, each marked by a file of the data folder (named as
// the recording, holding its path) that the recording process keeps locked. A mark whose lock
// nobody holds names a recording its program did not see end: a crash, a kill, a power cut.
// Another copy of the program recording at the same time holds its own marks locked, so its
// recordings are never taken for interrupted ones.
class GrabacionesEnCurso {
public:
    // The marks go in carpetaDatos / "Grabaciones en curso".
    explicit GrabacionesEnCurso(std::filesystem::path carpetaDatos);
    // Lets go of the locks; the marks of recordings not ended stay.
    ~GrabacionesEnCurso();
    GrabacionesEnCurso(const GrabacionesEnCurso&) = delete;
    GrabacionesEnCurso& operator=(const GrabacionesEnCurso&) = delete;

    // A mark that cannot be written leaves the recording unmarked: the recording goes on.
    void empezada(const std::filesystem::path& grabacion);
    void terminada(const std::filesystem::path& grabacion);

    // The recordings of marks that no process holds. Marks of files that are gone are
    // removed.
    std::vector<std::filesystem::path> interrumpidas() const;
    // Removes the mark of an interrupted recording.
    void olvidar(const std::filesystem::path& grabacion) const;

    const std::filesystem::path& carpeta() const { return carpeta_; }

private:
    std::filesystem::path marca(const std::filesystem::path& grabacion) const;

    std::filesystem::path carpeta_;
    // Recording → the open, locked mark.
    std::map<std::filesystem::path, int> abiertas_;
};

} // namespace tarvela
