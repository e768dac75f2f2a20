// The sequence diagram of an execution session, built from actions committed with the engine: lifelines,
// numbered messages with their texts per action kind, snapshot notes, the lock; and the two dialogs that
// stopping asks.
#include "addin/addin_harness.hpp"
#include "model/modelo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/lookup.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace orvex::test {
namespace {

// This is one sequence connector read back from the host, flattened so a whole session's messages
// can be compared with one ==.
struct Mensaje {
    std::int32_t numero;
    std::string nombre;
    std::string emisor, receptor; // lifeline names: "Analista" or the object's host name
    std::string subtipo;
    std::string herenciaVirtual; // "" when not written
    // conDiagrama is true when the connector's DiagramID is the diagram under test. conEnlace is
    // true when that diagram also holds a link object for the connector.
    bool conDiagrama;
    bool conEnlace;
    friend bool operator==(const Mensaje&, const Mensaje&) = default;
};

// The printer makes a failed comparison show each message in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Mensaje& m) {
    return os << "{" << m.numero << " " << m.nombre << " " << m.emisor << "->" << m.receptor << " "
              << m.subtipo << " vi=" << m.herenciaVirtual << " dia=" << m.conDiagrama
              << " link=" << m.conEnlace << "}";
}

// This is a diagram object's name with its host coordinates, compared literally.
struct Caja {
    std::string nombre;
    std::int32_t left, right, top, bottom;
    friend bool operator==(const Caja&, const Caja&) = default;
};

std::ostream& operator<<(std::ostream& os, const Caja& c) {
    return os << "{" << c.nombre << " " << c.left << ".." << c.right << " " << c.top << ".." << c.bottom
              << "}";
}

// A compiled model "Ventas" (Cliente with an attribute, Pedido, an association whose two ends are navigable)
// and a running space with its host package, sequence package and analyst.
class Sesion : public ::testing::Test {
protected:
    // The order matters: the host elements are built first, then the add-in connects and compiles
    // the model, and only then is the space assembled by hand on the compiled model. A fatal
    // failure here stops the test body from running.
    void SetUp() override {
        auto& b = e.b;
        ventas = b.addPackage("Ventas");
        cliente = b.addClass(ventas, "Cliente");
        b.addAttribute(cliente, "ciudad", "string");
        pedido = b.addClass(ventas, "Pedido");
        // Both ends are navigable, and the roles cliente and pedidos are the ones vincular passes.
        realiza = b.addAssociation(cliente, pedido,
                                   {.name = "realiza",
                                    .direction = "Bi-Directional",
                                    .source = {.role = "cliente", .card = "0..1", .navigable = true},
                                    .target = {.role = "pedidos", .card = "0..*", .navigable = true}});
        paquete = b.addPackage("Espacio1", ventas);
        objetos = b.addDiagram(paquete, "Objetos", "Object");
        secuencias = b.addPackage("Secuencias", paquete);
        analista = b.addElement(paquete, "Actor", "Analista");
        foto = b.addDiagram(secuencias, "Foto1", "Object", {.notes = "primera"});
        // Orders include products through an association class.
        producto = b.addClass(ventas, "Producto");
        incluye = b.addAssociation(pedido, producto,
                                   {.name = "incluye",
                                    .direction = "Bi-Directional",
                                    .source = {.role = "pedido", .card = "0..*", .navigable = true},
                                    .target = {.role = "productos", .card = "0..*", .navigable = true}});
        linea = b.addClass(ventas, "Linea");
        // Linea becomes the association class of incluye; only the association-class test uses it.
        b.makeAssociationClass(linea, incluye);
        e.conectarYAbrir();
        // The activation is held for the whole fixture lifetime, around every call into the
        // add-in.
        activo = std::make_unique<addin::TOrvex::Activation>(*e.orvex);
        e.orvex->IniciarCompilacion("Ventas", "Ventas", ventas);
        m = model::ModeloDeClases::BuscarporRaiz(ventas);
        // Compilation must leave the model pending execution; adding a space depends on that
        // state.
        ASSERT_EQ(m->EstadoModelo, model::PendienteEjecucion);
        espacio = m->agregarEspacio("Espacio1", paquete, "Espacio1", objetos, "Objetos");
        espacio->PaqueteSecuencias = model::Paquete::Crear(nullptr, "Secuencias", secuencias);
        // The analyst node points at the host actor element, and that element becomes the
        // classifier of the diagram's actor lifeline.
        espacio->Analista = std::make_unique<model::Nodo>();
        espacio->Analista->IdNodo = analista;
        espacio->Analista->Nombre = "Analista";
        m->ActivarESpacio(espacio);
        // A new session collects the actions committed from here on.
        espacio->sesionactiva = std::make_unique<space::Tsesion>();
    }

