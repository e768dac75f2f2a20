// Documentation validation of a model and its object spaces at the three levels of rigour, the record of the
// outcome, the stamps on the diagrams, and the validation window opened from the host's menu.
#include "addin/addin_harness.hpp"
#include "model/modelo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/list_view.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace orvex::test {
namespace {

// One row of a validation result as the tests compare it: the element's name, its kind word and
// its location path. The defaulted equality lets EXPECT_EQ compare whole vectors of rows, so both
// the content and the order of the entries are checked.
struct Fila {
    std::string elemento, tipo, ubicacion;
    friend bool operator==(const Fila&, const Fila&) = default;
};

// Lets gtest print a mismatching row as readable text, for example {Linea | Clase |
// Ventas\Detalle\}, instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Fila& f) {
    return os << "{" << f.elemento << " | " << f.tipo << " | " << f.ubicacion << "}";
}

// Copies the three text fields of each entry in the order the validator listed them and leaves out
// the entry's host object. A test that expects one order of rows therefore fails if the validator
// reorders its entries.
std::vector<Fila> filas(const analysis::ListaFaltantes& lista) {
    std::vector<Fila> r;
    for (const auto& m : lista)
        r.push_back({m->elemento, m->tipo, m->ubicacion});
    return r;
}

// A model "Ventas" (root Ventas, sub-package Detalle) where every element carries a note, and two object
// spaces with their host packages, object diagrams and sequence packages. One class's note is blanks only.
class Documentado {
public:
    // Builds the host repository through the harness builder first, then connects and opens it,
    // then starts compiling "Ventas" and attaches the two spaces. The order matters: the
    // repository items must exist before conectarYAbrir, and BuscarporRaiz can find the model only
    // after IniciarCompilacion has registered it under the root package ventas.
    Documentado() {
        auto& b = e.b;
        raiz = b.addPackage("Modelo", 0, "raiz");
        ventas = b.addPackage("Ventas", raiz, "ventas");
        detalle = b.addPackage("Detalle", ventas, "detalle");
        // Cliente's note holds only blanks, yet the fully documented model passes at every level,
        // so a blanks-only note counts as present.
        cliente = b.addClass(ventas, "Cliente", {.notes = "   "});
        atrNombre = b.addAttribute(cliente, "nombre", "string", {.notes = "su nombre"});
        pedido = b.addClass(ventas, "Pedido", {.notes = "un pedido"});
        linea = b.addClass(detalle, "Linea", {.notes = "una linea"});
        atrCantidad = b.addAttribute(linea, "cantidad", "int", {.notes = "cuantos"});
        // Because of the "enumeration" stereotype, this class is reported with the kind word
        // "Enumerador" rather than "Clase".
        estado = b.addClass(detalle, "Estado", {.stereotype = "enumeration", .notes = "estados"});
        b.addAttribute(estado, "Abierto"); // literals carry no note and are not examined
        b.addAttribute(estado, "Cerrado");
        // The association that the links of both spaces are typed by. Its row is located under
        // Ventas\Cliente, and "locate" shows Cliente, the source class.
        realiza = b.addAssociation(cliente, pedido,
                                   {.name = "realiza",
                                    .direction = "Source -> Destination",
                                    .notes = "pedidos del cliente",
                                    .source = {.role = "cliente", .card = "1"},
                                    .target = {.role = "pedidos", .card = "0..*"}});
        // Both class diagrams belong to the model's packages (one in Ventas, one in Detalle), so
        // validating the model stamps both of them.
        diagVentas = b.addDiagram(ventas, "Clases", "Logical", {.notes = "vista"});
        diagDetalle = b.addDiagram(detalle, "Detalle");
        // Two identical hosts, Espacio1 and Espacio2. The direct tests use host[0] and espacio[0];
        // the window test ticks only Espacio2 and checks that Espacio1 stays untouched.
        for (int i = 0; i < 2; ++i) {
            const std::string nombre = "Espacio" + std::to_string(i + 1);
            Host& h = host[i];
            h.paquete = b.addPackage(nombre, raiz, "espacio");
            h.diagrama = b.addDiagram(h.paquete, "Objetos", "Object", {.notes = "objetos"});
            h.secuencias = b.addPackage("Secuencias", h.paquete, "");
            h.foto = b.addDiagram(h.secuencias, "Foto", "Object", {.notes = "foto"});
            h.secuencia = b.addDiagram(h.secuencias, "Sesion", "Sequence", {.notes = "sesion"});
            // Object elements point at their class through the classifier. Their host ids become
            // the IdEA of the space objects, which is how a result row leads back to a host
            // element.
            h.c1 = b.addElement(h.paquete, "Object", "Cliente1", {.notes = "c1", .classifier = cliente});
            h.p1 = b.addElement(h.paquete, "Object", "Pedido1", {.notes = "p1", .classifier = pedido});
            // The link connector has an empty name, which is why its row shows "" as the element.
            h.enlace = b.addAssociation(h.c1, h.p1, {.name = "", .notes = "enlace"});
        }
        e.conectarYAbrir();
        // Holds the activation only until the constructor returns. Each test that calls validar
        // takes its own activation.
        auto activo = e.orvex->activar();
        e.orvex->IniciarCompilacion("Ventas", "Ventas", ventas);
        m = model::ModeloDeClases::BuscarporRaiz(ventas);
        // A model that has just been registered is pending execution. The window test later relies
        // on this state to get the menu item enabled.
        EXPECT_EQ(m->EstadoModelo, model::PendienteEjecucion);
        for (int i = 0; i < 2; ++i) {
            Host& h = host[i];
            const std::string nombre = "Espacio" + std::to_string(i + 1);
            // Each space is named like its host package, which is why every row of a space is
            // located as "Espacio1\" or "Espacio2\".
            espacio[i] = m->agregarEspacio(nombre, h.paquete, nombre, h.diagrama, "Objetos");
            // Setting the sequence package is what brings its diagrams under the space's stamping,
            // as the space tests check for the photo and the session.
            espacio[i]->PaqueteSecuencias = model::Paquete::Crear(nullptr, "Secuencias", h.secuencias);
            // Each photo and session ties a history entry to a host diagram by id. Validation
            // reads these diagrams and stamps them.
            auto foto = std::make_unique<space::TinfoFoto>();
            foto->iddiagrama = h.foto;
            espacio[i]->historialfotos.push_back(std::move(foto));
            auto sesion = std::make_unique<space::Tsesion>();
            sesion->iddiagrama = h.secuencia;
            espacio[i]->historialsesiones.push_back(std::move(sesion));
            // This second session has no diagram. The space still validates empty at levels 0 and
            // 1, so a session without a diagram is skipped rather than reported.
            espacio[i]->historialsesiones.push_back(std::make_unique<space::Tsesion>()); // no diagram
            auto* c1 = objeto(espacio[i], cliente, h.c1);
            auto* p1 = objeto(espacio[i], pedido, h.p1);
            // Links Cliente1, in role cliente, to Pedido1, in role pedidos, through realiza as
            // found inside the ventas package.
            auto enlace = space::TinstanciaRelacion::Crear(c1, "cliente", "pedidos", p1,
                                                           model::Asociacion::BuscarPorId(realiza, ventas));
            // Tying the link to host connector h.enlace lets sinNota remove its note and lets the
            // link's row be located.
            enlace->IdEA = h.enlace;
            espacio[i]->AgregarEnlace(std::move(enlace));
        }
    }

