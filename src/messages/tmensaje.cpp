/*
 * Builds the compiler, execution-log, problem and solution, menu and validation texts by joining
 * fixed pieces, looked up by Recurso key, with the names and numbers the caller passes. The
 * helpers in the anonymous namespace do the shared work. rs fetches a piece, num writes an
 * integer, unirConComa joins a list, maximo writes a multiplicity bound, and problemaEnlace lays
 * out both link-count problems. Nothing in the file keeps state between calls, so the builders can
 * be called in any order. Most builders alternate table pieces with caller values;
 * MostrarAsociacion uses no pieces at all.
 */
#include "messages/tmensaje.hpp"

#include "messages/resource_strings.hpp"

namespace orvex::messages {

namespace {

using R = Recurso;

// The lookup goes through resourceString, so the string table decides the wording and this file
// decides only the order of pieces and values.
std::string rs(Recurso key) {
    return resourceString(key);
}

// Gives decimal text with a leading minus for negatives, as std::to_string does. For example, 3
// gives "3" and -1 gives "-1".
std::string num(std::int32_t n) {
    return std::to_string(n);
}

// Puts ", " between names, with nothing before the first or after the last. {"A","B","C"} gives
// "A, B, C", a single name comes back alone, and an empty list gives an empty string.
std::string unirConComa(const std::vector<std::string>& nombres) {
    std::string out;
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        if (i > 0) out += ", ";
        out += nombres[i];
    }
    return out;
}

// The maximum of a multiplicity: -1 is the unbounded "*".
std::string maximo(std::int32_t max) {
    // Only -1 becomes "*". Every other value, including other negatives, goes through num, so 5
    // gives "5" and -2 gives "-2".
    return max == -1 ? std::string("*") : num(max);
}

// The two link problems differ only in their second and last pieces.
std::string problemaEnlace(Recurso p1, Recurso p2, Recurso p3, Recurso p4, Recurso p5, Recurso p6, Recurso p7,
                           Recurso p8, Recurso p9, Recurso p10, Recurso p11, const std::string& objeto,
                           std::int32_t numeroEnlaces, const std::string& asociacion,
                           const std::string& claseOrigen, const std::string& claseDestino,
                           const std::string& rolOrigen, const std::string& rolDestino, std::int32_t multMin,
                           std::int32_t multMax, std::int32_t cuantos, const std::string& rolErroneo) {
    // The eleven pieces alternate with the values in a fixed order: object, link count,
    // association, source class, destination class, source role, destination role, role in error,
    // min:max, then the final count. For example, multMin 1, multMax -1 and cuantos 2 put "1:*"
    // before p10 and "2" before p11. Adding a value means adding a Recurso parameter here and
    // passing it from both callers.
    return rs(p1) + objeto + rs(p2) + num(numeroEnlaces) + rs(p3) + asociacion + rs(p4) + claseOrigen +
           rs(p5) + claseDestino + rs(p6) + rolOrigen + rs(p7) + rolDestino + rs(p8) + rolErroneo + rs(p9) +
           num(multMin) + ":" + maximo(multMax) + rs(p10) + num(cuantos) + rs(p11);
}

} // namespace

// ---- Compiler diagnostics ----

std::string TMensaje::Inicio_Compilacion(const std::string& Nombre) {
    // The closing ">" is written here rather than taken from the table, so a translated piece only
    // covers the opening words.
    return rs(R::Inicio_Compilacion_1) + Nombre + ">";
}

std::string TMensaje::Fin_Compilacion(const std::string& Nombre, std::int32_t NroErrores,
                                      std::int32_t NroAvisos) {
    // Both counts go through num, so zero errors still shows "0" instead of dropping that part of
    // the sentence.
    return rs(R::Fin_Compilacion_1) + Nombre + rs(R::Fin_Compilacion_2) + num(NroErrores) +
           rs(R::Fin_Compilacion_3) + num(NroAvisos);
}

std::string TMensaje::compilacionabortada(const std::string& nombre) {
    // The name sits between two pieces. The builders below that take one name follow the same
    // opening-piece, value, closing-piece pattern unless noted.
    return rs(R::compilacionabortada_1) + nombre + rs(R::compilacionabortada_2);
}

std::string TMensaje::ClaseSinNombre() {
    return rs(R::ClaseSinNombre);
}

