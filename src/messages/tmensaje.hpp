/*
 * Declares a class of static text builders, grouped by where the text appears: compiler
 * diagnostics, execution log, problems and solutions, action kinds, popup captions, element kinds,
 * and validation and version labels. Callers reach every member through the class name, and each
 * call returns a new std::string built from its arguments. Builders that take names place them
 * between table pieces. Builders with no arguments return a single piece, so their output changes
 * only when the table does.
 */
#pragma once
// The message builders: every text the add-in composes at run time. Each takes the parts that vary and
// returns the finished string; the fixed pieces come from the string table (resource_strings.hpp), so a
// language module replaces them, while the short separators (">", ", ", " (", ...) are fixed here.
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::messages {

// Has no data members, so no call depends on an earlier one.
class TMensaje {
public:
    // With the default constructor deleted, members are reached as TMensaje::Si() and the like,
    // with no object involved.
    TMensaje() = delete;

    // Compiler diagnostics.
    static std::string Inicio_Compilacion(const std::string& Nombre);
    // Both counts are written in decimal, zero included.
    static std::string Fin_Compilacion(const std::string& Nombre, std::int32_t NroErrores,
                                       std::int32_t NroAvisos);
    static std::string compilacionabortada(const std::string& nombre);
    // Takes no name, because the class it reports has none.
    static std::string ClaseSinNombre();
    static std::string ElementoDesconocido(const std::string& Nombre);
    static std::string EstereotipoDesconocido(const std::string& Estereotipo, const std::string& Nombre);
    // Rol is accepted and not shown.
    static std::string Multiplicidad_Faltante(const std::string& Nombre, const std::string& Clase1,
                                              const std::string& Clase2, const std::string& Rol,
                                              const std::string& ClaseFaltante, const std::string& multipre);
    // claseincorrecta is written after both classes of the association.
    static std::string multiplicidadIncorrrecta(const std::string& asociacion, const std::string& clase1,
                                                const std::string& clase2,
                                                const std::string& claseincorrecta);
    static std::string RelacionDesconocida(const std::string& Nombre, const std::string& NombreClase1,
                                           const std::string& NombreCLase2);
    static std::string tiporelaciondesconocido(const std::string& NombreClase1,
                                               const std::string& NombreClase2);
    // Called directly and also by HerenciaCiclica when its list holds one name.
    static std::string AutoHerencia(const std::string& Nombre);
    // One name gives the AutoHerencia text of that name.
    static std::string HerenciaCiclica(const std::vector<std::string>& Nombres);
    // The name ends the text, with no closing piece.
    static std::string ClaseNombreRepetido(const std::string& Nombre);
    static std::string TerminoErroneo(const std::string& Nombre);
    static std::string tipoBasicoDesconocido(const std::string& Atributo, const std::string& tipo);
    static std::string SinTipo(const std::string& Atributo);
    static std::string RolFaltante(const std::string& ClaseRol, const std::string& Clase1,
                                   const std::string& clase2);
    // Rol ends the text, after the class.
    static std::string RolExistenete(const std::string& Clase, const std::string& Rol);
    static std::string Roligual(const std::string& asociacion, const std::string& clase,
                                const std::string& rol);
    static std::string relacionSinnombre(const std::string& Clase1, const std::string& clase2);
    static std::string sinnavegabilidad(const std::string& Clase1, const std::string& Clase2);
    static std::string EnumeradorAbstracto(const std::string& nombreEnum);
    static std::string EnumeradorAsociativo(const std::string& NombreEnum);
    // Takes Clase first, yet the text names Enum first.
    static std::string EnumeradorSinNombre(const std::string& Clase, const std::string& Enum);
    static std::string ModeloConEseNombreExiste(const std::string& Nombre);
    // Returns a suffix opening with " (" and closing with ")", with the names joined by ", ". An
    // empty list leaves only the piece inside the parentheses.
    static std::string HeredaA(const std::vector<std::string>& clasesheredadas);

    // Execution log; ejecutor is the analyst's name.
    static std::string ejecucioniniciada(const std::string& Nombre);
    // Like ejecucioniniciada, it closes the name with ">".
    static std::string ejecucionterminada(const std::string& Nombre);
    // The new object is written as objeto:clase.
    static std::string ejecucioncreacionobjeto(const std::string& ejecutor, const std::string& objeto,
                                               const std::string& clase);
    // Object and class name run together, as the log has always shown them.
    static std::string ejecucioneliminacionobjeto(const std::string& ejecutor, const std::string& objeto,
                                                  const std::string& clase);
    // Writes each end as object:class and puts rol1 and rol2 after both ends.
    static std::string ejecucioncreacionenlace(const std::string& ejecutor, const std::string& enlace,
                                               const std::string& objeto1, const std::string& clase1,
                                               const std::string& objeto2, const std::string& clase2,
                                               const std::string& rol1, const std::string& rol2);
    // Same ends as link creation but without roles.
    static std::string ejecucioneliminacionenlace(const std::string& ejecutor, const std::string& enlace,
                                                  const std::string& objeto1, const std::string& clase1,
                                                  const std::string& objeto2, const std::string& clase2);
    // The new object's objeto:clase is written last, after both ends, and closed by ">.".
    static std::string ejecucioncreacionobjetoasocaitivo(const std::string& ejecutor,
                                                         const std::string& objeto, const std::string& clase,
                                                         const std::string& objeto1,
                                                         const std::string& clase1,
                                                         const std::string& objeto2,
                                                         const std::string& clase2);
    // Writes the associative object before the two ends it joins, the reverse of the creation
    // text.
    static std::string
    ejecucioneliminacionobjetoasociativo(const std::string& ejecutor, const std::string& objeto,
                                         const std::string& clase, const std::string& objeto1,
                                         const std::string& clase1, const std::string& objeto2,
                                         const std::string& clase2);
    // valor is inserted as given and followed by ">.".
    static std::string ejecucionmodificacionatributo(const std::string& ejecutor, const std::string& atributo,
                                                     const std::string& objeto, const std::string& valor);
    static std::string nombreAnalista();
    // Both overloads exist. This one returns a bare piece, while the named one wraps the name in
    // two other pieces.
    static std::string espacioyaexiste();
    static std::string espacioyaexiste(const std::string& nombre);

    // Problems and solutions; a maximum multiplicity of -1 is written "*".
    static std::string ProblemaEnlaceSobrante(const std::string& Objeto, std::int32_t numeroEnlaces,
                                              const std::string& Asociacion,
                                              const std::string& ClaseAsociacionorigen,
                                              const std::string& ClaseAsociacionDestino,
                                              const std::string& RolOrigen, const std::string& RolDestino,
                                              std::int32_t Multiplicidadmin, std::int32_t MultiplicidadMax,
                                              std::int32_t EnlacesSobrantes, const std::string& rolErroneo);
    // Same layout as ProblemaEnlaceSobrante, filled from its own eleven pieces.
    static std::string ProblemaEnlaceFaltante(const std::string& Objeto, std::int32_t numeroEnlaces,
                                              const std::string& Asociacion,
                                              const std::string& ClaseAsociacionorigen,
                                              const std::string& ClaseAsociacionDestino,
                                              const std::string& RolOrigen, const std::string& RolDestino,
                                              std::int32_t Multiplicidadmin, std::int32_t MultiplicidadMax,
                                              std::int32_t Enlacesfaltantes, const std::string& rolErroneo);
    // The object name sits between two pieces.
    static std::string ProblemaAtributoInconsistente(const std::string& Objeto);
    // numero is written before the association, and the text closes with ">.".
    static std::string solucionEliminarEnlaceSobrante(std::int32_t numero, const std::string& asociacion,
                                                      const std::string& Nombre, const std::string& Clase);
    // Clase appears twice in the result.
    static std::string SolucionCrearEnlaceFaltante(std::int32_t numero, const std::string& asociacion,
                                                   const std::string& Nombre, const std::string& Clase);
    // The object name sits between two pieces.
    static std::string solucionEliminarObjeto(const std::string& Objeto);
    // These getters take no arguments and return one piece each, so callers can use them as labels
    // or list entries.
    static std::string SolucionModificarAtributo();
    static std::string InconsistenciaEnlaceSobrante();
    static std::string InconsistenciaEnlacefaltante();
    static std::string InconsistenciaAtributoInconsistente();
    static std::string CrearEnlace();
    static std::string EliminarEnlace();
    static std::string eliminarObjeto();
    static std::string ModificarAtributo();
    static std::string DeshacerUltima();
    static std::string UnicaClaseAcrearEsAbstracta();
    static std::string NomasConexcionesEjecucion();
    static std::string nosepuedecambiarvaloratributo();
    static std::string Comboseleccionar();
    // "obj:Clase <rolOrigen> <-> <rolDestino> otraClase", the arrow heads only on navigable ends.
    static std::string MostrarAsociacion(const std::string& NombreObjeto, const std::string& ClaseObjeto,
                                         bool Esnavegableorigen, bool esNavegableDestino,
                                         const std::string& RolOrigen, const std::string& RolDestino,
                                         const std::string& otraClase);

    // Action kinds.
    static std::string TipoAccionCreacionObjeto();
    // Action kind names, one piece each.
    static std::string TipoAccionEliminacionObjeto();
    static std::string TipoAccionCreacionEnlace();
    static std::string TipoAccionEliminacionEnlace();
    static std::string TipoAccionCreacionObjAsociativo();
    static std::string TipoAccionEliminacionObjAsociativo();
    static std::string TipoAccionModificacionAtributo();

    // Panel popup captions.
    static std::string popupMenuClaseInstanciar();
    // Captions only. None of these takes an argument.
    static std::string popupMenuClasePropiedades();
    static std::string popupMenuObjetoAtributos();
    static std::string popupMenuObjetoEliminar();
    static std::string popupMenuEspacioIniciar();
    static std::string popupMenuEspacioDetener();
    static std::string popupMenuEspacioVaciar();
    static std::string popupMenuEspacioEliminar();
    static std::string popupmenuespaciosacarfoto();
    static std::string popupMenuEspacioPropiedades();
    static std::string popupMenuModeloRecompilar();
    static std::string popupMenuModeloInciarC();
    static std::string popupMenuModeloDetener();
    static std::string popupMenuModeloDocValidar();
    static std::string popupMenuModeloEliminar();
    static std::string popupMenuModeloPropiedades();
    static std::string popupmenuobjetorelacionDesvincular();

    // Element kind names.
    static std::string NombrePAquete();
    // Element kind names, one piece each.
    static std::string NombreClase();
    static std::string NombreAtributo();
    static std::string NombreAsociacion();
    static std::string NombreObjeto();
    static std::string NombreEnlace();
    static std::string NombreDiagrama();
    static std::string NombreEnumerador();

    // Validation and version labels.
    static std::string DescripcionvalidacionFacil();
    // Descriptions of the three rigour levels, kept apart from the level labels ValidadoporOrvex
    // uses.
    static std::string DescripcionValidacionMedia();
    static std::string DescripcionValidacionAlta();
    // A single piece with no arguments.
    static std::string validacionterminada();
    // RIGUROSIDAD 0, 1, 2 is low, medium, high; it is not looked at when validado is false.
    static std::string ValidadoporOrvex(bool validado, std::int32_t RIGUROSIDAD);
    // "Versión: n" on a model's diagrams, "Versión Modelo: n" on an object space's.
    static std::string Version(bool esModelo, std::int32_t version);

    // A single piece with no arguments.
    static std::string Si();
};

} // namespace orvex::messages
