#pragma once
// The compiler's diagnostic catalogue: every compiler code with its severity and kind, declared once here
// and used by every step that produces a diagnostic, plus one builder per diagnostic that fills the text
// from the message catalogue.
#include "model/diagnostic.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::model {

class Nodo;
struct Opciones_compilador;

// The compiler option that must be on for a diagnostic to be kept.
enum class OpcionFiltro : std::int32_t {
    Ninguna,
    asoc_sin_nombre,
    elementos_Desconocidos,
    estereotipos_Desconocidos,
    multi_faltante,
    relaciones_Desconocidas,
    Navegabilidad_Faltante,
};

// One row per diagnostic the compiler produces. The two forms of a relation with an end outside the model
// (association and generalization) are separate rows: they differ in kind, in code and in filtering.
enum class Diagnostico : std::int32_t {
    CM0001,
    CM0002,
    CM0003,
    CM0004,
    CM0005,
    CM0006,
    CM0007,
    CM0008,
    CM0009,
    CM0010,
    CM0011,
    CM0012,
    CM0013,
    CM0014,
    CM0015,
    CM0016,
    CM0017,
    CM0018,
    CM0019,
    CM0020,
    // Association to an element outside the model: produced with code CM0020; the reporting step rebuilds
    // it as CM0021 from the two host element names.
    CM0021Asociacion,
    // Generalization to an element outside the model: produced without code; rebuilt as CM0021.
    CM0021Herencia,
    CM0022,
    CM0024,
    Separador, // the blank line after CM0002
};

struct EntradaDiagnostico {
    Diagnostico diagnostico;
    std::string_view codigo; // the code the record carries when produced
    Tipomensaje tipo;
    tipotextomensaje tipomensaje;
    OpcionFiltro opcion; // the option tested where the diagnostic is produced or recorded
};

inline constexpr std::array<EntradaDiagnostico, 25> kCatalogoDiagnosticos{{
    {Diagnostico::CM0001, "CM0001", esInfo, informacion, OpcionFiltro::Ninguna},
    {Diagnostico::CM0002, "CM0002", esInfo, fin_compilacion, OpcionFiltro::Ninguna},
    {Diagnostico::CM0003, "CM0003", EsError, tipo_sintipo, OpcionFiltro::Ninguna},
    {Diagnostico::CM0004, "CM0004", EsError, Tipo_Basico_Desconocido, OpcionFiltro::Ninguna},
    {Diagnostico::CM0005, "CM0005", EsError, enumerador_sin_nombre, OpcionFiltro::Ninguna},
    {Diagnostico::CM0006, "CM0006", EsError, enumerador_erroneo, OpcionFiltro::Ninguna},
    {Diagnostico::CM0007, "CM0007", EsError, enumerador_asociativo, OpcionFiltro::Ninguna},
    {Diagnostico::CM0008, "CM0008", EsError, enumerador_abstracto, OpcionFiltro::Ninguna},
    {Diagnostico::CM0009, "CM0009", EsError, Rol_existente, OpcionFiltro::Ninguna},
    {Diagnostico::CM0010, "CM0010", EsAviso, Multiplicidad_Faltante, OpcionFiltro::multi_faltante},
    {Diagnostico::CM0011, "CM0011", EsError, Multiplicidad_incorrecta, OpcionFiltro::Ninguna},
    {Diagnostico::CM0012, "CM0012", EsAviso, navegabilidad_No_especificada,
     OpcionFiltro::Navegabilidad_Faltante},
    {Diagnostico::CM0013, "CM0013", EsError, rol_igual, OpcionFiltro::Ninguna},
    {Diagnostico::CM0014, "CM0014", EsError, Rol_Faltante, OpcionFiltro::Ninguna},
    {Diagnostico::CM0015, "CM0015", EsAviso, Asociacion_sin_nombre, OpcionFiltro::asoc_sin_nombre},
    {Diagnostico::CM0016, "CM0016", EsError, Nombre_Repetido, OpcionFiltro::Ninguna},
    {Diagnostico::CM0017, "CM0017", EsAviso, estereotipo_desconocido,
     OpcionFiltro::estereotipos_Desconocidos},
    {Diagnostico::CM0018, "CM0018", EsAviso, Elemento_Desconocido, OpcionFiltro::elementos_Desconocidos},
    {Diagnostico::CM0019, "CM0019", EsError, Herencia_Ciclica, OpcionFiltro::Ninguna},
    {Diagnostico::CM0020, "CM0020", EsAviso, Relacion_Desconocida, OpcionFiltro::relaciones_Desconocidas},
    {Diagnostico::CM0021Asociacion, "CM0020", EsAviso, Relacion_Desconocida,
     OpcionFiltro::relaciones_Desconocidas},
    {Diagnostico::CM0021Herencia, "", EsAviso, informacion, OpcionFiltro::Ninguna},
    {Diagnostico::CM0022, "CM0022", EsError, compilacion_abortada, OpcionFiltro::Ninguna},
    {Diagnostico::CM0024, "CM0024", EsError, clase_sinnombre, OpcionFiltro::Ninguna},
    {Diagnostico::Separador, "", EsAviso, mensaje_blanco, OpcionFiltro::Ninguna},
}};

