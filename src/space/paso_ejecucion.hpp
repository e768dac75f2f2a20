#pragma once
// An execution step as the model keeps it in its message list: the kind of step and the names it speaks of,
// held compactly (names of the model's own records by reference, generated object names as class and
// number), with the text made only when something reads it. The text is the one the step had when it was
// reported: later renames, undos or the end of the space do not change it. The model's records it refers
// to live as long as the model's message list (a recompilation clears both); the phrases come from the
// string table, whose language module is installed at connection, before any model exists.
#include "model/diagnostic.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvex::model {
class Clase;
}

namespace orvex::space {

class TObjeto;
class TinstanciaRelacion;

class PasoEjecucion final : public model::TError {
public:
    // EM0003 and EM0004: an object created or deleted.
    static std::unique_ptr<PasoEjecucion> objeto(model::tipotextomensaje tipo, const char* codigo,
                                                 const TObjeto* objeto);
    // EM0005 (with the roles) and EM0006 (without).
    static std::unique_ptr<PasoEjecucion> enlace(model::tipotextomensaje tipo, const char* codigo,
                                                 const TinstanciaRelacion* enlace);
    // EM00007 and EM00008: an association-class instance with the objects at the ends of its link.
    static std::unique_ptr<PasoEjecucion> objetoAsociativo(model::tipotextomensaje tipo, const char* codigo,
                                                           const TObjeto* objeto, const TObjeto* origen,
                                                           const TObjeto* destino);
    // EM0009: an attribute (or, with no attribute name, the object's name) given a value.
    static std::unique_ptr<PasoEjecucion> atributo(model::tipotextomensaje tipo, const char* codigo,
                                                   const std::string* atributo, const TObjeto* objeto,
                                                   const std::string& valor);

    std::string texto() const override;
    bool tieneTextoDiferido() const override { return true; }

private:
    // An object as it was named: its class (for the class name) and, when its name is the one it was given
    // (class name and number), just the number; otherwise its name in the texts of its own.
    struct RefObjeto {
        const model::Clase* clase = nullptr;
        std::int32_t numero = 0;
        std::int32_t propio = -1; // its name among propios_, or -1 for the generated name
    };

    PasoEjecucion(model::tipotextomensaje tipo, const char* codigo);
    RefObjeto referir(const TObjeto* objeto);
    // The text itself when it is one of the model's record names (referencia), else a copy of it.
    const std::string* referir(const std::string& texto, const std::string* referencia);
    const std::string* guardar(const std::string& texto);
    std::string nombre(const RefObjeto& r) const;
    static std::string clase(const RefObjeto& r);

    RefObjeto objetos_[3];
    const std::string* textos_[3] = {nullptr, nullptr, nullptr};
    std::unique_ptr<std::vector<std::string>> propios_;
};

} // namespace orvex::space