    model::Clase* clase(std::int32_t id) { return model::Clase::BuscarPorId(id, ventas); }
    model::Asociacion* asociacion() { return model::Asociacion::BuscarPorId(realiza, ventas); }

    // Actualizar commits only after Verificar accepts the activity. An ASSERT inside a void helper
    // returns from the helper only, so the test goes on.
    void confirmar(std::unique_ptr<space::Tactividad> a) {
        ASSERT_TRUE(a->Verificar());
        a->Actualizar();
    }

    space::TObjeto* crear(std::int32_t idClase) {
        auto a = espacio->AgregarActividad();
        // The created object is read before the activity is moved into confirmar, while the action
        // is still reachable.
        auto* accion = a->AgregarCreacionObjeto(clase(idClase));
        space::TObjeto* o = accion->ObjetoCreado;
        confirmar(std::move(a));
        return o;
    }

    void vincular(space::TObjeto* c, space::TObjeto* p) {
        auto a = espacio->AgregarActividad();
        // The roles follow the association's ends: c plays cliente and p plays pedidos.
        a->AgregarCreacionEnlace(c, "cliente", p, "pedidos", asociacion());
        confirmar(std::move(a));
    }

    // The host elements the mirror would have made, one per object, named after it.
    void reflejar() {
        for (const auto& o : espacio->Objetos) {
            // Objects that already have a host element are skipped, so calling reflejar again adds
            // no duplicates.
            if (o->IdEA != 0) continue;
            o->IdEA = e.b.addElement(paquete, "Object", o->Nombre, {.classifier = o->MiClase->IdNodo});
            nombres[o->IdEA] = o->Nombre;
        }
    }

    // The actor's element maps to "Analista". Ids not made by reflejar come back as "?id", which
    // makes a wrong sender or receiver visible in a failure message.
    std::string nombreLinea(std::int32_t id) {
        if (id == espacio->sesionactiva->idobjetoactor) return "Analista";
        auto it = nombres.find(id);
        return it == nombres.end() ? "?" + std::to_string(id) : it->second;
    }

    // The method takes the Sequence connectors of both packages, orders them by sequence number,
    // and marks whether each one belongs to the diagram and has a link on it.
    std::vector<Mensaje> mensajes(std::int32_t diagrama) {
        std::vector<Mensaje> r;
        auto d = e.repo->GetDiagramByID(diagrama);
        std::vector<std::int32_t> enlazados;
        // Linked connector ids are gathered first so each connector can be looked up among them
        // below.
        auto links = d->DiagramLinks();
        for (std::int32_t i = 0; i < links->Count(); ++i)
            enlazados.push_back(com::queryInterface<ea::IDualDiagramLink>(links->GetAt(i))->ConnectorID());
        // The host lists a connector in the package of its source element: the messages sent from an object
        // show in the space's package.
        std::vector<ea::ConnectorPtr> todos;
        for (std::int32_t p : {secuencias, paquete}) {
            auto conectores = e.repo->GetPackageByID(p)->Connectors();
            for (std::int32_t i = 0; i < conectores->Count(); ++i)
                if (auto c = com::queryInterface<ea::IDualConnector>(conectores->GetAt(i));
                    c->Type() == "Sequence")
                    todos.push_back(c);
        }
        // Sorting by SequenceNo makes the result independent of the order in which the host lists
        // each package.
        std::sort(todos.begin(), todos.end(),
                  [](auto& a, auto& b) { return a->SequenceNo() < b->SequenceNo(); });
        for (const auto& c : todos) {
            r.push_back({c->SequenceNo(), c->Name(), nombreLinea(c->ClientID()), nombreLinea(c->SupplierID()),
                         c->Subtype(), c->VirtualInheritance(), c->DiagramID() == diagrama,
                         std::find(enlazados.begin(), enlazados.end(), c->ConnectorID()) != enlazados.end()});
        }
        return r;
    }

