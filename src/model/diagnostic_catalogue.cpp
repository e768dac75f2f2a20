/*
 * Turns catalogue rows into diagnostic records and answers the filtering questions the reporting
 * step asks. nuevoDiagnostico fetches the row for a Diagnostico value and copies its severity,
 * kind and code into a new TError with origin 0 and an empty location text. Each builder in diag
 * only obtains the message text from TMensaje and passes it along with the record location.
 * Filtering takes two calls: filtroDeTipo maps a message kind to the option that governs it, and
 * opcionActiva reads that option from the compiler options. Builders for elements known only by
 * host id attach a bare location node after creation, and those for relations outside the model
 * leave the text empty and store the relation name instead.
 */
#include "model/diagnostic_catalogue.hpp"

#include "messages/tmensaje.hpp"
#include "model/options.hpp"
#include "model/records.hpp"

namespace orvex::model {

using messages::TMensaje;

// Linear scan over the 25 rows that returns the first match. For "CM0020", which the CM0020 and
// CM0021Asociacion rows share, the CM0020 row is returned. An empty code returns null at once
// instead of matching the CM0021Herencia or Separador rows, whose codes are empty.
const EntradaDiagnostico* buscarCodigo(std::string_view codigo) {
    if (codigo.empty()) return nullptr;
    for (const auto& e : kCatalogoDiagnosticos)
        if (e.codigo == codigo) return &e;
    return nullptr;
}

// Keyed on message kind rather than on Diagnostico, so the two rows with kind Relacion_Desconocida
// share one option. Kinds without a case, such as navegabilidad_No_especificada, map to Ninguna
// even where their catalogue row names an option.
OpcionFiltro filtroDeTipo(tipotextomensaje tipo) {
    switch (tipo) {
    case Relacion_Desconocida:
        return OpcionFiltro::relaciones_Desconocidas;
    case Asociacion_sin_nombre:
        return OpcionFiltro::asoc_sin_nombre;
    case estereotipo_desconocido:
        // The producers test the unknown-stereotypes option; what is recorded depends on unknown relations.
        return OpcionFiltro::relaciones_Desconocidas;
    case Multiplicidad_Faltante:
        return OpcionFiltro::multi_faltante;
    case Elemento_Desconocido:
        return OpcionFiltro::elementos_Desconocidos;
    default:
        return OpcionFiltro::Ninguna;
    }
}

// Ninguna marks an unconditional diagnostic, so it reports as active.
bool opcionActiva(const Opciones_compilador& o, OpcionFiltro opcion) {
    switch (opcion) {
    case OpcionFiltro::Ninguna:
        return true;
    case OpcionFiltro::asoc_sin_nombre:
        return o.asoc_sin_nombre;
    case OpcionFiltro::elementos_Desconocidos:
        return o.elementos_Desconocidos;
    case OpcionFiltro::estereotipos_Desconocidos:
        return o.estereotipos_Desconocidos;
    case OpcionFiltro::multi_faltante:
        return o.multi_faltante;
    case OpcionFiltro::relaciones_Desconocidas:
        return o.relaciones_Desconocidas;
    case OpcionFiltro::Navegabilidad_Faltante:
        return o.Navegabilidad_Faltante;
    }
    // Reached only for a value outside the seven enumerators, which is then treated as active.
    return true;
}

// The row is taken by position, because entradaDiagnostico indexes the array by the enum value, so
// the rows of kCatalogoDiagnosticos must stay in Diagnostico order.
std::unique_ptr<TError> nuevoDiagnostico(Diagnostico d, std::string texto, Nodo* ubicacion) {
    const auto& e = entradaDiagnostico(d);
    return TError::crear(e.tipo, std::move(texto), ubicacion, "", e.tipomensaje, std::string(e.codigo), 0);
}

namespace diag {

std::unique_ptr<TError> inicioCompilacion(const std::string& modelo, Nodo* ubicacion) {
    // Row CM0001: severity esInfo, kind informacion, never filtered.
    return nuevoDiagnostico(Diagnostico::CM0001, TMensaje::Inicio_Compilacion(modelo), ubicacion);
}

std::unique_ptr<TError> finCompilacion(const std::string& modelo, std::int32_t errores, std::int32_t avisos,
                                       Nodo* ubicacion) {
    // The counts are only handed to TMensaje for the text; nothing here tallies them.
    return nuevoDiagnostico(Diagnostico::CM0002, TMensaje::Fin_Compilacion(modelo, errores, avisos),
                            ubicacion);
}

std::unique_ptr<TError> sinTipo(const std::string& atributo, Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0003, TMensaje::SinTipo(atributo), ubicacion);
}

std::unique_ptr<TError> tipoBasicoDesconocido(const std::string& atributo, const std::string& tipo,
                                              Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0004, TMensaje::tipoBasicoDesconocido(atributo, tipo), ubicacion);
}

std::unique_ptr<TError> enumeradorSinNombre(const std::string& clase, const std::string& enumerador,
                                            Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0005, TMensaje::EnumeradorSinNombre(clase, enumerador), ubicacion);
}

std::unique_ptr<TError> terminoErroneo(const std::string& literal, Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0006, TMensaje::TerminoErroneo(literal), ubicacion);
}