std::string TMensaje::ElementoDesconocido(const std::string& Nombre) {
    return rs(R::ElementoDesconocido_1) + Nombre + rs(R::ElementoDesconocido_2);
}

std::string TMensaje::EstereotipoDesconocido(const std::string& Estereotipo, const std::string& Nombre) {
    return rs(R::EstereotipoDesconocido_1) + Estereotipo + rs(R::EstereotipoDesconocido_2) + Nombre +
           rs(R::EstereotipoDesconocido_3);
}

std::string TMensaje::Multiplicidad_Faltante(const std::string& Nombre, const std::string& Clase1,
                                             const std::string& Clase2, const std::string& /*Rol*/,
                                             const std::string& ClaseFaltante, const std::string& multipre) {
    // Only five values reach the text, because the Rol parameter is unnamed here. multipre ends
    // the text with no piece after it.
    return rs(R::Multiplicidad_Faltante_1) + Nombre + rs(R::Multiplicidad_Faltante_2) + Clase1 +
           rs(R::Multiplicidad_Faltante_3) + Clase2 + rs(R::Multiplicidad_Faltante_4) + ClaseFaltante +
           rs(R::Multiplicidad_Faltante_5) + multipre;
}

std::string TMensaje::multiplicidadIncorrrecta(const std::string& asociacion, const std::string& clase1,
                                               const std::string& clase2,
                                               const std::string& claseincorrecta) {
    // The three classes follow the association in argument order, and claseincorrecta comes last
    // before the final piece.
    return rs(R::multiplicidadIncorrrecta_1) + asociacion + rs(R::multiplicidadIncorrrecta_2) + clase1 +
           rs(R::multiplicidadIncorrrecta_3) + clase2 + rs(R::multiplicidadIncorrrecta_4) + claseincorrecta +
           rs(R::multiplicidadIncorrrecta_5);
}

std::string TMensaje::RelacionDesconocida(const std::string& Nombre, const std::string& NombreClase1,
                                          const std::string& NombreCLase2) {
    return rs(R::RelacionDesconocida_1) + Nombre + rs(R::RelacionDesconocida_2) + NombreClase1 +
           rs(R::RelacionDesconocida_3) + NombreCLase2 + rs(R::RelacionDesconocida_4);
}

std::string TMensaje::tiporelaciondesconocido(const std::string& NombreClase1,
                                              const std::string& NombreClase2) {
    return rs(R::tiporelaciondesconocido_1) + NombreClase1 + rs(R::tiporelaciondesconocido_2) + NombreClase2 +
           rs(R::tiporelaciondesconocido_3);
}

std::string TMensaje::AutoHerencia(const std::string& Nombre) {
    return rs(R::AutoHerencia_1) + Nombre + rs(R::AutoHerencia_2);
}

std::string TMensaje::HerenciaCiclica(const std::vector<std::string>& Nombres) {
    // Only a list of exactly one name is diverted, so front() is never read on an empty list. An
    // empty list gives the two HerenciaCiclica pieces with nothing between them, and {"A","B"}
    // gives them around "A, B".
    if (Nombres.size() == 1) return AutoHerencia(Nombres.front());
    return rs(R::HerenciaCiclica_1) + unirConComa(Nombres) + rs(R::HerenciaCiclica_2);
}

std::string TMensaje::ClaseNombreRepetido(const std::string& Nombre) {
    // Ends with the name and has no closing piece; TerminoErroneo, tipoBasicoDesconocido,
    // RolExistenete and ModeloConEseNombreExiste end the same way.
    return rs(R::ClaseNombreRepetido_1) + Nombre;
}

std::string TMensaje::TerminoErroneo(const std::string& Nombre) {
    return rs(R::TerminoErroneo_1) + Nombre;
}

std::string TMensaje::tipoBasicoDesconocido(const std::string& Atributo, const std::string& tipo) {
    return rs(R::tipoBasicoDesconocido_1) + Atributo + rs(R::tipoBasicoDesconocido_2) + tipo;
}

std::string TMensaje::SinTipo(const std::string& Atributo) {
    return rs(R::SinTipo_1) + Atributo + rs(R::SinTipo_2);
}

