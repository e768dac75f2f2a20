/*
 * Defines every user-visible text piece once, in a single X-macro list, and derives three things
 * from it: the Recurso enumeration, the entry count and, in the source file, the array of names
 * and default texts, so all three agree in order and length. Callers ask for a piece by Recurso
 * key through resourceString, which returns the override held by the current StringTable or else
 * the built-in default. A StringTable becomes current through a ScopedStringTable for as long as
 * that scope lives; otherwise one process-wide table is used. installOverrides, clearOverrides and
 * hasOverrides act on whichever table is current at the moment of the call, so a scope has to be
 * open before its table's texts are installed or read.
 */
#pragma once
// The add-in's string table: every fixed piece of every text the user sees, under a stable key, with its
// Spanish default. A language module replaces pieces by key name (installOverrides); everything else keeps
// the default. Short separators such as ">" or ", " are not here: they stay fixed in the code that uses them.
//
// Key scheme (the key's name is its identifier below, and is what a language module uses):
//   - a message builder of TMensaje without arguments: the builder's name (ClaseSinNombre, nombreAnalista,
//     espacioyaexiste, popupMenuClaseInstanciar, NombreClase, Si, ...);
//   - a builder with arguments: the builder's name, "_" and the piece's number in reading order, counting
//     only the pieces of the table (Fin_Compilacion_1 "Fin de compilación de: <", Fin_Compilacion_2
//     ">. Total Errores: ", ...); a builder that picks one of several texts names them instead
//     (ValidadoporOrvex_Baja, Version_Espacio, ...);
//   - host menu captions: "menu" and the caption (menuOrvexia, menuOpcionesCompilacion, ...);
//   - other messages of the add-in: "txt" and what they say (txtClaveNoEncontrada, ...);
//   - dialogs: the form's class name, "_" and the control or piece (TCompilar_Caption,
//     TCompilar_lblNombreModelo, TPropiedadesModelo_EstadoErroneo, ...).
// Keys are only ever added: a language module written for an older table keeps working.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::messages {

