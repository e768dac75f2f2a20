// The compilation driver and pass 1: packages, classes, enumerations, attributes, ignored and unknown
// elements, the messages that frame a compilation, abort, and what the panel is told.
#include "model/model_harness.hpp"
#include "model/modelo.hpp"
#include "platform/toolkit/scripted_driver.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <gtest/gtest.h>

namespace orvex::model {
namespace {

using prueba::Mensaje;
using prueba::ModelHarness;

// One forwarded message in a comparable line: severity|code|text|location|number.
std::string linea(const Mensaje& m) {
    return std::to_string(m.tipo) + "|" + m.codigo + "|" + m.texto + "|" + m.ubicacion + "|" +
           std::to_string(m.numero);
}

// Keeps the messages in their original order, so comparing the result also checks the order and
// numbering in which the compiler forwarded them.
std::vector<std::string> lineas(const std::vector<Mensaje>& ms) {
    std::vector<std::string> r;
    for (const auto& m : ms)
        r.push_back(linea(m));
    return r;
}

// Sets the element's abstract text to an arbitrary string straight in the builder's repository.
// Update is called after SetAbstract so the repository holds the new text when compilation reads
// it.
void cambiarAbstract(ModelHarness& e, std::int32_t id, const std::string& texto) {
    auto el = e.b.repository()->GetElementByID(id);
    el->SetAbstract(texto);
    el->Update();
}

// An empty root package still produces three messages: the start message numbered 0, the end
// message with zero totals numbered 1, and a blank separator numbered 2, each tied to the root id
// with origin 0.
TEST(Compilacion, PaqueteVacioSoloEnmarcaLaCompilacion) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto m = e.compilar(raiz, "Ventas");
    EXPECT_EQ(lineas(e.mensajes),
              (std::vector<std::string>{
                  "1|CM0001|Inicio de compilación de <Ventas>||0",
                  "1|CM0002|Fin de compilación de: <Ventas>. Total Errores: 0. Total Avisos: 0||1",
                  "2||||2",
              }));
    for (const auto& msg : e.mensajes) {
        EXPECT_EQ(msg.idModelo, raiz);
        EXPECT_EQ(msg.origen, 0);
    }
    // With no errors the model ends pending execution at compilation version 1 and unvalidated.
    EXPECT_EQ(m->EstadoModelo, PendienteEjecucion);
    EXPECT_EQ(m->versioncompilacion, 1);
    EXPECT_FALSE(m->Validado);
    EXPECT_EQ(m->nroavisos, 1); // the separator counts, after CM0002 was written
    // The panel is told the model name and root id first, then the state, then the root package
    // with parent 0.
    EXPECT_EQ(e.panel->log,
              (std::vector<std::string>{"BuscarModelo(Ventas," + std::to_string(raiz) + ")",
                                        "CambiarEstado(COMPILADO)",
                                        "AgregarPaquete(Raiz," + std::to_string(raiz) + ",0)"}));
    // The records of the frame.
    ASSERT_EQ(m->errores.size(), 3u);
    // Each message has a record in the model: the start record is located at the root package, and
    // the blank record has no location.
    EXPECT_EQ(m->errores[0]->ubicacion, m->PaqueteRaiz);
    EXPECT_EQ(m->errores[0]->tipomensaje, informacion);
    EXPECT_EQ(m->errores[1]->tipomensaje, fin_compilacion);
    EXPECT_EQ(m->errores[2]->tipomensaje, mensaje_blanco);
    EXPECT_EQ(m->errores[2]->ubicacion, nullptr);
}

// Packages are walked in preorder: a package's classes and enumerations come before its
// subpackages, so Sub precedes Otro.
TEST(Compilacion, ArbolDePaquetesEnPreordenYPanelConEtiquetas) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto animal = e.b.addClass(raiz, "Animal", {.isAbstract = true});
    auto ventas = e.b.addPackage("Ventas", raiz);
    auto perro = e.b.addClass(ventas, "Perro");
    auto mascota = e.b.addClass(raiz, "Mascota");
    auto color = e.b.addClass(ventas, "Color", {.stereotype = "enumeration"});
    auto sub = e.b.addPackage("Sub", ventas);
    auto otro = e.b.addPackage("Otro", raiz);
    e.b.addGeneralization(perro, animal);
    e.b.addGeneralization(perro, mascota);
    // Without a name argument the model is called M, as the panel's BuscarModelo entry shows.
    auto m = e.compilar(raiz);
    ASSERT_EQ(m->EstadoModelo, PendienteEjecucion);
    ASSERT_EQ(m->Paquetes.size(), 4u);
    EXPECT_EQ(m->Paquetes[1]->IdNodo, ventas);
    EXPECT_EQ(m->Paquetes[2]->IdNodo, sub);
    EXPECT_EQ(m->Paquetes[3]->IdNodo, otro);
    // The enumeration Color does not enter Clases, so Perro is the third class.
    EXPECT_EQ(m->Clases[0]->IdNodo, animal); // a package's elements before its subpackages
    EXPECT_EQ(m->Clases[1]->IdNodo, mascota);
    EXPECT_EQ(m->Clases[2]->IdNodo, perro);
    auto s = [](std::int32_t v) { return std::to_string(v); };
    // The second number on AgregarClase is 1 only for the abstract Animal. A subclass label lists
    // its parents in the order of its generalizations, and an enumeration's label gets the "<enum>
    // " prefix.
    EXPECT_EQ(e.panel->log,
              (std::vector<std::string>{
                  "BuscarModelo(M," + s(raiz) + ")",
                  "CambiarEstado(COMPILADO)",
                  "AgregarPaquete(Raiz," + s(raiz) + ",0)",
                  "AgregarClase(Animal,1," + s(animal) + "," + s(raiz) + ",0)",
                  "AgregarClase(Mascota,0," + s(mascota) + "," + s(raiz) + ",0)",
                  "AgregarPaquete(Ventas," + s(ventas) + "," + s(raiz) + ")",
                  "AgregarClase(Perro (Hereda a Animal, Mascota),0," + s(perro) + "," + s(ventas) + ",0)",
                  "AgregarClase(<enum> Color,0," + s(color) + "," + s(ventas) + ",0)",
                  "AgregarPaquete(Sub," + s(sub) + "," + s(ventas) + ")",
                  "AgregarPaquete(Otro," + s(otro) + "," + s(raiz) + ")",
              }));
}