std::string TMensaje::RolFaltante(const std::string& ClaseRol, const std::string& Clase1,
                                  const std::string& clase2) {
    // ClaseRol is placed first, ahead of the two classes of the relation.
    return rs(R::RolFaltante_1) + ClaseRol + rs(R::RolFaltante_2) + Clase1 + rs(R::RolFaltante_3) + clase2 +
           rs(R::RolFaltante_4);
}

std::string TMensaje::RolExistenete(const std::string& Clase, const std::string& Rol) {
    return rs(R::RolExistenete_1) + Clase + rs(R::RolExistenete_2) + Rol;
}

std::string TMensaje::Roligual(const std::string& asociacion, const std::string& clase,
                               const std::string& rol) {
    return rs(R::Roligual_1) + asociacion + rs(R::Roligual_2) + clase + rs(R::Roligual_3) + rol +
           rs(R::Roligual_4);
}

std::string TMensaje::relacionSinnombre(const std::string& Clase1, const std::string& clase2) {
    return rs(R::relacionSinnombre_1) + Clase1 + rs(R::relacionSinnombre_2) + clase2 +
           rs(R::relacionSinnombre_3);
}

std::string TMensaje::sinnavegabilidad(const std::string& Clase1, const std::string& Clase2) {
    return rs(R::sinnavegabilidad_1) + Clase1 + rs(R::sinnavegabilidad_2) + Clase2 +
           rs(R::sinnavegabilidad_3);
}

std::string TMensaje::EnumeradorAbstracto(const std::string& nombreEnum) {
    return rs(R::EnumeradorAbstracto_1) + nombreEnum + rs(R::EnumeradorAbstracto_2);
}

std::string TMensaje::EnumeradorAsociativo(const std::string& NombreEnum) {
    return rs(R::EnumeradorAsociativo_1) + NombreEnum + rs(R::EnumeradorAsociativo_2);
}

std::string TMensaje::EnumeradorSinNombre(const std::string& Clase, const std::string& Enum) {
    // Enum is written before Clase, the opposite of the parameter order.
    return rs(R::EnumeradorSinNombre_1) + Enum + rs(R::EnumeradorSinNombre_2) + Clase +
           rs(R::EnumeradorSinNombre_3);
}

std::string TMensaje::ModeloConEseNombreExiste(const std::string& Nombre) {
    return rs(R::ModeloConEseNombreExiste_1) + Nombre;
}

std::string TMensaje::HeredaA(const std::vector<std::string>& clasesheredadas) {
    // The leading space and both parentheses are fixed here, so the result reads as a suffix.
    // {"A","B"} gives " (", the HeredaA_1 piece, "A, B", then ")".
    return " (" + rs(R::HeredaA_1) + unirConComa(clasesheredadas) + ")";
}

// ---- Execution log ----

std::string TMensaje::ejecucioniniciada(const std::string& Nombre) {
    // Closed with ">" in the same way as Inicio_Compilacion.
    return rs(R::ejecucioniniciada_1) + Nombre + ">";
}

std::string TMensaje::ejecucionterminada(const std::string& Nombre) {
    return rs(R::ejecucionterminada_1) + Nombre + ">";
}

std::string TMensaje::ejecucioncreacionobjeto(const std::string& ejecutor, const std::string& objeto,
                                              const std::string& clase) {
    // Object and class are joined as objeto:clase, so ("x","o","C") puts "o:C" between the second
    // and third pieces.
    return rs(R::ejecucioncreacionobjeto_1) + ejecutor + rs(R::ejecucioncreacionobjeto_2) + objeto + ":" +
           clase + rs(R::ejecucioncreacionobjeto_3);
}

std::string TMensaje::ejecucioneliminacionobjeto(const std::string& ejecutor, const std::string& objeto,
                                                 const std::string& clase) {
    return rs(R::ejecucioneliminacionobjeto_1) + ejecutor + rs(R::ejecucioneliminacionobjeto_2) + objeto +
           clase + rs(R::ejecucioneliminacionobjeto_3);
}

