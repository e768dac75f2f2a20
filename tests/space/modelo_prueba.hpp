#pragma once
// A small class model made in a few lines for the engine's tests: classes with attributes, associations,
// association classes and generalizations, registered in a fresh unit, with a scripted driver that records
// message boxes, fixed locale settings and a recording message callback.
#include "model/modelo.hpp"
#include "model/unit.hpp"
#include "platform/toolkit/scripted_driver.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"
#include "space/locale_settings.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvex::space::prueba {

struct Atributo {
    std::string nombre;
    std::string tipo;
};

struct Extremo {
    model::Clase* clase = nullptr;
    std::string rol;
    std::string multi = "0..*";
    bool composicion = false;
    bool navegable = true;
};

struct MensajeRecibido {
    std::int32_t tipo = 0;
    std::string texto;
    std::int32_t origen = 0;
    std::string codigo;
};

class ModeloPrueba {
public:
    ModeloPrueba();
    ~ModeloPrueba();
    ModeloPrueba(const ModeloPrueba&) = delete;
    ModeloPrueba& operator=(const ModeloPrueba&) = delete;

    model::Clase* clase(const std::string& nombre, const std::vector<Atributo>& atributos = {},
                        bool abstracta = false);
    model::Asociacion* asociacion(const std::string& nombre, const Extremo& origen, const Extremo& destino);
    // An association class bound to a (which becomes an association-class association).
    model::ClaseAsociativa* claseAsociativa(const std::string& nombre, model::Asociacion* a,
                                            const std::vector<Atributo>& atributos = {});
    void herencia(model::Clase* hijo, model::Clase* padre);

    // A space of the model, running, with an open session.
    EspacioObjetos& espacio(const std::string& nombre = "Espacio1");

    std::vector<std::string> codigos() const;
    std::vector<std::string> cajas() const; // texts of the message boxes shown

    model::UnidadModelo unidad;
    model::ScopedUnidad alcanceUnidad{unidad};
    LocaleSettings regional;
    ScopedLocaleSettings alcanceRegional{regional};
    toolkit::ScriptedDriver driver;
    toolkit::ScopedDriver alcanceDriver{driver};
    model::ModeloDeClases* modelo = nullptr;
    std::vector<MensajeRecibido> mensajes;

private:
    std::int32_t siguienteId_ = 100;
};

} // namespace orvex::space::prueba
