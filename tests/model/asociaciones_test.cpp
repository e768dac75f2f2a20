// Passes 2 to 4: associations and their checks, enumeration-typed attributes, other connectors, relations
// outside the model, association classes, conversion through inheritance, and cyclic generalizations.
#include "model/model_harness.hpp"
#include "model/modelo.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace orvex::model {
namespace {

using prueba::Mensaje;
using prueba::ModelHarness;

// Flattens one message into type|code|text|location, so whole diagnostics can be compared as
// strings. The type appears as its integer, and the expected locations are package paths with a
// trailing backslash, such as "Raiz\\".
std::string linea(const Mensaje& m) {
    return std::to_string(m.tipo) + "|" + m.codigo + "|" + m.texto + "|" + m.ubicacion;
}

// The messages between the frame (CM0001 ... CM0002, separator) as lines.
std::vector<std::string> cuerpo(const ModelHarness& e) {
    std::vector<std::string> r;
    // Drops the CM0001 and CM0002 entries and any entry whose code and text are both empty. An
    // entry with an empty code but some text is still kept.
    for (const auto& m : e.mensajes)
        if (m.codigo != "CM0001" && m.codigo != "CM0002" && !(m.codigo.empty() && m.texto.empty()))
            r.push_back(linea(m));
    // An empty result means the compilation reported nothing inside its frame.
    return r;
}

// Compares pointers, so it asks whether this very association object is in the list, not an equal
// one.
bool contiene(const std::vector<Asociacion*>& v, const Asociacion* a) {
    return std::count(v.begin(), v.end(), a) > 0;
}

struct DosClases {
    ModelHarness e;
    // Members initialise in declaration order. The harness therefore exists before the package is
    // added, and raiz is set before the two classes use it; reordering these fields would pass an
    // unset package id.
    std::int32_t raiz = e.b.addPackage("Raiz");
    std::int32_t a = e.b.addClass(raiz, "A");
    std::int32_t b = e.b.addClass(raiz, "B");
};

// A fully specified association compiles without diagnostics and is attached to both classes and
// to the root package.
TEST(Asociaciones, AsociacionCorrectaSinDiagnosticos) {
    DosClases f;
    auto id = f.e.b.addAssociation(f.a, f.b,
                                   {.name = "compra",
                                    .direction = "Source -> Destination",
                                    .source = {.role = "cliente", .card = "0..1"},
                                    .target = {.role = "pedidos", .card = "1..*"}});
    auto m = f.e.compilar(f.raiz);
    EXPECT_TRUE(cuerpo(f.e).empty());
    ASSERT_EQ(m->Asociaciones.size(), 1u); // met from both classes, recorded once
    Asociacion* r = m->buscarAsociacion(id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Nombre, "compra");
    Clase* A = m->buscarClase(f.a);
    Clase* B = m->buscarClase(f.b);
    EXPECT_EQ(r->Origen->clase, A);
    EXPECT_EQ(r->Destino->clase, B);
    // "Source -> Destination" leaves only the destination end navigable.
    EXPECT_FALSE(r->Origen->EsNavegable);
    EXPECT_TRUE(r->Destino->EsNavegable);
    // "0..1" becomes Min 0 and Max 1. The "1..*" at the other end sets the unbounded flag instead
    // of a numeric maximum.
    EXPECT_EQ(r->Origen->Multi->Min, 0);
    EXPECT_EQ(r->Origen->Multi->Max, 1);
    EXPECT_TRUE(r->Destino->Multi->EsMaxInfinito);
    EXPECT_EQ(r->Origen->Rol, "cliente");
    EXPECT_EQ(A->Conexiones, std::vector<Asociacion*>{r});
    EXPECT_EQ(B->Conexiones, std::vector<Asociacion*>{r});
    // Asking A for the role at the far end returns the association's id.
    EXPECT_EQ(A->estaRolAsociado("pedidos"), id);
    EXPECT_EQ(m->PaqueteRaiz->Asociaciones, std::vector<Asociacion*>{r});
    EXPECT_FALSE(r->esclaseAsociativa);
    EXPECT_TRUE(r->miclaseAsociativa.empty());
    // With no errors, the model is left ready to run.
    EXPECT_EQ(m->EstadoModelo, PendienteEjecucion);
}

// Maps the four direction strings to navigability flags. Aggregation code 2 marks an end as
// composition and code 1 as aggregation, and each end in this test gets one flag, not both.
TEST(Asociaciones, NavegabilidadYAgregacionDesdeElHost) {
    struct Caso {
        std::string direccion;
        bool navOrigen, navDestino;
    } casos[] = {{"Source -> Destination", false, true},
                 {"Destination -> Source", true, false},
                 {"Bi-Directional", true, true},
                 {"Unspecified", true, true}}; // unspecified is taken as bidirectional
    for (const auto& c : casos) {
        SCOPED_TRACE(c.direccion);
        DosClases f;
        auto id = f.e.b.addConnector("Aggregation", f.a, f.b,
                                     {.name = "r",
                                      .direction = c.direccion,
                                      .source = {.role = "a", .card = "1", .aggregation = 2},
                                      .target = {.role = "b", .card = "1", .aggregation = 1}});
        auto m = f.e.compilar(f.raiz);
        Asociacion* r = m->buscarAsociacion(id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Origen->EsNavegable, c.navOrigen);
        EXPECT_EQ(r->Destino->EsNavegable, c.navDestino);
        EXPECT_TRUE(r->Origen->EsComposicion);
        EXPECT_FALSE(r->Origen->EsAgregacion);
        EXPECT_TRUE(r->Destino->EsAgregacion);
        EXPECT_FALSE(r->Destino->EsComposicion);
    }
}

// A missing multiplicity takes the configured default, 0..1 unless changed. The association stays
// attached whether or not the CM0010 notice is enabled.
TEST(Asociaciones, MultiplicidadFaltanteUsaLaPredeterminada) {
    for (bool avisar : {true, false}) {
        SCOPED_TRACE(avisar);
        DosClases f;
        // This option only decides whether the notice is issued; the default multiplicity is
        // applied either way.
        f.e.opciones().multi_faltante = avisar;
        auto id = f.e.b.addAssociation(f.a, f.b,
                                       {.name = "compra",
                                        .direction = "Source -> Destination",
                                        .source = {.role = "cliente"},
                                        .target = {.role = "pedidos", .card = "1..*"}});
        auto m = f.e.compilar(f.raiz);
        Asociacion* r = m->buscarAsociacion(id);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->Origen->Multi);
        EXPECT_EQ(r->Origen->Multi->Min, 0);
        EXPECT_EQ(r->Origen->Multi->Max, 1);
        EXPECT_EQ(r->Nombre, "compra"); // still attached
        EXPECT_EQ(m->buscarClase(f.a)->Conexiones.size(), 1u);
        if (avisar) {
            EXPECT_EQ(cuerpo(f.e),
                      std::vector<std::string>{
                          "2|CM0010|La multiplicidad de la asociación: <compra> existente entre las clases: "
                          "<A> y <B> en el término: <A>, no está presente. Se asumirá:0..1|Raiz\\"});
            // The diagnostic record points at the class whose end lacks the multiplicity and
            // carries the builder kind as tipomensaje.
            EXPECT_EQ(m->errores[1]->ubicacion, m->buscarClase(f.a));
            EXPECT_EQ(m->errores[1]->tipomensaje, Multiplicidad_Faltante);
        } else {
            EXPECT_TRUE(cuerpo(f.e).empty());
        }
    }
    DosClases g;
    // Changing the default to "1..*" changes both the multiplicity set on the end and the value
    // named in the notice.
    g.e.opciones().multi_pre = "1..*";
    auto id = g.e.b.addAssociation(g.a, g.b,
                                   {.name = "r",
                                    .direction = "Source -> Destination",
                                    .source = {.role = "x", .card = "1"},
                                    .target = {.role = "y"}});
    auto m = g.e.compilar(g.raiz);
    EXPECT_TRUE(m->buscarAsociacion(id)->Destino->Multi->EsMaxInfinito);
    // ":1..*" is five characters long, so the last five characters of the text are exactly the
    // assumed value with its leading colon.
    EXPECT_EQ(g.e.con("CM0010")[0].texto.substr(g.e.con("CM0010")[0].texto.size() - 5), ":1..*");
    // The target end had no multiplicity, so the term named is B, the destination class.
    EXPECT_NE(g.e.con("CM0010")[0].texto.find("en el término: <B>"), std::string::npos);
}