    // Creates a space object of the class found by id inside ventas and stamps it with its host
    // element id. The space takes ownership through AgregarObjeto. The raw pointer is taken before
    // the move, since o is empty once it has been moved.
    space::TObjeto* objeto(space::EspacioObjetos* en, std::int32_t clase, std::int32_t idEA) {
        auto o = space::TObjeto::Crear(model::Clase::BuscarPorId(clase, ventas));
        o->IdEA = idEA;
        auto* r = o.get();
        en->AgregarObjeto("", std::move(o));
        return r;
    }

    // Removes the note of one host item and persists it with Update, dispatching on the item's
    // kind. Any kind not listed fails the calling test.
    void sinNota(ea::ObjectType tipo, std::int32_t id) {
        switch (tipo) {
        case ea::otPackage: {
            auto p = e.repo->GetPackageByID(id);
            p->SetNotes("");
            p->Update();
            break;
        }
        case ea::otElement: {
            auto x = e.repo->GetElementByID(id);
            x->SetNotes("");
            x->Update();
            break;
        }
        case ea::otConnector: {
            auto x = e.repo->GetConnectorByID(id);
            x->SetNotes("");
            x->Update();
            break;
        }
        case ea::otDiagram: {
            auto x = e.repo->GetDiagramByID(id);
            x->SetNotes("");
            x->Update();
            break;
        }
        case ea::otAttribute: {
            // Attributes are searched only among Linea's attributes, so this branch can clear only
            // an attribute of Linea, such as cantidad.
            auto owner = e.repo->GetElementByID(linea);
            auto attrs = owner->Attributes();
            for (std::int32_t i = 0; i < attrs->Count(); ++i) {
                // The collection yields generic COM items, so each item is queried for the
                // attribute interface before its id can be read.
                auto a = com::queryInterface<ea::IDualAttribute>(attrs->GetAt(i));
                if (a->AttributeID() == id) {
                    a->SetNotes("");
                    a->Update();
                }
            }
            break;
        }
        default:
            FAIL();
        }
    }

