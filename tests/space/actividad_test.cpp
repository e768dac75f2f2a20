// Activities: recording order, consequences and cascades, verification, undo, abort and commit messages.
#include "modelo_prueba.hpp"

#include <gtest/gtest.h>

namespace orvex::space {
namespace {

using prueba::Extremo;
using prueba::ModeloPrueba;

// True when the action's dynamic type is T or derives from T.
template <class T> bool es(const TAccion* a) {
    return dynamic_cast<const T*>(a) != nullptr;
}

// Raw pointers in recording order. They stay valid only while the activity still holds the
// actions.
std::vector<TAccion*> crudas(const Tactividad& act) {
    std::vector<TAccion*> r;
    for (const auto& a : act.acciones)
        r.push_back(a.get());
    return r;
}

// Cliente (0..1 cliente) —— Pedido (0..* pedidos); Pedido is the whole of its Lineas, a Linea the whole of
// its Detalles.
struct Pedidos : ::testing::Test {
    ModeloPrueba m;
    model::Clase* cliente = m.clase("Cliente", {{"edad", "int"}});
    model::Clase* pedido = m.clase("Pedido");
    model::Clase* linea = m.clase("Linea");
    model::Clase* detalle = m.clase("Detalle");
    // "hace" has no whole end. The true on the pedido end of "contiene" and on the linea end of
    // "detalla" marks the whole.
    model::Asociacion* hace = m.asociacion("hace", {cliente, "cliente", "0..1"}, {pedido, "pedidos", "0..*"});
    model::Asociacion* contiene =
        m.asociacion("contiene", {pedido, "pedido", "1", true}, {linea, "lineas", "0..*"});
    model::Asociacion* detalla =
        m.asociacion("detalla", {linea, "linea", "1", true}, {detalle, "detalles", "0..*"});
    EspacioObjetos& e = m.espacio();
    // Replaced by confirmar, so each test stage works in a fresh activity.
    std::unique_ptr<Tactividad> act = e.AgregarActividad();