// The table. X(key, default text).
#define ORVEX_RESOURCE_STRINGS(X)                                                                            \
    /* Compiler diagnostics */                                                                               \
    X(Inicio_Compilacion_1, "Inicio de compilación de <")                                                    \
    X(Fin_Compilacion_1, "Fin de compilación de: <")                                                         \
    X(Fin_Compilacion_2, ">. Total Errores: ")                                                               \
    X(Fin_Compilacion_3, ". Total Avisos: ")                                                                 \
    X(compilacionabortada_1, "Fin de Compilación de: <")                                                     \
    X(compilacionabortada_2, "> Compilación interrumpida")                                                   \
    X(ClaseSinNombre, "La clase no tiene nombre especificado.")                                              \
    X(ElementoDesconocido_1, "El tipo del elemento: <")                                                      \
    X(ElementoDesconocido_2, "> es desconocido. Será ignorado.")                                             \
    X(EstereotipoDesconocido_1, "El estereotipo: <")                                                         \
    X(EstereotipoDesconocido_2, "> del elemento: <")                                                         \
    X(EstereotipoDesconocido_3, "> es desconocido. Será ignorado.")                                          \
    X(Multiplicidad_Faltante_1, "La multiplicidad de la asociación: <")                                      \
    X(Multiplicidad_Faltante_2, "> existente entre las clases: <")                                           \
    X(Multiplicidad_Faltante_3, "> y <")                                                                     \
    X(Multiplicidad_Faltante_4, "> en el término: <")                                                        \
    X(Multiplicidad_Faltante_5, ">, no está presente. Se asumirá:")                                          \
    X(multiplicidadIncorrrecta_1, "La multiplicidad de la asociación: <")                                    \
    X(multiplicidadIncorrrecta_2, "> existente entre las clases: <")                                         \
    X(multiplicidadIncorrrecta_3, "> y <")                                                                   \
    X(multiplicidadIncorrrecta_4, "> en el término: <")                                                      \
    X(multiplicidadIncorrrecta_5, ">, está mal formateada")                                                  \
    X(RelacionDesconocida_1, "La relación con nombre: <")                                                    \
    X(RelacionDesconocida_2, ">, entre los elementos: <")                                                    \
    X(RelacionDesconocida_3, "> y <")                                                                        \
    X(RelacionDesconocida_4,                                                                                 \
      ">. Será ignorada. Uno de los elementos esta fuera del alcance del modelo o de Orvex.")                \
    X(tiporelaciondesconocido_1, "La relación entre: <")                                                     \
    X(tiporelaciondesconocido_2, "> y <")                                                                    \
    X(tiporelaciondesconocido_3, "> es desconocida. Será Ignorada.")                                         \
    X(AutoHerencia_1, "La clase: <")                                                                         \
    X(AutoHerencia_2, "> posee una autoherencia.")                                                           \
    X(HerenciaCiclica_1, "Las clases: <")                                                                    \
    X(HerenciaCiclica_2, ">, poseen una herencia ciclica.")                                                  \
    X(ClaseNombreRepetido_1, "Existen 2 clases con el mismo nombre: ")                                       \
    X(TerminoErroneo_1, "Los valores de enumerador no pueden tener tipo.  ")                                 \
    X(tipoBasicoDesconocido_1, "El atributo: <")                                                             \
    X(tipoBasicoDesconocido_2, ">, contiene un tipo desconocido: ")                                          \
    X(SinTipo_1, "El tipo del atributo: <")                                                                  \
    X(SinTipo_2, ">, no está especificado.")                                                                 \
    X(RolFaltante_1, "El rol de la clase: <")                                                                \
    X(RolFaltante_2, ">, en la asociación entre las clases: <")                                              \
    X(RolFaltante_3, "> y <")                                                                                \
    X(RolFaltante_4, "> no está presente.")                                                                  \
    X(RolExistenete_1, "La clase: <")                                                                        \
    X(RolExistenete_2, ">, ya tiene una clase asociada con el rol: ")                                        \
    X(Roligual_1, "La auto-asociación <")                                                                    \
    X(Roligual_2, "> de la clase <")                                                                         \
    X(Roligual_3, "> tiene dos roles con el mismo nombre <")                                                 \
    X(Roligual_4, ">. En caso de auto-asociación, los nombres de los roles deben ser distintos")             \
    X(relacionSinnombre_1, "La relación entre las clases: <")                                                \
    X(relacionSinnombre_2, "> y <")                                                                          \
    X(relacionSinnombre_3, ">, no tiene nombre.")                                                            \
    X(sinnavegabilidad_1, "La navegabilidad de la relación entre las clases <")                              \
    X(sinnavegabilidad_2, "> y <")                                                                           \
    X(sinnavegabilidad_3, ">, no ha sido especificada. Se asume bidireccional.")                             \
    X(EnumeradorAbstracto_1, "La clase: <")                                                                  \
    X(EnumeradorAbstracto_2,                                                                                 \
      "> está especificada como enumerador y como abstracta. Un enumerador no puede ser abstracto.")         \
    X(EnumeradorAsociativo_1, "La clase: <")                                                                 \
    X(EnumeradorAsociativo_2,                                                                                \
      "> está especificada como enumerador y como clase asociativa. Un enumerador no "                      \
      "puede ser una clase asociativa.")                                                                     \
    X(EnumeradorSinNombre_1, "El atributo de tipo: <<enum>>")                                                \
    X(EnumeradorSinNombre_2, " en la clase: <")                                                              \
    X(EnumeradorSinNombre_3, "> no tiene nombre.")                                                           \
    X(ModeloConEseNombreExiste_1, "Ya existe un modelo con el mismo nombre: ")                               \
    X(HeredaA_1, "Hereda a ")                                                                                \
    /* Execution log */                                                                                      \
    X(ejecucioniniciada_1, "Inicio de Ejecución del Espacio de Objetos: <")                                  \
    X(ejecucionterminada_1, "Fin de Ejecución del Espacio de Objetos <")                                     \
    X(ejecucioncreacionobjeto_1, "Ejecutor: <")                                                              \
    X(ejecucioncreacionobjeto_2, ">. El objeto <")                                                           \
    X(ejecucioncreacionobjeto_3, "> creado")                                                                 \
    X(ejecucioneliminacionobjeto_1, "Ejecutor: <")                                                           \
    X(ejecucioneliminacionobjeto_2, ">. Objeto <")                                                           \
    X(ejecucioneliminacionobjeto_3, "> eliminado")                                                           \
    X(ejecucioncreacionenlace_1, "Ejecutor: <")                                                              \
    X(ejecucioncreacionenlace_2, ">. Enlace de asociación <")                                                \
    X(ejecucioncreacionenlace_3, "> entre los objetos <")                                                    \
    X(ejecucioncreacionenlace_4, "> y <")                                                                    \
    X(ejecucioncreacionenlace_5, "> con los roles <")                                                        \
    X(ejecucioncreacionenlace_6, "> y <")                                                                    \
    X(ejecucioncreacionenlace_7, "> creado")                                                                 \
    X(ejecucioneliminacionenlace_1, "Ejecutor: <")                                                           \
    X(ejecucioneliminacionenlace_2, ">. Enlace de asociación <")                                             \
    X(ejecucioneliminacionenlace_3, "> entre los objetos <")                                                 \
    X(ejecucioneliminacionenlace_4, "> y <")                                                                 \
    X(ejecucioneliminacionenlace_5, "> eliminado")                                                           \
    X(ejecucioncreacionobjetoasocaitivo_1, "Ejecutor: <")                                                    \
    X(ejecucioncreacionobjetoasocaitivo_2, ">. Instancia de la clase asociativa <")                          \
    X(ejecucioncreacionobjetoasocaitivo_3, "> creada entre los objetos <")                                   \
    X(ejecucioncreacionobjetoasocaitivo_4, "> y <")                                                          \
    X(ejecucioncreacionobjetoasocaitivo_5, ">. El nombre de la instancia es <")                              \
    X(ejecucioneliminacionobjetoasociativo_1, "Ejecutor: <")                                                 \
    X(ejecucioneliminacionobjetoasociativo_2, ">. Instancia de la clase asociativa <")                       \
    X(ejecucioneliminacionobjetoasociativo_3, "> entre los objetos <")                                       \
    X(ejecucioneliminacionobjetoasociativo_4, "> y <")                                                       \
    X(ejecucioneliminacionobjetoasociativo_5, "> eliminada.")                                                \
    X(ejecucionmodificacionatributo_1, "Ejecutor: <")                                                        \
    X(ejecucionmodificacionatributo_2, ">. El valor del atributo <")                                         \
    X(ejecucionmodificacionatributo_3, "> del objeto <")                                                     \
    X(ejecucionmodificacionatributo_4, "> ha sido modificado. Nuevo valor es <")                             \
    X(nombreAnalista, "Analista")                                                                            \
    X(espacioyaexiste, "Espacio Con ese Nombre Ya existe")                                                   \
    X(espacioyaexiste_1, "espacio con el Nombre")                                                            \
    X(espacioyaexiste_2, "Ya Existe")                                                                        \
    /* Problems and solutions */                                                                             \
    X(ProblemaEnlaceSobrante_1, "El objeto <")                                                               \
    X(ProblemaEnlaceSobrante_2, "> tiene :")                                                                 \
    X(ProblemaEnlaceSobrante_3, " enlaces de tipo <")                                                        \
    X(ProblemaEnlaceSobrante_4, "> (que vincula clases <")                                                   \
    X(ProblemaEnlaceSobrante_5, "> y <")                                                                     \
    X(ProblemaEnlaceSobrante_6, ">, con los roles <")                                                        \
    X(ProblemaEnlaceSobrante_7, "> y <")                                                                     \
    X(ProblemaEnlaceSobrante_8, ">) . La multiplicidad del rol <")                                           \
    X(ProblemaEnlaceSobrante_9, "> es <")                                                                    \
    X(ProblemaEnlaceSobrante_10, ">. Por lo tanto, este objeto tiene <")                                     \
    X(ProblemaEnlaceSobrante_11, "> enlaces sobrantes.")                                                     \
    X(ProblemaEnlaceFaltante_1, "El objeto <")                                                               \
    X(ProblemaEnlaceFaltante_2, "> tiene ")                                                                  \
    X(ProblemaEnlaceFaltante_3, " enlaces de tipo <")                                                        \
    X(ProblemaEnlaceFaltante_4, "> (que vincula clases <")                                                   \
    X(ProblemaEnlaceFaltante_5, "> y <")                                                                     \
    X(ProblemaEnlaceFaltante_6, ">, con los roles <")                                                        \
    X(ProblemaEnlaceFaltante_7, "> y <")                                                                     \
    X(ProblemaEnlaceFaltante_8, ">) . La multiplicidad del rol <")                                           \
    X(ProblemaEnlaceFaltante_9, "> es <")                                                                    \
    X(ProblemaEnlaceFaltante_10, ">. Por lo tanto, este objeto tiene <")                                     \
    X(ProblemaEnlaceFaltante_11, "> enlaces faltantes.")                                                     \
    X(ProblemaAtributoInconsistente_1, "El objeto <")                                                        \
    X(ProblemaAtributoInconsistente_2, "> tiene uno o más atributos mal formateados o inconsistentes.")      \
    X(solucionEliminarEnlaceSobrante_1, "Eliminar ")                                                         \
    X(solucionEliminarEnlaceSobrante_2, " enlaces de la asociación <")                                       \
    X(solucionEliminarEnlaceSobrante_3, "> entre el objeto <")                                               \
    X(solucionEliminarEnlaceSobrante_4, "> y otros objetos, instancias de la clase <")                       \
    X(SolucionCrearEnlaceFaltante_1, "Crear ")                                                               \
    X(SolucionCrearEnlaceFaltante_2, " enlaces de la asociación <")                                          \
    X(SolucionCrearEnlaceFaltante_3, "> entre el objeto <")                                                  \
    X(SolucionCrearEnlaceFaltante_4, "> y otros objetos, instancias de la clase <")                          \
    X(SolucionCrearEnlaceFaltante_5, ">. Si es necesario se pueden crear más instancias de la clase <")      \
    X(SolucionCrearEnlaceFaltante_6, "> para ser enlazadas con el Objeto Inconsistente")                     \
    X(solucionEliminarObjeto_1, "Eliminar el objeto <")                                                      \
    X(solucionEliminarObjeto_2,                                                                              \
      ">. Esta acción eliminará todos los enlaces existntes del objeto y potencialmente "                  \
      "causará otras inconsistencias.")                                                                      \
    X(SolucionModificarAtributo, "Modificar valores de los atributos inconsistentes.")                       \
    X(InconsistenciaEnlaceSobrante, "Enlace(s) sobrante(s)")                                                 \
    X(InconsistenciaEnlacefaltante, "Enlace(s) Faltante(s)")                                                 \
    X(InconsistenciaAtributoInconsistente, "Atributo(s) Inconsistente(s)")                                   \
    X(CrearEnlace, "Crear Enlace(s) Faltante(s)")                                                            \
    X(EliminarEnlace, "Eliminar Enlace(s) Sobrante(s)")                                                      \
    X(eliminarObjeto, "Eliminar Objeto Inconsistente")                                                       \
    X(ModificarAtributo, "Modificar Atributo(s)")                                                            \
    X(DeshacerUltima, "Deshacer Última Acción")                                                              \
    X(UnicaClaseAcrearEsAbstracta, "Sin clases concretas a instanciar")                                      \
    X(NomasConexcionesEjecucion, "No se pueden realizar mas conexiones")                                     \
    X(nosepuedecambiarvaloratributo, "No se puede Cambiar al valor solicitado")                              \
    X(Comboseleccionar, "--SELECCIONAR--")                                                                   \
    /* Action kinds */                                                                                       \
    X(TipoAccionCreacionObjeto, "Creación Objeto")                                                           \
    X(TipoAccionEliminacionObjeto, "Eliminación Objeto")                                                     \
    X(TipoAccionCreacionEnlace, "Creación Enlace")                                                           \
    X(TipoAccionEliminacionEnlace, "Eliminación Enlace")                                                     \
    X(TipoAccionCreacionObjAsociativo, "Creación Objeto Asociativo")                                         \
    X(TipoAccionEliminacionObjAsociativo, "Eliminación Objeto Asociativo")                                   \
    X(TipoAccionModificacionAtributo, "Modificación Atributo")                                               \
    /* Panel popup captions */                                                                               \
    X(popupMenuClaseInstanciar, "Instanciar")                                                                \
    X(popupMenuClasePropiedades, "Propiedades")                                                              \
    X(popupMenuObjetoAtributos, "Atributos")                                                                 \
    X(popupMenuObjetoEliminar, "Eliminar")                                                                   \
    X(popupMenuEspacioIniciar, "Iniciar Ejecución")                                                          \
    X(popupMenuEspacioDetener, "Detener Ejecución")                                                          \
    X(popupMenuEspacioVaciar, "Vaciar")                                                                      \
    X(popupMenuEspacioEliminar, "Eliminar")                                                                  \
    X(popupmenuespaciosacarfoto, "Sacar Foto")                                                               \
    X(popupMenuEspacioPropiedades, "Propiedades")                                                            \
    X(popupMenuModeloRecompilar, "Recompilar")                                                               \
    X(popupMenuModeloInciarC, "Iniciar Ejecucion")                                                           \
    X(popupMenuModeloDetener, "Detener Ejecución")                                                           \
    X(popupMenuModeloDocValidar, "Validar Documentación")                                                    \
    X(popupMenuModeloEliminar, "Eliminar")                                                                   \
    X(popupMenuModeloPropiedades, "Propiedades")                                                             \
    X(popupmenuobjetorelacionDesvincular, "Desvincular")                                                     \
    /* Element kind names */                                                                                 \
    X(NombrePAquete, "Paquete")                                                                              \
    X(NombreClase, "Clase")                                                                                  \
    X(NombreAtributo, "Atributo")                                                                            \
    X(NombreAsociacion, "Asociación")                                                                        \
    X(NombreObjeto, "Objeto")                                                                                \
    X(NombreEnlace, "Enlace")                                                                                \
    X(NombreDiagrama, "Diagrama")                                                                            \
    X(NombreEnumerador, "Enumerador")                                                                        \
    /* Validation and version labels */                                                                      \
    X(DescripcionvalidacionFacil, "Se exige especificación de los paquetes y los diagramas.")                \
    X(DescripcionValidacionMedia,                                                                            \
      "Se exige especificación de los paquetes, clases, asociaciones y diagramas (de clases y objetos)")     \
    X(DescripcionValidacionAlta,                                                                             \
      "Se exige especificación de los paquetes, clases, asociaciones y diagramas (de "                      \
      "clases y objetos), atributos de las clases, objetos y enlaces")                                       \
    X(validacionterminada, "Validación Terminada con Exito")                                                 \
    X(ValidadoporOrvex_Validado, "VALIDADO, Rigurosidad: ")                                                  \
    X(ValidadoporOrvex_Baja, "baja")                                                                         \
    X(ValidadoporOrvex_Media, "media")                                                                       \
    X(ValidadoporOrvex_Alta, "alta")                                                                         \
    X(ValidadoporOrvex_NoValidado, "NO VALIDADO")                                                            \
    X(Version_Modelo, "Versión: ")                                                                           \
    X(Version_Espacio, "Versión Modelo: ")                                                                   \
    X(Si, "Si")                                                                                              \
    /* Host menu captions */                                                                                 \
    X(menuOrvexia, "-&Orvexia")                                                                              \
    X(menuCompilacion, "-&Compilación")                                                                      \
    X(menuEjecucion, "-&Ejecución")                                                                          \
    X(menuDocumentacion, "-&Documentación")                                                                  \
    X(menuAyuda, "-&Ayuda")                                                                                  \
    X(menuNuevaCompilacion, "Nueva Compilacion...")                                                          \
    X(menuRecompilar, "Recompilar...")                                                                       \
    X(menuCompilarUltimo, "Compilar último")                                                                 \
    X(menuOpcionesCompilacion, "Opciones...")                                                                \
    X(menuIniciar, "Iniciar...")                                                                             \
    X(menuDetener, "Detener")                                                                                \
    X(menuCrearObjeto, "Crear Objeto")                                                                       \
    X(menuEliminarObjeto, "Eliminar Objeto")                                                                 \
    X(menuEliminarEnlace, "Eliminar Enlace")                                                                 \
    X(menuModificarAtributos, "Modificar Atributos")                                                         \
    X(menuSacarFoto, "Sacar Foto")                                                                           \
    X(menuOpcionesEjecucion, "Opciones...")                                                                  \
    X(menuValidacion, "Validación...")                                                                       \
    X(menuAcercaDe, "Acerca de Orvex...")                                                                    \
    X(menuAyudaContenido, "Ayuda...")                                                                        \
    /* Other messages of the add-in */                                                                       \
    X(txtPanelControl, "Panel de Control de ORVEX")                                                          \
    X(txtVersionEANoFunciona,                                                                                \
      "Estimado Usuario Lamentamos informarle que su version de EA No Funciona con Orvex")                   \
    X(txtIdNoEncontrado, "id no encontrado")                                                                 \
    X(txtErrorCambiarDeEstado, "error al cambiar de estado")                                                 \
    X(txtErrorCambiarDelEstado, "error al cambiar del estado")                                               \
    X(txtActividadNoActualizable, "a ocurrido un error, la actividad no es actualizable")                    \
    X(txtClaveNoEncontrada, "clave no encontrada")                                                           \
    X(txtEstadoCompilado, "COMPILADO")                                                                       \
    X(txtEstadoErroneo, "ERRONEO")                                                                           \
    /* Compile dialog */                                                                                     \
    X(TCompilar_Caption, "Compilar Paquete")                                                                 \
    X(TCompilar_lblPaqueteRaiz, "Paquete Raíz:")                                                             \
    X(TCompilar_lblNombreModelo, "Nombre Modelo:")                                                           \
    X(TCompilar_Compilar, "Compilar")                                                                        \
    X(TCompilar_Cancelar, "Cancelar")                                                                        \
    X(TCompilar_Ayuda, "Ayuda")                                                                              \
    /* Compiler options dialog */                                                                            \
    X(Topciones_Compilador_Caption, "Opciones Compilación")                                                  \
    X(Topciones_Compilador_grpGenerales, "Opciones Generales")                                               \
    X(Topciones_Compilador_chkElementosDesconocidos, "Notificar Elementos Desconocidos")                     \
    X(Topciones_Compilador_chkEstereotiposDesconocidos, "Notificar Estereotipos Desconocidos")               \
    X(Topciones_Compilador_grpClase, "Opciones Clase")                                                       \
    X(Topciones_Compilador_chkElementosInternos, "Notificar Elementos Internos de Clases ")                  \
    X(Topciones_Compilador_lblEstereotipoEnum, "Estereotipo de los Enumeradores:")                           \
    X(Topciones_Compilador_grpRelaciones, "Opciones De Relaciones")                                          \
    X(Topciones_Compilador_chkRelacionesDesconocidas, "Notificar Relación Desconocida")                      \
    X(Topciones_Compilador_chkMultiplicidadFaltante, "Notificar Multiplicidad Faltante")                     \
    X(Topciones_Compilador_chkAsociacionesSinNombre, "Notificar Asociaciones Sin Nombre")                    \
    X(Topciones_Compilador_chkNavegabilidadFaltante, "Notificar Navegabilidad Faltante")                     \
    X(Topciones_Compilador_lblMultiplicidad, "Multiplicidad Predeterminada:")                                \
    X(Topciones_Compilador_Guardar, "Guardar")                                                               \
    X(Topciones_Compilador_Cancelar, "Cancelar")                                                             \
    X(Topciones_Compilador_Ayuda, "Ayuda")                                                                   \
    /* Model properties dialog */                                                                            \
    X(TPropiedadesModelo_Caption, "Propiedades Modelo de Clases")                                            \
    X(TPropiedadesModelo_lblNombre, "Nombre:")                                                               \
    X(TPropiedadesModelo_lblEstado, "Estado:")                                                               \
    X(TPropiedadesModelo_lblVersion, "Versión Compilación:")                                                 \
    X(TPropiedadesModelo_lblValidado, "Validado:")                                                           \
    X(TPropiedadesModelo_lblPaqueteRaiz, "Paquete Raíz:")                                                    \
    X(TPropiedadesModelo_Guardar, "Guardar")                                                                 \
    X(TPropiedadesModelo_Cerrar, "Cancelar")                                                                 \
    X(TPropiedadesModelo_Ayuda, "Ayuda")                                                                     \
    X(TPropiedadesModelo_EstadoErroneo, "Erroneo")                                                           \
    X(TPropiedadesModelo_EstadoEnEjecucion, "En Ejecucion")                                                  \
    X(TPropiedadesModelo_EstadoCompilado, "Compilado")                                                       \
    /* Class properties dialog */                                                                            \
    X(TDetallesClase_Caption, "Propiedades Clase")                                                           \
    X(TDetallesClase_grpDatosGenerales, "Datos Generales")                                                   \
    X(TDetallesClase_lblNombreClase, "Nombre Clase:")                                                        \
    X(TDetallesClase_lblUbicacion, "Ubicación:")                                                             \
    X(TDetallesClase_colCaracteristica, "Caracterísiticas Especiales:")                                      \
    X(TDetallesClase_colValor, "Valor:")                                                                     \
    X(TDetallesClase_Abstracta, "Abstracta")                                                                 \
    X(TDetallesClase_Asociativa, "Asociativa")                                                               \
    X(TDetallesClase_Enumerador, "Enumerador")                                                               \
    X(TDetallesClase_No, "No")                                                                               \
    X(TDetallesClase_grpHerencias, "Herencias")                                                              \
    X(TDetallesClase_lblSuperClases, "Super Clases:")                                                        \
    X(TDetallesClase_lblSubClases, "Sub Clases:")                                                            \
    X(TDetallesClase_grpAtributos, "Atributos")                                                              \
    X(TDetallesClase_colNombreAtributo, "Nombre:")                                                           \
    X(TDetallesClase_colTipoAtributo, "Tipo:")                                                               \
    X(TDetallesClase_TipoEnum, "<Enum> ")                                                                    \
    X(TDetallesClase_grpRelaciones, "Relaciones")                                                            \
    X(TDetallesClase_colClaseAsociada, "Clase Asociada:")                                                    \
    X(TDetallesClase_colNavegable, "Navegable:")                                                             \
    X(TDetallesClase_Cerrar, "Cerrar")                                                                       \
    X(TDetallesClase_Ayuda, "Ayuda")                                                                         \
    /* Enumeration properties dialog */                                                                      \
    X(TDetallesEnum_Caption, "Propiedades Enum")                                                             \
    X(TDetallesEnum_grpDatosGenerales, "Datos Generales")                                                    \
    X(TDetallesEnum_lblNombreEnum, "Nombre Enum:")                                                           \
    X(TDetallesEnum_lblUbicacion, "Ubicación:")                                                              \
    X(TDetallesEnum_colCaracteristica, "Características Especiales:")                                        \
    X(TDetallesEnum_colValor, "Valor:")                                                                      \
    X(TDetallesEnum_Enumerador, "Enumerador")                                                                \
    X(TDetallesEnum_No, "No")                                                                                \
    X(TDetallesEnum_grpValores, "Valores")                                                                   \
    X(TDetallesEnum_colNombre, "Nombre")                                                                     \
    X(TDetallesEnum_Cerrar, "Cerrar")                                                                        \
    X(TDetallesEnum_Ayuda, "Ayuda")                                                                          \
    /* Panel state and host package names */                                                                 \
    X(txtEstadoEnEjecucion, "ENEJECUCION")                                                                   \
    X(txtSecuencias, "Secuencias")                                                                           \
    /* Sequence diagram words */                                                                             \
    X(Secuencia_vincular, "vincular(")                                                                       \
    X(Secuencia_crear, "crear")                                                                              \
    X(Secuencia_modificar, "modificar(")                                                                     \
    X(Secuencia_nombre, "nombre")                                                                            \
    X(Secuencia_desvincular, "desvincular(")                                                                 \
    X(Secuencia_eliminar, "eliminar")                                                                        \
    X(Secuencia_Diagrama, "Diagrama:")                                                                       \
    /* About box */                                                                                          \
    X(TAcercade_Caption, "Acerca de Orvexia")                                                                \
    X(TAcercade_Subtitulo, "for Enterprise Architect")                                                       \
    X(TAcercade_lblFecha, "Fecha:")                                                                          \
    X(TAcercade_lblCompilacion, "Compilación:")                                                              \
    X(TAcercade_Cerrar, "Cerrar")                                                                            \
    X(TAcercade_Banner, "Orvex: modelos de clases que se ejecutan")                                          \
    X(TAcercade_Autor, "Hecho por el equipo de Orvex")                                                       \
    X(TAcercade_lnkSitio, "Sitio web de Orvex")                                                              \
    X(TAcercade_lnkDocumentacion, "Documentación en línea")                                                  \
    /* Execution dialog */                                                                                   \
    X(TEjecutar_Caption, "Iniciar Ejecución de Modelo de Clases")                                            \
    X(TEjecutar_grpModelo, "Modelo De Clases")                                                               \
    X(TEjecutar_lblNombreModelo, "Nombre :")                                                                 \
    X(TEjecutar_lblPaqueteRaiz, "Paquete Raíz:")                                                             \
    X(TEjecutar_grpEspacio, "Espacio De Objetos")                                                            \
    X(TEjecutar_lblEspacio, "Nombre:")                                                                       \
    X(TEjecutar_Nuevo, "Nuevo...")                                                                           \
    X(TEjecutar_chkPredeterminado, "Guardar Como Espacio de Objetos Predeterminado")                         \
    X(TEjecutar_Ejecutar, "Ejecutar")                                                                        \
    X(TEjecutar_Cancelar, "Cancelar")                                                                        \
    X(TEjecutar_Ayuda, "Ayuda")                                                                              \
    X(TEjecutar_ErrorCrearPaquete, "Error al tratar de crear el Paquete para el Espacio de Objetos")         \
    /* Space creation dialog */                                                                              \
    X(TcrearEspacio_Caption, "Crear Nuevo Espacio")                                                          \
    X(TcrearEspacio_lblNombre, "Nombre :")                                                                   \
    X(TcrearEspacio_lblPaquete, "Paquete:")                                                                  \
    X(TcrearEspacio_Examinar, "...")                                                                         \
    X(TcrearEspacio_lblDiagrama, "Diagrama :")                                                               \
    X(TcrearEspacio_Nuevo, "Nuevo...")                                                                       \
    X(TcrearEspacio_Aceptar, "Aceptar")                                                                      \
    X(TcrearEspacio_Cancelar, "Cancelar")                                                                    \
    X(TcrearEspacio_Ayuda, "Ayuda")                                                                          \
    X(TcrearEspacio_ErrorPaquetes, "Error al trabajar con Paquetes dentro de EA")                            \
    /* Package chooser */                                                                                    \
    X(TfrmPackageExplorer_Caption, "Seleccionar Paquete")                                                    \
    X(TfrmPackageExplorer_OK, "OK")                                                                          \
    X(TfrmPackageExplorer_Cancel, "Cancel")                                                                  \
    X(TfrmPackageExplorer_Nuevo, "Nuevo")                                                                    \
    /* New diagram dialog */                                                                                 \
    X(TForm6_Caption, "Nuevo Diagrama")                                                                      \
    X(TForm6_lblNombre, "Nombre:")                                                                           \
    X(TForm6_Aceptar, "Aceptar")                                                                             \
    X(TForm6_Cancelar, "Cancelar")                                                                           \
    /* Object space properties dialog */                                                                     \
    X(TpropiedadesEspacio_Caption, "Propiedades Espacio Objetos")                                            \
    X(TpropiedadesEspacio_lblNombre, "Nombre:")                                                              \
    X(TpropiedadesEspacio_lblEstado, "Estado:")                                                              \
    X(TpropiedadesEspacio_lblValidado, "Validado:")                                                          \
    X(TpropiedadesEspacio_lblPaqueteRaiz, "Paquete Raíz:")                                                   \
    X(TpropiedadesEspacio_grpDiagrama, "Diagrama Actual")                                                    \
    X(TpropiedadesEspacio_lblDiagrama, "Nombre:")                                                            \
    X(TpropiedadesEspacio_Nuevo, "Nuevo...")                                                                 \
    X(TpropiedadesEspacio_Abrir, "Abrir")                                                                    \
    X(TpropiedadesEspacio_Guardar, "Guardar")                                                                \
    X(TpropiedadesEspacio_Cancelar, "Cancelar")                                                              \
    X(TpropiedadesEspacio_Ayuda, "Ayuda")                                                                    \
    X(TpropiedadesEspacio_EstadoEjecutandose, "EJECUTANDOSE")                                                \
    X(TpropiedadesEspacio_EstadoDetenido, "DETENIDO")                                                        \
    /* Execution options dialog */                                                                           \
    X(TopcionesEjecucion_Caption, "Opciones Ejecución")                                                      \
    X(TopcionesEjecucion_grpEspacio, "Espacio Objetos")                                                      \
    X(TopcionesEjecucion_chkVaciar, "Vaciar el espacio al re-ejecutar")                                      \
    X(TopcionesEjecucion_grpClaseAsociativa, "Instanciación Clase Asociativa")                               \
    X(TopcionesEjecucion_lblColor, "Color de Borde y Enlaces:")                                              \
    X(TopcionesEjecucion_Guardar, "Guardar")                                                                 \
    X(TopcionesEjecucion_Cancelar, "Cancelar")                                                               \
    X(TopcionesEjecucion_Ayuda, "Ayuda")                                                                     \
    /* Object attribute editor and date picker */                                                            \
    X(TDatosClase_Caption, "Modificar Atributo(s)")                                                          \
    X(TDatosClase_lblNombreObjeto, "Nombre Objeto:")                                                         \
    X(TDatosClase_colAtributo, "Atributo (Tipo):")                                                           \
    X(TDatosClase_colValor, "Valor:")                                                                        \
    X(TDatosClase_Guardar, "Guardar")                                                                        \
    X(TDatosClase_Cancelar, "Cancelar")                                                                      \
    X(TDatosClase_Ayuda, "Ayuda")                                                                            \
    X(TTomadorCalendario_Caption, "Seleccionar Fecha")                                                       \
    X(TTomadorCalendario_Aceptar, "Aceptar")                                                                 \
    X(TTomadorCalendario_Cancelar, "Cancelar")                                                               \
    /* Problem diagnosis dialog */                                                                           \
    X(TresolverProblema_Caption, "Diagnóstico de Inconsistencias")                                           \
    X(TresolverProblema_lblObjeto, "Objeto :")                                                               \
    X(TresolverProblema_grpInconsistencias, "Inconsistencias")                                               \
    X(TresolverProblema_colTipo, "Tipo")                                                                     \
    X(TresolverProblema_lblDescripcionInconsistencia, "Descripción de la Inconsistencia:")                   \
    X(TresolverProblema_grpSolucion, "Solución")                                                             \
    X(TresolverProblema_lblSeleccionar, "Seleccionar:")                                                      \
    X(TresolverProblema_Solucionar, "Solucionar...")                                                         \
    X(TresolverProblema_lblDescripcionSolucion, "Descripción de la Solución:")                               \
    X(TresolverProblema_Cerrar, "Cerrar")                                                                    \
    X(TresolverProblema_Ayuda, "Ayuda")                                                                      \
    X(TresolverProblema_Eliminado, "Eliminado")                                                              \
    X(TresolverProblema_EnlaceSobrante, "Enlace Sobrante")                                                   \
    X(TresolverProblema_EnlaceFaltante, "Enlace Faltante")                                                   \
    /* Resolution dialogs: the layout they share */                                                          \
    X(Resolucion_grpInconsistencia, "Inconsistencia")                                                        \
    X(Resolucion_lblObjeto, "Objeto:")                                                                       \
    X(Resolucion_lblTipoInconsistencia, "Tipo:")                                                             \
    X(Resolucion_grpResolucion, "Resolución:")                                                               \
    X(Resolucion_lblTipoSolucion, "Tipo:")                                                                   \
    X(Resolucion_lblDescripcion, "Descripción de la Solución:")                                              \
    X(Resolucion_Resolver, "Resolver")                                                                       \
    X(Resolucion_Cancelar, "Cancelar")                                                                       \
    X(Resolucion_Ayuda, "Ayuda")                                                                             \
    /* Resolution dialogs */                                                                                 \
    X(Ttresenlacesobr_Caption, "Eliminar Enlaces Sobrantes")                                                 \
    X(Ttresenlacesobr_lblAsociacion, "Asociación:")                                                          \
    X(Ttresenlacesobr_lblEnlaces, "Seleccionar Enlaces a Eliminar")                                          \
    X(Ttresenlacesobr_colObjetoClase, "Objeto:Clase")                                                        \
    X(TEliminarObjetoDia_Caption, "Eliminar Objeto Inconsistente")                                           \
    X(TCrearEnlaceDia_Caption, "Crear Enlace Faltante")                                                      \
    X(TCrearEnlaceDia_lblAsociacion, "Asociación:")                                                          \
    X(TCrearEnlaceDia_lblEnlaces, "Seleccionar Enlaces a Crear:")                                            \
    X(TCrearEnlaceDia_colObjetoClase, "Objeto:Clase")                                                        \
    X(TCrearEnlaceDia_CrearObjeto, "Crear Objeto")                                                           \
    X(TModificarAtributo_Caption, "Modificar Atributos Inconsistentes")                                      \
    X(TModificarAtributo_lblAtributos, "Modificar Atributos (Editar la Columna Valor):")                     \
    X(TModificarAtributo_colValor, "Valor")                                                                  \
    X(TModificarAtributo_colNombre, "Nombre")                                                                \
    X(TModificarAtributo_colTipo, "Tipo")                                                                    \
    X(TCrearClaseDia_Caption, "Seleccionar Clase")                                                           \
    X(TCrearClaseDia_lblNombre, "Nombre:")                                                                   \
    X(TCrearClaseDia_Aceptar, "Aceptar")                                                                     \
    X(TCrearClaseDia_Cancelar, "Cancelar")                                                                   \
    X(TEscogerObjetos_Caption, "Escoger Objetos")                                                            \
    X(TEscogerObjetos_lblClaseAsociativa, "Clase Asociativa:")                                               \
    X(TEscogerObjetos_lblOrigen, "Origen")                                                                   \
    X(TEscogerObjetos_lblDestino, "Destino")                                                                 \
    X(TEscogerObjetos_colId, "Id")                                                                           \
    X(TEscogerObjetos_colObjetoClase, "Objeto:Clase")                                                        \
    X(TEscogerObjetos_Aceptar, "Aceptar")                                                                    \
    X(TEscogerObjetos_Cancelar, "Cancelar")                                                                  \
    X(TEscogerObjetos_Ayuda, "Ayuda")                                                                        \
    /* Activity log dialog */                                                                                \
    X(TDialogoAcciones_Caption, "Dialogo de  Acciones")                                                      \
    X(TDialogoAcciones_lblAcciones, "Acciones:")                                                             \
    X(TDialogoAcciones_lblObjetosAfectados, "Objetos Afectados:")                                            \
    X(TDialogoAcciones_colId, "Id")                                                                          \
    X(TDialogoAcciones_colObjetoClase, "Objeto:Clase")                                                       \
    X(TDialogoAcciones_DeshacerUltima, "Deshacer Última")                                                    \
    X(TDialogoAcciones_Diagnosticar, "Diagnosticar...")                                                      \
    X(TDialogoAcciones_grpDetalles, "Detalles Acción")                                                       \
    X(TDialogoAcciones_lblTipo, "Tipo:")                                                                     \
    X(TDialogoAcciones_lblEstado, "Estado:")                                                                 \
    X(TDialogoAcciones_lblParametros, "Parámetros:")                                                         \
    X(TDialogoAcciones_colParamId, "Id")                                                                     \
    X(TDialogoAcciones_colParamTipo, "Tipo")                                                                 \
    X(TDialogoAcciones_colParamNombre, "Nombre")                                                             \
    X(TDialogoAcciones_Actualizar, "Actualizar")                                                             \
    X(TDialogoAcciones_Cancelar, "Cancelar")                                                                 \
    X(TDialogoAcciones_Ayuda, "Ayuda")                                                                       \
    X(TDialogoAcciones_RaizActividad, "Actividad en Ejecución")                                              \
    X(TDialogoAcciones_Consistente, "Consistente")                                                           \
    X(TDialogoAcciones_Inconsistente, "Inconsistente")                                                       \
    X(TDialogoAcciones_ParamObjeto, "Objeto")                                                                \
    X(TDialogoAcciones_ParamAsociacion, "Asociacion")                                                        \
    X(TDialogoAcciones_ParamEnlace, "Enlace")                                                                \
    X(TDialogoAcciones_ParamClase, "Clase")                                                                  \
    X(TDialogoAcciones_ParamClaseAsociativa, "Clase Asociativa")                                             \
    X(TDialogoAcciones_ParamInstanciaAsociativa, "Inst. Clase Asoc.")                                        \
    X(TDialogoAcciones_ParamAtributo, "Atributo")                                                            \
    /* Snapshot dialog */                                                                                    \
    X(Tdatosfoto_Caption, "Sacar Foto de Ejecución")                                                         \
    X(Tdatosfoto_Linea1, "Presione Ok. para generar y guardar una copia del diagrama de objetos")            \
    X(Tdatosfoto_Linea2, "actual. Este diagrama será referenciado desde el diagrama de secuencia")           \
    X(Tdatosfoto_Linea3, "de esta sesión de ejecución.")                                                     \
    X(Tdatosfoto_grpDatos, "Datos Diagrama Objetos")                                                         \
    X(Tdatosfoto_lblNombre, "Nombre:")                                                                       \
    X(Tdatosfoto_lblDescripcion, "Descripción:")                                                             \
    X(Tdatosfoto_Aceptar, "Aceptar")                                                                         \
    X(Tdatosfoto_Cancelar, "Cancelar")                                                                       \
    X(Tdatosfoto_Ayuda, "Ayuda")                                                                             \
    /* Sequence diagram dialogs */                                                                           \
    X(TconfirmarSecuencia_Caption, "Generación Diagrama Secuencia")                                          \
    X(TconfirmarSecuencia_Pregunta, "Desea Generar un Diagrama de Secuencia para esta Sesión?")              \
    X(TconfirmarSecuencia_Si, "Si")                                                                          \
    X(TconfirmarSecuencia_No, "No")                                                                          \
    X(TconfirmarSecuencia_Cancelar, "Cancelar")                                                              \
    X(TconfirmarSecuencia_Ayuda, "Ayuda")                                                                    \
    X(TGenerarDiagramaSecuencia_Caption, "Generación Diagrama Secuencia")                                    \
    X(TGenerarDiagramaSecuencia_grpDatos, "Datos de sesión de ejecución")                                    \
    X(TGenerarDiagramaSecuencia_lblNombre, "Nombre:")                                                        \
    X(TGenerarDiagramaSecuencia_lblDescripcion, "Descripción:")                                              \
    X(TGenerarDiagramaSecuencia_Aceptar, "Aceptar")                                                          \
    X(TGenerarDiagramaSecuencia_Cancelar, "Cancelar")                                                        \
    X(TGenerarDiagramaSecuencia_Ayuda, "Ayuda")                                                              \
    /* Documentation validation window */                                                                    \
    X(TfrmValidarDoc_Caption, "Validar Documentación")                                                       \
    X(TfrmValidarDoc_grpModelo, "Modelo de Clases")                                                          \
    X(TfrmValidarDoc_lblNombre, "Nombre :")                                                                  \
    X(TfrmValidarDoc_lblPaqueteRaiz, "Paquete Raíz:")                                                        \
    X(TfrmValidarDoc_lblEspacios, "Espacios de Objetos:")                                                    \
    X(TfrmValidarDoc_colNombre, "Nombre")                                                                    \
    X(TfrmValidarDoc_grpValidacion, "Validación de Documentación")                                           \
    X(TfrmValidarDoc_lblRigurosidad, "Rigurosidad:")                                                         \
    X(TfrmValidarDoc_Baja, "Baja")                                                                           \
    X(TfrmValidarDoc_Mediana, "Mediana")                                                                     \
    X(TfrmValidarDoc_Alta, "Alta")                                                                           \
    X(TfrmValidarDoc_lblFaltantes, "Especificaciones Faltantes:")                                            \
    X(TfrmValidarDoc_colElemento, "Elemento")                                                                \
    X(TfrmValidarDoc_colTipo, "Tipo")                                                                        \
    X(TfrmValidarDoc_colUbicacion, "Ubicación")                                                              \
    X(TfrmValidarDoc_Ubicar, "Ubicar")                                                                       \
    X(TfrmValidarDoc_Validar, "Validar")                                                                     \
    X(TfrmValidarDoc_Cerrar, "Cerrar")                                                                       \
    X(TfrmValidarDoc_Ayuda, "Ayuda")