TEST(Asociaciones, MultiplicidadMalFormadaNoAdjunta) {
    // Each form here is rejected: "0" and "*" on their own, a non-numeric bound, and a minimum
    // above the maximum. The association is recorded but not attached, and the model ends in
    // error.
    for (std::string card : {"0", "*", "0..n", "5..2"}) {
        SCOPED_TRACE(card);
        ModelHarness e;
        auto raiz = e.b.addPackage("Raiz");
        // B sits in a subpackage so the test can tell the record's location apart from the path in
        // the message text.
        auto ventas = e.b.addPackage("Ventas", raiz);
        auto a = e.b.addClass(raiz, "A");
        auto b = e.b.addClass(ventas, "B");
        auto id = e.b.addAssociation(a, b,
                                     {.name = "compra",
                                      .direction = "Source -> Destination",
                                      .source = {.role = "x", .card = "1"},
                                      .target = {.role = "y", .card = card}});
        auto m = e.compilar(raiz);
        EXPECT_EQ(cuerpo(e),
                  std::vector<std::string>{"0|CM0011|La multiplicidad de la asociación: <compra> existente "
                                           "entre las clases: <A> y <B> en el término: <B>, está mal "
                                           "formateada|Raiz\\"});
        // The record's location is B's package, while the location text in the line above still
        // reads "Raiz\\".
        EXPECT_EQ(m->errores[1]->ubicacion, m->buscarPaquete(ventas)); // the package of the class at that end
        Asociacion* r = m->buscarAsociacion(id);
        ASSERT_NE(r, nullptr); // recorded
        // A rejected association keeps no name and no multiplicity on the bad end, and neither
        // class lists it.
        EXPECT_EQ(r->Nombre, "");
        EXPECT_FALSE(r->Destino->Multi);
        EXPECT_TRUE(m->buscarClase(a)->Conexiones.empty());
        EXPECT_TRUE(m->buscarClase(b)->Conexiones.empty());
        EXPECT_EQ(m->EstadoModelo, EnError);
    }
}