    std::vector<Caja> cajas(std::int32_t diagrama) {
        std::vector<Caja> r;
        auto objs = e.repo->GetDiagramByID(diagrama)->DiagramObjects();
        for (std::int32_t i = 0; i < objs->Count(); ++i) {
            auto o = com::queryInterface<ea::IDualDiagramObject>(objs->GetAt(i));
            auto el = e.repo->GetElementByID(o->ElementID());
            // Notes have no lifeline name, so they are identified by their text instead.
            std::string n = el->Type() == "Note" ? el->Notes() : nombreLinea(o->ElementID());
            r.push_back({n, o->left(), o->right(), o->top(), o->bottom()});
        }
        return r;
    }

    AddinHarness e;
    std::unique_ptr<addin::TOrvex::Activation> activo;
    std::int32_t ventas = 0, cliente = 0, pedido = 0, realiza = 0, paquete = 0, objetos = 0, secuencias = 0,
                 analista = 0, foto = 0, producto = 0, incluye = 0, linea = 0;
    model::ModeloDeClases* m = nullptr;
    space::EspacioObjetos* espacio = nullptr;
    // This is filled only by reflejar, and maps host element ids to object names.
    std::map<std::int32_t, std::string> nombres;
};

TEST_F(Sesion, MensajesNumeradosConSusTextosLineasDeVidaYNotas) {
    // An object of an earlier session is not touched by this one: it gets no lifeline.
    space::TObjeto* ajeno = crear(cliente);
    // Closing the first session leaves ajeno outside the session recorded below.
    espacio->borrarsesion();
    space::TObjeto* c1 = crear(cliente);
    space::TObjeto* p1 = crear(pedido);
    vincular(c1, p1);
    // The snapshot is attached to the last committed action, the link, which becomes message 3.
    espacio->sesionactiva->acciones.back()->idDiagramaFoto = foto; // a snapshot after the third message
    {
        auto a = espacio->AgregarActividad();
        ASSERT_FALSE(c1->Propiedades.empty());
        // Cliente has one attribute, so the first property is ciudad.
        a->AgregarModificacionPropiedad(c1, c1->Propiedades[0].get(), "Lima");
        confirmar(std::move(a));
    }
    space::TObjeto* p2 = crear(pedido);
    vincular(c1, p2);
    {
        auto a = espacio->AgregarActividad();
        a->AgregarEliminacionObjeto(p1); // its link goes with it, sent from the deleted object
        confirmar(std::move(a));
    }
    {
        auto a = espacio->AgregarActividad();
        a->AgregarEliminacionObjeto(c1); // the link's origin: sent to itself, naming the destination
        confirmar(std::move(a));
    }
    space::TObjeto* p3 = crear(pedido);
    {
        auto a = espacio->AgregarActividad();
        // A modification with no property renames the object; the object shows up as Especial,
        // both in message 12 and as its lifeline.
        a->AgregarModificacionPropiedad(p3, nullptr, "Especial");
        confirmar(std::move(a));
    }
    reflejar();
    // Ten activities yield twelve actions, because each deletion also records the removal of its
    // link (messages 8 and 10).
    ASSERT_EQ(espacio->sesionactiva->acciones.size(), 12u);

    e.orvex->creardiagramaSecuencia("Sesion 1", "La primera sesion", espacio);

    const std::int32_t id = espacio->sesionactiva->iddiagrama;
    ASSERT_NE(id, 0);
    auto d = e.repo->GetDiagramByID(id);
    EXPECT_EQ(d->Type(), "Sequence");
    EXPECT_EQ(d->Name(), "Sesion 1");
    EXPECT_EQ(d->Notes(), "La primera sesion");
    EXPECT_EQ(d->PackageID(), secuencias);
    EXPECT_TRUE(d->IsLocked());
    // The actor lifeline is a Sequence-typed element with no name, classified by the analyst,
    // inside the sequence package.
    auto actor = e.repo->GetElementByID(espacio->sesionactiva->idobjetoactor);
    EXPECT_EQ(actor->Type(), "Sequence");
    EXPECT_EQ(actor->Name(), "");
    EXPECT_EQ(actor->ClassfierID(), analista);
    EXPECT_EQ(actor->PackageID(), secuencias);

    using M = Mensaje;
    // The names count up across the whole space: ajeno took Cliente1, so c1 is Cliente2, p1
    // Pedido3 and p2 Pedido4. Property changes sit on the diagram without a link object. Links go
    // to the target with "True", and deletions carry "0".
    EXPECT_EQ(mensajes(id),
              (std::vector<Mensaje>{
                  M{1, "crear", "Analista", "Cliente2", "New", "", true, true},
                  M{2, "crear", "Analista", "Pedido3", "New", "", true, true},
                  M{3, "vincular(Cliente2,cliente)", "Analista", "Pedido3", "", "True", true, true},
                  M{4, "modificar(ciudad,Lima)", "Analista", "Cliente2", "", "", true, false},
                  M{5, "crear", "Analista", "Pedido4", "New", "", true, true},
                  M{6, "vincular(Cliente2,cliente)", "Analista", "Pedido4", "", "True", true, true},
                  M{7, "eliminar", "Analista", "Pedido3", "Delete", "0", true, true},
                  M{8, "desvincular(Cliente2,cliente)", "Pedido3", "Pedido3", "", "0", true, true},
                  M{9, "eliminar", "Analista", "Cliente2", "Delete", "0", true, true},
                  M{10, "desvincular(Pedido4,pedidos)", "Cliente2", "Cliente2", "", "0", true, true},
                  M{11, "crear", "Analista", "Especial", "New", "", true, true},
                  M{12, "modificar(nombre,Especial)", "Analista", "Especial", "", "", true, false},
              }));
    // Twelve messages numbered from 1 leave the counter at 13.
    EXPECT_EQ(espacio->contadorsecuencia, 13);
    // ajeno was mirrored, so it has a host element, yet it gets no lifeline among the boxes below.
    EXPECT_NE(ajeno->IdEA, 0);

    // Lifelines at the literal places, each object once, in the order first met; the snapshot note at the
    // height of message 3, beside the analyst's lifeline (its centre 55).
    auto lineas = cajas(id);
    // The six boxes are the analyst, the four session objects, and one note.
    ASSERT_EQ(lineas.size(), 6u);
    EXPECT_EQ(lineas[0].nombre, "Analista");
    EXPECT_EQ(lineas[0].left, 30);
    EXPECT_EQ(lineas[0].right, 80);
    // Lifelines step 150 apart from 300, each 100 wide and 40 tall (300..400, 450..550, …). The
    // note spans 60..130 and, in host coordinates, has top -207 above bottom -237.
    EXPECT_EQ(std::vector<Caja>(lineas.begin() + 1, lineas.end()),
              (std::vector<Caja>{{"Cliente2", 300, 400, 0, 40},
                                 {"Pedido3", 450, 550, 0, 40},
                                 {"Pedido4", 600, 700, 0, 40},
                                 {"Especial", 750, 850, 0, 40},
                                 {"Diagrama:\"Foto1\"", 60, 130, -207, -237}}));
    // Closing the session keeps the diagram in the history and numbers the next one from 1.
    espacio->borrarsesion();
    EXPECT_EQ(espacio->historialsesiones.back()->iddiagrama, id);
    // The next session's messages restart at 1.
    EXPECT_EQ(espacio->contadorsecuencia, 1);
}