// Keys number from 0 in table order with no gaps, because the enumerators take their implicit
// values from the same list: Inicio_Compilacion_1 is 0, Fin_Compilacion_1 is 1 and
// Fin_Compilacion_2 is 2. The source file relies on this to use a key's value directly as its
// index into the entry array and into every override table. An entry inserted anywhere but at the
// end shifts the value of every later key, so anything kept outside the process should store the
// key's name, which resourceKeyByName maps back, and not its number.
enum class Recurso : std::int32_t {
// Keeps only each entry's identifier and drops its text; the comma after the last enumerator is
// allowed in an enumeration. The helper is undefined right after its single use, so the count
// below and the source file can define their own helpers without clashing with it.
#define ORVEX_RESOURCE_ENUM(key, text) key,
    // A key that appears twice in the list fails to compile here as a redeclared enumerator, so
    // every name in the table is unique and the name map in the source file never meets a
    // duplicate.
    ORVEX_RESOURCE_STRINGS(ORVEX_RESOURCE_ENUM)
#undef ORVEX_RESOURCE_ENUM
};

// Each entry expands to +1 after the leading 0, so a list of three entries would give 0 +1 +1 +1 =
// 3. The count therefore equals the number of enumerators and is one past the largest key value.
// It sizes the entry array and every override table, and it is the bound each lookup checks a
// key's index against before reading.
inline constexpr std::size_t kRecursoCount = 0
#define ORVEX_RESOURCE_COUNT(key, text) +1
    ORVEX_RESOURCE_STRINGS(ORVEX_RESOURCE_COUNT)
