// Every message builder against the exact text the user must see, and the edge cases of the builders.
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using orvex::messages::TMensaje;

// One row of the table. The builder call is held as a deferred call, so it runs inside the test
// body after SetUp has cleared any overrides, not when the table is first built.
struct Caso {
    // This label is printed with a failing comparison, so the report names the row that gave the
    // wrong text. The two espacioyaexiste rows differ only by this label.
    const char* nombre;
    std::function<std::string()> construir;
    // Each text is compared byte for byte. Spacing, accents, missing spaces and punctuation in
    // these strings are all part of what each builder must produce.
    std::string esperado;
};

// Every test here reads text that installed overrides can replace, so the fixture resets the
// overrides both before and after each test.
class TMensajeTest : public ::testing::Test {
protected:
    // Clearing first means that an override left by an earlier test cannot change the Spanish
    // texts expected below.
    void SetUp() override { orvex::messages::clearOverrides(); }
    // Clearing afterwards undoes what a test such as the language-module one installs, so any test
    // that runs later still sees the Spanish text.
    void TearDown() override { orvex::messages::clearOverrides(); }
};

using T = TMensaje;

// Builds the table once, on the first call, as a function-local static. Every later call returns
// the same rows.
const std::vector<Caso>& casos() {
    static const std::vector<Caso> c = {
        // Compiler diagnostics.
        {"Inicio_Compilacion", [] { return T::Inicio_Compilacion("Ventas"); },
         "Inicio de compilación de <Ventas>"},
        {"Fin_Compilacion", [] { return T::Fin_Compilacion("Ventas", 3, 0); },
         "Fin de compilación de: <Ventas>. Total Errores: 3. Total Avisos: 0"},
        {"compilacionabortada", [] { return T::compilacionabortada("Ventas"); },
         "Fin de Compilación de: <Ventas> Compilación interrumpida"},
        {"ClaseSinNombre", [] { return T::ClaseSinNombre(); }, "La clase no tiene nombre especificado."},
        {"ElementoDesconocido", [] { return T::ElementoDesconocido("Nota1"); },
         "El tipo del elemento: <Nota1> es desconocido. Será ignorado."},
        {"EstereotipoDesconocido", [] { return T::EstereotipoDesconocido("tabla", "Cliente"); },
         "El estereotipo: <tabla> del elemento: <Cliente> es desconocido. Será ignorado."},
        {"Multiplicidad_Faltante",
         [] {
             // The expected text shows no trace of the fourth argument. The term it names is the
             // fifth argument, and the default multiplicity follows "Se asumirá:" with no space
             // between.
             return T::Multiplicidad_Faltante("compra", "Cliente", "Pedido", "rolIgnorado", "Pedido", "0..1");
         },
         "La multiplicidad de la asociación: <compra> existente entre las clases: <Cliente> y <Pedido> en el "
         "término: <Pedido>, no está presente. Se asumirá:0..1"},
        {"multiplicidadIncorrrecta",
         [] { return T::multiplicidadIncorrrecta("compra", "Cliente", "Pedido", "Cliente"); },
         "La multiplicidad de la asociación: <compra> existente entre las clases: <Cliente> y <Pedido> en el "
         "término: <Cliente>, está mal formateada"},
        {"RelacionDesconocida", [] { return T::RelacionDesconocida("usa", "A", "B"); },
         "La relación con nombre: <usa>, entre los elementos: <A> y <B>. Será ignorada. Uno de los elementos "
         "esta "
         "fuera del alcance del modelo o de Orvex."},
        {"tiporelaciondesconocido", [] { return T::tiporelaciondesconocido("A", "B"); },
         "La relación entre: <A> y <B> es desconocida. Será Ignorada."},
        {"AutoHerencia", [] { return T::AutoHerencia("Nodo"); }, "La clase: <Nodo> posee una autoherencia."},
        {"HerenciaCiclica",
         [] {
             // The names are joined with ", " inside a single pair of angle brackets. The one-name
             // case is checked separately, because it gives the self-inheritance text instead.
             return T::HerenciaCiclica({"A", "B"});
         },
         "Las clases: <A, B>, poseen una herencia ciclica."},
        {"ClaseNombreRepetido", [] { return T::ClaseNombreRepetido("Cliente"); },
         "Existen 2 clases con el mismo nombre: Cliente"},
        {"TerminoErroneo", [] { return T::TerminoErroneo("Rojo"); },
         "Los valores de enumerador no pueden tener tipo.  Rojo"},
        {"tipoBasicoDesconocido", [] { return T::tipoBasicoDesconocido("edad", "entero"); },
         "El atributo: <edad>, contiene un tipo desconocido: entero"},
        {"SinTipo", [] { return T::SinTipo("edad"); }, "El tipo del atributo: <edad>, no está especificado."},
        {"RolFaltante", [] { return T::RolFaltante("Pedido", "Cliente", "Pedido"); },
         "El rol de la clase: <Pedido>, en la asociación entre las clases: <Cliente> y <Pedido> no está "
         "presente."},
        {"RolExistenete", [] { return T::RolExistenete("Cliente", "pedidos"); },
         "La clase: <Cliente>, ya tiene una clase asociada con el rol: pedidos"},
        {"Roligual", [] { return T::Roligual("jefe", "Empleado", "r"); },
         "La auto-asociación <jefe> de la clase <Empleado> tiene dos roles con el mismo nombre <r>. En caso "
         "de "
         "auto-asociación, los nombres de los roles deben ser distintos"},
        {"relacionSinnombre", [] { return T::relacionSinnombre("A", "B"); },
         "La relación entre las clases: <A> y <B>, no tiene nombre."},
        {"sinnavegabilidad", [] { return T::sinnavegabilidad("A", "B"); },
         "La navegabilidad de la relación entre las clases <A> y <B>, no ha sido especificada. Se asume "
         "bidireccional."},
        {"EnumeradorAbstracto", [] { return T::EnumeradorAbstracto("Color"); },
         "La clase: <Color> está especificada como enumerador y como abstracta. Un enumerador no puede ser "
         "abstracto."},
        {"EnumeradorAsociativo", [] { return T::EnumeradorAsociativo("Color"); },
         "La clase: <Color> está especificada como enumerador y como clase asociativa. Un enumerador no "
         "puede ser "
         "una clase asociativa."},
        {"EnumeradorSinNombre", [] { return T::EnumeradorSinNombre("Auto", "Color"); },
         "El atributo de tipo: <<enum>>Color en la clase: <Auto> no tiene nombre."},
        {"ModeloConEseNombreExiste", [] { return T::ModeloConEseNombreExiste("Ventas"); },
         "Ya existe un modelo con el mismo nombre: Ventas"},
        {"HeredaA", [] { return T::HeredaA({"Persona"}); }, " (Hereda a Persona)"},
        // Execution log.
        {"ejecucioniniciada", [] { return T::ejecucioniniciada("E1"); },
         "Inicio de Ejecución del Espacio de Objetos: <E1>"},
        {"ejecucionterminada", [] { return T::ejecucionterminada("E1"); },
         "Fin de Ejecución del Espacio de Objetos <E1>"},
        {"ejecucioncreacionobjeto",
         [] { return T::ejecucioncreacionobjeto("Analista", "Cliente1", "Cliente"); },
         "Ejecutor: <Analista>. El objeto <Cliente1:Cliente> creado"},
        {"ejecucioneliminacionobjeto",
         [] { return T::ejecucioneliminacionobjeto("Analista", "Cliente1", "Cliente"); },
         "Ejecutor: <Analista>. Objeto <Cliente1Cliente> eliminado"},
        {"ejecucioncreacionenlace",
         [] {
             // There are eight arguments: executor, association, the two object and class pairs,
             // then the two roles. Each pair is rendered as object:class, and the roles come in
             // the same order as the objects.
             return T::ejecucioncreacionenlace("Analista", "compra", "c1", "Cliente", "p1", "Pedido",
                                               "comprador", "pedidos");
         },
         "Ejecutor: <Analista>. Enlace de asociación <compra> entre los objetos <c1:Cliente> y <p1:Pedido> "
         "con los "
         "roles <comprador> y <pedidos> creado"},
        {"ejecucioneliminacionenlace",
         [] { return T::ejecucioneliminacionenlace("Analista", "compra", "c1", "Cliente", "p1", "Pedido"); },
         "Ejecutor: <Analista>. Enlace de asociación <compra> entre los objetos <c1:Cliente> y <p1:Pedido> "
         "eliminado"},
        {"ejecucioncreacionobjetoasocaitivo",
         [] {
             // Creation names the associative class alone first and the new instance as name:class
             // at the end.
             return T::ejecucioncreacionobjetoasocaitivo("Analista", "Linea1", "Linea", "c1", "Cliente", "p1",
                                                         "Pedido");
         },
         "Ejecutor: <Analista>. Instancia de la clase asociativa <Linea> creada entre los objetos "
         "<c1:Cliente> y "
         "<p1:Pedido>. El nombre de la instancia es <Linea1:Linea>."},
        {"ejecucioneliminacionobjetoasociativo",
         [] {
             // Takes the same seven arguments as the creation builder, but the text has no
             // separate class bracket. The instance appears as name:class in the first bracket.
             return T::ejecucioneliminacionobjetoasociativo("Analista", "Linea1", "Linea", "c1", "Cliente",
                                                            "p1", "Pedido");
         },
         "Ejecutor: <Analista>. Instancia de la clase asociativa <Linea1:Linea> entre los objetos "
         "<c1:Cliente> y "
         "<p1:Pedido> eliminada."},
        {"ejecucionmodificacionatributo",
         [] { return T::ejecucionmodificacionatributo("Analista", "edad", "c1", "42"); },
         "Ejecutor: <Analista>. El valor del atributo <edad> del objeto <c1> ha sido modificado. Nuevo valor "
         "es "
         "<42>."},
        {"nombreAnalista", [] { return T::nombreAnalista(); }, "Analista"},
        {"espacioyaexiste()", [] { return T::espacioyaexiste(); }, "Espacio Con ese Nombre Ya existe"},
        {"espacioyaexiste(nombre)", [] { return T::espacioyaexiste("E1"); },
         "espacio con el NombreE1Ya Existe"},
        // Problems and solutions.
        {"ProblemaEnlaceSobrante",
         [] {
             // The arguments are: object, link count, association, the two classes, the two roles,
             // minimum, maximum, surplus count, and the role whose multiplicity is shown. Here 4
             // links against a maximum of 3 agree with the surplus of 1 that is passed in, and the
             // range prints as <0:3>.
             return T::ProblemaEnlaceSobrante("c1", 4, "compra", "Cliente", "Pedido", "comprador", "pedidos",
                                              0, 3, 1, "pedidos");
         },
         "El objeto <c1> tiene :4 enlaces de tipo <compra> (que vincula clases <Cliente> y <Pedido>, con los "
         "roles "
         "<comprador> y <pedidos>) . La multiplicidad del rol <pedidos> es <0:3>. Por lo tanto, este objeto "
         "tiene "
         "<1> enlaces sobrantes."},
        {"ProblemaEnlaceFaltante",
         [] {
             // A maximum of -1 prints as "*", so a minimum of 1 with no bound reads <1:*>. The
             // missing count, 1, is passed in and printed as given.
             return T::ProblemaEnlaceFaltante("p1", 0, "compra", "Cliente", "Pedido", "comprador", "pedidos",
                                              1, -1, 1, "comprador");
         },
         "El objeto <p1> tiene 0 enlaces de tipo <compra> (que vincula clases <Cliente> y <Pedido>, con los "
         "roles "
         "<comprador> y <pedidos>) . La multiplicidad del rol <comprador> es <1:*>. Por lo tanto, este "
         "objeto "
         "tiene <1> enlaces faltantes."},
        {"ProblemaAtributoInconsistente", [] { return T::ProblemaAtributoInconsistente("c1"); },
         "El objeto <c1> tiene uno o más atributos mal formateados o inconsistentes."},
        {"solucionEliminarEnlaceSobrante",
         [] { return T::solucionEliminarEnlaceSobrante(2, "compra", "c1", "Pedido"); },
         "Eliminar 2 enlaces de la asociación <compra> entre el objeto <c1> y otros objetos, instancias de "
         "la clase "
         "<Pedido>."},
        {"SolucionCrearEnlaceFaltante",
         [] { return T::SolucionCrearEnlaceFaltante(1, "compra", "p1", "Cliente"); },
         "Crear 1 enlaces de la asociación <compra> entre el objeto <p1> y otros objetos, instancias de la "
         "clase "
         "<Cliente>. Si es necesario se pueden crear más instancias de la clase <Cliente> para ser enlazadas "
         "con el "
         "Objeto Inconsistente"},
        {"solucionEliminarObjeto", [] { return T::solucionEliminarObjeto("c1"); },
         "Eliminar el objeto <c1>. Esta acción eliminará todos los enlaces existntes del objeto y "
         "potencialmente "
         "causará otras inconsistencias."},
        {"SolucionModificarAtributo", [] { return T::SolucionModificarAtributo(); },
         "Modificar valores de los atributos inconsistentes."},
        {"InconsistenciaEnlaceSobrante", [] { return T::InconsistenciaEnlaceSobrante(); },
         "Enlace(s) sobrante(s)"},
        {"InconsistenciaEnlacefaltante", [] { return T::InconsistenciaEnlacefaltante(); },
         "Enlace(s) Faltante(s)"},
        {"InconsistenciaAtributoInconsistente", [] { return T::InconsistenciaAtributoInconsistente(); },
         "Atributo(s) Inconsistente(s)"},
        {"CrearEnlace", [] { return T::CrearEnlace(); }, "Crear Enlace(s) Faltante(s)"},
        {"EliminarEnlace", [] { return T::EliminarEnlace(); }, "Eliminar Enlace(s) Sobrante(s)"},
        {"eliminarObjeto", [] { return T::eliminarObjeto(); }, "Eliminar Objeto Inconsistente"},
        {"ModificarAtributo", [] { return T::ModificarAtributo(); }, "Modificar Atributo(s)"},
        {"DeshacerUltima", [] { return T::DeshacerUltima(); }, "Deshacer Última Acción"},
        {"UnicaClaseAcrearEsAbstracta", [] { return T::UnicaClaseAcrearEsAbstracta(); },
         "Sin clases concretas a instanciar"},
        {"NomasConexcionesEjecucion", [] { return T::NomasConexcionesEjecucion(); },
         "No se pueden realizar mas conexiones"},
        {"nosepuedecambiarvaloratributo", [] { return T::nosepuedecambiarvaloratributo(); },
         "No se puede Cambiar al valor solicitado"},
        {"Comboseleccionar", [] { return T::Comboseleccionar(); }, "--SELECCIONAR--"},
        {"MostrarAsociacion",
         [] { return T::MostrarAsociacion("c1", "Cliente", false, true, "comprador", "pedidos", "Pedido"); },
         "c1:Cliente <comprador> -> <pedidos> Pedido"},
        // Action kinds.
        {"TipoAccionCreacionObjeto", [] { return T::TipoAccionCreacionObjeto(); }, "Creación Objeto"},
        {"TipoAccionEliminacionObjeto", [] { return T::TipoAccionEliminacionObjeto(); },
         "Eliminación Objeto"},
        {"TipoAccionCreacionEnlace", [] { return T::TipoAccionCreacionEnlace(); }, "Creación Enlace"},
        {"TipoAccionEliminacionEnlace", [] { return T::TipoAccionEliminacionEnlace(); },
         "Eliminación Enlace"},
        {"TipoAccionCreacionObjAsociativo", [] { return T::TipoAccionCreacionObjAsociativo(); },
         "Creación Objeto Asociativo"},
        {"TipoAccionEliminacionObjAsociativo", [] { return T::TipoAccionEliminacionObjAsociativo(); },
         "Eliminación Objeto Asociativo"},
        {"TipoAccionModificacionAtributo", [] { return T::TipoAccionModificacionAtributo(); },
         "Modificación Atributo"},
        // Popup captions.
        {"popupMenuClaseInstanciar", [] { return T::popupMenuClaseInstanciar(); }, "Instanciar"},
        {"popupMenuClasePropiedades", [] { return T::popupMenuClasePropiedades(); }, "Propiedades"},
        {"popupMenuObjetoAtributos", [] { return T::popupMenuObjetoAtributos(); }, "Atributos"},
        {"popupMenuObjetoEliminar", [] { return T::popupMenuObjetoEliminar(); }, "Eliminar"},
        {"popupMenuEspacioIniciar", [] { return T::popupMenuEspacioIniciar(); }, "Iniciar Ejecución"},
        {"popupMenuEspacioDetener", [] { return T::popupMenuEspacioDetener(); }, "Detener Ejecución"},
        {"popupMenuEspacioVaciar", [] { return T::popupMenuEspacioVaciar(); }, "Vaciar"},
        {"popupMenuEspacioEliminar", [] { return T::popupMenuEspacioEliminar(); }, "Eliminar"},
        {"popupmenuespaciosacarfoto", [] { return T::popupmenuespaciosacarfoto(); }, "Sacar Foto"},
        {"popupMenuEspacioPropiedades", [] { return T::popupMenuEspacioPropiedades(); }, "Propiedades"},
        {"popupMenuModeloRecompilar", [] { return T::popupMenuModeloRecompilar(); }, "Recompilar"},
        {"popupMenuModeloInciarC", [] { return T::popupMenuModeloInciarC(); }, "Iniciar Ejecucion"},
        {"popupMenuModeloDetener", [] { return T::popupMenuModeloDetener(); }, "Detener Ejecución"},
        {"popupMenuModeloDocValidar", [] { return T::popupMenuModeloDocValidar(); }, "Validar Documentación"},
        {"popupMenuModeloEliminar", [] { return T::popupMenuModeloEliminar(); }, "Eliminar"},
        {"popupMenuModeloPropiedades", [] { return T::popupMenuModeloPropiedades(); }, "Propiedades"},
        {"popupmenuobjetorelacionDesvincular", [] { return T::popupmenuobjetorelacionDesvincular(); },
         "Desvincular"},
        // Element kind names.
        {"NombrePAquete", [] { return T::NombrePAquete(); }, "Paquete"},
        {"NombreClase", [] { return T::NombreClase(); }, "Clase"},
        {"NombreAtributo", [] { return T::NombreAtributo(); }, "Atributo"},
        {"NombreAsociacion", [] { return T::NombreAsociacion(); }, "Asociación"},
        {"NombreObjeto", [] { return T::NombreObjeto(); }, "Objeto"},
        {"NombreEnlace", [] { return T::NombreEnlace(); }, "Enlace"},
        {"NombreDiagrama", [] { return T::NombreDiagrama(); }, "Diagrama"},
        {"NombreEnumerador", [] { return T::NombreEnumerador(); }, "Enumerador"},
        // Validation and version labels.
        {"DescripcionvalidacionFacil", [] { return T::DescripcionvalidacionFacil(); },
         "Se exige especificación de los paquetes y los diagramas."},
        {"DescripcionValidacionMedia", [] { return T::DescripcionValidacionMedia(); },
         "Se exige especificación de los paquetes, clases, asociaciones y diagramas (de clases y objetos)"},
        {"DescripcionValidacionAlta", [] { return T::DescripcionValidacionAlta(); },
         "Se exige especificación de los paquetes, clases, asociaciones y diagramas (de clases y objetos), "
         "atributos de las clases, objetos y enlaces"},
        {"validacionterminada", [] { return T::validacionterminada(); }, "Validación Terminada con Exito"},
        {"ValidadoporOrvex", [] { return T::ValidadoporOrvex(true, 1); }, "VALIDADO, Rigurosidad: media"},
        {"Version", [] { return T::Version(true, 3); }, "Versión: 3"},
        {"Si", [] { return T::Si(); }, "Si"},
    };
    // Returned by reference, so the caller iterates the static table in place.
    return c;
}