// Only "String" and "DATE" are accepted here; "Integer" gets CM0004 and an empty type gets CM0003.
// Diagnostics are numbered in attribute order, so edad is 1, x is 2 and color is 3, each located
// at the class path Raiz\Ventas\Cliente.
TEST(Compilacion, AtributosBasicosYSusErrores) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto ventas = e.b.addPackage("Ventas", raiz);
    auto cliente = e.b.addClass(ventas, "Cliente");
    e.b.addAttribute(cliente, "nombre", "String");
    e.b.addAttribute(cliente, "edad", "Integer");
    e.b.addAttribute(cliente, "alta", "DATE");
    e.b.addAttribute(cliente, "x", "");
    e.b.addAttribute(cliente, "color", "Color"); // an enumeration's name is not a basic type
    e.b.addClass(ventas, "Color", {.stereotype = "enumeration"});
    auto m = e.compilar(raiz);
    EXPECT_EQ(
        lineas(e.con("CM0004")),
        (std::vector<std::string>{
            "0|CM0004|El atributo: <edad>, contiene un tipo desconocido: Integer|Raiz\\Ventas\\Cliente|1",
            "0|CM0004|El atributo: <color>, contiene un tipo desconocido: Color|Raiz\\Ventas\\Cliente|3"}));
    EXPECT_EQ(lineas(e.con("CM0003")),
              (std::vector<std::string>{
                  "0|CM0003|El tipo del atributo: <x>, no está especificado.|Raiz\\Ventas\\Cliente|2"}));
    Clase* c = m->buscarClase(cliente);
    ASSERT_NE(c, nullptr);
    // Attributes with a diagnostic are left out, so only nombre and alta remain, in the order they
    // were added.
    ASSERT_EQ(c->Propiedades.size(), 2u);
    EXPECT_EQ(c->Propiedades[0]->Nombre, "nombre");
    EXPECT_EQ(c->Propiedades[0]->Tipo, "String"); // as written
    EXPECT_EQ(c->Propiedades[1]->Tipo, "DATE");
    // The class holds its three diagnostics in order, and its second one (for x) is the same
    // record as the model's third, after the start record and the one for edad.
    ASSERT_EQ(c->Errores.size(), 3u);
    EXPECT_EQ(c->Errores[0]->ubicacion, c);
    EXPECT_EQ(c->Errores[1], m->errores[2]); // the class refers to what the model keeps
    // Any error puts the model in error, and the panel's last entry says so.
    EXPECT_EQ(m->EstadoModelo, EnError);
    EXPECT_EQ(e.panel->log.back(), "CambiarEstado(ERRONEO)");
    EXPECT_EQ(e.mensajes[e.mensajes.size() - 2].texto,
              "Fin de compilación de: <M>. Total Errores: 3. Total Avisos: 0");
}

