// Slabs of fixed-size blocks, one free list per size (multiples of 8 bytes up to kMayor).
#include "space/bloques.hpp"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace orvex::space {

namespace {

constexpr std::size_t kPaso = 8;
constexpr std::size_t kMayor = 256;
constexpr std::size_t kBytesPorLosa = 64 * 1024;

struct Libre {
    Libre* siguiente;
};

class Bloques {
public:
    void* tomar(std::size_t bytes) {
        const std::size_t clase = claseDe(bytes);
        std::lock_guard<std::mutex> cerrojo(mutex_);
        Libre*& libres = libres_[clase];
        if (libres == nullptr) rellenar(clase);
        Libre* bloque = libres;
        libres = bloque->siguiente;
        return bloque;
    }
    void soltar(void* bloque, std::size_t bytes) noexcept {
        const std::size_t clase = claseDe(bytes);
        std::lock_guard<std::mutex> cerrojo(mutex_);
        auto* libre = static_cast<Libre*>(bloque);
        libre->siguiente = libres_[clase];
        libres_[clase] = libre;
    }

private:
    static std::size_t claseDe(std::size_t bytes) { return (bytes + kPaso - 1) / kPaso; }

    // Cuts a new slab into blocks of the class's size and lists them free, in address order.
    void rellenar(std::size_t clase) {
        const std::size_t tamano = clase * kPaso;
        auto* losa = static_cast<char*>(::operator new(kBytesPorLosa));
        losas_.push_back(losa);
        const std::size_t cuantos = kBytesPorLosa / tamano;
        Libre* cabeza = nullptr;
        for (std::size_t i = cuantos; i-- > 0;) {
            auto* libre = reinterpret_cast<Libre*>(losa + i * tamano);
            libre->siguiente = cabeza;
            cabeza = libre;
        }
        libres_[clase] = cabeza;
    }

    std::mutex mutex_;
    std::array<Libre*, kMayor / kPaso + 1> libres_{};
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
