#pragma once
// An execution step as the model keeps it in its message list: the kind of step and the names it speaks of,
// held compactly (names of the model's own records by reference, generated object names as class and
// number, anything else copied into the list's texts), with no text, code or location of its own: the
// text is made only when something reads it, the code follows from the kind and the location is kept once
// for a run of steps reported at one place. The text is the one the step had when it was reported: later
// renames, undos or the end of the space do not change it. The model's records it refers to live as long
// as the model's message list (a recompilation clears both); the phrases come from the string table, whose
// language module is installed at connection, before any model exists.
#include "model/diagnostic.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvex::model {
class Asociacion;
class Clase;
} // namespace orvex::model

namespace orvex::space {

class TObjeto;
class TinstanciaRelacion;

// A step as the action reporting it sees it: what it speaks of at that moment. Nothing is copied yet; the
// model keeps it (PasoEjecucion::guardar) only when its kind is reported at all.
struct AvisoPaso {
    // EM0003 and EM0004: an object created or deleted.
    static AvisoPaso objeto(model::tipotextomensaje tipo, const TObjeto* objeto);
    // EM0005 (with the roles) and EM0006 (without).
    static AvisoPaso enlace(model::tipotextomensaje tipo, const TinstanciaRelacion* enlace);
    // EM00007 and EM00008: an association-class instance with the objects at the ends of its link.
    static AvisoPaso objetoAsociativo(model::tipotextomensaje tipo, const TObjeto* objeto,
                                      const TObjeto* origen, const TObjeto* destino);
    // EM0009: an attribute (or, with no attribute name, the object's name) given a value.
    static AvisoPaso atributo(model::tipotextomensaje tipo, const std::string* atributo,
                              const TObjeto* objeto, const std::string& valor);

    model::tipotextomensaje tipo = model::informacion;
    const TObjeto* objetos[3] = {nullptr, nullptr, nullptr};
    const TinstanciaRelacion* relacion = nullptr;
    const std::string* nombreAtributo = nullptr;
    const std::string* valor = nullptr;
};

// What steps keep of their own: the texts (names objects were given, values, roles the model does not
// know), one after the other in one block, each read by its number; and the model's records they speak of
// (classes, associations, attribute names), each listed once and read by its number, so that a step refers
// to one in 4 bytes.
class TextosPasos {
public:
    std::int32_t guardar(std::string_view texto);
    std::string_view leer(std::int32_t numero) const;
    // The number of a record (0 for none), listing it the first time.
    std::uint32_t referir(const void* registro);
    const void* referido(std::uint32_t numero) const {
        return numero == 0 || numero > registros_.size() ? nullptr : registros_[numero - 1];
    }
    void clear();

private:
    std::string datos_;
    std::vector<std::size_t> fines_;
    std::vector<const void*> registros_;
    std::unordered_map<const void*, std::uint32_t> numeros_;
    // The records referred to last, with their numbers: steps in a row mostly speak of the same few.
    static constexpr std::size_t kRecientes = 4;
    const void* recientes_[kRecientes] = {};
    std::uint32_t numerosRecientes_[kRecientes] = {};
    std::size_t proximoReciente_ = 0;
};

class PasoEjecucion {
public:
    // The step of the notice, with what it must keep copied into textos.
    static PasoEjecucion guardar(const AvisoPaso& aviso, TextosPasos& textos);

    model::tipotextomensaje tipo() const { return static_cast<model::tipotextomensaje>(tipo_); }
    // The step's code, which follows from its kind.
    const std::string& codigo() const;
    std::string texto(const TextosPasos& textos) const;

private:
    // What the marks say: bits 0-2, that object 0, 1 or 2 has the name it was given (its class name and
    // number); bits 3-4 and 5-6, where a link's origin and destination roles are read from.
    static constexpr int kPrimerRol = 3;
    enum Rol : std::uint8_t { kRolGuardado = 0, kRolDeOrigen = 1, kRolDeDestino = 2, kSinRol = 3 };

    void referir(std::size_t i, const TObjeto* objeto, TextosPasos& textos);
    const model::Clase* clase(std::size_t i, const TextosPasos& textos) const {
        return static_cast<const model::Clase*>(textos.referido(registros_[i]));
    }
    const model::Asociacion* asociacion(const TextosPasos& textos) const {
        return static_cast<const model::Asociacion*>(textos.referido(registros_[2]));
    }
    const std::string* atributo(const TextosPasos& textos) const {
        return static_cast<const std::string*>(textos.referido(registros_[2]));
    }
    std::string nombreObjeto(std::size_t i, const TextosPasos& textos) const;
    std::string nombreClase(std::size_t i, const TextosPasos& textos) const;
    Rol rol(int cual) const { return static_cast<Rol>((marcas_ >> (kPrimerRol + 2 * cual)) & 3); }
    std::string textoRol(int cual, const TextosPasos& textos) const;

    // The records of the classes of the objects the step speaks of; in place of the third, the link's
    // association or the attribute's name (numbers of TextosPasos::referir).
    std::uint32_t registros_[3] = {0, 0, 0};
    // For each object, its number (a name as it was given) or its name among the texts kept (-1: none); in
    // place of the third, the first role a link keeps (the second follows it) or the value given.
    std::int32_t valores_[3] = {-1, -1, -1};
    std::uint8_t tipo_ = 0;
    std::uint8_t marcas_ = 0;
};

// A step read as a diagnostic record: what listeners get when it is reported, and what the model's list
// hands out for its number when asked. Its text is made each time it is read (Mensaje stays empty).
class VistaPaso final : public model::TError {
public:
    VistaPaso(const PasoEjecucion& paso, const TextosPasos& textos, model::Nodo* ubicacion,
              const std::string* ruta);

    std::string texto() const override;
    bool tieneTextoDiferido() const override { return true; }

private:
    PasoEjecucion paso_;
    const TextosPasos* textos_;
};

} // namespace orvex::space