// The code a relation outside the model carries once the reporting step has rebuilt its text.
inline constexpr std::string_view kCodigoRelacionFueraDelModelo = "CM0021";

constexpr const EntradaDiagnostico& entradaDiagnostico(Diagnostico d) {
    return kCatalogoDiagnosticos[static_cast<std::size_t>(d)];
}

// The row of a code text ("CM0011"); null for a code the compiler does not produce.
const EntradaDiagnostico* buscarCodigo(std::string_view codigo);

// The option the reporting step tests for a kind of message (the filter of levantarMensaje), Ninguna when
// the kind is never dropped. Note that unknown stereotypes are dropped by the unknown-relations option.
OpcionFiltro filtroDeTipo(tipotextomensaje tipo);
bool opcionActiva(const Opciones_compilador& opciones, OpcionFiltro opcion);

// A diagnostic of the catalogue with its text and record location (not owned; may be null).
std::unique_ptr<TError> nuevoDiagnostico(Diagnostico d, std::string texto, Nodo* ubicacion);

// Builders: one per diagnostic, text from the message catalogue.
namespace diag {
std::unique_ptr<TError> inicioCompilacion(const std::string& modelo, Nodo* ubicacion); // CM0001
std::unique_ptr<TError> finCompilacion(const std::string& modelo, std::int32_t errores, std::int32_t avisos,
                                       Nodo* ubicacion);                       // CM0002
std::unique_ptr<TError> sinTipo(const std::string& atributo, Nodo* ubicacion); // CM0003
std::unique_ptr<TError> tipoBasicoDesconocido(const std::string& atributo, const std::string& tipo,
                                              Nodo* ubicacion); // CM0004
std::unique_ptr<TError> enumeradorSinNombre(const std::string& clase, const std::string& enumerador,
                                            Nodo* ubicacion);                             // CM0005
std::unique_ptr<TError> terminoErroneo(const std::string& literal, Nodo* ubicacion);      // CM0006
std::unique_ptr<TError> enumeradorAsociativo(const std::string& nombre, Nodo* ubicacion); // CM0007
std::unique_ptr<TError> enumeradorAbstracto(const std::string& nombre, Nodo* ubicacion);  // CM0008
std::unique_ptr<TError> rolExistente(const std::string& clase, const std::string& rol,
                                     Nodo* ubicacion); // CM0009
std::unique_ptr<TError> multiplicidadFaltante(const std::string& asociacion, const std::string& clase1,
                                              const std::string& clase2, const std::string& rol,
                                              const std::string& claseTermino, const std::string& multiPre,
                                              Nodo* ubicacion); // CM0010
std::unique_ptr<TError> multiplicidadIncorrecta(const std::string& asociacion, const std::string& clase1,
                                                const std::string& clase2, const std::string& claseTermino,
                                                Nodo* ubicacion); // CM0011
std::unique_ptr<TError> sinNavegabilidad(const std::string& clase1, const std::string& clase2,
                                         Nodo* ubicacion); // CM0012
std::unique_ptr<TError> rolIgual(const std::string& asociacion, const std::string& clase,
                                 const std::string& rol,
                                 Nodo* ubicacion); // CM0013
std::unique_ptr<TError> rolFaltante(const std::string& claseRol, const std::string& clase1,
                                    const std::string& clase2, Nodo* ubicacion); // CM0014
std::unique_ptr<TError> relacionSinNombre(const std::string& clase1, const std::string& clase2,
                                          Nodo* ubicacion); // CM0015
// CM0016 and CM0017 of classes point at the host element by id (a bare location node).
std::unique_ptr<TError> claseNombreRepetido(const std::string& nombre, std::int32_t idElemento); // CM0016
std::unique_ptr<TError> estereotipoDesconocido(const std::string& estereotipo, const std::string& elemento,
                                               Nodo* ubicacion); // CM0017
std::unique_ptr<TError> estereotipoDesconocidoElemento(const std::string& estereotipo,
                                                       const std::string& elemento,
                                                       std::int32_t idElemento);                   // CM0017
std::unique_ptr<TError> elementoDesconocido(const std::string& nombre, Nodo* ubicacion);           // CM0018
std::unique_ptr<TError> herenciaCiclica(const std::vector<std::string>& nombres, Nodo* ubicacion); // CM0019
std::unique_ptr<TError> relacionDesconocida(const std::string& cliente, const std::string& proveedor,
                                            Nodo* ubicacion); // CM0020
// Relations with an end outside the model: no text yet; the reporting step builds it from the host.
std::unique_ptr<TError> relacionFueraAsociacion(const std::string& nombreRelacion, Nodo* ubicacion);
std::unique_ptr<TError> relacionFueraHerencia(const std::string& nombreRelacion, Nodo* ubicacion);
std::unique_ptr<TError> compilacionAbortada(const std::string& modelo); // CM0022
std::unique_ptr<TError> claseSinNombre(Nodo* ubicacion);                // CM0024
std::unique_ptr<TError> separador();
} // namespace diag

} // namespace orvex::model