// Without a direction, the association is treated as bidirectional and still attached, with a
// CM0012 notice. When roles are missing, it is built but not attached.
TEST(Asociaciones, SinNavegabilidadConYSinRoles) {
    {
        DosClases f;
        f.e.b.addAssociation(
            f.a, f.b,
            {.name = "r", .source = {.role = "a", .card = "1"}, .target = {.role = "b", .card = "1"}});
        auto m = f.e.compilar(f.raiz);
        EXPECT_EQ(cuerpo(f.e),
                  std::vector<std::string>{"2|CM0012|La navegabilidad de la relación entre las clases <A> "
                                           "y <B>, no ha sido especificada. Se asume bidireccional.|Raiz\\"});
        EXPECT_EQ(m->buscarClase(f.a)->Conexiones.size(), 1u);
        EXPECT_EQ(m->EstadoModelo, PendienteEjecucion);
    }
    {
        DosClases f;
        // Switched off so that the only diagnostics are the two missing roles, one per end, origin
        // first.
        f.e.opciones().Navegabilidad_Faltante = false;
        auto id =
            f.e.b.addAssociation(f.a, f.b, {.name = "r", .source = {.card = "1"}, .target = {.card = "1"}});
        auto m = f.e.compilar(f.raiz);
        EXPECT_EQ(cuerpo(f.e),
                  (std::vector<std::string>{"0|CM0014|El rol de la clase: <A>, en la asociación entre las "
                                            "clases: <A> y <B> no está presente.|Raiz\\",
                                            "0|CM0014|El rol de la clase: <B>, en la asociación entre las "
                                            "clases: <A> y <B> no está presente.|Raiz\\"}));
        Asociacion* r = m->buscarAsociacion(id);
        // Both ends are still navigable, as for any unspecified direction, even though the
        // association is not attached.
        EXPECT_TRUE(r->Origen->EsNavegable && r->Destino->EsNavegable);
        EXPECT_TRUE(m->buscarClase(f.a)->Conexiones.empty());
    }
}

// For a self-association, distinct roles attach it to the class once per end. Equal roles,
// including both empty, reject it with CM0013.
TEST(Asociaciones, AutoasociacionRolesDistintosEIguales) {
    {
        ModelHarness e;
        auto raiz = e.b.addPackage("Raiz");
        auto p = e.b.addClass(raiz, "Persona");
        auto id = e.b.addAssociation(p, p,
                                     {.name = "dirige",
                                      .direction = "Bi-Directional",
                                      .source = {.role = "jefe", .card = "0..1"},
                                      .target = {.role = "subordinado", .card = "0..*"}});
        auto m = e.compilar(raiz);
        EXPECT_TRUE(cuerpo(e).empty());
        Asociacion* r = m->buscarAsociacion(id);
        // The class lists the same association pointer twice.
        EXPECT_EQ(m->buscarClase(p)->Conexiones, (std::vector<Asociacion*>{r, r}));
    }
    for (std::string rol : {"x", ""}) {
        SCOPED_TRACE(rol);
        ModelHarness e;
        auto raiz = e.b.addPackage("Raiz");
        auto p = e.b.addClass(raiz, "Persona");
        e.b.addAssociation(p, p,
                           {.name = "dirige",
                            .direction = "Source -> Destination",
                            .source = {.role = rol, .card = "1"},
                            .target = {.role = rol, .card = "1"}});
        auto m = e.compilar(raiz);
        auto c = cuerpo(e);
        ASSERT_FALSE(c.empty());
        EXPECT_EQ(c[0],
                  "0|CM0013|La auto-asociación <dirige> de la clase <Persona> tiene dos roles con el mismo "
                  "nombre <" +
                      rol +
                      ">. En caso de auto-asociación, los nombres de los roles deben ser distintos|Raiz\\");
        // With empty roles and "Source -> Destination", the navigable destination end also raises
        // CM0014, giving two lines. With role "x", only CM0013 appears.
        EXPECT_EQ(c.size(), rol.empty() ? 2u : 1u); // with no roles the navigable end also lacks its role
        EXPECT_TRUE(m->buscarClase(p)->Conexiones.empty());
    }
}