std::unique_ptr<TError> enumeradorAsociativo(const std::string& nombre, Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0007, TMensaje::EnumeradorAsociativo(nombre), ubicacion);
}

std::unique_ptr<TError> enumeradorAbstracto(const std::string& nombre, Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0008, TMensaje::EnumeradorAbstracto(nombre), ubicacion);
}

std::unique_ptr<TError> rolExistente(const std::string& clase, const std::string& rol, Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0009, TMensaje::RolExistenete(clase, rol), ubicacion);
}

std::unique_ptr<TError> multiplicidadFaltante(const std::string& asociacion, const std::string& clase1,
                                              const std::string& clase2, const std::string& rol,
                                              const std::string& claseTermino, const std::string& multiPre,
                                              Nodo* ubicacion) {
    return nuevoDiagnostico(
        Diagnostico::CM0010,
        TMensaje::Multiplicidad_Faltante(asociacion, clase1, clase2, rol, claseTermino, multiPre), ubicacion);
}

std::unique_ptr<TError> multiplicidadIncorrecta(const std::string& asociacion, const std::string& clase1,
                                                const std::string& clase2, const std::string& claseTermino,
                                                Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0011,
                            TMensaje::multiplicidadIncorrrecta(asociacion, clase1, clase2, claseTermino),
                            ubicacion);
}

std::unique_ptr<TError> sinNavegabilidad(const std::string& clase1, const std::string& clase2,
                                         Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0012, TMensaje::sinnavegabilidad(clase1, clase2), ubicacion);
}

std::unique_ptr<TError> rolIgual(const std::string& asociacion, const std::string& clase,
                                 const std::string& rol, Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0013, TMensaje::Roligual(asociacion, clase, rol), ubicacion);
}

std::unique_ptr<TError> rolFaltante(const std::string& claseRol, const std::string& clase1,
                                    const std::string& clase2, Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0014, TMensaje::RolFaltante(claseRol, clase1, clase2), ubicacion);
}

std::unique_ptr<TError> relacionSinNombre(const std::string& clase1, const std::string& clase2,
                                          Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0015, TMensaje::relacionSinnombre(clase1, clase2), ubicacion);
}

std::unique_ptr<TError> claseNombreRepetido(const std::string& nombre, std::int32_t idElemento) {
    // No node is passed in; ubicarPorId then creates one that holds only idElemento and is owned
    // by the returned record.
    auto e = nuevoDiagnostico(Diagnostico::CM0016, TMensaje::ClaseNombreRepetido(nombre), nullptr);
    e->ubicarPorId(idElemento);
    return e;
}

std::unique_ptr<TError> estereotipoDesconocido(const std::string& estereotipo, const std::string& elemento,
                                               Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0017, TMensaje::EstereotipoDesconocido(estereotipo, elemento),
                            ubicacion);
}

std::unique_ptr<TError> estereotipoDesconocidoElemento(const std::string& estereotipo,
                                                       const std::string& elemento, std::int32_t idElemento) {
    // Shares CM0017's row and text with estereotipoDesconocido; only the location differs.
    auto e = estereotipoDesconocido(estereotipo, elemento, nullptr);
    e->ubicarPorId(idElemento);
    return e;
}

std::unique_ptr<TError> elementoDesconocido(const std::string& nombre, Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0018, TMensaje::ElementoDesconocido(nombre), ubicacion);
}

std::unique_ptr<TError> herenciaCiclica(const std::vector<std::string>& nombres, Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0019, TMensaje::HerenciaCiclica(nombres), ubicacion);
}

std::unique_ptr<TError> relacionDesconocida(const std::string& cliente, const std::string& proveedor,
                                            Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0020, TMensaje::tiporelaciondesconocido(cliente, proveedor),
                            ubicacion);
}

std::unique_ptr<TError> relacionFueraAsociacion(const std::string& nombreRelacion, Nodo* ubicacion) {
    // The text stays empty and the relation name is stored so the reporting step can rebuild the
    // message; the row supplies code CM0020 and kind Relacion_Desconocida.
    auto e = nuevoDiagnostico(Diagnostico::CM0021Asociacion, "", ubicacion);
    e->ponerNombreRelacion(nombreRelacion);
    return e;
}

std::unique_ptr<TError> relacionFueraHerencia(const std::string& nombreRelacion, Nodo* ubicacion) {
    // Like the association form, but the row gives no code and kind informacion, so filtroDeTipo
    // maps it to Ninguna and it is never dropped.
    auto e = nuevoDiagnostico(Diagnostico::CM0021Herencia, "", ubicacion);
    e->ponerNombreRelacion(nombreRelacion);
    return e;
}

std::unique_ptr<TError> compilacionAbortada(const std::string& modelo) {
    return nuevoDiagnostico(Diagnostico::CM0022, TMensaje::compilacionabortada(modelo), nullptr);
}

std::unique_ptr<TError> claseSinNombre(Nodo* ubicacion) {
    return nuevoDiagnostico(Diagnostico::CM0024, TMensaje::ClaseSinNombre(), ubicacion);
}

std::unique_ptr<TError> separador() {
    // Row Separador: empty text, no code, severity EsAviso, kind mensaje_blanco.
    return nuevoDiagnostico(Diagnostico::Separador, "", nullptr);
}

} // namespace diag

} // namespace orvex::model
