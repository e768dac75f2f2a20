#pragma once
// The role a link's object plays. It is nearly always the name of one of its association's ends: the link
// then refers to that name instead of keeping a copy (the model outlives the links of its spaces, whose
// spaces it empties before it lets go of its associations). Any other text is copied. One word: the text
// it refers to, with its lowest bit set when the text is its own copy (a string is never at an odd address).
#include "model/records.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::space {

class NombreRol {
public:
    NombreRol() = default;
    ~NombreRol() { soltar(); }
    NombreRol(const NombreRol&) = delete;
    NombreRol& operator=(const NombreRol&) = delete;

    // Takes texto: one of the association's end names when it is one, a copy otherwise.
    void asignar(const std::string& texto, const model::Asociacion* asociacion) {
        soltar();
        if (asociacion != nullptr && asociacion->tieneTerminos()) {
            if (texto == asociacion->Origen->Rol) {
                palabra_ = reinterpret_cast<std::uintptr_t>(&asociacion->Origen->Rol);
                return;
            }
            if (texto == asociacion->Destino->Rol) {
                palabra_ = reinterpret_cast<std::uintptr_t>(&asociacion->Destino->Rol);
                return;
            }
        }
        palabra_ = reinterpret_cast<std::uintptr_t>(new std::string(texto)) | kPropio;
    }

    const std::string& texto() const {
        const auto* t = reinterpret_cast<const std::string*>(palabra_ & ~kPropio);
        return t != nullptr ? *t : vacio();
    }
    operator const std::string&() const { return texto(); }
    bool empty() const { return texto().empty(); }

    friend bool operator==(const NombreRol& a, std::string_view b) { return a.texto() == b; }
    friend bool operator==(const NombreRol& a, const NombreRol& b) { return a.texto() == b.texto(); }

private:
    static constexpr std::uintptr_t kPropio = 1;

    static const std::string& vacio() {
        static const std::string nada;
        return nada;
    }
    void soltar() {
        if ((palabra_ & kPropio) != 0) delete reinterpret_cast<std::string*>(palabra_ & ~kPropio);
        palabra_ = 0;
    }

    std::uintptr_t palabra_ = 0;
};

} // namespace orvex::space