// A literal with a type gets CM0006, but the literal is still kept and duplicates are not
// diagnosed. Estado, built with the subtype shown and as abstract, draws CM0007 and CM0008.
TEST(Compilacion, EnumeradoresLiteralesYErrores) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto color = e.b.addClass(raiz, "Color", {.stereotype = "enumeration"});
    e.b.addAttribute(color, "rojo", "int");
    e.b.addAttribute(color, "verde");
    e.b.addAttribute(color, "rojo");
    auto mal = e.b.addClass(raiz, "Estado", {.stereotype = "enumeration", .isAbstract = true, .subtype = 17});
    auto m = e.compilar(raiz);
    // Six messages: start, the three diagnostics, the end message and the separator.
    EXPECT_EQ(lineas(e.mensajes).size(), 6u);
    EXPECT_EQ(lineas(std::vector<Mensaje>(e.mensajes.begin() + 1, e.mensajes.begin() + 4)),
              (std::vector<std::string>{
                  "0|CM0006|Los valores de enumerador no pueden tener tipo.  rojo|Raiz\\|1",
                  "0|CM0007|La clase: <Estado> está especificada como enumerador y como clase asociativa. Un "
                  "enumerador no puede ser una clase asociativa.|Raiz\\|2",
                  "0|CM0008|La clase: <Estado> está especificada como enumerador y como abstracta. Un "
                  "enumerador no "
                  "puede ser abstracto.|Raiz\\|3",
              }));
    Enumerador* en = m->buscarEnumerador(color);
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->valores, (std::vector<std::string>{"rojo", "verde", "rojo"}));
    EXPECT_EQ(en->Errores.size(), 1u);
    EXPECT_EQ(en->Errores[0]->ubicacion, en);
    // Estado is still compiled as an enumeration despite its errors and is not also a class.
    EXPECT_EQ(m->errores[2]->ubicacion, m->buscarEnumerador(mal));
    EXPECT_EQ(m->buscarClase(mal), nullptr);
}

TEST(Compilacion, EstereotipoDeEnumeradorDistingueMayusculas) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    // The stereotype match is case sensitive, so "Enumeration" makes Color an ordinary class and
    // draws the unknown-stereotype warning CM0017 with severity 2.
    auto color = e.b.addClass(raiz, "Color", {.stereotype = "Enumeration"});
    auto m = e.compilar(raiz);
    EXPECT_NE(m->buscarClase(color), nullptr);
    EXPECT_TRUE(m->Enumeradores.empty());
    auto cm17 = e.con("CM0017");
    ASSERT_EQ(cm17.size(), 1u);
    EXPECT_EQ(linea(cm17[0]), "2|CM0017|El estereotipo: <Enumeration> del elemento: <Color> es desconocido. "
                              "Será ignorado.|Raiz\\Color|1");
    // The record points at the host element by id, with a location node of its own.
    const TError& rec = *m->errores[1];
    ASSERT_NE(rec.ubicacion, nullptr);
    EXPECT_EQ(rec.ubicacion->IdNodo, color);
    // The location is a plain Nodo, not the compiled class itself.
    EXPECT_EQ(typeid(*rec.ubicacion), typeid(Nodo));
    EXPECT_EQ(m->EstadoModelo, PendienteEjecucion); // warnings only
    EXPECT_EQ(e.panel->log[1], "CambiarEstado(COMPILADO)");

    // With another enumeration stereotype in the options it is an enumeration.
    ModelHarness f;
    auto raiz2 = f.b.addPackage("Raiz");
    f.b.addClass(raiz2, "Color", {.stereotype = "enum"});
    f.opciones().Estereotipo_Enum = "enum";
    auto m2 = f.compilar(raiz2);
    EXPECT_EQ(m2->Enumeradores.size(), 1u);
    EXPECT_TRUE(f.codigos().empty());
}

