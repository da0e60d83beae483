#pragma once

// Main thread: empezada(), terminada(). interrumpidas(), reparar() and a Reparacion: any one
// thread at a time (they touch only the marks' folder).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvela {

// The recordings this program is making, each marked by a file of the data folder (named as
// the recording, holding its path) that the recording process keeps locked. A mark whose lock
// nobody holds names a recording its program did not see end: a crash, a kill, a power cut.
// Another copy of the program recording at the same time holds its own marks locked, so its
// recordings are never taken for interrupted ones. The repair of an interrupted recording
// holds its mark the same way, and keeps in it a note of how far it got, so that a repair
// cut short is known as one at the next start.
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

    struct Marca {
        std::filesystem::path grabacion;
        // What a repair noted in the mark (Reparacion::anotar); empty before any.
        std::string nota;
        bool operator==(const Marca&) const = default;
    };
    // The marks that no process holds. Marks of files that are gone are removed.
    std::vector<Marca> interrumpidas() const;

    // The mark of an interrupted recording, held while the recording is repaired; let go
    // when this goes.
    class Reparacion {
    public:
        Reparacion(Reparacion&& otra) noexcept;
        Reparacion& operator=(Reparacion&&) = delete;
        ~Reparacion();

        // The note the mark holds now.
        const std::string& nota() const { return nota_; }
        // Replaces the note, on the disk before it returns. Throws Fallo when it cannot.
        void anotar(const std::string& nota);
        // Removes the mark: the recording needs none any more.
        void olvidar();

    private:
        friend class GrabacionesEnCurso;
        Reparacion(int fd, std::filesystem::path marca, std::string ruta, std::string nota);

        int fd_;
        std::filesystem::path marca_;
        std::string ruta_; // the recording's path as the mark holds it
        std::string nota_;
    };
    // None when another process holds the mark (a copy of the program repairing it too), or
    // the mark is gone.
    std::optional<Reparacion> reparar(const std::filesystem::path& grabacion) const;

    const std::filesystem::path& carpeta() const { return carpeta_; }

private:
    std::filesystem::path marca(const std::filesystem::path& grabacion) const;

    std::filesystem::path carpeta_;
    // Recording → the open, locked mark.
    std::map<std::filesystem::path, int> abiertas_;
};

} // namespace tarvela