std::string TMensaje::ejecucioncreacionenlace(const std::string& ejecutor, const std::string& enlace,
                                              const std::string& objeto1, const std::string& clase1,
                                              const std::string& objeto2, const std::string& clase2,
                                              const std::string& rol1, const std::string& rol2) {
    // Each end is written objeto:clase. The two roles come after both ends, rol1 first.
    return rs(R::ejecucioncreacionenlace_1) + ejecutor + rs(R::ejecucioncreacionenlace_2) + enlace +
           rs(R::ejecucioncreacionenlace_3) + objeto1 + ":" + clase1 + rs(R::ejecucioncreacionenlace_4) +
           objeto2 + ":" + clase2 + rs(R::ejecucioncreacionenlace_5) + rol1 +
           rs(R::ejecucioncreacionenlace_6) + rol2 + rs(R::ejecucioncreacionenlace_7);
}

std::string TMensaje::ejecucioneliminacionenlace(const std::string& ejecutor, const std::string& enlace,
                                                 const std::string& objeto1, const std::string& clase1,
                                                 const std::string& objeto2, const std::string& clase2) {
    // Same layout as link creation without the roles, so it needs five pieces instead of seven.
    return rs(R::ejecucioneliminacionenlace_1) + ejecutor + rs(R::ejecucioneliminacionenlace_2) + enlace +
           rs(R::ejecucioneliminacionenlace_3) + objeto1 + ":" + clase1 +
           rs(R::ejecucioneliminacionenlace_4) + objeto2 + ":" + clase2 + rs(R::ejecucioneliminacionenlace_5);
}

std::string TMensaje::ejecucioncreacionobjetoasocaitivo(const std::string& ejecutor,
                                                        const std::string& objeto, const std::string& clase,
                                                        const std::string& objeto1, const std::string& clase1,
                                                        const std::string& objeto2,
                                                        const std::string& clase2) {
    // The text writes clase after the second piece and then the two ends. It closes with the new
    // object as objeto:clase followed by a fixed ">.".
    return rs(R::ejecucioncreacionobjetoasocaitivo_1) + ejecutor +
           rs(R::ejecucioncreacionobjetoasocaitivo_2) + clase + rs(R::ejecucioncreacionobjetoasocaitivo_3) +
           objeto1 + ":" + clase1 + rs(R::ejecucioncreacionobjetoasocaitivo_4) + objeto2 + ":" + clase2 +
           rs(R::ejecucioncreacionobjetoasocaitivo_5) + objeto + ":" + clase + ">.";
}

std::string
TMensaje::ejecucioneliminacionobjetoasociativo(const std::string& ejecutor, const std::string& objeto,
                                               const std::string& clase, const std::string& objeto1,
                                               const std::string& clase1, const std::string& objeto2,
                                               const std::string& clase2) {
    // The associative object comes first, as objeto:clase, before the two ends it joins.
    return rs(R::ejecucioneliminacionobjetoasociativo_1) + ejecutor +
           rs(R::ejecucioneliminacionobjetoasociativo_2) + objeto + ":" + clase +
           rs(R::ejecucioneliminacionobjetoasociativo_3) + objeto1 + ":" + clase1 +
           rs(R::ejecucioneliminacionobjetoasociativo_4) + objeto2 + ":" + clase2 +
           rs(R::ejecucioneliminacionobjetoasociativo_5);
}

std::string TMensaje::ejecucionmodificacionatributo(const std::string& ejecutor, const std::string& atributo,
                                                    const std::string& objeto, const std::string& valor) {
    // valor is inserted exactly as passed, without quotes, and the text closes with a fixed ">.".
    return rs(R::ejecucionmodificacionatributo_1) + ejecutor + rs(R::ejecucionmodificacionatributo_2) +
           atributo + rs(R::ejecucionmodificacionatributo_3) + objeto +
           rs(R::ejecucionmodificacionatributo_4) + valor + ">.";
}

std::string TMensaje::nombreAnalista() {
    return rs(R::nombreAnalista);
}

std::string TMensaje::espacioyaexiste() {
    return rs(R::espacioyaexiste);
}

// The overload without arguments returns its own separate piece. This one wraps the name between
// two other pieces.
std::string TMensaje::espacioyaexiste(const std::string& nombre) {
    return rs(R::espacioyaexiste_1) + nombre + rs(R::espacioyaexiste_2);
}

// ---- Problems and solutions ----

