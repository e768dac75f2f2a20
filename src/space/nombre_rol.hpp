#pragma once
// The role a link's object plays. It is nearly always the name of one of its association's ends: the link
// then refers to that name instead of keeping a copy (the model outlives the links of its spaces, whose
// spaces it empties before it lets go of its associations). Any other text is copied.
#include "model/records.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace orvex::space {

class NombreRol {
public:
    NombreRol() = default;
    NombreRol(const NombreRol&) = delete;
    NombreRol& operator=(const NombreRol&) = delete;

    // Takes texto: one of the association's end names when it is one, a copy otherwise.
    void asignar(const std::string& texto, const model::Asociacion* asociacion) {
        propio_.reset();
        if (asociacion != nullptr && asociacion->tieneTerminos()) {
            if (texto == asociacion->Origen->Rol) {
                texto_ = &asociacion->Origen->Rol;
                return;
            }
            if (texto == asociacion->Destino->Rol) {
                texto_ = &asociacion->Destino->Rol;
                return;
            }
        }
        propio_ = std::make_unique<std::string>(texto);
        texto_ = propio_.get();
    }

    const std::string& texto() const { return texto_ != nullptr ? *texto_ : vacio(); }
    operator const std::string&() const { return texto(); }
    bool empty() const { return texto().empty(); }

    friend bool operator==(const NombreRol& a, std::string_view b) { return a.texto() == b; }
    friend bool operator==(const NombreRol& a, const NombreRol& b) { return a.texto() == b.texto(); }

private:
    static const std::string& vacio() {
        static const std::string nada;
        return nada;
    }

    const std::string* texto_ = nullptr;
    std::unique_ptr<std::string> propio_;
};

} // namespace orvex::space
