#pragma once
// The name last written to an object's host element, in one word. It is nearly always the name the object
// was given (its class's name followed by its number), which is then not copied: the word only says so.
// Any other name is copied to the heap.
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvex::space {

// Whether the name is the class name followed by the number, as objects are named when they are made.
inline bool esNombreDado(std::string_view nombre, std::string_view clase, std::int32_t numero) {
    if (numero < 0 || nombre.size() <= clase.size() || nombre.substr(0, clase.size()) != clase) return false;
    char cifras[16];
    const auto fin = std::to_chars(cifras, cifras + sizeof cifras, numero).ptr;
    return nombre.substr(clase.size()) == std::string_view(cifras, static_cast<std::size_t>(fin - cifras));
}

class NombreEscrito {
public:
    NombreEscrito() = default;
    ~NombreEscrito() { delete propio(); }
    NombreEscrito(const NombreEscrito&) = delete;
    NombreEscrito& operator=(const NombreEscrito&) = delete;

    // Notes nombre as written, for an object of that class name and number.
    void anotar(const std::string& nombre, std::string_view clase, std::int32_t numero) {
        if (nombre.empty() || esNombreDado(nombre, clase, numero)) {
            delete propio();
            palabra_ = nombre.empty() ? kNada : kDado;
        } else if (std::string* copia = propio()) {
            *copia = nombre;
        } else {
            palabra_ = reinterpret_cast<std::uintptr_t>(new std::string(nombre));
        }
    }
    // Whether nombre is the name last written (nothing written reads as an empty name).
    bool es(const std::string& nombre, std::string_view clase, std::int32_t numero) const {
        if (palabra_ == kNada) return nombre.empty();
        if (palabra_ == kDado) return esNombreDado(nombre, clase, numero);
        return nombre == *propio();
    }

private:
    static constexpr std::uintptr_t kNada = 0;
    static constexpr std::uintptr_t kDado = 1;

    std::string* propio() const {
        return palabra_ > kDado ? reinterpret_cast<std::string*>(palabra_) : nullptr;
    }

    std::uintptr_t palabra_ = kNada;
};

} // namespace orvex::space