// Walks every row in one test rather than one test per builder. A wrong text in one row does not
// stop the other rows from being checked.
TEST_F(TMensajeTest, EveryBuilderGivesItsExactText) {
    for (const auto& caso : casos()) {
        // EXPECT rather than ASSERT keeps the loop going after a mismatch, and the row's name tags
        // each failure.
        EXPECT_EQ(caso.construir(), caso.esperado) << caso.nombre;
    }
}

// A cycle of one class is reported with the self-inheritance message, not as a one-element list,
// so the two builders must agree exactly for that input.
TEST_F(TMensajeTest, CyclicInheritanceOfOneClassIsTheSelfInheritanceText) {
    EXPECT_EQ(T::HerenciaCiclica({"Nodo"}), T::AutoHerencia("Nodo"));
    // With three names, the same frame holds "A, B, C". The list grows inside the brackets instead
    // of the frame being repeated.
    EXPECT_EQ(T::HerenciaCiclica({"A", "B", "C"}), "Las clases: <A, B, C>, poseen una herencia ciclica.");
}

TEST_F(TMensajeTest, HeredaAJoinsSeveralNamesInsideOneFrame) {
    // The names are joined with ", " after one "Hereda a " prefix, all within a single " (" ...
    // ")" pair. The leading space is part of the text.
    EXPECT_EQ(T::HeredaA({"A", "B", "C"}), " (Hereda a A, B, C)");
}