    // Reads the Version field, where validation writes its stamp. A diagram that validation never
    // touched still reads "1.0".
    std::string version(std::int32_t diagrama) { return e.repo->GetDiagramByID(diagrama)->Version(); }

    struct Host {
        std::int32_t paquete = 0, diagrama = 0, secuencias = 0, foto = 0, secuencia = 0, c1 = 0, p1 = 0,
                     enlace = 0;
    };

    AddinHarness e;
    // Host ids of the model's items, filled by the constructor and used by the cases to pick what
    // to strip.
    std::int32_t raiz = 0, ventas = 0, detalle = 0, cliente = 0, atrNombre = 0, pedido = 0, linea = 0,
                 atrCantidad = 0, estado = 0, realiza = 0, diagVentas = 0, diagDetalle = 0;
    Host host[2];
    // Raw pointers to the compiled model and its two spaces, filled by the constructor.
    model::ModeloDeClases* m = nullptr;
    space::EspacioObjetos* espacio[2] = {nullptr, nullptr};
};

// Validates the same model at levels 0, 1 and 2 in turn. Each pass must succeed and record its own
// level, so the last stamp reads "alta" for level 2.
TEST(Validacion, ModeloDocumentadoPasaEnLosTresNiveles) {
    Documentado d;
    auto activo = d.e.orvex->activar();
    for (std::int32_t nivel : {0, 1, 2}) {
        EXPECT_TRUE(d.e.orvex->validar(d.m, nivel).empty()) << nivel;
        EXPECT_TRUE(d.m->Validado);
        EXPECT_EQ(d.m->rigurosidadValidacion, nivel);
    }
    // Every diagram of the model is stamped, sub-packages included; the spaces' are not touched.
    EXPECT_EQ(d.version(d.diagVentas), "VALIDADO, Rigurosidad: alta, Versión: 1");
    EXPECT_EQ(d.version(d.diagDetalle), "VALIDADO, Rigurosidad: alta, Versión: 1");
    EXPECT_EQ(d.version(d.host[0].diagrama), "1.0");
}

