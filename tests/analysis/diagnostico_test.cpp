// The diagnosis of an object: its problem rows and their texts, the solutions of each kind with their
// descriptions, and the candidates offered to fill a missing role.
#include "analysis/diagnostico.hpp"
#include "analysis/resolucion.hpp"
#include "entorno_resolucion.hpp"

#include <gtest/gtest.h>

namespace orvex::analysis {
namespace {

using prueba::Ventas;

// Collects the text of each problem in order, so that a test compares the rows a dialog would
// show.
std::vector<std::string> textos(const std::vector<Problema>& problemas) {
    std::vector<std::string> r;
    for (const auto& p : problemas)
        r.push_back(p.texto);
    return r;
}

// Collects the text of each solution in offer order, which is the order a dialog lists them after
// its placeholder.
std::vector<std::string> textos(const std::vector<TOpcion>& opciones) {
    std::vector<std::string> r;
    for (const auto& o : opciones)
        r.push_back(o.texto);
    return r;
}

// Object names in candidate order. Names combine the class with a counter shared by the whole
// space: Pedido1, Cliente2, Tarjeta3, Cliente4.
std::vector<std::string> nombres(const std::vector<space::TObjeto*>& objetos) {
    std::vector<std::string> r;
    for (const auto* o : objetos)
        r.push_back(o->Nombre);
    return r;
}

// A new Pedido with no Cliente: the cliente role is 1..1, so 1 minus 0 links gives one missing
// link. Icon 0 marks a missing link, and pack names the association and the role that lacks it.
TEST(Diagnostico, MissingLinkRowTextsAndSolutions) {
    Ventas m;
    space::TObjeto* p = m.crear(m.pedido);
    const auto problemas = Diagnosticar(*p);
    ASSERT_EQ(textos(problemas), std::vector<std::string>{"Enlace Faltante (Realiza)"});
    EXPECT_EQ(problemas[0].icono, 0);
    EXPECT_EQ(problemas[0].pack.relacion, m.realiza);
    EXPECT_EQ(problemas[0].pack.rol, "cliente");
    EXPECT_EQ(DescripcionProblema(problemas[0], *p),
              "El objeto <Pedido1 :Pedido> tiene 0 enlaces de tipo <Realiza> (que vincula clases <Cliente> y "
              "<Pedido>, con los roles <cliente> y <pedidos>) . La multiplicidad del rol <cliente> es <1:1>. "
              "Por lo "
              "tanto, este objeto tiene <1> enlaces faltantes.");
    // Undo is offered because the activity's last action created this very pedido.
    const auto opciones = Soluciones(problemas[0], *p, m.actividad.get());
    EXPECT_EQ(textos(opciones),
              (std::vector<std::string>{"Crear Enlace(s) Faltante(s)", "Eliminar Objeto Inconsistente",
                                        "Deshacer Última Acción"}));
    EXPECT_EQ(opciones[0].accion, crearEnlace);
    // MaximosCambios is the missing count worked out above: the multiplicity 1:1 with 0 links
    // present gives 1.
    EXPECT_EQ(opciones[0].MaximosCambios, 1);
    EXPECT_EQ(opciones[0].rol, "cliente");
    EXPECT_EQ(opciones[1].Inconsistencia, "Enlace(s) Faltante(s)");
    EXPECT_EQ(
        DescripcionSolucion(opciones[0], *p),
        "Crear 1 enlaces de la asociación <Realiza> entre el objeto <Pedido1> y otros objetos, instancias de "
        "la "
        "clase <Cliente>. Si es necesario se pueden crear más instancias de la clase <Cliente> para ser "
        "enlazadas con el Objeto Inconsistente");
    EXPECT_EQ(DescripcionSolucion(opciones[1], *p),
              "Eliminar el objeto <Pedido1>. Esta acción eliminará todos los enlaces existntes del objeto y "
              "potencialmente causará otras inconsistencias.");
    EXPECT_EQ(DescripcionSolucion(opciones[2], *p), "Deshacer Última Acción");
}

// Tarjeta1 has two titulares on a 0..1 role, so 2 minus 1 leaves one surplus. Icon 1 marks a
// surplus.
TEST(Diagnostico, SurplusOnAZeroToOneRoleOffersOneSolutionAndUndoOnlyWhenTheLastActionTouchedTheObject) {
    Ventas m;
    space::TObjeto* t = m.previo(m.tarjeta);
    space::TObjeto* c1 = m.previo(m.cliente);
    space::TObjeto* c2 = m.previo(m.cliente);
    m.enlazarPrevio(c1, "titular", t, "tarjetas", m.tiene);
    // This second link is the activity's last action and it involves Tarjeta1, which is what makes
    // undo available below.
    m.actividad->AgregarCreacionEnlace(c2, "titular", t, "tarjetas", m.tiene);
    const auto problemas = Diagnosticar(*t);
    ASSERT_EQ(textos(problemas), std::vector<std::string>{"Enlace Sobrante (Tiene)"});
    EXPECT_EQ(problemas[0].icono, 1);
    EXPECT_EQ(
        DescripcionProblema(problemas[0], *t),
        "El objeto <Tarjeta1 :Tarjeta> tiene :2 enlaces de tipo <Tiene> (que vincula clases <Cliente> y "
        "<Tarjeta>, con los roles <titular> y <tarjetas>) . La multiplicidad del rol <titular> es <0:1>. Por "
        "lo "
        "tanto, este objeto tiene <1> enlaces sobrantes.");
    auto opciones = Soluciones(problemas[0], *t, m.actividad.get());
    EXPECT_EQ(textos(opciones),
              (std::vector<std::string>{"Eliminar Enlace(s) Sobrante(s)", "Deshacer Última Acción"}));
    EXPECT_EQ(opciones[0].MaximosCambios, 1);
    EXPECT_EQ(opciones[0].Inconsistencia, "Enlace(s) sobrante(s)");
    EXPECT_EQ(DescripcionSolucion(opciones[0], *t), "Eliminar 1 enlaces de la asociación <Tiene> entre el "
                                                    "objeto <Tarjeta1> y otros objetos, instancias de "
                                                    "la clase <Cliente>.");
    // A later action that does not touch the tarjeta takes the undo away.
    m.crear(m.carpeta);
    EXPECT_EQ(textos(Soluciones(problemas[0], *t, m.actividad.get())),
              std::vector<std::string>{"Eliminar Enlace(s) Sobrante(s)"});
}

// Cliente's edad and alta both hold bad values. The diagnosis makes one row, named after the first
// bad attribute and pointing to it, with icon 2.
TEST(Diagnostico, TwoInconsistentAttributesMakeOneRowNamedAfterTheFirst) {
    Ventas m;
    space::TObjeto* c = m.previo(m.cliente);
    c->Propiedades[1]->valor = "muchos";
    c->Propiedades[2]->valor = "ayer";
    const auto problemas = Diagnosticar(*c);
    ASSERT_EQ(textos(problemas), std::vector<std::string>{"Atributo(s) Inconsistente(s) (edad)"});
    EXPECT_EQ(problemas[0].icono, 2);
    EXPECT_EQ(problemas[0].propiedad, c->Propiedades[1].get());
    EXPECT_EQ(DescripcionProblema(problemas[0], *c),
              "El objeto <Cliente1> tiene uno o más atributos mal formateados o inconsistentes.");
    // No undo is offered, because no action of the activity touched this Cliente.
    const auto opciones = Soluciones(problemas[0], *c, m.actividad.get());
    EXPECT_EQ(textos(opciones),
              (std::vector<std::string>{"Modificar Atributo(s)", "Eliminar Objeto Inconsistente"}));
    EXPECT_EQ(opciones[1].Inconsistencia, "Atributo(s) Inconsistente(s)");
    // The attribute solution carries no description text.
    EXPECT_EQ(DescripcionSolucion(opciones[0], *c), "");
}

// Persona is on both ends of Guia. A new Persona lacks a lider (1) and a seguidor (1..*), so the
// diagnosis makes one row per role, with lider first.
TEST(Diagnostico, ReflexiveAssociationCanShowARowForEachRoleAndDeletedObjectsShowNone) {
    Ventas m;
    model::Clase* persona = m.clase("Persona");
    m.asociacion("Guia", {persona, "lider", "1"}, {persona, "seguidor", "1..*"});
    space::TObjeto* p = m.crear(persona);
    EXPECT_EQ(textos(Diagnosticar(*p)),
              (std::vector<std::string>{"Enlace Faltante (Guia)", "Enlace Faltante (Guia)"}));
    EXPECT_EQ(Diagnosticar(*p)[0].pack.rol, "lider");
    EXPECT_EQ(Diagnosticar(*p)[1].pack.rol, "seguidor");
    // Once the object's deletion is recorded, it gets no diagnosis at all.
    m.actividad->AgregarEliminacionObjeto(p);
    EXPECT_TRUE(Diagnosticar(*p).empty());
}

// The pedidos role is 0..*, so three links on Cliente1 cannot exceed its upper bound. Each Pedido
// also gets its one cliente, so no row of any kind appears.
TEST(Diagnostico, UnboundedRoleNeverShowsASurplus) {
    Ventas m;
    space::TObjeto* c = m.previo(m.cliente);
    for (int i = 0; i < 3; ++i)
        m.enlazarPrevio(c, "cliente", m.previo(m.pedido), "pedidos", m.realiza);
    EXPECT_TRUE(Diagnosticar(*c).empty());
}

// Candidates are the existing objects of the role's class only. With no Cliente in the space the
// list is empty, and Tarjeta3 is never offered.
TEST(Candidatos, MissingLinksWithAndWithoutExistingObjects) {
    Ventas m;
    space::TObjeto* p = m.crear(m.pedido);
    EXPECT_TRUE(CandidatosEnlace(*m.esp, *p, *m.realiza, "cliente").empty());
    m.previo(m.cliente);
    m.previo(m.tarjeta);
    m.previo(m.cliente);
    EXPECT_EQ(nombres(CandidatosEnlace(*m.esp, *p, *m.realiza, "cliente")),
              (std::vector<std::string>{"Cliente2", "Cliente4"}));
}

// Avala needs at least two avalistas. Cliente1 already fills the role for this pedido, so only
// Cliente2 remains.
TEST(Candidatos, AnObjectAlreadyLinkedInTheRoleIsNotOffered) {
    Ventas m;
    model::Asociacion* avala =
        m.asociacion("Avala", {m.cliente, "avalista", "2..*"}, {m.pedido, "avalados", "0..*"});
    space::TObjeto* c1 = m.previo(m.cliente);
    m.previo(m.cliente);
    space::TObjeto* p = m.crear(m.pedido);
    m.actividad->AgregarCreacionEnlace(c1, "avalista", p, "avalados", avala);
    EXPECT_EQ(nombres(CandidatosEnlace(*m.esp, *p, *avala, "avalista")),
              std::vector<std::string>{"Cliente2"});
}

// Composition contiene, with padre as the whole: Carpeta3 holds Carpeta2, which holds Carpeta1.
// For Carpeta3, the object itself and both of its parts are excluded, which leaves Carpeta4.
TEST(Candidatos, ReflexiveCompositionExcludesTheObjectAndEveryObjectThatWouldCloseACycle) {
    Ventas m;
    space::TObjeto* c1 = m.previo(m.carpeta);
    space::TObjeto* c2 = m.previo(m.carpeta);
    space::TObjeto* c3 = m.previo(m.carpeta);
    m.previo(m.carpeta);
    // c3 holds c2, which holds c1; c3 has no whole.
    m.enlazarPrevio(c2, "padre", c1, "hijas", m.contiene);
    m.enlazarPrevio(c3, "padre", c2, "hijas", m.contiene);
    ASSERT_EQ(textos(Diagnosticar(*c3)), std::vector<std::string>{"Enlace Faltante (Contiene)"});
    EXPECT_EQ(nombres(CandidatosEnlace(*m.esp, *c3, *m.contiene, "padre")),
              std::vector<std::string>{"Carpeta4"});
    // c1 holds nothing: only itself and c2, already its whole, are left out.
    EXPECT_EQ(nombres(CandidatosEnlace(*m.esp, *c1, *m.contiene, "padre")),
              (std::vector<std::string>{"Carpeta3", "Carpeta4"}));
}

// The mark records how many actions the activity had. After it, three root actions are added: a
// creation, a link and a deletion.
TEST(MarcaActividad, RestaurarUndoesOnlyTheRootActionsAddedSinceTheMark) {
    Ventas m;
    space::TObjeto* p = m.crear(m.pedido);
    MarcaActividad marca(m.actividad.get());
    space::TObjeto* c = m.crear(m.cliente);
    m.actividad->AgregarCreacionEnlace(c, "cliente", p, "pedidos", m.realiza);
    m.actividad->AgregarEliminacionObjeto(c);
    EXPECT_EQ(marca.Agregadas(), 3u);
    // Restaurar undoes the actions added after the mark. The space drops back to one object, and
    // its counter returns to 1, so the next name reuses the number.
    marca.Restaurar();
    EXPECT_EQ(m.actividad->acciones.size(), 1u);
    EXPECT_EQ(m.esp->Objetos.size(), 1u);
    EXPECT_EQ(m.esp->contadorobjetos, 1);
    EXPECT_EQ(m.actividad->Ultima, m.actividad->acciones[0].get());
}

} // namespace
} // namespace orvex::analysis