    // Records a creation in the current activity and returns the object it made.
    TObjeto* nuevo(model::Clase* c) { return act->AgregarCreacionObjeto(c)->ObjetoCreado; }
    TinstanciaRelacion* enlazar(TObjeto* o, const std::string& ro, TObjeto* d, const std::string& rd,
                                model::Asociacion* a) {
        return act->AgregarCreacionEnlace(o, ro, d, rd, a)->EnLace;
    }
    // Commits the activity so far and starts a new one with an empty message record.
    void confirmar() {
        ASSERT_TRUE(act->Verificar());
        act->Actualizar();
        // The old activity is destroyed here. Its actions were handed to the session by
        // Actualizar, as the emptied act->acciones in the first test shows.
        act = e.AgregarActividad();
        // Cleared so that later codigos() checks see only what the new activity reports.
        m.mensajes.clear();
    }
};

TEST_F(Pedidos, DeletionPrecedesItsLinkDeletionsAndIsReportedFirst) {
    TObjeto* c = nuevo(cliente);
    TObjeto* p1 = nuevo(pedido);
    TObjeto* p2 = nuevo(pedido);
    TinstanciaRelacion* l1 = enlazar(c, "cliente", p1, "pedidos", hace);
    TinstanciaRelacion* l2 = enlazar(c, "cliente", p2, "pedidos", hace);
    confirmar();
    // 5 = three object creations plus two link creations, committed by confirmar.
    const std::size_t antes = e.sesionactiva->acciones.size();
    ASSERT_EQ(antes, 5u);

    // The root is recorded first, then one link deletion for each of c's links in link order (l1,
    // then l2). Pedidos are not parts of Cliente, so no object deletions follow.
    TeliminarObjeto* raiz = act->AgregarEliminacionObjeto(c);
    const auto acciones = crudas(*act);
    ASSERT_EQ(acciones.size(), 3u);
    EXPECT_EQ(acciones[0], raiz);
    ASSERT_TRUE(es<TeliminacionEnlace>(acciones[1]) && es<TeliminacionEnlace>(acciones[2]));
    EXPECT_EQ(static_cast<TeliminacionEnlace*>(acciones[1])->Enlace, l1);
    EXPECT_EQ(static_cast<TeliminacionEnlace*>(acciones[2])->Enlace, l2);
    EXPECT_EQ(raiz->Consecuencias, (std::vector<TAccion*>{acciones[1], acciones[2]}));
    EXPECT_EQ(acciones[1]->Causa, raiz);
    // Only the root is undoable; its consequences are undone together with it.
    EXPECT_TRUE(raiz->esdeshacible);
    EXPECT_FALSE(acciones[1]->esdeshacible);
    EXPECT_EQ(raiz->ObjetosAfectados, (std::vector<TObjeto*>{c}));
    // A link deletion affects both ends: the deleted object first, then the far end.
    EXPECT_EQ(acciones[1]->ObjetosAfectados, (std::vector<TObjeto*>{c, p1}));
    EXPECT_EQ(c->Estado, ObjetoEliminado);
    EXPECT_EQ(l1->estado, EnlaceEliminado);

    ASSERT_TRUE(act->Verificar());
    act->Actualizar();
    // Messages follow recording order: EM0004 for the object, then EM0006 for each link.
    EXPECT_EQ(m.codigos(), (std::vector<std::string>{"EM0004", "EM0006", "EM0006"}));
    // Numbers count across classes: c is Cliente1, p1 is Pedido2 and p2 is Pedido3. The object
    // message writes the name without the colon that the link messages use.
    EXPECT_EQ(m.mensajes[0].texto, "Ejecutor: <Analista>. Objeto <Cliente1Cliente> eliminado");
    EXPECT_EQ(m.mensajes[1].texto, "Ejecutor: <Analista>. Enlace de asociación <hace> entre los objetos "
                                   "<Cliente1:Cliente> y <Pedido2:Pedido> eliminado");
    EXPECT_EQ(m.mensajes[2].texto, "Ejecutor: <Analista>. Enlace de asociación <hace> entre los objetos "
                                   "<Cliente1:Cliente> y <Pedido3:Pedido> eliminado");
    for (const auto& msg : m.mensajes) {
        EXPECT_EQ(msg.tipo, 5);
        EXPECT_EQ(msg.origen, 1);
    }
    // Actualizar appends the three actions to the session after the five already there, in
    // recording order.
    ASSERT_EQ(e.sesionactiva->acciones.size(), antes + 3);
    EXPECT_EQ(e.sesionactiva->acciones[antes], acciones[0]);
    EXPECT_EQ(e.sesionactiva->acciones[antes + 2], acciones[2]);
    EXPECT_TRUE(act->acciones.empty());
    EXPECT_EQ(act->Ultima, nullptr);

    // The diagnostics are kept on the model, located at the space's root package.
    const model::TError& ultimo = *m.modelo->errores.back();
    EXPECT_EQ(ultimo.Tipo, model::esEjec);
    EXPECT_EQ(ultimo.tipomensaje, model::Eliminacion_enlace);
    EXPECT_EQ(ultimo.ubicacion, e.PaqueteRaiz.get());
    EXPECT_EQ(ultimo.origen, 1);
}

TEST_F(Pedidos, CompositionCascadeIsRecordedInPreOrderAndUndoneAtOnce) {
    TObjeto* c = nuevo(cliente);
    TObjeto* p = nuevo(pedido);
    TObjeto* li1 = nuevo(linea);
    TObjeto* li2 = nuevo(linea);
    TObjeto* d = nuevo(detalle);
    TinstanciaRelacion* cp = enlazar(c, "cliente", p, "pedidos", hace);
    TinstanciaRelacion* pl1 = enlazar(p, "pedido", li1, "lineas", contiene);
    // Here the part end is given as the origin. The cascade from p still treats li2 as p's part.
    TinstanciaRelacion* pl2 = enlazar(li2, "lineas", p, "pedido", contiene); // drawn the other way round
    TinstanciaRelacion* ld = enlazar(li1, "linea", d, "detalles", detalla);
    confirmar();

    // Pre-order walk over p's links in link order. cp only deletes the link, since c is no part of
    // p. pl1 deletes li1, then li1's link ld and its part d. pl2 deletes li2. That gives root + 7
    // = 8.
    TeliminarObjeto* raiz = act->AgregarEliminacionObjeto(p);
    const auto acciones = crudas(*act);
    ASSERT_EQ(acciones.size(), 8u);
    auto enlaceDe = [](TAccion* a) { return static_cast<TeliminacionEnlace*>(a)->Enlace; };
    auto objetoDe = [](TAccion* a) { return static_cast<TeliminarObjeto*>(a)->ObjetoEliminado; };
    EXPECT_EQ(acciones[0], raiz);
    EXPECT_EQ(enlaceDe(acciones[1]), cp);
    EXPECT_EQ(enlaceDe(acciones[2]), pl1);
    EXPECT_EQ(objetoDe(acciones[3]), li1);
    EXPECT_EQ(enlaceDe(acciones[4]), ld);
    EXPECT_EQ(objetoDe(acciones[5]), d);
    EXPECT_EQ(enlaceDe(acciones[6]), pl2);
    EXPECT_EQ(objetoDe(acciones[7]), li2);
    EXPECT_EQ(acciones[3]->Causa, raiz);
    // Causes nest: d's deletion is caused by li1's deletion, not by the root.
    EXPECT_EQ(acciones[5]->Causa, acciones[3]);
    // The root lists only its direct consequences (indexes 1, 2, 3, 6, 7); ld and d hang under
    // li1's deletion.
    EXPECT_EQ(raiz->Consecuencias,
              (std::vector<TAccion*>{acciones[1], acciones[2], acciones[3], acciones[6], acciones[7]}));
    for (TObjeto* o : {p, li1, li2, d})
        EXPECT_EQ(o->Estado, ObjetoEliminado) << o->Nombre;
    // The Cliente survives because it is not a part of the Pedido.
    EXPECT_EQ(c->Estado, ObjetoCreado);
    for (TinstanciaRelacion* l : {cp, pl1, pl2, ld})
        EXPECT_EQ(l->estado, EnlaceEliminado);

    // One undo reverts the whole tree: all four objects and all four links come back.
    act->DeshacerUltimaAccion();
    EXPECT_TRUE(act->acciones.empty());
    EXPECT_EQ(act->Ultima, nullptr);
    for (TObjeto* o : {p, li1, li2, d})
        EXPECT_EQ(o->Estado, ObjetoCreado) << o->Nombre;
    for (TinstanciaRelacion* l : {cp, pl1, pl2, ld})
        EXPECT_EQ(l->estado, EnlaceCreado);
    EXPECT_TRUE(m.cajas().empty());
}

TEST_F(Pedidos, UndoingTheNewestCreationGivesItsNumberBackAndTheRootBeforeBecomesUndoable) {
    TCreacionObjeto* primera = act->AgregarCreacionObjeto(cliente);
    TCreacionObjeto* segunda = act->AgregarCreacionObjeto(cliente);
    // Two creations in one activity are numbered 1 and 2.
    EXPECT_EQ(segunda->nombreOriginal(), "Cliente2");
    EXPECT_EQ(act->Ultima, segunda);
    EXPECT_FALSE(primera->esdeshacible);
    // Only the newest root is undoable.
    EXPECT_TRUE(segunda->esdeshacible);

    act->DeshacerUltimaAccion();
    EXPECT_EQ(act->Ultima, primera);
    EXPECT_TRUE(primera->esdeshacible);
    // The counter returns to 1, so the next creation reuses number 2, as the last lines check.
    EXPECT_EQ(e.contadorobjetos, 1);
    EXPECT_EQ(e.Objetos.size(), 1u);
    EXPECT_EQ(e.BuscarObjeto(2), nullptr);

    TObjeto* otra = nuevo(cliente);
    EXPECT_EQ(otra->Nombre, "Cliente2");
    EXPECT_EQ(otra->IdNodo, 2);
}

TEST_F(Pedidos, UndoTakesOnlyTheNewestRootsTreeEvenWhenAnOlderRootGotALaterConsequence) {
    TCreacionObjeto* primera = act->AgregarCreacionObjeto(cliente);
    TObjeto* c = primera->ObjetoCreado;
    nuevo(pedido);
    // Given primera as its cause, this change joins primera's tree although it is recorded after
    // the Pedido. Ultima therefore stays the Pedido creation.
    TModificacionPropiedad* tardia =
        act->AgregarModificacionPropiedad(c, c->Propiedades[0].get(), "5", primera);
    EXPECT_EQ(act->Ultima->Causa, nullptr);
    EXPECT_NE(act->Ultima, primera);

    // Only the Pedido creation goes; tardia stays recorded after primera.
    act->DeshacerUltimaAccion(); // the Pedido only
    EXPECT_EQ(crudas(*act), (std::vector<TAccion*>{primera, tardia}));
    EXPECT_EQ(act->Ultima, primera);
    EXPECT_EQ(c->Propiedades[0]->valor, "5");
    EXPECT_EQ(e.Objetos.size(), 1u);

    // Undoing primera also takes tardia, and the counter returns to 0.
    act->DeshacerUltimaAccion(); // the Cliente with its consequence
    EXPECT_TRUE(act->acciones.empty());
    EXPECT_TRUE(e.Objetos.empty());
    EXPECT_EQ(e.contadorobjetos, 0);
}

TEST_F(Pedidos, UndoingALinkCreationRemovesItFromBothEnds) {
    TObjeto* c = nuevo(cliente);
    TObjeto* p = nuevo(pedido);
    enlazar(c, "cliente", p, "pedidos", hace);
    // Only the link creation is undone; the two object creations remain.
    act->DeshacerUltimaAccion();
    EXPECT_TRUE(c->relaciones.empty());
    EXPECT_TRUE(p->relaciones.empty());
    EXPECT_TRUE(e.asociaciones.empty());
    EXPECT_EQ(act->acciones.size(), 2u);
}

// "edad" is an int, so "cuarenta" fails Verificar and the activity stays ActividadAbierta.
TEST_F(Pedidos, AValueChangeIsVerifiedByTheValueAndUndoneToTheOriginal) {
    TObjeto* c = nuevo(cliente);
    confirmar();
    TInstanciaPropiedad* edad = c->Propiedades[0].get();
    TModificacionPropiedad* cambio = act->AgregarModificacionPropiedad(c, edad, "cuarenta");
    EXPECT_EQ(edad->valor, "cuarenta");
    // ValorOriginal is the value before the change, here the attribute's initial "0".
    EXPECT_EQ(cambio->ValorOriginal, "0");
    EXPECT_FALSE(act->Verificar());
    EXPECT_EQ(act->Estado, ActividadAbierta);

    // Committing an activity that fails Verificar shows the box, emits no messages and keeps the
    // action.
    act->Actualizar();
    EXPECT_EQ(m.cajas(), (std::vector<std::string>{"a ocurrido un error, la actividad no es actualizable"}));
    EXPECT_TRUE(m.mensajes.empty());
    EXPECT_EQ(act->acciones.size(), 1u);

    act->DeshacerUltimaAccion();
    EXPECT_EQ(edad->valor, "0");
    act->AgregarModificacionPropiedad(c, edad, "$2A");
    EXPECT_TRUE(act->Verificar());
    act->Actualizar();
    // Only EM0009 appears, because confirmar already committed the creation and cleared its
    // messages.
    EXPECT_EQ(m.codigos(), (std::vector<std::string>{"EM0009"}));
    EXPECT_EQ(m.mensajes[0].texto,
              "Ejecutor: <Analista>. El valor del atributo <edad> del objeto <Cliente1> ha sido "
              "modificado. Nuevo valor es <$2A>.");
}

TEST_F(Pedidos, RenamingIsAlwaysWellFormedAndReportedWithTheWordNombre) {
    TObjeto* c = nuevo(cliente);
    confirmar();
    // A null property means a rename; ValorOriginal keeps the old name.
    TModificacionPropiedad* cambio = act->AgregarModificacionPropiedad(c, nullptr, "Juan");
    EXPECT_EQ(c->Nombre, "Juan");
    EXPECT_EQ(cambio->ValorOriginal, "Cliente1");
    c->Propiedades[0]->valor = "no es un número"; // the rename itself does not look at the attributes
    // The rename verifies even though an attribute holds a non-number.
    EXPECT_TRUE(cambio->Verificar());
    act->DeshacerUltimaAccion();
    EXPECT_EQ(c->Nombre, "Cliente1");

    // The attribute gets a valid int again before the whole activity is verified.
    c->Propiedades[0]->valor = "3";
    act->AgregarModificacionPropiedad(c, nullptr, "Juan");
    ASSERT_TRUE(act->Verificar());
    act->Actualizar();
    ASSERT_EQ(m.mensajes.size(), 1u);
    EXPECT_EQ(m.mensajes[0].codigo, "EM0009");
    // The message uses the new name both as the object and as the value.
    EXPECT_EQ(m.mensajes[0].texto,
              "Ejecutor: <Analista>. El valor del atributo <Nombre> del objeto <Juan> ha sido "
              "modificado. Nuevo valor es <Juan>.");
}

TEST_F(Pedidos, AbortUndoesEveryRootNewestFirst) {
    TObjeto* c = nuevo(cliente);
    confirmar();
    TObjeto* p = nuevo(pedido);
    enlazar(c, "cliente", p, "pedidos", hace);
    act->AgregarModificacionPropiedad(c, c->Propiedades[0].get(), "50");
    act->AgregarEliminacionObjeto(c);
    // Abort undoes the roots newest first: the deletion, the value change, the link and then the
    // Pedido creation. The committed Cliente keeps value "0", and the counter stays at 1.
    act->Abortar();
    EXPECT_TRUE(act->acciones.empty());
    EXPECT_EQ(c->Estado, ObjetoCreado);
    EXPECT_EQ(c->Propiedades[0]->valor, "0");
    EXPECT_TRUE(c->relaciones.empty());
    EXPECT_EQ(e.Objetos.size(), 1u);
    EXPECT_EQ(e.contadorobjetos, 1);
    EXPECT_TRUE(e.asociaciones.empty());
    // After destruir the activity no longer points at a session.
    act->destruir();
    EXPECT_EQ(act->EjecutadaEn, nullptr);
    EXPECT_TRUE(m.cajas().empty());
}

TEST_F(Pedidos, EmptyActivityVerifiesAndCommitsNothing) {
    // An activity with no actions verifies and becomes ActividadActualizable; committing it
    // reports nothing.
    EXPECT_TRUE(act->Verificar());
    EXPECT_EQ(act->Estado, ActividadActualizable);
    act->Actualizar();
    EXPECT_TRUE(m.mensajes.empty());
    EXPECT_TRUE(m.cajas().empty());
}

// A composition chain far deeper than any call stack would take recursively.
TEST(Actividad, VeryDeepCompositionChainsAreWalkedDeletedAndRestored) {
    ModeloPrueba m;
    model::Clase* eslabon = m.clase("Eslabon");
    model::Asociacion* sigue =
        m.asociacion("sigue", {eslabon, "todo", "0..1", true}, {eslabon, "parte", "0..1"});
    EspacioObjetos& e = m.espacio();
    auto act = e.AgregarActividad();
    // A recursive walk of this chain would need 30000 nested calls.
    constexpr std::size_t kLargo = 30000;
    std::vector<TObjeto*> cadena;
    for (std::size_t i = 0; i < kLargo; ++i)
        cadena.push_back(act->AgregarCreacionObjeto(eslabon)->ObjetoCreado);
    // 29999 links, each making cadena[i] the whole of cadena[i + 1].
    for (std::size_t i = 0; i + 1 < kLargo; ++i)
        act->AgregarCreacionEnlace(cadena[i], "todo", cadena[i + 1], "parte", sigue);
    // The containment check reaches the last link from the first.
    EXPECT_TRUE(cadena.front()->Comprobarautocontencion(cadena.back(), sigue));
    const std::size_t antes = act->acciones.size();

    act->AgregarEliminacionObjeto(cadena.front());
    // 2 * 30000 - 1 = 59999 actions: the root, plus 29999 link deletions and 29999 part deletions.
    EXPECT_EQ(act->acciones.size() - antes, 2 * kLargo - 1);
    EXPECT_EQ(cadena.back()->Estado, ObjetoEliminado);
    act->DeshacerUltimaAccion();
    EXPECT_EQ(cadena.back()->Estado, ObjetoCreado);
    // The last object has only its link to the one before it.
    EXPECT_EQ(cadena.back()->relaciones.front()->estado, EnlaceCreado);
    // A single undo reverts the whole cascade.
    EXPECT_EQ(act->acciones.size(), antes);
}

TEST(Actividad, AnIncompleteNewObjectWaitsForItsLinkThenCommitsInRecordingOrder) {
    ModeloPrueba m;
    model::Clase* cliente = m.clase("Cliente");
    model::Clase* pedido = m.clase("Pedido");
    // The cliente end is "1", so a Pedido without a link is INCOMPLETO and the activity fails
    // Verificar.
    model::Asociacion* hace = m.asociacion("hace", {cliente, "cliente", "1"}, {pedido, "pedidos", "0..*"});
    EspacioObjetos& e = m.espacio();
    auto act = e.AgregarActividad();
    TObjeto* p = act->AgregarCreacionObjeto(pedido)->ObjetoCreado;
    EXPECT_FALSE(act->Verificar());
    EXPECT_EQ(p->EstadoMutiplicidad, INCOMPLETO);
    TObjeto* c = act->AgregarCreacionObjeto(cliente)->ObjetoCreado;
    act->AgregarCreacionEnlace(c, "cliente", p, "pedidos", hace);
    EXPECT_TRUE(act->Verificar());
    act->Actualizar();
    // Messages follow recording order: Pedido1, then Cliente2, then the link, although the link
    // needed the later Cliente.
    EXPECT_EQ(m.codigos(), (std::vector<std::string>{"EM0003", "EM0003", "EM0005"}));
    EXPECT_EQ(m.mensajes[0].texto, "Ejecutor: <Analista>. El objeto <Pedido1:Pedido> creado");
    EXPECT_EQ(m.mensajes[2].texto,
              "Ejecutor: <Analista>. Enlace de asociación <hace> entre los objetos "
              "<Cliente2:Cliente> y <Pedido1:Pedido> con los roles <cliente> y <pedidos> creado");
    EXPECT_EQ(e.sesionactiva->acciones.size(), 3u);
}

TEST(Actividad, ANewObjectWithAMalformedDefaultCannotBeCommitted) {
    ModeloPrueba m;
    // With '.' as the decimal separator, the float attribute's default fails Verificar; "2.5"
    // passes.
    m.regional.decimalSeparator = '.';
    model::Clase* medida = m.clase("Medida", {{"valor", "float"}});
    EspacioObjetos& e = m.espacio();
    auto act = e.AgregarActividad();
    TObjeto* o = act->AgregarCreacionObjeto(medida)->ObjetoCreado;
    EXPECT_FALSE(act->Verificar());
    act->Actualizar();
    // Nothing reaches the session while the activity fails Verificar.
    EXPECT_EQ(m.cajas(), (std::vector<std::string>{"a ocurrido un error, la actividad no es actualizable"}));
    EXPECT_TRUE(m.mensajes.empty());
    EXPECT_TRUE(e.sesionactiva->acciones.empty());

    act->AgregarModificacionPropiedad(o, o->Propiedades[0].get(), "2.5");
    EXPECT_TRUE(act->Verificar());
    act->Actualizar();
    // The creation and the later value change are each reported once.
    EXPECT_EQ(m.codigos(), (std::vector<std::string>{"EM0003", "EM0009"}));
}

// Contrato (association class) on "firma" between Empresa and Empleado; Empresa is the whole of its Sedes.
struct Contratos : ::testing::Test {
    ModeloPrueba m;
    model::Clase* empresa = m.clase("Empresa");
    model::Clase* empleado = m.clase("Empleado");
    model::Clase* sede = m.clase("Sede");
    // "firma" is given no multiplicities, and contrato is the association class on it.
    model::Asociacion* firma = m.asociacion("firma", {empresa, "empleador"}, {empleado, "empleados"});
    model::Asociacion* tiene = m.asociacion("tiene", {empresa, "empresa", "1", true}, {sede, "sedes"});
    model::ClaseAsociativa* contrato = m.claseAsociativa("Contrato", firma);
    EspacioObjetos& e = m.espacio();
    std::unique_ptr<Tactividad> act = e.AgregarActividad();
    // acme (Empresa1) and ana (Empleado2) are recorded uncommitted in the fixture's activity.
    TObjeto* acme = act->AgregarCreacionObjeto(empresa)->ObjetoCreado;
    TObjeto* ana = act->AgregarCreacionObjeto(empleado)->ObjetoCreado;
};

TEST_F(Contratos, CreationIsReportedWithFiveDigitsAndUndoneWithItsLink) {
    auto* creacion = act->AgregarCreacionObjetoAsociativo(contrato, acme, "empleador", ana, "empleados");
    TObjeto* c = creacion->Objeto;
    // Affected objects are the instance first, then the two ends in the order given.
    EXPECT_EQ(creacion->ObjetosAfectados, (std::vector<TObjeto*>{c, acme, ana}));
    EXPECT_EQ(crudas(*act).back(), creacion);

    act->DeshacerUltimaAccion();
    EXPECT_EQ(e.Objetos.size(), 2u);
    EXPECT_TRUE(e.asociaciones.empty());
    EXPECT_TRUE(acme->relaciones.empty());
    // Unlike an ordinary creation undo, the object counter is not given back.
    EXPECT_EQ(e.contadorobjetos, 3); // not given back

    c = act->AgregarCreacionObjetoAsociativo(contrato, acme, "empleador", ana, "empleados")->Objeto;
    // Contrato4 because the counter stayed at 3. The link number is not given back either, so this
    // instance's link is 2.
    EXPECT_EQ(c->Nombre, "Contrato4");
    EXPECT_EQ(c->RelacionAsociativa->IdOrvex, 2);
    ASSERT_TRUE(act->Verificar());
    act->Actualizar();
    // Association-class creation is reported with a five-digit code.
    EXPECT_EQ(m.codigos(), (std::vector<std::string>{"EM0003", "EM0003", "EM00007"}));
    EXPECT_EQ(m.mensajes[2].texto,
              "Ejecutor: <Analista>. Instancia de la clase asociativa <Contrato> creada entre los "
              "objetos <Empresa1:Empresa> y <Empleado2:Empleado>. El nombre de la instancia es "
              "<Contrato4:Contrato>.");
}

TEST_F(Contratos, DeletingAnEndDeletesTheInstanceAndTheWholeItsPartsOneUndoRestoresAll) {
    TObjeto* c = act->AgregarCreacionObjetoAsociativo(contrato, acme, "empleador", ana, "empleados")->Objeto;
    TObjeto* s = act->AgregarCreacionObjeto(sede)->ObjetoCreado;
    TinstanciaRelacion* enlaceSede = act->AgregarCreacionEnlace(acme, "empresa", s, "sedes", tiene)->EnLace;
    ASSERT_TRUE(act->Verificar());
    act->Actualizar();
    act = e.AgregarActividad();
    m.mensajes.clear();

    TeliminarObjeto* raiz = act->AgregarEliminacionObjeto(acme);
    const auto acciones = crudas(*act);
    // Deleting acme gives 4 actions. The Contrato instance deletion covers the firma link, so no
    // separate link deletion is recorded for it. Then the tiene link deletion and the Sede
    // deletion follow.
    ASSERT_EQ(acciones.size(), 4u);
    EXPECT_TRUE(es<TeliminacionInstanciaAsociativa>(acciones[1]));
    EXPECT_EQ(static_cast<TeliminacionInstanciaAsociativa*>(acciones[1])->Objeto, c);
    EXPECT_EQ(acciones[1]->ObjetosAfectados, (std::vector<TObjeto*>{c, acme, ana}));
    EXPECT_EQ(static_cast<TeliminacionEnlace*>(acciones[2])->Enlace, enlaceSede);
    EXPECT_EQ(static_cast<TeliminarObjeto*>(acciones[3])->ObjetoEliminado, s);
    EXPECT_EQ(acciones[3]->Causa, raiz);
    EXPECT_EQ(c->Estado, ObjetoEliminado);
    EXPECT_EQ(c->RelacionAsociativa->estado, EnlaceEliminado);
    EXPECT_EQ(s->Estado, ObjetoEliminado);

    // One undo restores the instance, its link, the Sede and the Sede's link.
    act->DeshacerUltimaAccion();
    EXPECT_EQ(acme->Estado, ObjetoCreado);
    EXPECT_EQ(c->Estado, ObjetoCreado);
    EXPECT_EQ(c->RelacionAsociativa->estado, EnlaceCreado);
    EXPECT_EQ(s->Estado, ObjetoCreado);
    EXPECT_EQ(enlaceSede->estado, EnlaceCreado);

    act->AgregarEliminacionObjeto(acme);
    ASSERT_TRUE(act->Verificar());
    act->Actualizar();
    // Codes after the re-delete: EM0004 for acme, EM00008 for the instance, EM0006 for the tiene
    // link, EM0004 for the Sede.
    EXPECT_EQ(m.codigos(), (std::vector<std::string>{"EM0004", "EM00008", "EM0006", "EM0004"}));
    EXPECT_EQ(m.mensajes[1].texto,
              "Ejecutor: <Analista>. Instancia de la clase asociativa <Contrato3:Contrato> entre "
              "los objetos <Empresa1:Empresa> y <Empleado2:Empleado> eliminada.");
    EXPECT_TRUE(m.cajas().empty());
}

// A contract is the whole of the employee at one end of its own link: a cascade from either of them reaches
// the other a second time, and records nothing more for it.
TEST_F(Contratos, ACascadeReachingAnObjectASecondTimeRecordsNothingMore) {
    // With "cubre", the contract is the whole of the employee that is also its own firma end.
    model::Asociacion* cubre =
        m.asociacion("cubre", {contrato, "contrato", "0..1", true}, {empleado, "cubiertos"});
    struct Caso {
        bool desdeElContrato;
        std::vector<std::string> codigos;
    };
    for (const Caso& caso :
         {Caso{true, {"EM00008", "EM0006", "EM0004"}}, Caso{false, {"EM0004", "EM00008", "EM0006"}}}) {
        act = e.AgregarActividad();
        TObjeto* empleada = act->AgregarCreacionObjeto(empleado)->ObjetoCreado;
        TObjeto* c =
            act->AgregarCreacionObjetoAsociativo(contrato, acme, "empleador", empleada, "empleados")->Objeto;
        act->AgregarCreacionEnlace(c, "contrato", empleada, "cubiertos", cubre);
        ASSERT_TRUE(act->Verificar());
        act->Actualizar();
        act = e.AgregarActividad();
        m.mensajes.clear();

        if (caso.desdeElContrato)
            act->AgregarEliminacionObjetoAsociativo(c);
        else
            act->AgregarEliminacionObjeto(empleada);
        // Either start records exactly three actions.
        EXPECT_EQ(crudas(*act).size(), 3u) << caso.desdeElContrato;
        EXPECT_EQ(c->Estado, ObjetoEliminado);
        EXPECT_EQ(empleada->Estado, ObjetoEliminado);
        ASSERT_TRUE(act->Verificar());
        act->Actualizar();
        EXPECT_EQ(m.codigos(), caso.codigos) << caso.desdeElContrato;
        EXPECT_TRUE(m.cajas().empty());
    }
}

TEST_F(Contratos, EmptyingTheSpaceFreesInstancesAndTheirLinks) {
    act->AgregarCreacionObjetoAsociativo(contrato, acme, "empleador", ana, "empleados");
    ASSERT_TRUE(act->Verificar());
    act->Actualizar();
    // The activity is released before borrarTodo empties the space.
    act.reset();
    e.borrarTodo();
    EXPECT_TRUE(e.Objetos.empty());
    EXPECT_TRUE(e.asociaciones.empty());
    // Objects and links are gone, and the link counter reads 1; the next instance link below is
    // numbered 2.
    EXPECT_EQ(e.contadorEnlaces, 1);
    e.sesionactiva = std::make_unique<Tsesion>();
    act = e.AgregarActividad();
    TObjeto* nueva = act->AgregarCreacionObjeto(empresa)->ObjetoCreado;
    // Object numbering restarts after borrarTodo.
    EXPECT_EQ(nueva->Nombre, "Empresa1");
    TObjeto* otra = act->AgregarCreacionObjeto(empleado)->ObjetoCreado;
    EXPECT_EQ(act->AgregarCreacionObjetoAsociativo(contrato, nueva, "empleador", otra, "empleados")
                  ->Objeto->RelacionAsociativa->IdOrvex,
              2);
}

TEST_F(Contratos, DeletingTheInstanceItselfMarksItsLink) {
    TObjeto* c = act->AgregarCreacionObjetoAsociativo(contrato, acme, "empleador", ana, "empleados")->Objeto;
    auto* eliminacion = act->AgregarEliminacionObjetoAsociativo(c);
    // Deleting the instance directly records no consequences but marks its own link deleted.
    EXPECT_TRUE(eliminacion->Consecuencias.empty());
    EXPECT_EQ(c->RelacionAsociativa->estado, EnlaceEliminado);
    // acme's count on firma's "empleados" end drops to 0 and returns to 1 on undo.
    EXPECT_EQ(acme->NumeroConexiones(firma, "empleados"), 0);
    act->DeshacerUltimaAccion();
    EXPECT_EQ(c->RelacionAsociativa->estado, EnlaceCreado);
    EXPECT_EQ(acme->NumeroConexiones(firma, "empleados"), 1);
}

} // namespace
} // namespace orvex::space
