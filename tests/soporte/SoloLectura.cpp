/*
 * Makes a folder refuse changes for the lifetime of an object and then restores it. The
 * constructor records the permissions, removes write access, adds the immutable flag for root, and
 * tests the outcome; the destructor undoes this in reverse.
 */
#include "soporte/SoloLectura.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tarvela::pruebas {

namespace {

namespace fs = std::filesystem;

// Sets or clears the immutable flag (chattr +i / -i); false when the file system refuses.
bool marcarInmutable(const fs::path& carpeta, bool si) {
    const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int banderas = 0;
    bool hecho = ::ioctl(fd, FS_IOC_GETFLAGS, &banderas) == 0;
    // The flags are read first so that setting them again changes only the immutable bit.
    if (hecho) {
        banderas = si ? banderas | FS_IMMUTABLE_FL : banderas & ~FS_IMMUTABLE_FL;
        hecho = ::ioctl(fd, FS_IOC_SETFLAGS, &banderas) == 0;
    }
    ::close(fd);
    return hecho;
}

} // namespace

SoloLectura::SoloLectura(fs::path carpeta)
    : carpeta_(std::move(carpeta)), antes_(fs::status(carpeta_).permissions()) {
    fs::permissions(carpeta_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (::geteuid() == 0) inmutable_ = marcarInmutable(carpeta_, true);
    puede_ = ::access(carpeta_.c_str(), W_OK) != 0;
}

SoloLectura::~SoloLectura() {
    // The flag goes first, since Linux refuses a permission change on an immutable folder.
    if (inmutable_) marcarInmutable(carpeta_, false);
    fs::permissions(carpeta_, antes_, fs::perm_options::replace);
}

} // namespace tarvela::pruebas