TEST_F(Sesion, InstanciaDeClaseAsociativaCreadaYEliminada) {
    space::TObjeto* p = crear(pedido);
    space::TObjeto* x = crear(producto);
    auto* clase = dynamic_cast<model::ClaseAsociativa*>(model::Clase::BuscarPorId(linea, ventas));
    ASSERT_NE(clase, nullptr);
    space::TObjeto* instancia = nullptr;
    {
        auto a = espacio->AgregarActividad();
        // The association class creation names the class, both joined objects, and their roles;
        // the action's Objeto is the new instance.
        instancia = a->AgregarCreacionObjetoAsociativo(clase, p, "pedido", x, "productos")->Objeto;
        confirmar(std::move(a));
    }
    {
        auto a = espacio->AgregarActividad();
        // Deleting the instance goes through its own action kind, not AgregarEliminacionObjeto.
        a->AgregarEliminacionObjetoAsociativo(instancia);
        confirmar(std::move(a));
    }
    reflejar();

    e.orvex->creardiagramaSecuencia("Sesion 2", "Lineas", espacio);

    const std::int32_t id = espacio->sesionactiva->iddiagrama;
    using M = Mensaje;
    // The creation names both ends and is not bound to the diagram; the deletion is, like any deletion.
    EXPECT_EQ(mensajes(id),
              (std::vector<Mensaje>{
                  M{1, "crear", "Analista", "Pedido1", "New", "", true, true},
                  M{2, "crear", "Analista", "Producto2", "New", "", true, true},
                  M{3, "crear(Pedido1,Producto2)", "Analista", "Linea3", "New", "", false, true},
                  M{4, "eliminar", "Analista", "Linea3", "Delete", "0", true, true},
              }));
    // The instance's lifeline comes after the two ends it joins, which were met first.
    auto lineas = cajas(id);
    ASSERT_EQ(lineas.size(), 4u);
    EXPECT_EQ(std::vector<Caja>(lineas.begin() + 1, lineas.end()),
              (std::vector<Caja>{{"Pedido1", 300, 400, 0, 40},
                                 {"Producto2", 450, 550, 0, 40},
                                 {"Linea3", 600, 700, 0, 40}}));
}

