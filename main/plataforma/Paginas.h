#pragma once

// Any thread but the render thread: the calls that bring file pages in wait for the disk.

#include <cstddef>

namespace tarvela {

// Brings every page of the readable memory [inicio, inicio + bytes) in, and maps it, so that
// later reads never wait on the disk nor fault: MADV_POPULATE_READ where the kernel has it,
// else tocarPaginas. A range the file no longer covers is left alone.
void traerPaginas(const void* inicio, size_t bytes);

// The fallback on its own: asks for the range to be read ahead, then reads one byte of
// every page of it.
void tocarPaginas(const void* inicio, size_t bytes);

// Maps every page of the fresh writable memory [inicio, inicio + bytes) at once, before it
// is first written, instead of one fault per page: MADV_POPULATE_WRITE where the kernel has
// it, else nothing (the writes then fault as usual). The contents are not changed.
void prepararPaginas(void* inicio, size_t bytes);

} // namespace tarvela