// Each element required from a level on: one level below it passes, at its level it is the only entry.
TEST(Validacion, ModeloCadaElementoEnElLimiteDeSuNivel) {
    // One case: the host kind and id to strip, the lowest level that requires the item, the single
    // row expected at that level, and optionally the element that the row's object resolves to.
    struct Caso {
        const char* que;
        ea::ObjectType tipo;
        std::function<std::int32_t(const Documentado&)> id;
        std::int32_t nivel;
        Fila fila;
        std::function<std::int32_t(const Documentado&)> ubicado; // element id that "locate" shows, or 0
    };
    const std::vector<Caso> casos = {
        {"paquete raiz",
         ea::otPackage,
         [](auto& d) { return d.ventas; },
         0,
         {"Ventas", "Paquete", "-"},
         nullptr},
        {"subpaquete",
         ea::otPackage,
         [](auto& d) { return d.detalle; },
         0,
         {"Detalle", "Paquete", "Ventas\\"},
         nullptr},
        {"diagrama raiz",
         ea::otDiagram,
         [](auto& d) { return d.diagVentas; },
         0,
         {"Clases", "Diagrama", "Ventas\\"},
         nullptr},
        {"clase",
         ea::otElement,
         [](auto& d) { return d.linea; },
         1,
         {"Linea", "Clase", "Ventas\\Detalle\\"},
         [](auto& d) { return d.linea; }},
        {"enumerador",
         ea::otElement,
         [](auto& d) { return d.estado; },
         1,
         {"Estado", "Enumerador", "Ventas\\Detalle\\"},
         [](auto& d) { return d.estado; }},
        {"asociacion",
         ea::otConnector,
         [](auto& d) { return d.realiza; },
         1,
         {"realiza", "Asociación", "Ventas\\Cliente"},
         [](auto& d) { return d.cliente; }},
        {"atributo",
         ea::otAttribute,
         [](auto& d) { return d.atrCantidad; },
         2,
         {"cantidad", "Atributo", "Ventas\\Detalle\\Linea"},
         nullptr},
    };
    // A fresh model for each case, so that a note removed in one case cannot leak into the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Documentado d;
        auto activo = d.e.orvex->activar();
        d.sinNota(c.tipo, c.id(d));
        // Level 0 has no level below it, so the check that the item is not yet required only runs
        // from level 1 on.
        if (c.nivel > 0) {
            EXPECT_TRUE(d.e.orvex->validar(d.m, c.nivel - 1).empty());
            EXPECT_TRUE(d.m->Validado);
        }
        auto faltantes = d.e.orvex->validar(d.m, c.nivel);
        EXPECT_EQ(filas(faltantes), std::vector<Fila>{c.fila});
        EXPECT_FALSE(d.m->Validado);
        // A failed validation keeps the level recorded before, but the stamp says it is not validated.
        EXPECT_EQ(d.m->rigurosidadValidacion, c.nivel > 0 ? c.nivel - 1 : 0);
        EXPECT_EQ(d.version(d.diagVentas), "NO VALIDADO, Versión: 1");
        // The row's objeto is a generic COM item. It is queried as an element to compare its id,
        // and the association case resolves to Cliente, its source class.
        if (c.ubicado && !faltantes.empty()) {
            auto elemento = com::queryInterface<ea::IDualElement>(faltantes[0]->objeto);
            ASSERT_TRUE(elemento);
            EXPECT_EQ(elemento->ElementID(), c.ubicado(d));
        }
    }
}