// With no actions, the diagram still gets the actor lifeline and the lock, and the counter stays
// at 1.
TEST_F(Sesion, SinAccionesSoloElAnalistaYBloqueado) {
    e.orvex->creardiagramaSecuencia("Vacia", "nada", espacio);
    const std::int32_t id = espacio->sesionactiva->iddiagrama;
    auto lineas = cajas(id);
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0].nombre, "Analista");
    EXPECT_TRUE(mensajes(id).empty());
    EXPECT_TRUE(e.repo->GetDiagramByID(id)->IsLocked());
    EXPECT_EQ(espacio->contadorsecuencia, 1);
}

TEST_F(Sesion, LaNumeracionSigueElContadorDelEspacio) {
    // Numbering starts from whatever value the space's counter holds, not from 1.
    espacio->contadorsecuencia = 7;
    crear(cliente);
    reflejar();
    e.orvex->creardiagramaSecuencia("S", "d", espacio);
    auto ms = mensajes(espacio->sesionactiva->iddiagrama);
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(ms[0].numero, 7);
    EXPECT_EQ(espacio->contadorsecuencia, 8);
}

// ---- The questions asked at stop -----------------------------------------------------------------------

toolkit::ScriptedDriver::Action aceptarHabilitado(bool habilitado) {
    // The returned action checks the Aceptar button's enabled state whenever the form reaches it
    // in the script.
    return [habilitado](toolkit::Form& f) {
        EXPECT_EQ(toolkit::requireControlAs<toolkit::Button>(f, "Aceptar", "a button").Enabled(), habilitado);
    };
}

// Each scripted step queued on the driver is used by the next dialog shown. This is why each
// script is set up just before the preguntarDiagramaSecuencia call it answers.
TEST_F(Sesion, PreguntaCancelarNoYSi) {
    crear(cliente);
    reflejar();
    // Cancelar: the space keeps running, nothing is made.
    e.driver.in("TconfirmarSecuencia")
        .then([](toolkit::Form& f) { EXPECT_EQ(f.Caption(), "Generación Diagrama Secuencia"); })
        .click("Cancelar");
    // false means the stop itself is cancelled.
    EXPECT_FALSE(e.orvex->preguntarDiagramaSecuencia(*espacio));
    EXPECT_EQ(espacio->sesionactiva->iddiagrama, 0);
    // No: the stop goes on without a diagram.
    e.driver.click("No");
    EXPECT_TRUE(e.orvex->preguntarDiagramaSecuencia(*espacio));
    EXPECT_EQ(espacio->sesionactiva->iddiagrama, 0);
    // Si, then the name dialog cancelled: the stop goes on without a diagram.
    e.driver.click("Si").in("TGenerarDiagramaSecuencia").click("Cancelar");
    EXPECT_TRUE(e.orvex->preguntarDiagramaSecuencia(*espacio));
    EXPECT_EQ(espacio->sesionactiva->iddiagrama, 0);
    // Si, and "Aceptar" waits for both fields (blanks count as text).
    e.driver.key(toolkit::KeyCode::Enter)
        .in("TGenerarDiagramaSecuencia")
        .then([](toolkit::Form& f) { EXPECT_EQ(f.Caption(), "Generación Diagrama Secuencia"); })
        .then(aceptarHabilitado(false))
        .type("Nombre", "Sesion")
        .then(aceptarHabilitado(false))
        .type("Descripcion", " ")
        .click("Aceptar");
    EXPECT_TRUE(e.orvex->preguntarDiagramaSecuencia(*espacio));
    ASSERT_NE(espacio->sesionactiva->iddiagrama, 0);
    EXPECT_EQ(e.repo->GetDiagramByID(espacio->sesionactiva->iddiagrama)->Name(), "Sesion");
    // An empty refusal list means the driver performed every scripted step.
    EXPECT_TRUE(e.driver.refusals().empty());
}

} // namespace
} // namespace orvex::test