// Reusing a role name that the class already holds is an error located at that class. Even so, the
// second association is still attached to it, and the model ends in error.
TEST(Asociaciones, RolExistenteEsErrorPeroAdjunta) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto c = e.b.addClass(raiz, "C");
    auto d = e.b.addClass(raiz, "D");
    auto x = e.b.addClass(raiz, "E");
    e.b.addAssociation(c, d,
                       {.name = "r1",
                        .direction = "Source -> Destination",
                        .source = {.role = "c", .card = "1"},
                        .target = {.role = "items", .card = "0..*"}});
    auto id2 = e.b.addAssociation(c, x,
                                  {.name = "r2",
                                   .direction = "Source -> Destination",
                                   .source = {.role = "c2", .card = "1"},
                                   .target = {.role = "items", .card = "0..*"}});
    auto m = e.compilar(raiz);
    EXPECT_EQ(cuerpo(e), std::vector<std::string>{
                             "0|CM0009|La clase: <C>, ya tiene una clase asociada con el rol: items|Raiz\\"});
    EXPECT_EQ(m->errores[1]->ubicacion, m->buscarClase(c));
    EXPECT_TRUE(contiene(m->buscarClase(c)->Conexiones, m->buscarAsociacion(id2)));
    EXPECT_EQ(m->EstadoModelo, EnError);
}

// The name check is a notice controlled by asoc_sin_nombre. The unnamed association is attached in
// both cases.
TEST(Asociaciones, SinNombreSegunLaOpcion) {
    for (bool avisar : {true, false}) {
        DosClases f;
        f.e.opciones().asoc_sin_nombre = avisar;
        auto id = f.e.b.addAssociation(f.a, f.b,
                                       {.direction = "Source -> Destination",
                                        .source = {.role = "a", .card = "1"},
                                        .target = {.role = "b", .card = "1"}});
        auto m = f.e.compilar(f.raiz);
        if (avisar)
            EXPECT_EQ(cuerpo(f.e),
                      std::vector<std::string>{
                          "2|CM0015|La relación entre las clases: <A> y <B>, no tiene nombre.|Raiz\\"});
        else
            EXPECT_TRUE(cuerpo(f.e).empty());
        EXPECT_EQ(m->buscarClase(f.a)->Conexiones, std::vector<Asociacion*>{m->buscarAsociacion(id)});
    }
}

// This association has a malformed source multiplicity, no target multiplicity, no direction, no
// roles and no name. Under the harness's default options it reports, in this order: bad format,
// assumed default, navigability, the two missing roles, then the missing name.
TEST(Asociaciones, OrdenDeLosDiagnosticosDeUnaAsociacion) {
    DosClases f;
    f.e.b.addAssociation(f.a, f.b, {.source = {.card = "x"}, .target = {}});
    f.e.compilar(f.raiz);
    std::vector<std::string> codigos = f.e.codigos();
    EXPECT_EQ(codigos,
              (std::vector<std::string>{"CM0011", "CM0010", "CM0012", "CM0014", "CM0014", "CM0015"}));
}

// An association to an enumeration becomes an enumeration-typed attribute on the other class,
// named by the role at the enumeration's end, whichever end that is. No association is recorded
// and the class gains no connection.
TEST(Asociaciones, AtributoTipadoPorEnumerador) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto c = e.b.addClass(raiz, "C");
    auto color = e.b.addClass(raiz, "Color", {.stereotype = "enumeration"});
    auto talla = e.b.addClass(raiz, "Talla", {.stereotype = "enumeration"});
    e.b.addAssociation(c, color, {.target = {.role = "color"}});
    e.b.addAssociation(talla, c, {.source = {.role = "talla"}}); // the enumeration at the origin
    auto m = e.compilar(raiz);
    EXPECT_TRUE(cuerpo(e).empty());
    EXPECT_TRUE(m->Asociaciones.empty());
    Clase* C = m->buscarClase(c);
    ASSERT_EQ(C->Propiedades.size(), 2u);
    EXPECT_EQ(C->Propiedades[0]->Nombre, "color");
    EXPECT_TRUE(C->Propiedades[0]->EsEnum);
    EXPECT_EQ(C->Propiedades[0]->Enum, m->buscarEnumerador(color));
    // An enumeration-typed attribute keeps an empty Tipo and refers to its enumeration through
    // Enum instead.
    EXPECT_EQ(C->Propiedades[0]->Tipo, "");
    EXPECT_EQ(C->Propiedades[1]->Nombre, "talla");
    EXPECT_TRUE(C->Conexiones.empty());

    ModelHarness g;
    auto raiz2 = g.b.addPackage("Raiz");
    auto c2 = g.b.addClass(raiz2, "C");
    auto color2 = g.b.addClass(raiz2, "Color", {.stereotype = "enumeration"});
    // With no role at the enumeration's end, the attribute has no name. This is an error located
    // at the class, and the class is left without the attribute.
    g.b.addAssociation(c2, color2, {.name = "r"});
    auto m2 = g.compilar(raiz2);
    EXPECT_EQ(cuerpo(g),
              std::vector<std::string>{
                  "0|CM0005|El atributo de tipo: <<enum>>Color en la clase: <C> no tiene nombre.|Raiz\\"});
    EXPECT_EQ(m2->errores[1]->ubicacion, m2->buscarClase(c2));
    EXPECT_TRUE(m2->buscarClase(c2)->Propiedades.empty());
}