#undef ORVEX_RESOURCE_COUNT
    ;

// One row of the table as the source file stores it: the key, its name and its default text. All
// three members are trivially copyable, so the whole array of rows is built at compile time. Both
// views point at string literals from the list, which live for the whole program, so the rows and
// the views handed out by resourceTable, resourceName and defaultResourceString stay valid after
// any call returns.
struct RecursoEntry {
    // Equal to the row's position in the table, so a row is found by key through indexing rather
    // than a search.
    Recurso key;
    // Made by stringizing the identifier in the source file, so it matches the enumerator's
    // spelling exactly, letter case included; resourceKeyByName compares against it as-is, with no
    // trimming or case folding.
    std::string_view name;        // the stable key name a language module uses
    // Pieces are joined to runtime values by the code that uses them, so leading and trailing
    // spaces and the angle brackets belong to the piece itself: Fin_Compilacion_1 ends in "<" and
    // Fin_Compilacion_2 begins with ">", and the value written between them is framed by both. A
    // language module that replaces one of these pieces replaces its separators too, since the
    // whole text is swapped.
    std::string_view defaultText; // the Spanish text built into the add-in
};

// Every entry, in table order.
const std::vector<RecursoEntry>& resourceTable();

// The text in use: the installed language module's text for the key, else the Spanish default.
std::string resourceString(Recurso key);
// The built-in Spanish text, whatever is installed.
std::string_view defaultResourceString(Recurso key);
// Gives the stringized identifier of the key, such as "Si" for Recurso::Si, which is the name a
// language module uses; resourceKeyByName maps it back to the same key. A value outside the table
// gives an empty view rather than failing, and a returned view stays valid for the life of the
// program.
std::string_view resourceName(Recurso key);
// The key with this exact name (case counts), if any.
std::optional<Recurso> resourceKeyByName(std::string_view name);