std::string TMensaje::ProblemaEnlaceSobrante(const std::string& Objeto, std::int32_t numeroEnlaces,
                                             const std::string& Asociacion,
                                             const std::string& ClaseAsociacionorigen,
                                             const std::string& ClaseAsociacionDestino,
                                             const std::string& RolOrigen, const std::string& RolDestino,
                                             std::int32_t Multiplicidadmin, std::int32_t MultiplicidadMax,
                                             std::int32_t EnlacesSobrantes, const std::string& rolErroneo) {
    // Passes the eleven Sobrante pieces in order, with EnlacesSobrantes in the final count slot.
    return problemaEnlace(
        R::ProblemaEnlaceSobrante_1, R::ProblemaEnlaceSobrante_2, R::ProblemaEnlaceSobrante_3,
        R::ProblemaEnlaceSobrante_4, R::ProblemaEnlaceSobrante_5, R::ProblemaEnlaceSobrante_6,
        R::ProblemaEnlaceSobrante_7, R::ProblemaEnlaceSobrante_8, R::ProblemaEnlaceSobrante_9,
        R::ProblemaEnlaceSobrante_10, R::ProblemaEnlaceSobrante_11, Objeto, numeroEnlaces, Asociacion,
        ClaseAsociacionorigen, ClaseAsociacionDestino, RolOrigen, RolDestino, Multiplicidadmin,
        MultiplicidadMax, EnlacesSobrantes, rolErroneo);
}

std::string TMensaje::ProblemaEnlaceFaltante(const std::string& Objeto, std::int32_t numeroEnlaces,
                                             const std::string& Asociacion,
                                             const std::string& ClaseAsociacionorigen,
                                             const std::string& ClaseAsociacionDestino,
                                             const std::string& RolOrigen, const std::string& RolDestino,
                                             std::int32_t Multiplicidadmin, std::int32_t MultiplicidadMax,
                                             std::int32_t Enlacesfaltantes, const std::string& rolErroneo) {
    // Identical layout to the Sobrante case; only the piece keys differ, and Enlacesfaltantes
    // fills the final count slot.
    return problemaEnlace(
        R::ProblemaEnlaceFaltante_1, R::ProblemaEnlaceFaltante_2, R::ProblemaEnlaceFaltante_3,
        R::ProblemaEnlaceFaltante_4, R::ProblemaEnlaceFaltante_5, R::ProblemaEnlaceFaltante_6,
        R::ProblemaEnlaceFaltante_7, R::ProblemaEnlaceFaltante_8, R::ProblemaEnlaceFaltante_9,
        R::ProblemaEnlaceFaltante_10, R::ProblemaEnlaceFaltante_11, Objeto, numeroEnlaces, Asociacion,
        ClaseAsociacionorigen, ClaseAsociacionDestino, RolOrigen, RolDestino, Multiplicidadmin,
        MultiplicidadMax, Enlacesfaltantes, rolErroneo);
}

std::string TMensaje::ProblemaAtributoInconsistente(const std::string& Objeto) {
    return rs(R::ProblemaAtributoInconsistente_1) + Objeto + rs(R::ProblemaAtributoInconsistente_2);
}

std::string TMensaje::solucionEliminarEnlaceSobrante(std::int32_t numero, const std::string& asociacion,
                                                     const std::string& Nombre, const std::string& Clase) {
    // numero is written through num before the association, and the text closes with ">.", not
    // with a piece.
    return rs(R::solucionEliminarEnlaceSobrante_1) + num(numero) + rs(R::solucionEliminarEnlaceSobrante_2) +
           asociacion + rs(R::solucionEliminarEnlaceSobrante_3) + Nombre +
           rs(R::solucionEliminarEnlaceSobrante_4) + Clase + ">.";
}

std::string TMensaje::SolucionCrearEnlaceFaltante(std::int32_t numero, const std::string& asociacion,
                                                  const std::string& Nombre, const std::string& Clase) {
    // Clase is written twice, once before the fifth piece and once before the sixth.
    return rs(R::SolucionCrearEnlaceFaltante_1) + num(numero) + rs(R::SolucionCrearEnlaceFaltante_2) +
           asociacion + rs(R::SolucionCrearEnlaceFaltante_3) + Nombre + rs(R::SolucionCrearEnlaceFaltante_4) +
           Clase + rs(R::SolucionCrearEnlaceFaltante_5) + Clase + rs(R::SolucionCrearEnlaceFaltante_6);
}

