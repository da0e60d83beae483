#pragma once

// Marks the calling thread as the render thread. Test builds count allocations and
// blocking calls made while the mark is set; the program itself only sets it.

namespace tarvela {

inline thread_local bool esHiloRT = false;

// Sets the mark for the lifetime of the object (the render callback's scope).
class MarcaHiloRT {
public:
    MarcaHiloRT() : antes_(esHiloRT) { esHiloRT = true; }
    ~MarcaHiloRT() { esHiloRT = antes_; }
    MarcaHiloRT(const MarcaHiloRT&) = delete;
    MarcaHiloRT& operator=(const MarcaHiloRT&) = delete;

private:
    bool antes_;
};

} // namespace tarvela