// The texts of a language module that replace built-in ones, by key. resourceString reads the current table:
// the one made current by the innermost ScopedStringTable (each controller makes its own current while it
// runs), else the process-wide one.
class StringTable {
public:
    // Starts with kRecursoCount empty slots and no overrides flagged, so until something is
    // installed every key reads as its built-in default.
    StringTable();
    // A table has to outlive every ScopedStringTable made for it, since the scope keeps only its
    // address and all current lookups follow that address until the scope ends.
    ~StringTable();
    // With the copy operations deleted and a destructor declared, the compiler generates no move
    // operations either, so a table can be neither copied nor moved and the address a
    // ScopedStringTable records stays fixed for the table's whole lifetime.
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

private:
    // The source file's access struct is the only code granted the two fields below; it reads and
    // writes them on behalf of resourceString, installOverrides, clearOverrides and hasOverrides,
    // and no public member of this class exposes them.
    friend struct StringTableAccess;
    // Holds kRecursoCount slots from construction on, and installOverrides and clearOverrides both
    // keep that size, so indexing by a checked key is always in range. A slot holding an empty
    // string still counts as an override: resourceString returns the empty text, not the default.
    std::vector<std::optional<std::string>> texts_; // by key index; empty slots use the default
    // Set by installOverrides to whether at least one of the module's names matched a key, and
    // reset by clearOverrides; it is never recomputed from the slots. Installing {"Si": "Si"} sets
    // it even though the text equals the default, while installing a module whose names are all
    // unknown leaves it false.
    bool any_ = false;
};

