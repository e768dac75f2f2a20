#pragma once
// Room for the engine's small records (actions, objects), taken from large slabs instead of one heap
// allocation each. A record of N bytes costs N bytes (rounded up to 8) with no allocator header, and taking
// or giving back room is a few instructions. Room given back is kept for later records of the same size
// (it is not returned to the system). Records larger than the largest size kept go to the heap as usual.
// Safe to use from several threads.
#include <cstddef>

namespace orvex::space {

void* tomarBloque(std::size_t bytes);
// bytes must be the size the block was taken with.
void soltarBloque(void* bloque, std::size_t bytes) noexcept;

// Base of a class whose records are kept in blocks: its (and its subclasses') new and delete take room
// from them. A class with subclasses needs a virtual destructor, so that delete gives back the right size.
struct EnBloques {
    static void* operator new(std::size_t bytes) { return tomarBloque(bytes); }
    static void operator delete(void* bloque, std::size_t bytes) noexcept { soltarBloque(bloque, bytes); }
};

} // namespace orvex::space
