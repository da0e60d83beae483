#pragma once

// One thread at a time.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace tarvela {

// A file opened for reading and writing, closed when this goes. fd() is negative when it could
// not be opened (errno says why).
class Descriptor {
public:
    explicit Descriptor(const std::filesystem::path& ruta)
        : fd_(::open(ruta.c_str(), O_RDWR | O_CLOEXEC)) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace tarvela