std::string TMensaje::solucionEliminarObjeto(const std::string& Objeto) {
    return rs(R::solucionEliminarObjeto_1) + Objeto + rs(R::solucionEliminarObjeto_2);
}

// From here to Comboseleccionar, each getter returns one piece with nothing added, so its wording
// lives wholly in the table.
std::string TMensaje::SolucionModificarAtributo() {
    return rs(R::SolucionModificarAtributo);
}
std::string TMensaje::InconsistenciaEnlaceSobrante() {
    return rs(R::InconsistenciaEnlaceSobrante);
}
std::string TMensaje::InconsistenciaEnlacefaltante() {
    return rs(R::InconsistenciaEnlacefaltante);
}
std::string TMensaje::InconsistenciaAtributoInconsistente() {
    return rs(R::InconsistenciaAtributoInconsistente);
}
std::string TMensaje::CrearEnlace() {
    return rs(R::CrearEnlace);
}
std::string TMensaje::EliminarEnlace() {
    return rs(R::EliminarEnlace);
}
std::string TMensaje::eliminarObjeto() {
    return rs(R::eliminarObjeto);
}
std::string TMensaje::ModificarAtributo() {
    return rs(R::ModificarAtributo);
}
std::string TMensaje::DeshacerUltima() {
    return rs(R::DeshacerUltima);
}
std::string TMensaje::UnicaClaseAcrearEsAbstracta() {
    return rs(R::UnicaClaseAcrearEsAbstracta);
}
std::string TMensaje::NomasConexcionesEjecucion() {
    return rs(R::NomasConexcionesEjecucion);
}
std::string TMensaje::nosepuedecambiarvaloratributo() {
    return rs(R::nosepuedecambiarvaloratributo);
}
std::string TMensaje::Comboseleccionar() {
    return rs(R::Comboseleccionar);
}

std::string TMensaje::MostrarAsociacion(const std::string& NombreObjeto, const std::string& ClaseObjeto,
                                        bool Esnavegableorigen, bool esNavegableDestino,
                                        const std::string& RolOrigen, const std::string& RolDestino,
                                        const std::string& otraClase) {
    // Uses fixed symbols and the caller's names only. For example,
    // ("o","A",true,false,"r1","r2","B") gives "o:A <r1> <- <r2> B", and with both flags false the
    // link is a bare "-".
    std::string out = NombreObjeto + ":" + ClaseObjeto + " <" + RolOrigen + "> ";
    if (Esnavegableorigen) out += "<";
    out += "-";
    if (esNavegableDestino) out += ">";
    return out + " <" + RolDestino + "> " + otraClase;
}

// ---- Action kinds ----

std::string TMensaje::TipoAccionCreacionObjeto() {
    // The action kind names are one piece each with no arguments.
    return rs(R::TipoAccionCreacionObjeto);
}
std::string TMensaje::TipoAccionEliminacionObjeto() {
    return rs(R::TipoAccionEliminacionObjeto);
}
std::string TMensaje::TipoAccionCreacionEnlace() {
    return rs(R::TipoAccionCreacionEnlace);
}
std::string TMensaje::TipoAccionEliminacionEnlace() {
    return rs(R::TipoAccionEliminacionEnlace);
}
std::string TMensaje::TipoAccionCreacionObjAsociativo() {
    return rs(R::TipoAccionCreacionObjAsociativo);
}
std::string TMensaje::TipoAccionEliminacionObjAsociativo() {
    return rs(R::TipoAccionEliminacionObjAsociativo);
}
std::string TMensaje::TipoAccionModificacionAtributo() {
    return rs(R::TipoAccionModificacionAtributo);
}

// ---- Panel popup captions ----