// A Dependency connector gives a CM0020 notice when the option is on. It also gives a single
// placeholder association with no ends, kept out of the package's list, and the model stays
// runnable.
TEST(Asociaciones, ConectorDeTipoDesconocido) {
    for (bool avisar : {true, false}) {
        ModelHarness e;
        auto raiz = e.b.addPackage("Raiz");
        auto ventas = e.b.addPackage("Ventas", raiz);
        auto a = e.b.addClass(ventas, "A");
        auto b = e.b.addClass(ventas, "B");
        auto id = e.b.addConnector("Dependency", a, b, {.name = "usa"});
        // Set after the elements are added but before compiling; the option is read during
        // compilation.
        e.opciones().relaciones_Desconocidas = avisar;
        auto m = e.compilar(raiz);
        if (avisar)
            EXPECT_EQ(cuerpo(e),
                      std::vector<std::string>{
                          "2|CM0020|La relación entre: <A> y <B> es desconocida. Será Ignorada.|Raiz\\"});
        else
            EXPECT_TRUE(cuerpo(e).empty());
        ASSERT_EQ(m->Asociaciones.size(), 1u); // one placeholder though met from both classes
        EXPECT_EQ(m->Asociaciones[0]->Id_Conector, id);
        EXPECT_FALSE(m->Asociaciones[0]->tieneTerminos());
        EXPECT_TRUE(m->buscarPaquete(ventas)->Asociaciones.empty());
        EXPECT_EQ(m->EstadoModelo, PendienteEjecucion);
    }
}

// "Fuera" is added without a parent, so X and Y lie outside the compiled root. The association is
// reported only when relaciones_Desconocidas is on, but both generalizations are reported either
// way, and none of the three is recorded.
TEST(Asociaciones, RelacionesConUnExtremoFueraDelModelo) {
    for (bool relaciones : {true, false}) {
        SCOPED_TRACE(relaciones);
        ModelHarness e;
        auto raiz = e.b.addPackage("Raiz");
        auto fuera = e.b.addPackage("Fuera");
        auto a = e.b.addClass(raiz, "A");
        auto x = e.b.addClass(fuera, "X");
        auto y = e.b.addClass(fuera, "Y");
        e.b.addAssociation(a, x,
                           {.name = "conoce",
                            .direction = "Source -> Destination",
                            .source = {.role = "a", .card = "1"},
                            .target = {.role = "x", .card = "1"}});
        e.b.addGeneralization(a, x, {.name = "g1"});
        // An unnamed generalization shows as "<>" in its notice, with the child Y named first.
        e.b.addGeneralization(y, a); // met from the parent's side
        e.opciones().relaciones_Desconocidas = relaciones;
        auto m = e.compilar(raiz);
        std::vector<std::string> esperado;
        const std::string cola =
            ". Será ignorada. Uno de los elementos esta fuera del alcance del modelo o de Orvex.|Raiz\\";
        if (relaciones)
            esperado.push_back("2|CM0021|La relación con nombre: <conoce>, entre los elementos: <A> y <X>" +
                               cola);
        esperado.push_back("2|CM0021|La relación con nombre: <g1>, entre los elementos: <A> y <X>" + cola);
        esperado.push_back("2|CM0021|La relación con nombre: <>, entre los elementos: <Y> y <A>" + cola);
        EXPECT_EQ(cuerpo(e), esperado);
        EXPECT_TRUE(m->herencias.empty());
        EXPECT_TRUE(m->Asociaciones.empty());
        EXPECT_EQ(m->EstadoModelo, PendienteEjecucion);
        // The entry third from the end of the error list is expected to be an informacion entry
        // located at the root package.
        const TError& ultimo = *m->errores[m->errores.size() - 3];
        EXPECT_EQ(ultimo.tipomensaje, informacion);
        EXPECT_EQ(ultimo.ubicacion, m->PaqueteRaiz);
    }
}

// With both options on, the association's stereotype is reported as CM0017. Turning off either
// option silences it.
TEST(Asociaciones, EstereotipoDeAsociacion) {
    struct Caso {
        bool estereotipos, relaciones, mensaje;
    } casos[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : casos) {
        ModelHarness e;
        auto raiz = e.b.addPackage("Raiz");
        auto a = e.b.addClass(raiz, "A");
        auto b = e.b.addClass(raiz, "B");
        e.b.addAssociation(a, b,
                           {.name = "r",
                            .direction = "Bi-Directional",
                            .stereotype = "usa",
                            .source = {.role = "a", .card = "1"},
                            .target = {.role = "b", .card = "1"}});
        e.opciones().estereotipos_Desconocidos = c.estereotipos;
        e.opciones().relaciones_Desconocidas = c.relaciones;
        e.compilar(raiz);
        if (c.mensaje)
            EXPECT_EQ(cuerpo(e), std::vector<std::string>{"2|CM0017|El estereotipo: <usa> del elemento: <r> "
                                                          "es desconocido. Será ignorado.|Raiz\\"});
        else
            EXPECT_TRUE(cuerpo(e).empty());
    }
    // A class's stereotype is dropped by the unknown-relations option as well.
    ModelHarness f;
    auto raiz = f.b.addPackage("Raiz");
    f.b.addClass(raiz, "A", {.stereotype = "entidad"});
    // With relaciones_Desconocidas off, the unknown class stereotype goes unreported even though
    // estereotipos_Desconocidos keeps its default.
    f.opciones().relaciones_Desconocidas = false;
    f.compilar(raiz);
    EXPECT_TRUE(cuerpo(f).empty());
}