// In both link-problem builders, a maximum of -1 is rendered as "*" and any other maximum as its
// decimal value.
TEST_F(TMensajeTest, UnboundedMaximumIsAStarAndABoundedOneItsNumber) {
    const auto con = [](std::int32_t max) {
        // Only the maximum varies. The other numbers (5 links, minimum 1, surplus 2) stay fixed,
        // so the searches below isolate the range text.
        return T::ProblemaEnlaceSobrante("o", 5, "a", "A", "B", "ra", "rb", 1, max, 2, "rb");
    };
    // Searching for the fragment together with its closing "." checks the bracket and what follows
    // it, without pinning down the rest of the sentence.
    EXPECT_NE(con(-1).find("es <1:*>."), std::string::npos) << con(-1);
    EXPECT_NE(con(3).find("es <1:3>."), std::string::npos) << con(3);
    // Minimum and maximum are both printed as given, so 10 and 12 give <10:12>.
    const auto faltante = T::ProblemaEnlaceFaltante("o", 0, "a", "A", "B", "ra", "rb", 10, 12, 10, "rb");
    EXPECT_NE(faltante.find("es <10:12>."), std::string::npos) << faltante;
}

// Covers all four combinations of the two navigability flags. A navigable origin adds "<" before
// the dash, a navigable destination adds ">" after it, and neither leaves a bare "-".
TEST_F(TMensajeTest, ArrowHeadsFollowNavigability) {
    struct Fila {
        bool origen, destino;
        const char* esperado;
    };
    for (const auto& f : std::vector<Fila>{{true, true, "o:A <ra> <-> <rb> B"},
                                           {false, false, "o:A <ra> - <rb> B"},
                                           {true, false, "o:A <ra> <- <rb> B"},
                                           {false, true, "o:A <ra> -> <rb> B"}}) {
        // Both flags are streamed into the failure note, as 1 or 0 each, so a mismatch shows which
        // row failed.
        EXPECT_EQ(T::MostrarAsociacion("o", "A", f.origen, f.destino, "ra", "rb", "B"), f.esperado)
            << f.origen << f.destino;
    }
}