std::string TMensaje::popupMenuClaseInstanciar() {
    // The popup captions are one piece each. A caption changes only through the table.
    return rs(R::popupMenuClaseInstanciar);
}
std::string TMensaje::popupMenuClasePropiedades() {
    return rs(R::popupMenuClasePropiedades);
}
std::string TMensaje::popupMenuObjetoAtributos() {
    return rs(R::popupMenuObjetoAtributos);
}
std::string TMensaje::popupMenuObjetoEliminar() {
    return rs(R::popupMenuObjetoEliminar);
}
std::string TMensaje::popupMenuEspacioIniciar() {
    return rs(R::popupMenuEspacioIniciar);
}
std::string TMensaje::popupMenuEspacioDetener() {
    return rs(R::popupMenuEspacioDetener);
}
std::string TMensaje::popupMenuEspacioVaciar() {
    return rs(R::popupMenuEspacioVaciar);
}
std::string TMensaje::popupMenuEspacioEliminar() {
    return rs(R::popupMenuEspacioEliminar);
}
std::string TMensaje::popupmenuespaciosacarfoto() {
    return rs(R::popupmenuespaciosacarfoto);
}
std::string TMensaje::popupMenuEspacioPropiedades() {
    return rs(R::popupMenuEspacioPropiedades);
}
std::string TMensaje::popupMenuModeloRecompilar() {
    return rs(R::popupMenuModeloRecompilar);
}
std::string TMensaje::popupMenuModeloInciarC() {
    return rs(R::popupMenuModeloInciarC);
}
std::string TMensaje::popupMenuModeloDetener() {
    return rs(R::popupMenuModeloDetener);
}
std::string TMensaje::popupMenuModeloDocValidar() {
    return rs(R::popupMenuModeloDocValidar);
}
std::string TMensaje::popupMenuModeloEliminar() {
    return rs(R::popupMenuModeloEliminar);
}
std::string TMensaje::popupMenuModeloPropiedades() {
    return rs(R::popupMenuModeloPropiedades);
}
std::string TMensaje::popupmenuobjetorelacionDesvincular() {
    return rs(R::popupmenuobjetorelacionDesvincular);
}

// ---- Element kind names ----

std::string TMensaje::NombrePAquete() {
    // The element kind names are one piece each.
    return rs(R::NombrePAquete);
}
std::string TMensaje::NombreClase() {
    return rs(R::NombreClase);
}
std::string TMensaje::NombreAtributo() {
    return rs(R::NombreAtributo);
}
std::string TMensaje::NombreAsociacion() {
    return rs(R::NombreAsociacion);
}
std::string TMensaje::NombreObjeto() {
    return rs(R::NombreObjeto);
}
std::string TMensaje::NombreEnlace() {
    return rs(R::NombreEnlace);
}
std::string TMensaje::NombreDiagrama() {
    return rs(R::NombreDiagrama);
}
std::string TMensaje::NombreEnumerador() {
    return rs(R::NombreEnumerador);
}

// ---- Validation and version labels ----

std::string TMensaje::DescripcionvalidacionFacil() {
    // The three difficulty descriptions are separate pieces and are not tied to the numbers
    // ValidadoporOrvex accepts.
    return rs(R::DescripcionvalidacionFacil);
}
std::string TMensaje::DescripcionValidacionMedia() {
    return rs(R::DescripcionValidacionMedia);
}
std::string TMensaje::DescripcionValidacionAlta() {
    return rs(R::DescripcionValidacionAlta);
}
std::string TMensaje::validacionterminada() {
    return rs(R::validacionterminada);
}

std::string TMensaje::ValidadoporOrvex(bool validado, std::int32_t RIGUROSIDAD) {
    // An unvalidated item returns a single piece, and the level is never read.
    if (!validado) return rs(R::ValidadoporOrvex_NoValidado);
    std::string nivel;
    // Levels 0 to 2 map to their own pieces. Any other value, such as 3 or -1, falls to default,
    // so 3 yields the Validado piece followed by "3".
    switch (RIGUROSIDAD) {
    case 0:
        nivel = rs(R::ValidadoporOrvex_Baja);
        break;
    case 1:
        nivel = rs(R::ValidadoporOrvex_Media);
        break;
    case 2:
        nivel = rs(R::ValidadoporOrvex_Alta);
        break;
    default:
        nivel = num(RIGUROSIDAD);
        break; // no level of that number: show the number itself
    }
    // The level text is appended directly after the Validado piece, with no separator added here.
    return rs(R::ValidadoporOrvex_Validado) + nivel;
}

std::string TMensaje::Version(bool esModelo, std::int32_t version) {
    // esModelo picks one of two pieces, and the number follows it directly. Version 4 gives the
    // chosen piece then "4".
    return rs(esModelo ? R::Version_Modelo : R::Version_Espacio) + num(version);
}

std::string TMensaje::Si() {
    // Returns a single piece with no arguments.
    return rs(R::Si);
}

} // namespace orvex::messages