// CM0016 is raised once per repeated name in a package, located at the later element. An
// enumeration and a class with the same name also collide, while Cliente in Otro and lowercase
// cliente do not.
TEST(Compilacion, NombresRepetidosEnUnPaquete) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto otro = e.b.addPackage("Otro", raiz);
    e.b.addClass(raiz, "Cliente");
    auto segundo = e.b.addClass(raiz, "Cliente");
    e.b.addClass(otro, "Cliente"); // another package: no diagnostic
    e.b.addClass(raiz, "cliente"); // case counts
    e.b.addClass(raiz, "Color", {.stereotype = "enumeration"});
    auto claseColor = e.b.addClass(raiz, "Color");
    auto m = e.compilar(raiz);
    EXPECT_EQ(lineas(e.con("CM0016")), (std::vector<std::string>{
                                           "0|CM0016|Existen 2 clases con el mismo nombre: Cliente|Raiz\\|1",
                                           "0|CM0016|Existen 2 clases con el mismo nombre: Color|Raiz\\|2",
                                       }));
    EXPECT_EQ(m->errores[1]->ubicacion->IdNodo, segundo);
    EXPECT_EQ(m->errores[2]->ubicacion->IdNodo, claseColor);
    // Five classes: three named Cliente, cliente, and the class Color; the enumeration Color is
    // not counted.
    EXPECT_EQ(m->Clases.size(), 5u); // both are compiled
    EXPECT_EQ(m->EstadoModelo, EnError);
    // No classes reach the panel of a model in error.
    EXPECT_EQ(e.panel->log, (std::vector<std::string>{"BuscarModelo(M," + std::to_string(raiz) + ")",
                                                      "CambiarEstado(ERRONEO)"}));
}

// A class with an empty name gets CM0024, located at its package rather than at the class.
TEST(Compilacion, ClaseSinNombre) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    e.b.addClass(raiz, "");
    auto m = e.compilar(raiz);
    EXPECT_EQ(lineas(e.con("CM0024")),
              (std::vector<std::string>{"0|CM0024|La clase no tiene nombre especificado.|Raiz\\|1"}));
    EXPECT_EQ(m->errores[1]->ubicacion, m->PaqueteRaiz);
}

// Notes, Text, Boundary and DiagramFrame elements are kept in ObjetosIgnorados in the order added,
// with no message; the note link also passes silently. An Actor draws CM0018, and its association
// draws CM0021, both as warnings.
TEST(Compilacion, ElementosIgnoradosYDesconocidos) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto cliente = e.b.addClass(raiz, "Cliente");
    auto nota = e.b.addNote(raiz, "una nota");
    auto texto = e.b.addElement(raiz, "Text", "t");
    auto frontera = e.b.addElement(raiz, "Boundary", "b");
    auto marco = e.b.addElement(raiz, "DiagramFrame", "f");
    auto actor = e.b.addElement(raiz, "Actor", "Usuario");
    e.b.addConnector("NoteLink", nota, cliente);
    e.b.addAssociation(cliente, actor,
                       {.name = "usa",
                        .direction = "Source -> Destination",
                        .source = {.role = "c", .card = "1"},
                        .target = {.role = "u", .card = "1"}});
    auto m = e.compilar(raiz);
    ASSERT_EQ(m->ObjetosIgnorados.size(), 4u);
    EXPECT_EQ(m->ObjetosIgnorados[0]->IdNodo, nota);
    EXPECT_EQ(m->ObjetosIgnorados[1]->IdNodo, texto);
    EXPECT_EQ(m->ObjetosIgnorados[2]->IdNodo, frontera);
    EXPECT_EQ(m->ObjetosIgnorados[3]->IdNodo, marco);
    // The slice drops the start message and the last two messages (end and separator), leaving
    // only the diagnostics.
    EXPECT_EQ(lineas(std::vector<Mensaje>(e.mensajes.begin() + 1, e.mensajes.end() - 2)),
              (std::vector<std::string>{
                  "2|CM0018|El tipo del elemento: <Usuario> es desconocido. Será ignorado.|Raiz\\|1",
                  "2|CM0021|La relación con nombre: <usa>, entre los elementos: <Cliente> y <Usuario>. Será "
                  "ignorada. "
                  "Uno de los elementos esta fuera del alcance del modelo o de Orvex.|Raiz\\|2",
              }));
    EXPECT_EQ(m->errores[1]->ubicacion, m->PaqueteRaiz);

    // With elementos_Desconocidos off, an unknown element type such as UseCase raises no message.
    ModelHarness f;
    auto raiz2 = f.b.addPackage("Raiz");
    f.b.addElement(raiz2, "UseCase", "Comprar");
    f.opciones().elementos_Desconocidos = false;
    f.compilar(raiz2);
    EXPECT_TRUE(f.codigos().empty());
}