// The same boundary check for a space. Every row is located at the space's name, whether its
// diagram sits in the space's own package or in the sequence package.
TEST(Validacion, EspacioCadaElementoEnElLimiteDeSuNivel) {
    struct Caso {
        const char* que;
        ea::ObjectType tipo;
        std::function<std::int32_t(const Documentado::Host&)> id;
        std::int32_t nivel;
        Fila fila;
    };
    const std::vector<Caso> casos = {
        {"foto", ea::otDiagram, [](auto& h) { return h.foto; }, 0, {"Foto", "Diagrama", "Espacio1\\"}},
        {"secuencia",
         ea::otDiagram,
         [](auto& h) { return h.secuencia; },
         0,
         {"Sesion", "Diagrama", "Espacio1\\"}},
        {"diagrama del paquete",
         ea::otDiagram,
         [](auto& h) { return h.diagrama; },
         0,
         {"Objetos", "Diagrama", "Espacio1\\"}},
        {"objeto", ea::otElement, [](auto& h) { return h.p1; }, 1, {"Pedido1", "Objeto", "Espacio1\\"}},
        {"enlace", ea::otConnector, [](auto& h) { return h.enlace; }, 2, {"", "Enlace", "Espacio1\\"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Documentado d;
        auto activo = d.e.orvex->activar();
        // The ids come from host[0] because every case validates espacio[0].
        d.sinNota(c.tipo, c.id(d.host[0]));
        if (c.nivel > 0) {
            EXPECT_TRUE(d.e.orvex->validar(d.espacio[0], c.nivel - 1).empty());
            EXPECT_TRUE(d.espacio[0]->Validado);
        }
        EXPECT_EQ(filas(d.e.orvex->validar(d.espacio[0], c.nivel)), std::vector<Fila>{c.fila});
        EXPECT_FALSE(d.espacio[0]->Validado);
        // The space's diagrams, in its package and in its sequence package, are stamped; the model's are not.
        for (std::int32_t diagrama : {d.host[0].diagrama, d.host[0].foto, d.host[0].secuencia})
            EXPECT_EQ(d.version(diagrama), "NO VALIDADO, Versión Modelo: 1");
        // The model's diagram also carries a "NO VALIDADO" stamp here. That stamp cannot come from
        // this space validation, since the rule stated above it says the space leaves the model's
        // diagrams untouched.
        EXPECT_EQ(d.version(d.diagVentas), "NO VALIDADO, Versión: 1");
    }
}

// Strips both Cliente1's note and the link's note, then validates at level 2. This fixes the order
// of the rows, the place a link is located at, and the saving of diagrams.
TEST(Validacion, EspacioEnlacesAntesQueObjetosYDiagramasGuardados) {
    Documentado d;
    auto activo = d.e.orvex->activar();
    d.sinNota(ea::otElement, d.host[0].c1);
    d.sinNota(ea::otConnector, d.host[0].enlace);
    // An object marked deleted is examined like a live one.
    d.espacio[0]->Objetos[0]->Eseliminado = true;
    d.espacio[0]->Objetos[0]->Estado = space::ObjetoEliminado;
    // Counting the saved diagrams first lets the test see that validation saved exactly one
    // diagram, the space package's object diagram.
    const std::size_t guardadosAntes = d.e.repo->savedDiagrams().size();
    auto faltantes = d.e.orvex->validar(d.espacio[0], 2);
    EXPECT_EQ(filas(faltantes),
              (std::vector<Fila>{{"", "Enlace", "Espacio1\\"}, {"Cliente1", "Objeto", "Espacio1\\"}}));
    // A link is located at its source object.
    auto origen = com::queryInterface<ea::IDualElement>(faltantes[0]->objeto);
    ASSERT_TRUE(origen);
    EXPECT_EQ(origen->ElementID(), d.host[0].c1);
    // The diagrams of the space's package are saved before their notes are read.
    EXPECT_EQ(d.e.repo->savedDiagrams().size(), guardadosAntes + 1);
    EXPECT_EQ(d.e.repo->savedDiagrams().back(), d.host[0].diagrama);
    // At level 1 the undocumented link does not count; a note of blanks alone is a note.
    auto c1 = d.e.repo->GetElementByID(d.host[0].c1);
    c1->SetNotes(" ");
    c1->Update();
    // Level 1 requires objects but not links, and Cliente1 now has a blanks-only note, so the
    // space passes and records level 1.
    EXPECT_TRUE(d.e.orvex->validar(d.espacio[0], 1).empty());
    EXPECT_TRUE(d.espacio[0]->Validado);
    EXPECT_EQ(d.espacio[0]->rigurosidadValidacion, 1);
    // The photo, in the sequence package, gets the passing stamp. A space's stamp says "Versión
    // Modelo" where the model's says "Versión".
    EXPECT_EQ(d.version(d.host[0].foto), "VALIDADO, Rigurosidad: media, Versión Modelo: 1");
}

// A host error while validating propagates as HostError. The space's flags and the stamps are left
// as they were before the call.
TEST(Validacion, ErrorDelHostNoCambiaNada) {
    Documentado d;
    auto activo = d.e.orvex->activar();
    d.espacio[0]->historialfotos.front()->iddiagrama = 99999; // a diagram that no longer exists
    // Preset to values that differ from any outcome of this run, so that a partial update would
    // show.
    d.espacio[0]->Validado = true;
    d.espacio[0]->rigurosidadValidacion = 2;
    EXPECT_THROW(d.e.orvex->validar(d.espacio[0], 0), ea::HostError);
    EXPECT_TRUE(d.espacio[0]->Validado);
    EXPECT_EQ(d.espacio[0]->rigurosidadValidacion, 2);
    // The package's own object diagram is not stamped either, so nothing was written before the
    // error surfaced.
    EXPECT_EQ(d.version(d.host[0].diagrama), "1.0");
}

// ---- The validation window ---------------------------------------------------------------------------

toolkit::Form* ventana() {
    // Finds the open validation window by its form class name. It returns null when none is open,
    // which the window test asserts before using it.
    return toolkit::findOpenForm("TfrmValidarDoc");
}

// Linear search by Name among the window's direct controls. A control of another type throws
// std::bad_cast from the reference dynamic_cast, and a missing name throws runtime_error.
template <class T> T& control(const std::string& nombre) {
    for (toolkit::Control* c : ventana()->Controls())
        if (c->Name() == nombre) return dynamic_cast<T&>(*c);
    throw std::runtime_error("no control " + nombre);
}

// Reads each row of the Faltantes list as caption, first sub-item and second sub-item, in the same
// layout as Fila. at() throws if a row has fewer than two sub-items.
std::vector<Fila> filasVentana() {
    std::vector<Fila> r;
    auto& lista = control<toolkit::ListView>("Faltantes");
    for (toolkit::ListItem* f : lista.Items())
        r.push_back({f->Caption(), f->SubItems().at(0), f->SubItems().at(1)});
    return r;
}

TEST(VentanaValidacion, DesdeElMenuConUnEspacioMarcado) {
    Documentado d;
    // Linea is required only from level 1 and Espacio2's Pedido1 only from level 1, so the first
    // validation at the default level 0 passes.
    d.sinNota(ea::otElement, d.linea);
    d.sinNota(ea::otElement, d.host[1].p1);
    // The selected package decides which model the menu command acts on. Here it is Ventas, whose
    // model is pending execution, so the item is enabled.
    d.e.seleccionarPaquete(d.ventas);
    ASSERT_TRUE(d.e.habilitado("MainMenu", "-&Documentación", "Validación..."));
    ASSERT_EQ(d.e.click("MainMenu", "-&Documentación", "Validación..."), com::S_OK);
    ASSERT_NE(ventana(), nullptr);
    EXPECT_EQ(ventana()->Caption(), "Validar Documentación");
    EXPECT_EQ(control<toolkit::Edit>("Nombre").Text(), "Ventas");
    // The root package path runs from the repository root Modelo and ends in a backslash.
    EXPECT_EQ(control<toolkit::Edit>("PaqueteRaiz").Text(), "Modelo\\Ventas\\");
    EXPECT_EQ(control<toolkit::ComboBox>("Rigurosidad").Text(), "Baja");
    EXPECT_EQ(control<toolkit::Label>("Descripcion").Caption(),
              "Se exige especificación de los paquetes y los diagramas.");
    auto& espacios = control<toolkit::ListView>("Espacios");
    ASSERT_EQ(espacios.Count(), 2);
    // Spaces start unticked, so the first validation covers the model alone.
    EXPECT_FALSE(espacios.Item(0).Checked());
    auto& ubicar = control<toolkit::Button>("Ubicar");
    // Ubicar stays disabled until a row of the results is selected.
    EXPECT_FALSE(ubicar.Enabled());

    // Level 0 without spaces: the model passes, with the success message.
    ASSERT_TRUE(control<toolkit::Button>("Validar").Click());
    EXPECT_TRUE(filasVentana().empty());
    // Exactly one message box appears, on success. The count is still 1 after the failing
    // validation below, so a failure shows no box.
    ASSERT_EQ(d.e.driver.messageBoxes().size(), 1u);
    EXPECT_EQ(d.e.driver.messageBoxes().back().text, "Validación Terminada con Exito");

    // Espacio2 ticked, level "Mediana": the space's entries come first.
    ASSERT_TRUE(espacios.CheckItem(espacios.Item(1), true));
    ASSERT_TRUE(control<toolkit::ComboBox>("Rigurosidad").Choose("Mediana"));
    EXPECT_EQ(
        control<toolkit::Label>("Descripcion").Caption(),
        "Se exige especificación de los paquetes, clases, asociaciones y diagramas (de clases y objetos)");
    // Enter triggers a validation just as the Validar button does, as the rows that follow show.
    ASSERT_EQ(ventana()->Key(toolkit::KeyCode::Enter).handled, true);
    // The ticked space's entries come first, then the model's. Both are required at "Mediana",
    // which is level 1.
    EXPECT_EQ(filasVentana(), (std::vector<Fila>{{"Pedido1", "Objeto", "Espacio2\\"},
                                                 {"Linea", "Clase", "Ventas\\Detalle\\"}}));
    EXPECT_EQ(d.e.driver.messageBoxes().size(), 1u);
    EXPECT_EQ(d.version(d.diagVentas), "NO VALIDADO, Versión: 1");
    for (std::int32_t diagrama : {d.host[1].diagrama, d.host[1].foto, d.host[1].secuencia})
        EXPECT_EQ(d.version(diagrama), "NO VALIDADO, Versión Modelo: 1");
    // Espacio1 was not ticked: untouched.
    for (std::int32_t diagrama : {d.host[0].diagrama, d.host[0].foto, d.host[0].secuencia})
        EXPECT_EQ(d.version(diagrama), "1.0");

    // Ubicar follows the selected row.
    auto& faltantes = control<toolkit::ListView>("Faltantes");
    // Selecting the second row, Linea, enables Ubicar, which shows that element in the host's
    // project view.
    ASSERT_TRUE(faltantes.Select(faltantes.Item(1)));
    EXPECT_TRUE(ubicar.Enabled());
    ASSERT_TRUE(ubicar.Click());
    EXPECT_EQ(d.e.repo->lastShownInProjectView(), (host::ItemRef{ea::otElement, d.linea}));
    // A double click on a row locates it directly, without the button.
    ASSERT_TRUE(faltantes.DblClick(faltantes.Item(0)));
    EXPECT_EQ(d.e.repo->lastShownInProjectView(), (host::ItemRef{ea::otElement, d.host[1].p1}));

    // Notes corrected in the host; validating again drops those rows and disables Ubicar.
    auto p1 = d.e.repo->GetElementByID(d.host[1].p1);
    p1->SetNotes("ahora si");
    p1->Update();
    // Validating again rebuilds the list and drops the selection, so Ubicar is disabled once more.
    // Espacio2 now passes and gets the "media" stamp.
    ASSERT_TRUE(control<toolkit::Button>("Validar").Click());
    EXPECT_EQ(filasVentana(), (std::vector<Fila>{{"Linea", "Clase", "Ventas\\Detalle\\"}}));
    EXPECT_FALSE(ubicar.Enabled());
    EXPECT_TRUE(d.espacio[1]->Validado);
    EXPECT_EQ(d.version(d.host[1].secuencia), "VALIDADO, Rigurosidad: media, Versión Modelo: 1");

    // Escape closes and frees the window.
    auto ref = ventana()->Ref();
    ventana()->Key(toolkit::KeyCode::Escape);
    EXPECT_FALSE(ref);
    // The add-in's own slot for the window is cleared as well, so a later menu click will not find
    // a dangling form.
    EXPECT_FALSE(d.e.orvex->windows().frmValidarDocumentacion);
}

// Validation is offered for a pending model but not for one that is executing, because the menu
// item's enabled state follows EstadoModelo.
TEST(VentanaValidacion, NoOfrecidaParaUnModeloEnEjecucion) {
    Documentado d;
    d.e.seleccionarPaquete(d.ventas);
    EXPECT_TRUE(d.e.habilitado("MainMenu", "-&Documentación", "Validación..."));
    d.m->EstadoModelo = model::Ejecutandose;
    EXPECT_FALSE(d.e.habilitado("MainMenu", "-&Documentación", "Validación..."));
}

} // namespace
} // namespace orvex::test