// Makes a table current for the duration of a block. The constructor records which table was
// current before, null standing for the process-wide one, and points lookups at the given table;
// the destructor puts the recorded one back. Scopes nest: with scope A open and then scope B,
// lookups use B's table, after B ends they use A's, and after A ends the process-wide table is
// current again.
class ScopedStringTable {
public:
    // Takes effect at once for every call to resourceString, installOverrides, clearOverrides and
    // hasOverrides in the process, not only for calls made near this object, because the current
    // table is held in one namespace-scope pointer.
    explicit ScopedStringTable(StringTable& table);
    // Restores the pointer seen at construction rather than popping a stack, so scopes must end in
    // the reverse order of their creation, as automatic objects in nested blocks do; otherwise a
    // table whose scope has already ended could become current again.
    ~ScopedStringTable();
    // Copying is deleted so that exactly one object restores each recorded pointer; as with
    // StringTable, the declared destructor and deleted copy mean no move operations are generated
    // either.
    ScopedStringTable(const ScopedStringTable&) = delete;
    ScopedStringTable& operator=(const ScopedStringTable&) = delete;

private:
    // The table that was current when this scope began, or nullptr when the process-wide table
    // was; written once in the constructor and put back in the destructor.
    StringTable* previous_;
};

// Installs a language module's texts in the current table, keyed by key name, replacing any module installed
// there before (keys the new module does not have go back to their defaults). Names that are no key are
// ignored and returned, in name order, so the loader can tell the user which entries of the module are stale.
std::vector<std::string> installOverrides(const std::map<std::string, std::string>& overrides);
// The current table back to the built-in Spanish texts.
void clearOverrides();
// Reads the flag of the current table, so it answers for whichever scope is open at the call. True
// means the last installOverrides on that table matched at least one key, not that any text
// differs from its default; it is false for a new table, after clearOverrides, and after
// installing a module with no known names.
bool hasOverrides();

} // namespace orvex::messages