// When elementos_internos_Clase is on, a class nested in another is compiled with the root package
// as its parent package, and the nested Part is reported as unknown. When it is off, both nested
// elements are ignored without a message and the association to the nested class is dropped with
// no CM0021.
TEST(Compilacion, ElementosAnidadosSegunLaOpcion) {
    for (bool internos : {false, true}) {
        SCOPED_TRACE(internos);
        ModelHarness e;
        auto raiz = e.b.addPackage("Raiz");
        auto externa = e.b.addClass(raiz, "Externa");
        auto interna = e.b.addClass(raiz, "Interna", {.parent = externa});
        auto parte = e.b.addElement(raiz, "Part", "parte", {.parent = externa});
        e.b.addAssociation(externa, interna,
                           {.name = "tiene",
                            .direction = "Source -> Destination",
                            .source = {.role = "e", .card = "1"},
                            .target = {.role = "i", .card = "1"}});
        e.opciones().elementos_internos_Clase = internos;
        auto m = e.compilar(raiz);
        if (internos) {
            ASSERT_NE(m->buscarClase(interna), nullptr);
            EXPECT_EQ(m->buscarClase(interna)->PaquetePadre, m->PaqueteRaiz);
            EXPECT_EQ(e.codigos(), std::vector<std::string>{"CM0018"}); // the nested part is unknown
            EXPECT_EQ(e.con("CM0018")[0].texto,
                      "El tipo del elemento: <parte> es desconocido. Será ignorado.");
            EXPECT_EQ(m->Asociaciones.size(), 1u);
        } else {
            EXPECT_EQ(m->buscarClase(interna), nullptr);
            EXPECT_NE(m->buscarObjetoIgnorado(interna), nullptr);
            EXPECT_NE(m->buscarObjetoIgnorado(parte), nullptr);
            EXPECT_TRUE(e.codigos().empty()); // ignored silently, its connector skipped
            EXPECT_TRUE(m->Asociaciones.empty());
        }
    }
}

// Abstract text that is not a number, such as "sí" or "abc", leaves a class concrete, while "1"
// makes it abstract, with no diagnostic either way. The association class stays a ClaseAsociativa
// whatever its abstract text.
TEST(Compilacion, AbstractNoNumericoEsConcreto) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto a = e.b.addClass(raiz, "A");
    auto b = e.b.addClass(raiz, "B");
    auto ac = e.b.addClass(raiz, "AC");
    auto c = e.b.addClass(raiz, "C");
    auto asoc = e.b.addAssociation(a, b,
                                   {.name = "r",
                                    .direction = "Bi-Directional",
                                    .source = {.role = "a", .card = "1"},
                                    .target = {.role = "b", .card = "1"}});
    e.b.makeAssociationClass(ac, asoc);
    cambiarAbstract(e, ac, "sí");
    cambiarAbstract(e, a, "abc");
    cambiarAbstract(e, c, "1");
    auto m = e.compilar(raiz);
    EXPECT_FALSE(m->buscarClase(ac)->EsAbstracta);
    EXPECT_NE(dynamic_cast<ClaseAsociativa*>(m->buscarClase(ac)), nullptr);
    EXPECT_FALSE(m->buscarClase(a)->EsAbstracta);
    EXPECT_TRUE(m->buscarClase(c)->EsAbstracta);
    EXPECT_TRUE(e.codigos().empty());
}