// When validated, rigour 0, 1 and 2 map to baja, media and alta. When not validated, the text is
// the same whatever rigour is passed.
TEST_F(TMensajeTest, ValidationStampByRigourAndNotValidatedIgnoresRigour) {
    EXPECT_EQ(T::ValidadoporOrvex(true, 0), "VALIDADO, Rigurosidad: baja");
    EXPECT_EQ(T::ValidadoporOrvex(true, 1), "VALIDADO, Rigurosidad: media");
    EXPECT_EQ(T::ValidadoporOrvex(true, 2), "VALIDADO, Rigurosidad: alta");
    // 7 lies outside the three rigour levels above, and the unvalidated text must still be
    // produced for it.
    for (std::int32_t r : {0, 1, 2, 7})
        EXPECT_EQ(T::ValidadoporOrvex(false, r), "NO VALIDADO") << r;
}

// The boolean chooses between two version labels. The number is printed as given in both.
TEST_F(TMensajeTest, VersionOfAModelAndOfAnObjectSpace) {
    EXPECT_EQ(T::Version(true, 12), "Versión: 12");
    // With false the label gains "Modelo", and zero still prints as 0.
    EXPECT_EQ(T::Version(false, 0), "Versión Modelo: 0");
    // Counts are printed verbatim, so a negative error count appears as -1 rather than being
    // clamped.
    EXPECT_EQ(T::Fin_Compilacion("M", -1, 10),
              "Fin de compilación de: <M>. Total Errores: -1. Total Avisos: 10");
}