// Binding makes Linea associative and links it to the association in both directions. The
// association is recorded in Linea's package, Ventas, not in the root where A and B live.
TEST(Asociaciones, ClaseAsociativaSeLigaASuAsociacion) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto a = e.b.addClass(raiz, "A");
    auto b = e.b.addClass(raiz, "B");
    auto ventas = e.b.addPackage("Ventas", raiz);
    auto linea = e.b.addClass(ventas, "Linea");
    auto id = e.b.addAssociation(a, b,
                                 {.name = "r",
                                  .direction = "Bi-Directional",
                                  .stereotype = "s",
                                  .source = {.role = "a", .card = "1"},
                                  .target = {.role = "b", .card = "0..*"}});
    e.b.makeAssociationClass(linea, id);
    auto m = e.compilar(raiz);
    EXPECT_TRUE(cuerpo(e).empty()); // recorded in pass 2: no stereotype check
    auto L = dynamic_cast<ClaseAsociativa*>(m->buscarClase(linea));
    ASSERT_NE(L, nullptr);
    Asociacion* r = m->buscarAsociacion(id);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(L->creadacomoAsociativa);
    EXPECT_EQ(L->HerenciaAsociacion, r);
    EXPECT_TRUE(r->esclaseAsociativa);
    EXPECT_EQ(r->miclaseAsociativa, std::vector<ClaseAsociativa*>{L});
    EXPECT_EQ(m->buscarPaquete(ventas)->Asociaciones,
              std::vector<Asociacion*>{r}); // the class's package records it
    EXPECT_TRUE(m->PaqueteRaiz->Asociaciones.empty());
    auto s = [](std::int32_t v) { return std::to_string(v); };
    // The panel is expected to receive the class name, its node id and its package id in this
    // logged form.
    EXPECT_NE(std::find(e.panel->log.begin(), e.panel->log.end(),
                        "AgregarClase(Linea,0," + s(linea) + "," + s(ventas) + ",1)"),
              e.panel->log.end());
}

// Subtype 17 makes both classes associative records even though neither names an existing
// association. They stay unbound, and no diagnostic is raised.
TEST(Asociaciones, ClaseAsociativaSinAsociacionQuedaSinLigar) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    e.b.addClass(raiz, "L1", {.subtype = 17}); // no id at all
    e.b.addClass(raiz, "L2",
                 {.subtype = 17, .misc = {"", "", "", "4242", ""}}); // a connector that does not exist
    auto m = e.compilar(raiz);
    EXPECT_TRUE(cuerpo(e).empty());
    for (const auto& c : m->Clases) {
        auto ca = dynamic_cast<ClaseAsociativa*>(c.get());
        ASSERT_NE(ca, nullptr);
        EXPECT_FALSE(ca->creadacomoAsociativa);
        EXPECT_EQ(ca->HerenciaAsociacion, nullptr);
    }
}

// An association between two enumerations becomes neither an attribute nor an association. It is
// reported as CM0021 and dropped, and the class bound to it stays unbound.
TEST(Asociaciones, AsociacionEntreDosEnumeradoresNoFalla) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto c1 = e.b.addClass(raiz, "Color", {.stereotype = "enumeration"});
    auto c2 = e.b.addClass(raiz, "Talla", {.stereotype = "enumeration"});
    auto l = e.b.addClass(raiz, "L");
    auto id = e.b.addAssociation(c1, c2, {.name = "rara", .source = {.role = "a"}, .target = {.role = "b"}});
    e.b.makeAssociationClass(l, id);
    auto m = e.compilar(raiz);
    EXPECT_EQ(cuerpo(e),
              std::vector<std::string>{
                  "2|CM0021|La relación con nombre: <rara>, entre los elementos: <Color> y <Talla>. Será "
                  "ignorada. Uno de los elementos esta fuera del alcance del modelo o de Orvex.|Raiz\\"});
    EXPECT_TRUE(m->Asociaciones.empty());
    EXPECT_FALSE(dynamic_cast<ClaseAsociativa*>(m->buscarClase(l))->creadacomoAsociativa);
}

// A, B with association r bound to association class AC; Sub inherits from AC.
struct ConClaseAsociativa {
    ModelHarness e;
    std::int32_t raiz = e.b.addPackage("Raiz");
    std::int32_t a = e.b.addClass(raiz, "A");
    std::int32_t b = e.b.addClass(raiz, "B");
    std::int32_t ac = e.b.addClass(raiz, "AC");
    std::int32_t r = e.b.addAssociation(a, b,
                                        {.name = "r",
                                         .direction = "Bi-Directional",
                                         .source = {.role = "a", .card = "1"},
                                         .target = {.role = "b", .card = "1"}});
    // The binding runs in the constructor body, after every member initialiser, so the association
    // id r already exists.
    ConClaseAsociativa() { e.b.makeAssociationClass(ac, r); }
};

