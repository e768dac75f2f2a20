// Object spaces, objects and links: numbering, naming, lookups, state changes, panel views, sessions.
#include "modelo_prueba.hpp"
#include "panel_espacio_falso.hpp"

#include <gtest/gtest.h>

namespace orvex::space {
namespace {

using prueba::Extremo;
using prueba::ModeloPrueba;
using prueba::PanelEspacioFalso;

// Cliente (origen, 1, cliente) —— Pedido (destino, 0..*, pedidos)
struct ClientesYPedidos : ::testing::Test {
    // Declared before the other members because members are initialized in declaration order and
    // each of the others calls into it.
    ModeloPrueba m;
    model::Clase* cliente = m.clase("Cliente");
    model::Clase* pedido = m.clase("Pedido");
    // The counter starts at 100, so Cliente and Pedido take 100 and 101 and this association gets
    // Id_Conector 102.
    model::Asociacion* hace = m.asociacion("hace", {cliente, "cliente", "1"}, {pedido, "pedidos", "0..*"});
    EspacioObjetos& e = m.espacio();
    // Every object and link in these tests goes through this activity; tests that must record into
    // the session finish it with Verificar and then Actualizar.
    std::unique_ptr<Tactividad> act = e.AgregarActividad();

    // Returns the object that the creation action made, so tests can hold it directly.
    TObjeto* nuevo(model::Clase* c) { return act->AgregarCreacionObjeto(c)->ObjetoCreado; }
    // Always puts c on the cliente end and p on the pedidos end of hace, so tests pass a Cliente
    // first and a Pedido second.
    TinstanciaRelacion* enlazar(TObjeto* c, TObjeto* p) {
        return act->AgregarCreacionEnlace(c, "cliente", p, "pedidos", hace)->EnLace;
    }
};

// One counter numbers objects of every class. Pedido, Cliente and Pedido get 1, 2 and 3, and each
// name is the class name plus that number, so the second Pedido is Pedido3.
TEST_F(ClientesYPedidos, ObjectsAreNumberedAndNamedAfterTheirClass) {
    TObjeto* p1 = nuevo(pedido);
    TObjeto* c2 = nuevo(cliente);
    TObjeto* p3 = nuevo(pedido);
    EXPECT_EQ(p1->Nombre, "Pedido1");
    EXPECT_EQ(p1->IdNodo, 1);
    EXPECT_EQ(c2->Nombre, "Cliente2");
    EXPECT_EQ(p3->Nombre, "Pedido3");
    EXPECT_EQ(e.contadorobjetos, 3);
    ASSERT_EQ(e.Objetos.size(), 3u);
    // Objetos keeps creation order, so index 1 holds the second object created.
    EXPECT_EQ(e.Objetos[1].get(), c2);
}

// Two links are made, so the link counter stands at 2 before the space is emptied.
TEST_F(ClientesYPedidos, EmptyingRestartsObjectNumbersButNotLinkNumbers) {
    TObjeto* c = nuevo(cliente);
    enlazar(c, nuevo(pedido));
    TinstanciaRelacion* l2 = enlazar(c, nuevo(pedido));
    EXPECT_EQ(l2->IdOrvex, 2);
    // Verificar and then Actualizar finish the activity before it is released and the space is
    // emptied.
    act->Verificar();
    act->Actualizar();
    act.reset();

    // Emptying resets the object and sequence counters and drops the session and its history, but
    // the link counter keeps its value.
    e.borrarTodo();
    EXPECT_TRUE(e.Objetos.empty());
    EXPECT_TRUE(e.asociaciones.empty());
    EXPECT_EQ(e.contadorobjetos, 0);
    EXPECT_EQ(e.contadorEnlaces, 2);
    EXPECT_EQ(e.contadorsecuencia, 0);
    EXPECT_EQ(e.sesionactiva, nullptr);
    EXPECT_TRUE(e.historialsesiones.empty());
    EXPECT_EQ(e.BuscarObjeto(1), nullptr);
    EXPECT_EQ(e.BuscarRelacion(1), nullptr);

    // borrarTodo leaves no active session, so one is set up again before a new activity is
    // requested.
    e.sesionactiva = std::make_unique<Tsesion>();
    act = e.AgregarActividad();
    TObjeto* otro = nuevo(pedido);
    // Object numbering starts over, so the first new object is again number 1 and is named
    // Pedido1.
    EXPECT_EQ(otro->IdNodo, 1);
    EXPECT_EQ(otro->Nombre, "Pedido1");
    // Links continue from the kept counter: after 1 and 2 the next link is 3, even though no link
    // exists now.
    EXPECT_EQ(enlazar(nuevo(cliente), otro)->IdOrvex, 3);
}

TEST_F(ClientesYPedidos, LinkNumbersAreNeverGivenBack) {
    TObjeto* c = nuevo(cliente);
    TObjeto* p = nuevo(pedido);
    enlazar(c, p);
    act->DeshacerUltimaAccion(); // the link creation
    EXPECT_EQ(e.BuscarRelacion(1), nullptr);
    // Once its link is undone, number 1 is reported free. The counter is not rolled back, though,
    // so the next link takes 2 and 1 stays unused.
    EXPECT_TRUE(e.SepuedeAgregarIdEnlace(1));
    EXPECT_EQ(enlazar(c, p)->IdOrvex, 2);
    EXPECT_FALSE(e.SepuedeAgregarIdEnlace(2));
}

TEST_F(ClientesYPedidos, LookupsByNumberAndHostId) {
    TObjeto* c = nuevo(cliente);
    TObjeto* p = nuevo(pedido);
    // IdEA is set by hand. Lookup by IdEA returns the object holding that value and null for any
    // other value.
    c->IdEA = 77;
    TinstanciaRelacion* l = enlazar(c, p);
    EXPECT_EQ(e.BuscarObjeto(2), p);
    // A number that was never handed out gives null.
    EXPECT_EQ(e.BuscarObjeto(9), nullptr);
    EXPECT_EQ(e.BuscarObjetoporIdEA(77), c);
    EXPECT_EQ(e.BuscarObjetoporIdEA(78), nullptr);
    EXPECT_EQ(e.BuscarRelacion(l->IdOrvex), l);
    // Deleted objects are still found.
    act->AgregarEliminacionObjeto(c);
    EXPECT_EQ(e.BuscarObjeto(1), c);
    // The deleted object's link is also still found by its number.
    EXPECT_EQ(e.BuscarRelacion(l->IdOrvex), l);
}

TEST_F(ClientesYPedidos, BuscarObjetoHonoursTheLastMatchWhenNumbersRepeat) {
    // Both objects are made outside any activity and only get numbers when AgregarObjeto adds
    // them.
    auto primero = TObjeto::Crear(cliente);
    auto segundo = TObjeto::Crear(cliente);
    TObjeto* s = segundo.get();
    e.AgregarObjeto("", std::move(primero));
    e.contadorobjetos = 0; // a repeated number
    // With the counter back at 0, this object also gets number 1, and the lookup returns this
    // later one.
    e.AgregarObjeto("", std::move(segundo));
    EXPECT_EQ(e.BuscarObjeto(1), s);
}

// The last argument names the role the second object plays on the link. p plays pedidos and c
// plays cliente, so the first two calls find l and the swapped roles find nothing.
TEST_F(ClientesYPedidos, EstanrelacionadosAsksForTheRoleTheSecondObjectPlays) {
    TObjeto* c = nuevo(cliente);
    TObjeto* p = nuevo(pedido);
    TinstanciaRelacion* l = enlazar(c, p);
    EXPECT_EQ(e.estanrelacionados(c, p, hace->Id_Conector, "pedidos"), l);
    EXPECT_EQ(e.estanrelacionados(p, c, hace->Id_Conector, "cliente"), l);
    EXPECT_EQ(e.estanrelacionados(c, p, hace->Id_Conector, "cliente"), nullptr);
    EXPECT_EQ(e.estanrelacionados(p, c, hace->Id_Conector, "pedidos"), nullptr);
    EXPECT_EQ(e.estanrelacionados(c, p, hace->Id_Conector, "Pedidos"), nullptr); // roles are case-sensitive
    // A connector id that is not the association's finds nothing, even when the objects and the
    // role match.
    EXPECT_EQ(e.estanrelacionados(c, p, hace->Id_Conector + 1000, "pedidos"), nullptr);
    // A link deleted through the activity no longer counts, while a new link between the same pair
    // is found.
    act->AgregarEliminacionEnlace(l);
    EXPECT_EQ(e.estanrelacionados(c, p, hace->Id_Conector, "pedidos"), nullptr);
    TinstanciaRelacion* l2 = enlazar(c, p);
    EXPECT_EQ(e.estanrelacionados(c, p, hace->Id_Conector, "pedidos"), l2);
}

TEST_F(ClientesYPedidos, WrongStateChangesShowAMessageAndChangeNothing) {
    TObjeto* c = nuevo(cliente);
    // Revivir on an object that is not deleted, and eliminar on one already deleted, are refused.
    // Each refusal shows a message box and leaves Estado unchanged.
    c->Revivir();
    EXPECT_EQ(c->Estado, ObjetoCreado);
    c->eliminar();
    EXPECT_EQ(c->Estado, ObjetoEliminado);
    c->eliminar();
    EXPECT_EQ(c->Estado, ObjetoEliminado);
    c->Revivir();
    EXPECT_EQ(c->Estado, ObjetoCreado);
    // The boxes come in call order: first the refused Revivir, then the refused eliminar. Their
    // texts differ by one word.
    EXPECT_EQ(m.cajas(),
              (std::vector<std::string>{"error al cambiar del estado", "error al cambiar de estado"}));
}

TEST_F(ClientesYPedidos, PanelShowsLiveObjectsRolesAndLinks) {
    TObjeto* c = nuevo(cliente);
    TObjeto* p = nuevo(pedido);
    // The objects are Cliente1, Pedido2, Pedido3 and Pedido4. Pedido3 is deleted through the
    // activity, while Pedido4 only has its Eseliminado flag set by hand.
    TObjeto* borrado = nuevo(pedido);
    TObjeto* sinHost = nuevo(pedido);
    enlazar(c, p);
    act->AgregarEliminacionObjeto(borrado);
    sinHost->Eseliminado = true;
    const std::string id = std::to_string(hace->Id_Conector);

    PanelEspacioFalso objetos;
    // Neither the deleted object nor the flagged one is listed, so only objects 1 and 2 appear.
    e.MostrarObjetos(objetos);
    EXPECT_EQ(objetos.llamadas,
              (std::vector<std::string>{"objeto 1 Cliente1:Cliente", "objeto 2 Pedido2:Pedido"}));

    PanelEspacioFalso roles;
    // Each entry gives an object's number, the connector and the role it can reach at the other
    // end: Cliente1 is offered pedidos and each Pedido is offered cliente. Pedido3, deleted
    // through the activity, is left out, yet the merely flagged Pedido4 still appears.
    e.mostrarroles(roles);
    EXPECT_EQ(roles.llamadas, (std::vector<std::string>{
                                  "rol 1 " + id + " [pedidos (Pedido)] [pedidos]",
                                  "rol 2 " + id + " [cliente (Cliente)] [cliente]",
                                  "rol 4 " + id + " [cliente (Cliente)] [cliente]",
                              }));

    PanelEspacioFalso enlaces;
    // The one link gets one entry per end. In each entry, the number before the bracket is the
    // object at the other end; the number after the connector is the shown object's own, followed
    // by the role it plays.
    e.MostrarAsociaciones(enlaces);
    EXPECT_EQ(enlaces.llamadas, (std::vector<std::string>{
                                    "enlace 1 [Pedido2 : Pedido] " + id + " 2 [pedidos (Pedido)]",
                                    "enlace 2 [Cliente1 : Cliente] " + id + " 1 [cliente (Cliente)]",
                                }));
}

// Jefe inherits integra from Persona. The equipo end of integra is not navigable and the jefe end
// of dirige has no role name, so neither is offered.
TEST(EspacioObjetos, OnlyNamedNavigableEndsAreOfferedAndSubclassesGetInheritedRoles) {
    ModeloPrueba m;
    model::Clase* persona = m.clase("Persona");
    model::Clase* jefe = m.clase("Jefe");
    model::Clase* equipo = m.clase("Equipo");
    m.herencia(jefe, persona);
    // The Extremo fields are class, role, multiplicity, composition and navigability, so the
    // equipo end here is 0..1 and not navigable.
    model::Asociacion* integra =
        m.asociacion("integra", {persona, "miembros"}, {equipo, "equipo", "0..1", false, false});
    model::Asociacion* dirige = m.asociacion("dirige", {jefe, ""}, {equipo, "dirigido"});
    EspacioObjetos& e = m.espacio();
    auto act = e.AgregarActividad();
    TObjeto* j = act->AgregarCreacionObjeto(jefe)->ObjetoCreado;
    TObjeto* q = act->AgregarCreacionObjeto(equipo)->ObjetoCreado;
    act->AgregarCreacionEnlace(j, "miembros", q, "equipo", integra);
    act->AgregarCreacionEnlace(j, "", q, "dirigido", dirige);
    const std::string i = std::to_string(integra->Id_Conector), d = std::to_string(dirige->Id_Conector);

    PanelEspacioFalso roles;
    // Jefe1 is offered only dirigido, because the inherited integra leads to the non-navigable
    // equipo end. Equipo2 is offered miembros and not the unnamed end of dirige.
    e.mostrarroles(roles);
    EXPECT_EQ(roles.llamadas, (std::vector<std::string>{
                                  "rol 1 " + d + " [dirigido (Equipo)] [dirigido]",
                                  "rol 2 " + i + " [miembros (Persona)] [miembros]",
                              }));
    PanelEspacioFalso enlaces;
    // Each link gets a single entry, for its one named navigable end: integra shows Jefe1 playing
    // miembros, and dirige shows Equipo2 playing dirigido.
    e.MostrarAsociaciones(enlaces);
    EXPECT_EQ(enlaces.llamadas, (std::vector<std::string>{
                                    "enlace 2 [Jefe1 : Jefe] " + i + " 1 [miembros (Persona)]",
                                    "enlace 1 [Equipo2 : Equipo] " + d + " 2 [dirigido (Equipo)]",
                                }));
}

TEST_F(ClientesYPedidos, SessionsCloseEmptyAndActivitiesLeaveNoReference) {
    nuevo(cliente);
    act->Verificar();
    act->Actualizar();
    // One created object, after Verificar and Actualizar, leaves exactly one action in the active
    // session.
    ASSERT_EQ(e.sesionactiva->acciones.size(), 1u);
    e.sesionactiva->iddiagrama = 41;
    e.contadorsecuencia = 7;
    // borrarsesion moves the session to the history with its actions cleared but its diagram id
    // kept. It then opens a new empty session and sets the sequence counter from 7 to 1.
    e.borrarsesion();
    ASSERT_EQ(e.historialsesiones.size(), 1u);
    EXPECT_TRUE(e.historialsesiones[0]->acciones.empty());
    EXPECT_EQ(e.historialsesiones[0]->iddiagrama, 41);
    ASSERT_NE(e.sesionactiva, nullptr);
    EXPECT_TRUE(e.sesionactiva->acciones.empty());
    EXPECT_EQ(e.contadorsecuencia, 1);
}

TEST(EspacioObjetos, CreationAndDiagramHistory) {
    ModeloPrueba m;
    // A space built by crear starts with the sequence counter at 1 and the other two counters at
    // 0, and has no session until one is set.
    auto e = EspacioObjetos::crear(m.modelo, "E", 31, "Paquete E", "texto");
    EXPECT_EQ(e->contadorobjetos, 0);
    EXPECT_EQ(e->contadorEnlaces, 0);
    EXPECT_EQ(e->contadorsecuencia, 1);
    EXPECT_EQ(e->PaqueteRaiz->IdNodo, 31);
    EXPECT_EQ(e->PaqueteRaiz->Nombre, "Paquete E");
    EXPECT_EQ(e->PaqueteRaiz->PaquetePadre, nullptr);
    EXPECT_EQ(e->Descripcion, "texto");
    EXPECT_FALSE(e->EstaEjecutandose);
    EXPECT_FALSE(e->Validado);
    ASSERT_NE(e->Analista, nullptr);
    EXPECT_EQ(e->sesionactiva, nullptr);

    // IniciarEjecucion creates the active diagram and places it under the root package.
    e->IniciarEjecucion(8, "D8");
    ASSERT_NE(e->Diagramaactivo, nullptr);
    EXPECT_EQ(e->Diagramaactivo->Padre, e->PaqueteRaiz.get());

    auto mismo = std::make_unique<model::Nodo>();
    mismo->IdNodo = 8;
    // A node with the active diagram's IdNodo is not taken: no history entry appears, and the
    // active diagram keeps the name D8 even though the node passed in has no name.
    e->cambiardiagramaObjetos(std::move(mismo));
    EXPECT_TRUE(e->historialDiagramas.empty());
    EXPECT_EQ(e->Diagramaactivo->Nombre, "D8");

    auto otro = std::make_unique<model::Nodo>();
    otro->IdNodo = 9;
    otro->Nombre = "D9";
    // A node with a different id replaces the active diagram, and the old D8 moves to
    // historialDiagramas.
    e->cambiardiagramaObjetos(std::move(otro));
    ASSERT_EQ(e->historialDiagramas.size(), 1u);
    EXPECT_EQ(e->historialDiagramas[0]->Nombre, "D8");
    EXPECT_EQ(e->Diagramaactivo->Nombre, "D9");
    e->destruir();
    e->destruir(); // a second call finds nothing left
    EXPECT_EQ(e->PaqueteRaiz, nullptr);
}

TEST(EspacioObjetos, SelfLinkIsListedOnceAndLeavesNoEntryWhenDestroyed) {
    ModeloPrueba m;
    model::Clase* persona = m.clase("Persona");
    // Both ends are Persona, so a link can join one object to itself.
    model::Asociacion* conoce = m.asociacion("conoce", {persona, "conocido"}, {persona, "conocedor"});
    EspacioObjetos& e = m.espacio();
    auto act = e.AgregarActividad();
    TObjeto* p = act->AgregarCreacionObjeto(persona)->ObjetoCreado;
    TinstanciaRelacion* l = act->AgregarCreacionEnlace(p, "conocido", p, "conocedor", conoce)->EnLace;
    // Although p sits on both ends, its list holds the link once, and counting the conocedor end
    // gives 1.
    EXPECT_EQ(p->relaciones, (std::vector<TinstanciaRelacion*>{l}));
    EXPECT_EQ(p->NumeroConexiones(conoce, "conocedor"), 1);
    // Destroying the link removes it both from the object and from the space.
    e.DestruirRelacion(l);
    EXPECT_TRUE(p->relaciones.empty());
    EXPECT_TRUE(e.asociaciones.empty());
}

// Jefe is a Persona. "supervisa" runs from Jefe (origen) to Persona (destino) with one role name at both
// ends, so which end an object plays is decided by its class.
TEST(EspacioObjetos, EstaenordenFallsBackToTheClassWhenRolesAreEqual) {
    ModeloPrueba m;
    model::Clase* persona = m.clase("Persona");
    model::Clase* jefe = m.clase("Jefe");
    m.herencia(jefe, persona);
    // par has the same class and role at both ends; supervisa has equal roles but different
    // classes; manda has different roles.
    model::Asociacion* par = m.asociacion("par", {persona, "par"}, {persona, "par"});
    model::Asociacion* supervisa = m.asociacion("supervisa", {jefe, "ref"}, {persona, "ref"});
    model::Asociacion* manda = m.asociacion("manda", {jefe, "jefe"}, {persona, "subordinado"});
    EspacioObjetos& e = m.espacio();
    auto act = e.AgregarActividad();
    TObjeto* p = act->AgregarCreacionObjeto(persona)->ObjetoCreado;
    TObjeto* q = act->AgregarCreacionObjeto(persona)->ObjetoCreado;
    TObjeto* j = act->AgregarCreacionObjeto(jefe)->ObjetoCreado;

    struct Caso {
        TObjeto* origen;
        std::string rolOrigen;
        TObjeto* destino;
        std::string rolDestino;
        model::Asociacion* asociacion;
        bool enOrden;
    };
    // With par, the first object always fits the origin end, so every order gives true. With
    // supervisa, only a Jefe fits the origin, so a Persona first gives false. With manda, the
    // roles decide: jefe first gives true and subordinado first gives false.
    const std::vector<Caso> casos = {
        {p, "par", q, "par", par, true}, // same class: the first object plays the origin end
        {q, "par", p, "par", par, true},
        {j, "par", p, "par", par, true}, // a subclass instance fits the origin end too
        {j, "ref", p, "ref", supervisa, true},
        {p, "ref", j, "ref", supervisa, false},
        {j, "jefe", p, "subordinado", manda, true},
        {p, "subordinado", j, "jefe", manda, false},
    };
    for (const auto& c : casos) {
        TinstanciaRelacion* l =
            act->AgregarCreacionEnlace(c.origen, c.rolOrigen, c.destino, c.rolDestino, c.asociacion)->EnLace;
        EXPECT_EQ(l->estaenorden(), c.enOrden)
            << c.origen->Nombre << " " << c.rolOrigen << " -> " << c.destino->Nombre;
    }
}

TEST(EspacioObjetos, BuscarObjetosPorClaseTakesTheExactClassAndLiveObjectsOnly) {
    ModeloPrueba m;
    model::Clase* persona = m.clase("Persona");
    model::Clase* jefe = m.clase("Jefe");
    m.herencia(jefe, persona);
    EspacioObjetos& e = m.espacio();
    auto act = e.AgregarActividad();
    // The objects are Persona1, Jefe2, Persona3 and Persona4; Persona3 is deleted afterwards.
    TObjeto* p1 = act->AgregarCreacionObjeto(persona)->ObjetoCreado;
    act->AgregarCreacionObjeto(jefe);
    TObjeto* p3 = act->AgregarCreacionObjeto(persona)->ObjetoCreado;
    TObjeto* p4 = act->AgregarCreacionObjeto(persona)->ObjetoCreado;
    act->AgregarEliminacionObjeto(p3);
    // Only live objects of exactly the requested class come back, in creation order. Jefe2 is left
    // out of the Persona query even though Jefe inherits from Persona, and the deleted Persona3 is
    // dropped.
    EXPECT_EQ(e.BuscarObjetosPorClase(persona), (std::vector<TObjeto*>{p1, p4}));
    EXPECT_EQ(e.BuscarObjetosPorClase(jefe).size(), 1u);
}

TEST(EspacioObjetos, ObtenerRelacionesListsOwnAssociationsFirstThenAncestorsOnce) {
    ModeloPrueba m;
    model::Clase* base = m.clase("Base");
    model::Clase* izquierda = m.clase("Izquierda");
    model::Clase* derecha = m.clase("Derecha");
    model::Clase* hoja = m.clase("Hoja");
    model::Clase* otra = m.clase("Otra");
    m.herencia(izquierda, base);
    m.herencia(derecha, base);
    // Hoja's ancestors are added Izquierda first and then Derecha, and that order decides the walk
    // checked below.
    m.herencia(hoja, izquierda);
    m.herencia(hoja, derecha);
    model::Asociacion* aBase = m.asociacion("aBase", {base, "b"}, {otra, "o1"});
    model::Asociacion* aDerecha = m.asociacion("aDerecha", {derecha, "d"}, {otra, "o2"});
    model::Asociacion* aHoja = m.asociacion("aHoja", {hoja, "h"}, {otra, "o3"});
    model::Asociacion* aIzquierda = m.asociacion("aIzquierda", {izquierda, "i"}, {otra, "o4"});
    // Crear makes an object that is not added to any space; its association list comes from its
    // class alone.
    auto objeto = TObjeto::Crear(hoja);
    // The class's own association comes first. The walk then goes through Izquierda up to Base
    // before Derecha, and Base, reached again through Derecha, is not repeated. The order follows
    // the hierarchy, not the order in which the associations were declared.
    EXPECT_EQ(objeto->ObtenerRelaciones(),
              (std::vector<model::Asociacion*>{aHoja, aIzquierda, aBase, aDerecha}));
}

// Contrato (association class) on "firma" between Empresa and Empleado.
struct ConClaseAsociativa : ::testing::Test {
    ModeloPrueba m;
    model::Clase* empresa = m.clase("Empresa");
    model::Clase* empleado = m.clase("Empleado");
    model::Asociacion* firma = m.asociacion("firma", {empresa, "empleador"}, {empleado, "empleados"});
    // Contrato is bound to firma and carries one attribute, sueldo, of type int.
    model::ClaseAsociativa* contrato = m.claseAsociativa("Contrato", firma, {{"sueldo", "int"}});
    EspacioObjetos& e = m.espacio();
    std::unique_ptr<Tactividad> act = e.AgregarActividad();
    // acme and ana take object numbers 1 and 2.
    TObjeto* acme = act->AgregarCreacionObjeto(empresa)->ObjetoCreado;
    TObjeto* ana = act->AgregarCreacionObjeto(empleado)->ObjetoCreado;
};

TEST_F(ConClaseAsociativa, InstanceIsNumberedWithItsLinkAndTheLinkStaysOffItsOwnList) {
    // Creating the association-class instance also creates its link, with acme as empleador and
    // ana as empleados.
    auto* accion = act->AgregarCreacionObjetoAsociativo(contrato, acme, "empleador", ana, "empleados");
    TObjeto* c = accion->Objeto;
    ASSERT_NE(c, nullptr);
    // The instance is the third object, so it is named Contrato3, while its link is the first link
    // and gets number 1.
    EXPECT_EQ(c->Nombre, "Contrato3");
    EXPECT_TRUE(c->EsInstanciaAsociativa);
    TinstanciaRelacion* l = c->RelacionAsociativa;
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->IdOrvex, 1);
    EXPECT_EQ(l->MiRelacion, firma);
    // The link points back to the instance through ParcheAsociativo, and the instance reaches the
    // link through RelacionAsociativa.
    ASSERT_NE(l->ParcheAsociativo, nullptr);
    EXPECT_EQ(l->ParcheAsociativo->objetoAsociativo, c);
    // The link is on the lists of both ends but not on the instance's own list.
    EXPECT_TRUE(c->relaciones.empty());
    EXPECT_EQ(acme->relaciones, (std::vector<TinstanciaRelacion*>{l}));
    EXPECT_EQ(ana->relaciones, (std::vector<TinstanciaRelacion*>{l}));
    EXPECT_EQ(e.asociaciones.back().get(), l);
    EXPECT_EQ(e.estanrelacionados(acme, ana, firma->Id_Conector, "empleados"), l);
    // The instance gets one property, from the class's single attribute.
    EXPECT_EQ(c->Propiedades.size(), 1u);
}

TEST_F(ConClaseAsociativa, EstanrelacionadosporEAFindsTheLinkFromEitherConnector) {
    TObjeto* c = act->AgregarCreacionObjetoAsociativo(contrato, acme, "empleador", ana, "empleados")->Objeto;
    TinstanciaRelacion* l = c->RelacionAsociativa;
    acme->IdEA = 501;
    ana->IdEA = 502;
    c->IdEA = 503;
    // The link can be found either by its own IdEA, 901, or by the patch's idConector2, 902.
    l->IdEA = 901;
    l->ParcheAsociativo->idConector2 = 902;
    // From the association-class object and one end, by either connector.
    EXPECT_EQ(e.estanrelacionadosporEA(c, ana, 901), l);
    // The instance may be given as either the first or the second object.
    EXPECT_EQ(e.estanrelacionadosporEA(acme, c, 902), l);
    // Whatever its state.
    act->AgregarEliminacionObjetoAsociativo(c);
    // Deleting the instance through the activity marks its link EnlaceEliminado.
    EXPECT_EQ(l->estado, EnlaceEliminado);
    // The link is still found after deletion, here by the second connector; an id that matches
    // neither connector gives null.
    EXPECT_EQ(e.estanrelacionadosporEA(c, ana, 902), l);
    EXPECT_EQ(e.estanrelacionadosporEA(acme, ana, 903), nullptr);
}

TEST_F(ConClaseAsociativa, EstanrelacionadosporEAOnAnOrdinaryLinkNeedsItLiveAndBetweenTheTwo) {
    model::Clase* oficina = m.clase("Oficina");
    model::Asociacion* trabaja = m.asociacion("trabaja", {empleado, "ocupante"}, {oficina, "oficina"});
    TObjeto* o = act->AgregarCreacionObjeto(oficina)->ObjetoCreado;
    TObjeto* otro = act->AgregarCreacionObjeto(empleado)->ObjetoCreado;
    // An ordinary link between ana and an Oficina, with its IdEA set to 700 below.
    TinstanciaRelacion* l = act->AgregarCreacionEnlace(ana, "ocupante", o, "oficina", trabaja)->EnLace;
    l->IdEA = 700;
    // The two objects may be given in either order.
    EXPECT_EQ(e.estanrelacionadosporEA(o, ana, 700), l);
    // A matching IdEA is not enough on its own, because otro is not on the link.
    EXPECT_EQ(e.estanrelacionadosporEA(otro, o, 700), nullptr);
    act->AgregarEliminacionEnlace(l);
    // Unlike the association-class link, a deleted ordinary link is no longer found.
    EXPECT_EQ(e.estanrelacionadosporEA(ana, o, 700), nullptr);
}

TEST_F(ConClaseAsociativa, DestroyingTheLinkDestroysTheInstance) {
    TObjeto* c = act->AgregarCreacionObjetoAsociativo(contrato, acme, "empleador", ana, "empleados")->Objeto;
    // Destroying the association-class link also removes its instance: the space is back to acme
    // and ana, no links remain, and number 3 finds nothing.
    e.DestruirRelacion(c->RelacionAsociativa);
    EXPECT_EQ(e.Objetos.size(), 2u);
    EXPECT_TRUE(e.asociaciones.empty());
    EXPECT_TRUE(acme->relaciones.empty());
    EXPECT_EQ(e.BuscarObjeto(3), nullptr);
}

} // namespace
} // namespace orvex::space