// Empty input keeps the surrounding punctuation: the angle brackets and the " (Hereda a )" frame
// remain with nothing between them.
TEST_F(TMensajeTest, EmptyNamesLeaveTheFrameIntact) {
    EXPECT_EQ(T::Inicio_Compilacion(""), "Inicio de compilación de <>");
    // With no names, the prefix's trailing space stays just before the closing parenthesis.
    EXPECT_EQ(T::HeredaA({}), " (Hereda a )");
}

// Overrides replace the numbered text pieces a builder is made from, keyed as builder name plus
// piece number. The inserted names and the joining punctuation stay as the builder writes them.
TEST_F(TMensajeTest, ALanguageModuleReplacesPiecesButNotSeparators) {
    // installOverrides returns the keys it did not recognise. The recognised keys take effect for
    // the builder calls that follow.
    const auto desconocidas = orvex::messages::installOverrides({{"Inicio_Compilacion_1", "Compilation of <"},
                                                                 {"HeredaA_1", "Inherits "},
                                                                 {"menuOrvexia", "-&Orvexia EN"},
                                                                 {"NoSuchKey", "x"}});
    // Only the made-up key is reported back. The three known keys are accepted, including
    // menuOrvexia, which is a plain resource rather than a builder piece.
    EXPECT_EQ(desconocidas, std::vector<std::string>{"NoSuchKey"});
    // Replacing piece 1 of Inicio_Compilacion swaps the text up to and including "<". The name and
    // the closing ">" still come from the builder.
    EXPECT_EQ(T::Inicio_Compilacion("Ventas"), "Compilation of <Ventas>");
    // The " (" frame, the ", " separator and the ")" all remain even though the prefix text is
    // replaced.
    EXPECT_EQ(T::HeredaA({"A", "B"}), " (Inherits A, B)");
    // Pieces the module does not have keep the Spanish text.
    EXPECT_EQ(T::AutoHerencia("Nodo"), "La clase: <Nodo> posee una autoherencia.");
    // Plain resource strings are overridden through the same call and read back by their Recurso
    // enumerator.
    EXPECT_EQ(orvex::messages::resourceString(orvex::messages::Recurso::menuOrvexia), "-&Orvexia EN");
}

} // namespace
