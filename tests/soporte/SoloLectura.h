#pragma once

// The test's thread: construction and destruction.

#include <filesystem>

namespace tarvela::pruebas {

// A folder in which nothing can be created, renamed or removed while this lives, for root as
// for any user: its write permission taken away, and for root (whom permissions do not stop)
// the file system's immutable flag set on it. `puede()` is false where neither works (the
// flag on a file system without it): the test then has nothing to try. Put back as it was
// when it goes.
class SoloLectura {
public:
    explicit SoloLectura(std::filesystem::path carpeta);
    ~SoloLectura();
    SoloLectura(const SoloLectura&) = delete;
    SoloLectura& operator=(const SoloLectura&) = delete;

    bool puede() const { return puede_; }

private:
    std::filesystem::path carpeta_;
    std::filesystem::perms antes_;
    bool inmutable_ = false;
    bool puede_ = false;
};

} // namespace tarvela::pruebas