// Inheriting from an associative class replaces Sub's record with an associative one bound to the
// same association. The checks confirm the new record holds every list position and reference that
// the old one held.
TEST(Asociaciones, HeredarDeUnaClaseAsociativaConvierteLaClase) {
    ConClaseAsociativa f;
    // Antes puts Sub at index 4 (A, B, AC, Antes, Sub). A conversion that appended the new record
    // instead of replacing the old one would show up in the position checks.
    auto antes = f.e.b.addClass(f.raiz, "Antes");
    auto sub = f.e.b.addClass(f.raiz, "Sub");
    auto despues = f.e.b.addClass(f.raiz, "Despues");
    auto nieta = f.e.b.addClass(f.raiz, "Nieta");
    f.e.b.addAttribute(sub, "n", "int");
    // "Integer" gives the one error that must end up on the converted record.
    f.e.b.addAttribute(sub, "mal", "Integer");
    auto colorId = f.e.b.addClass(f.raiz, "Color", {.stereotype = "enumeration"});
    f.e.b.addAssociation(sub, colorId, {.target = {.role = "color"}});
    auto fuera = f.e.b.addPackage("Fuera");
    auto x = f.e.b.addClass(fuera, "X");
    // This generalization leaves the model, and it must be reported once even though Sub's record
    // is rebuilt.
    f.e.b.addGeneralization(sub, x, {.name = "gx"}); // outside the model: one warning despite the restart
    auto asocId = f.e.b.addAssociation(sub, despues,
                                       {.name = "s",
                                        .direction = "Source -> Destination",
                                        .source = {.role = "sub", .card = "1"},
                                        .target = {.role = "d", .card = "1"}});
    auto gNieta = f.e.b.addGeneralization(nieta, sub);
    auto gSub = f.e.b.addGeneralization(sub, f.ac);
    (void)antes;
    auto m = f.e.compilar(f.raiz);

    Clase* S = m->buscarClase(sub);
    auto nueva = dynamic_cast<ClaseAsociativa*>(S);
    ASSERT_NE(nueva, nullptr);
    Asociacion* R = m->buscarAsociacion(f.r);
    EXPECT_TRUE(nueva->creadacomoAsociativa);
    EXPECT_EQ(nueva->HerenciaAsociacion, R);
    // Nieta's generalization is recorded after Sub's conversion: it is converted too, through Sub.
    auto N = dynamic_cast<ClaseAsociativa*>(m->buscarClase(nieta));
    ASSERT_NE(N, nullptr);
    EXPECT_EQ(N->HerenciaAsociacion, R);
    // The association lists its associative classes in conversion order: AC, then Sub, then Nieta.
    EXPECT_EQ(R->miclaseAsociativa, (std::vector<ClaseAsociativa*>{
                                        dynamic_cast<ClaseAsociativa*>(m->buscarClase(f.ac)), nueva, N}));
    // It takes the class's place in every list, at the same position.
    std::vector<std::int32_t> orden;
    for (const auto& c : m->Clases)
        orden.push_back(c->IdNodo);
    std::vector<std::int32_t> enPaquete;
    for (auto c : m->PaqueteRaiz->Clases)
        enPaquete.push_back(c->IdNodo);
    // After conversion, the model's class list and the root package's list keep the same order.
    EXPECT_EQ(orden, enPaquete);
    EXPECT_EQ(orden[4], sub);
    EXPECT_EQ(m->PaqueteRaiz->Clases[4], S);
    EXPECT_EQ(
        m->PaqueteRaiz->ClasesAsociativas,
        (std::vector<ClaseAsociativa*>{dynamic_cast<ClaseAsociativa*>(m->buscarClase(f.ac)), nueva, N}));
    // ... and in every reference.
    Asociacion* s = m->buscarAsociacion(asocId);
    EXPECT_EQ(s->Origen->clase, S);
    EXPECT_EQ(m->buscarHerencia(gNieta)->ClasePadre, S);
    Herencia* hs = m->buscarHerencia(gSub);
    EXPECT_EQ(hs->ClaseHijo, S);
    // The generalization that caused the conversion is marked with cambioClase.
    EXPECT_TRUE(hs->cambioClase);
    EXPECT_EQ(S->Ancestros, std::vector<Herencia*>{hs});
    EXPECT_EQ(S->Conexiones, std::vector<Asociacion*>{s});
    ASSERT_EQ(S->Propiedades.size(), 2u); // its attribute and the enumeration-typed one, each once
    EXPECT_EQ(S->Propiedades[1]->Nombre, "color");
    ASSERT_EQ(S->Errores.size(), 1u);
    EXPECT_EQ(S->Errores[0]->ubicacion, S);
    // Every error whose location carries Sub's node id must point at the new record, not the
    // discarded one.
    for (const auto& err : m->errores)
        EXPECT_TRUE(err->ubicacion == nullptr || err->ubicacion->IdNodo != sub || err->ubicacion == S);
    EXPECT_EQ(f.e.con("CM0021").size(), 1u);
    EXPECT_EQ(N->Ancestros[0]->ClasePadre, S);
    // Each recorded generalization must appear in its child's ancestor list, so no link still
    // leads to a replaced record.
    for (const auto& h : m->herencias) {
        auto en = std::find(h->ClaseHijo->Ancestros.begin(), h->ClaseHijo->Ancestros.end(), h.get());
        EXPECT_NE(en, h->ClaseHijo->Ancestros.end());
    }
}

