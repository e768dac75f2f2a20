// Slabs of fixed-size blocks, one free list per size (multiples of 8 bytes up to kMayor).
#include "space/bloques.hpp"

#include <array>
#include <mutex>
#include <new>
#include <vector>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace orvex::space {

namespace {

constexpr std::size_t kPaso = 8;
constexpr std::size_t kMayor = 256;
constexpr std::size_t kBytesPorLosa = 64 * 1024;

struct Libre {
    Libre* siguiente;
};

// A slab is cut from its start as records are made, so all of it is about to be written: on Linux its pages
// are mapped at once, which costs far less than faulting them in one by one as each is first touched
// (they were a large share of the CPU of filling a large space).
void* nuevaLosa() {
#if defined(__linux__)
    void* losa = mmap(nullptr, kBytesPorLosa, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (losa == MAP_FAILED) throw std::bad_alloc();
    return losa;
#else
    return ::operator new(kBytesPorLosa);
#endif
}

class Bloques {
public:
    void* tomar(std::size_t bytes) {
        const std::size_t clase = claseDe(bytes);
        std::lock_guard<std::mutex> cerrojo(mutex_);
        Clase& c = clases_[clase];
        if (c.libres != nullptr) {
            Libre* bloque = c.libres;
            c.libres = bloque->siguiente;
            return bloque;
        }
        const std::size_t tamano = clase * kPaso;
        if (c.cursor == nullptr || static_cast<std::size_t>(c.fin - c.cursor) < tamano) {
            c.cursor = static_cast<char*>(nuevaLosa());
            c.fin = c.cursor + kBytesPorLosa;
            losas_.push_back(c.cursor);
        }
        void* bloque = c.cursor;
        c.cursor += tamano;
        return bloque;
    }
    void soltar(void* bloque, std::size_t bytes) noexcept {
        const std::size_t clase = claseDe(bytes);
        std::lock_guard<std::mutex> cerrojo(mutex_);
        auto* libre = static_cast<Libre*>(bloque);
        libre->siguiente = clases_[clase].libres;
        clases_[clase].libres = libre;
    }

private:
    static std::size_t claseDe(std::size_t bytes) { return (bytes + kPaso - 1) / kPaso; }

    // The blocks of one size: those given back, then the rest of the newest slab, cut as it is used.
    struct Clase {
        Libre* libres = nullptr;
        char* cursor = nullptr;
        char* fin = nullptr;
    };

    std::mutex mutex_;
    std::array<Clase, kMayor / kPaso + 1> clases_{};
    std::vector<char*> losas_; // kept for the life of the process
};

// Never destroyed: records may be freed by other objects' destructors while the process exits.
Bloques& bloques() {
    static Bloques* unico = new Bloques();
    return *unico;
}

} // namespace

void* tomarBloque(std::size_t bytes) {
    if (bytes == 0 || bytes > kMayor) return ::operator new(bytes);
    return bloques().tomar(bytes);
}

void soltarBloque(void* bloque, std::size_t bytes) noexcept {
    if (bloque == nullptr) return;
    if (bytes == 0 || bytes > kMayor) {
        ::operator delete(bloque);
        return;
    }
    bloques().soltar(bloque, bytes);
}

} // namespace orvex::space