// The totals count errors (severity 0) and warnings (severity 2) separately: two attribute errors,
// plus three warnings for the two unknown element types and the unknown stereotype "entidad".
TEST(Compilacion, CuentaErroresYAvisosEnElMensajeFinal) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Modelo M");
    auto a = e.b.addClass(raiz, "A");
    e.b.addAttribute(a, "x", "Integer");                // error
    e.b.addAttribute(a, "y", "");                       // error
    e.b.addElement(raiz, "Actor", "u1");                // warning
    e.b.addElement(raiz, "UseCase", "u2");              // warning
    e.b.addClass(raiz, "B", {.stereotype = "entidad"}); // warning
    e.compilar(raiz, "M");
    ASSERT_GE(e.mensajes.size(), 2u);
    EXPECT_EQ(e.mensajes[e.mensajes.size() - 2].texto,
              "Fin de compilación de: <M>. Total Errores: 2. Total Avisos: 3");
    // The separator is always last, with severity 2, and message numbers run from 0 without gaps.
    EXPECT_EQ(e.mensajes.back().tipo, 2);
    EXPECT_EQ(e.mensajes.back().numero, static_cast<std::int32_t>(e.mensajes.size()) - 1);
    for (std::size_t i = 0; i < e.mensajes.size(); ++i)
        EXPECT_EQ(e.mensajes[i].numero, static_cast<std::int32_t>(i));
}

// Abort is polled while elements are processed. Setting the flag on the second call leaves only
// the first class and the root package built, and the rest of pass 1 is skipped.
TEST(Compilacion, AbortarEnElPaso1) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    for (int i = 0; i < 5; ++i)
        e.b.addClass(raiz, "C" + std::to_string(i));
    e.b.addPackage("Sub", raiz);
    // modelo creates the model without compiling, so the hook can be set before Compilar runs.
    auto m = e.modelo(raiz);
    e.alProcesar = [&] {
        if (e.llamadasProcesar == 2) m->abortar = true; // the user presses cancel during the second element
    };
    m->Compilar(e.panel);
    EXPECT_EQ(m->Clases.size(), 1u); // what was built before the abort stays
    EXPECT_EQ(m->Paquetes.size(), 1u);
    // The abort is reported as error CM0022 before the end message and is counted in its totals.
    EXPECT_EQ(lineas(e.mensajes),
              (std::vector<std::string>{
                  "1|CM0001|Inicio de compilación de <M>||0",
                  "0|CM0022|Fin de Compilación de: <M> Compilación interrumpida||1",
                  "1|CM0002|Fin de compilación de: <M>. Total Errores: 1. Total Avisos: 0||2",
                  "2||||3",
              }));
    EXPECT_EQ(m->EstadoModelo, EnError);
    // A model in error gets no packages or classes on the panel.
    EXPECT_EQ(e.panel->log, (std::vector<std::string>{"BuscarModelo(M," + std::to_string(raiz) + ")",
                                                      "CambiarEstado(ERRONEO)"}));
    EXPECT_TRUE(m->abortar); // stays set until the next compilation
}