TEST(Asociaciones, ConversionPorUnPadreAsociativoSoloPorSusAncestros) {
    // C inherits from P before P inherits from AC, so C stays an ordinary record that is associative only
    // through its ancestors; D, which inherits from C, is converted with AC's association.
    ConClaseAsociativa f;
    auto c = f.e.b.addClass(f.raiz, "C");
    auto p = f.e.b.addClass(f.raiz, "P");
    auto d = f.e.b.addClass(f.raiz, "D");
    f.e.b.addGeneralization(c, p);
    f.e.b.addGeneralization(p, f.ac);
    f.e.b.addGeneralization(d, c);
    auto m = f.e.compilar(f.raiz);
    EXPECT_TRUE(cuerpo(f.e).empty());
    Asociacion* R = m->buscarAsociacion(f.r);
    Clase* C = m->buscarClase(c);
    // C keeps its ordinary record, yet reports itself associative through its ancestors.
    EXPECT_EQ(dynamic_cast<ClaseAsociativa*>(C), nullptr);
    EXPECT_TRUE(C->esasociativa());
    auto D = dynamic_cast<ClaseAsociativa*>(m->buscarClase(d));
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->HerenciaAsociacion, R);
    EXPECT_EQ(R->miclaseAsociativa.size(), 3u); // AC, P and D
    EXPECT_EQ(D->Ancestros[0]->ClasePadre, C);
}

// Self-inheritance and both cycles are errors. The reports come as A and B, then Y and Z, then the
// self-inheritance of S last, although it was added first. X leads into a cycle without being on
// it, and all six generalizations stay recorded.
TEST(Asociaciones, HerenciasCiclicas) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto ventas = e.b.addPackage("Ventas", raiz);
    auto a = e.b.addClass(raiz, "A");
    auto b = e.b.addClass(raiz, "B");
    auto s = e.b.addClass(ventas, "S");
    auto x = e.b.addClass(raiz, "X");
    auto y = e.b.addClass(raiz, "Y");
    auto z = e.b.addClass(raiz, "Z");
    e.b.addGeneralization(s, s);
    e.b.addGeneralization(a, b);
    e.b.addGeneralization(b, a);
    e.b.addGeneralization(x, y); // X -> Y -> Z -> Y: X is not on the cycle
    e.b.addGeneralization(y, z);
    e.b.addGeneralization(z, y);
    auto m = e.compilar(raiz);
    EXPECT_EQ(cuerpo(e), (std::vector<std::string>{
                             "0|CM0019|Las clases: <A, B>, poseen una herencia ciclica.|Raiz\\",
                             "0|CM0019|Las clases: <Y, Z>, poseen una herencia ciclica.|Raiz\\",
                             "0|CM0019|La clase: <S> posee una autoherencia.|Raiz\\Ventas\\",
                         }));
    // The first cycle's record is located at its first class, A.
    EXPECT_EQ(m->errores[1]->ubicacion, m->buscarClase(a));
    EXPECT_EQ(m->herencias.size(), 6u);
    EXPECT_EQ(m->EstadoModelo, EnError);
}

// A first run counts the input-processing calls. A second run sets abortar on the call just after
// the cycle is found, so CM0022 is reported in place of the cycle.
TEST(Asociaciones, AbortarEnElPaso4TrasUnCiclo) {
    auto preparar = [](ModelHarness& e) {
        auto raiz = e.b.addPackage("Raiz");
        auto a = e.b.addClass(raiz, "A");
        e.b.addGeneralization(a, a);
        return e.modelo(raiz);
    };
    ModelHarness e;
    preparar(e)->Compilar(e.panel);
    ASSERT_EQ(e.codigos(), std::vector<std::string>{"CM0019"});
    // Pass 4 lets the toolkit process input once, right after finding the cycle and before reporting it; the
    // driver does once more after the passes.
    const int llamadaTrasElCiclo = e.llamadasProcesar - 1;
    ModelHarness f;
    auto m = preparar(f);
    // The harness runs this on each processing call and sets abortar once the count reaches the
    // value taken from the first run.
    f.alProcesar = [&] {
        if (f.llamadasProcesar == llamadaTrasElCiclo) m->abortar = true;
    };
    m->Compilar(f.panel);
    EXPECT_EQ(f.codigos(), std::vector<std::string>{"CM0022"});
    EXPECT_EQ(m->EstadoModelo, EnError);
}

} // namespace
} // namespace orvex::model
