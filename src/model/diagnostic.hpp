#pragma once
// A diagnostic (compiler problem, progress note or execution step) and its kinds.
#include <cstdint>
#include <memory>
#include <string>

namespace orvex::model {

class Nodo;

enum Tipomensaje : std::int32_t { EsError = 0, EsAviso = 1, esInfo = 2, esEjec = 3 };

enum tipotextomensaje : std::int32_t {
    informacion = 0,
    Asociacion_sin_nombre,
    estereotipo_desconocido,
    clase_sinnombre,
    Clase_Fuera_Alcanse,
    Elemento_Desconocido,
    Multiplicidad_Faltante,
    inicio_compilacion,
    enumerador_sin_nombre,
    enumerador_asociativo,
    enumerador_abstracto,
    enumerador_erroneo,
    fin_compilacion,
    navegabilidad_No_especificada,
    Relacion_Desconocida,
    Auto_Herencia,
    Herencia_Ciclica,
    Nombre_Repetido,
    Rol_Faltante,
    Rol_Sobrante,
    Tipo_Basico_Desconocido,
    tipo_sintipo,
    Rol_existente,
    Multiplicidad_incorrecta,
    rol_igual,
    auto_agregacion,
    compilacion_abortada,
    Inicio_Ejecucion,
    Fin_Ejecucion,
    creacion_Objeto,
    Eliminacion_objeto,
    Creacion_enlace,
    Eliminacion_enlace,
    creacion_objeto_asociativo,
    Eliminacion_objeto_asociativo,
    modificacion_atributo,
    instanciacion_clase_abstracta,
    instanciacion_enumerador,
    instanciacion_clase_desconocida,
    enlace_no_valido,
    mensaje_blanco, // 40
};

class TError {
public:
    static std::unique_ptr<TError> crear(Tipomensaje tipo, std::string mensaje, Nodo* ubicacion,
                                         std::string strubicacion, tipotextomensaje tipomensaje,
                                         std::string codigo, std::int32_t origen);
    TError();
    virtual ~TError();

    // The text. Compiler diagnostics carry it in Mensaje; execution steps keep only what they speak of and
    // make it here each time it is read (their Mensaje stays empty).
    virtual std::string texto() const { return Mensaje; }
    virtual bool tieneTextoDiferido() const { return false; }
    // The location text: strubicacion, or the path the model shares between the steps reported at one place.
    const std::string& textoUbicacion() const { return rutaCompartida ? *rutaCompartida : strubicacion; }

    std::string Mensaje;
    Tipomensaje Tipo = EsError;
    // The node the diagnostic is about (not owned), unless it is a bare location node made for this
    // diagnostic, which the diagnostic owns (see ubicacionPropia).
    Nodo* ubicacion = nullptr;
    std::string strubicacion;
    tipotextomensaje tipomensaje = informacion;
    std::string codigo;
    std::int32_t origen = 0; // 0 compiler, 1 execution
    // Set by the model instead of strubicacion for execution steps (the model owns the text).
    const std::string* rutaCompartida = nullptr;

    // The relation name used when the reporting step rebuilds the text of a relation outside the model
    // (empty for every other diagnostic).
    const std::string& nombreRelacion() const;
    void ponerNombreRelacion(std::string nombre);
    // Makes a bare location node carrying only a host ElementID, owned by this diagnostic, and points
    // ubicacion at it.
    void ubicarPorId(std::int32_t idElemento);

private:
    // What only a few compiler diagnostics carry, kept apart so that the many others do not pay for it.
    struct Extra;
    Extra& extra();
    std::unique_ptr<Extra> extra_;
};

} // namespace orvex::model