// This runs the real unit with no harness and no panel. The compile button starts Compilar, and
// the scripted Escape delivered during its message processing reaches the cancel button, which
// sets abortar.
TEST(Compilacion, AbortarDesdeElDialogoAtraviesaProcessMessages) {
    // The unit's default input processing goes through the toolkit's driver, which delivers the press.
    UnidadModelo u;
    ScopedUnidad s(u);
    ModeloDeClases::iniciaclase();
    host::RepositoryBuilder b;
    auto raiz = b.addPackage("Raiz");
    for (int i = 0; i < 3; ++i)
        b.addClass(raiz, "C" + std::to_string(i));
    auto m = ModeloDeClases::Crear("Raiz", raiz, "M", b.repository());
    std::vector<std::string> codigos;
    // Collects only the code of each raised message; the separator's code is empty.
    m->mensajelevantado = [&](auto, auto&, auto&, auto, auto, auto, const std::string& codigo) {
        codigos.push_back(codigo);
    };
    // A compile dialog: its compile button runs the compilation, its cancel button sets the abort flag.
    toolkit::Form dialogo("Compilar", "TCompilar");
    auto& compilar = dialogo.Add<toolkit::Button>("btnCompilar", "Compilar");
    auto& cancelar = dialogo.Add<toolkit::Button>("btnCancelar", "Cancelar");
    compilar.OnClick = [&](toolkit::Button&) {
        m->Compilar(nullptr);
        dialogo.SetModalResult(toolkit::ModalResult::Ok);
    };
    cancelar.OnClick = [&](toolkit::Button&) { m->abortar = true; };
    toolkit::ScriptedDriver driver;
    driver.click("btnCompilar");
    // The Escape key is scripted for a single ProcessMessages call while compilation runs.
    driver.duringProcessMessages([](toolkit::Form& f) { f.Key(toolkit::KeyCode::Escape); }, 1);
    // Marking the button as the cancel button is what lets Escape trigger its OnClick.
    cancelar.SetCancel(true);
    toolkit::ScopedDriver scoped(driver);
    dialogo.ShowModal();
    // No scripted input was refused, so both the click and the key were delivered.
    EXPECT_TRUE(driver.refusals().empty());
    EXPECT_EQ(codigos, (std::vector<std::string>{"CM0001", "CM0022", "CM0002", ""}));
    EXPECT_EQ(m->Clases.size(), 1u);
    EXPECT_EQ(m->EstadoModelo, EnError);
}

// After Borrartodo and re-adding the root package, a second compilation gives the same messages,
// numbers included, so the numbering restarts; only the compilation version goes up to 2.
TEST(Compilacion, UnaSegundaCompilacionRepiteLosMismosDiagnosticos) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto a = e.b.addClass(raiz, "A");
    auto b = e.b.addClass(raiz, "B", {.stereotype = "x"});
    e.b.addAttribute(a, "n", "Integer");
    e.b.addClass(raiz, "A");
    e.b.addAssociation(a, b, {.direction = "Unspecified"});
    e.b.addGeneralization(b, b);
    auto m = e.compilar(raiz);
    auto primera = lineas(e.mensajes);
    ASSERT_GT(primera.size(), 6u);
    e.mensajes.clear();
    m->Borrartodo();
    m->agregarPaqueteRaiz(raiz, "Raiz");
    m->Compilar(e.panel);
    EXPECT_EQ(lineas(e.mensajes), primera);
    EXPECT_EQ(m->versioncompilacion, 2);
}

TEST(Compilacion, LosNumerosDeMensajeSiguenSinLimpiarElModelo) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto m = e.compilar(raiz);
    // Without clearing, a model in error compiles again and its message numbers continue from 3,
    // after the first run's 0 to 2.
    m->EstadoModelo = EnError; // a model in error compiles again as it is
    m->Compilar(e.panel);
    std::vector<std::int32_t> numeros;
    for (const auto& msg : e.mensajes)
        numeros.push_back(msg.numero);
    EXPECT_EQ(numeros, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(m->versioncompilacion, 2);
}

// Compiling a model that is pending execution runs no passes: classes and version stay as they
// were, but the state becomes in error and the panel is told.
TEST(Compilacion, SoloCompilaDesdeCreadoOEnError) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    e.b.addClass(raiz, "A");
    auto m = e.compilar(raiz);
    ASSERT_EQ(m->EstadoModelo, PendienteEjecucion);
    m->Compilar(e.panel); // not cleared: the passes do not run
    EXPECT_EQ(m->Clases.size(), 1u);
    EXPECT_EQ(m->versioncompilacion, 1);
    EXPECT_EQ(m->EstadoModelo, EnError);
    EXPECT_EQ(e.panel->log.back(), "CambiarEstado(ERRONEO)");
}

// The root id does not exist in the host, so the host error propagates out of Compilar, yet the
// model is left in error rather than mid-compilation.
TEST(Compilacion, UnFalloDelHostNoDejaElModeloCompilandose) {
    ModelHarness e;
    auto raiz = e.b.addPackage("Raiz");
    auto m = e.modelo(raiz);
    m->PaqueteRaiz->IdNodo = 987654; // a root package the host does not have
    EXPECT_THROW(m->Compilar(e.panel), ea::HostError);
    EXPECT_EQ(m->EstadoModelo, EnError);
}

} // namespace
} // namespace orvex::model
