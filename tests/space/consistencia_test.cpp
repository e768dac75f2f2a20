// Attribute slots, well-formedness by type and locale, multiplicity verdicts, consistency, self-containment.
#include "modelo_prueba.hpp"

#include <gtest/gtest.h>

namespace orvex::space {
namespace {

using prueba::Atributo;
using prueba::Extremo;
using prueba::ModeloPrueba;

// Renders each slot as "name=value" in slot order; an empty value gives, for example, "foto=".
std::vector<std::string> nombresDeSlots(const TObjeto& o) {
    std::vector<std::string> r;
    for (const auto& s : o.Propiedades)
        r.push_back(s->miPropiedad->Nombre + "=" + s->valor);
    return r;
}

// Ambos inherits Empleado and then Cliente; both inherit Persona, which inherits Raiz. The
// expected order shows the walk: "nota", Empleado's three, Persona's remaining "nombre", Raiz's
// two, and only then Cliente's "foto". Persona, reached twice, adds its attributes once. Defaults
// go by type: float "0,0", boolean "true", date today, and empty text for string, file, "texto"
// and the redeclared "edad", now a string.
TEST(Slots, SubclassGetsItsOwnAttributesFirstOneSlotPerNameWithDefaultsByType) {
    ModeloPrueba m;
    model::Clase* raiz = m.clase("Raiz", {{"codigo", "string"}, {"alta", "date"}});
    model::Clase* persona = m.clase("Persona", {{"edad", "int"}, {"nombre", "string"}});
    model::Clase* empleado =
        m.clase("Empleado", {{"sueldo", "float"}, {"activo", "boolean"}, {"edad", "string"}});
    model::Clase* cliente = m.clase("Cliente", {{"foto", "file"}});
    model::Clase* ambos = m.clase("Ambos", {{"nota", "texto"}});
    m.herencia(persona, raiz);
    m.herencia(empleado, persona);
    m.herencia(cliente, persona);
    m.herencia(ambos, empleado);
    m.herencia(ambos, cliente);
    auto o = TObjeto::Crear(ambos);
    EXPECT_EQ(nombresDeSlots(*o),
              (std::vector<std::string>{"nota=", "sueldo=0,0", "activo=true",
                                        "edad=", "nombre=", "codigo=", "alta=05/03/2024", "foto="}));
    // The redeclared "edad" shadows the inherited one: the slot belongs to Empleado's attribute.
    EXPECT_EQ(o->Propiedades[3]->miPropiedad, empleado->Propiedades[2].get());
    // Looking up Persona's own "edad" returns slot 3, which belongs to Empleado's attribute, so
    // the shadowed attribute still finds the slot that replaced it.
    EXPECT_EQ(o->buscarPropiedades(persona->Propiedades[0].get()), o->Propiedades[3].get());
    // Adding Persona's "nombre" again returns its existing slot 4, and the object keeps 8 slots.
    EXPECT_EQ(o->AgregarPropiedad("x", persona->Propiedades[1].get()), o->Propiedades[4].get());
    EXPECT_EQ(o->Propiedades.size(), 8u);
}

// The default date is regional.today written with shortDateFormat, with the day padded to "09";
// the float default stays "0,0".
TEST(Slots, DefaultDateFollowsTheShortDateFormatAndToday) {
    ModeloPrueba m;
    m.regional.shortDateFormat = "yyyy-mm-dd";
    m.regional.today = Date{2031, 12, 9};
    model::Clase* c = m.clase("C", {{"d", "date"}, {"f", "float"}});
    auto o = TObjeto::Crear(c);
    EXPECT_EQ(o->Propiedades[0]->valor, "2031-12-09");
    EXPECT_EQ(o->Propiedades[1]->valor, "0,0");
}

// One check: a type name, the text put in the slot and whether ComprobarPropiedad must accept it.
struct CasoValor {
    std::string tipo;
    std::string valor;
    bool bienFormado;
};

// Parameters are the decimal separator, the short date format and the case. Each instantiation
// below combines one separator and one format with its list of cases.
class BienFormado : public ::testing::TestWithParam<std::tuple<char, std::string, CasoValor>> {};

TEST_P(BienFormado, ByTypeAndLocale) {
    const auto& [separador, formato, caso] = GetParam();
    ModeloPrueba m;
    m.regional.decimalSeparator = separador;
    m.regional.shortDateFormat = formato;
    model::Clase* c = m.clase("C", {{"a", caso.tipo}});
    auto o = TObjeto::Crear(c);
    // The value is written straight into the slot, not through an activity, so only
    // ComprobarPropiedad judges it.
    o->Propiedades[0]->valor = caso.valor;
    EXPECT_EQ(o->ComprobarPropiedad(o->Propiedades[0].get()), caso.bienFormado)
        << caso.tipo << " '" << caso.valor << "' with '" << separador << "' and " << formato;
}

// Day-first date format used by the Spanish instantiation.
const std::string kEs = "dd/mm/yyyy";

// Under ',' with day-first dates, floats take an exponent and surrounding spaces but refuse a
// point. Ints take "$" hex but not "0x" and stay within 32-bit signed range, so 2147483647 passes
// and 2147483648 fails. Dates take one-digit fields and a two-digit year or none, but refuse
// 29/02/2023 and month 13. Booleans take any number, like "7", but not "si" or empty.
INSTANTIATE_TEST_SUITE_P(
    Espanol, BienFormado,
    ::testing::Combine(
        ::testing::Values(','), ::testing::Values(kEs),
        ::testing::Values(
            CasoValor{"float", "0,0", true}, CasoValor{"float", "-12,5", true}, CasoValor{"float", "3", true},
            CasoValor{"float", "1,5E3", true}, CasoValor{"float", " 2,5 ", true},
            CasoValor{"float", "1.5", false}, CasoValor{"float", "1,5,0", false},
            CasoValor{"float", "", false}, CasoValor{"float", "abc", false}, CasoValor{"float", "1e", false},
            CasoValor{"int", "42", true}, CasoValor{"int", "-7", true}, CasoValor{"int", "$FF", true},
            CasoValor{"int", "$7fffffff", true}, CasoValor{"int", "2147483647", true},
            CasoValor{"int", "-2147483648", true}, CasoValor{"int", "2147483648", false},
            CasoValor{"int", "1,0", false}, CasoValor{"int", "12a", false},
            CasoValor{"int", "$", false}, CasoValor{"int", "", false}, CasoValor{"int", "0x10", false},
            CasoValor{"date", "29/02/2024", true}, CasoValor{"date", "5/3/24", true},
            CasoValor{"date", "05/03", true}, CasoValor{"date", "29/02/2023", false},
            CasoValor{"date", "31/04/2024", false}, CasoValor{"date", "12/13/2024", false},
            CasoValor{"date", "2024-03-05", false}, CasoValor{"date", "hoy", false},
            CasoValor{"boolean", "TRUE", true}, CasoValor{"boolean", "false", true},
            CasoValor{"boolean", "0", true}, CasoValor{"boolean", "7", true},
            CasoValor{"boolean", "si", false}, CasoValor{"boolean", "", false}, CasoValor{"string", "", true},
            CasoValor{"file", "??", true}, CasoValor{"texto", "cualquiera", true})));

// Under '.' with month-first dates the same kinds of text swap verdicts: "0,0" is refused, "1.5"
// accepted and 31/12/2024 refused. "$FFFFFFFF" is accepted as an int even though the decimal
// 2147483648 is refused above.
INSTANTIATE_TEST_SUITE_P(Ingles, BienFormado,
                         ::testing::Combine(::testing::Values('.'),
                                            ::testing::Values(std::string("mm/dd/yyyy")),
                                            ::testing::Values(CasoValor{"float", "0,0", false},
                                                              CasoValor{"float", "1.5", true},
                                                              CasoValor{"float", "-0.25e-2", true},
                                                              CasoValor{"date", "12/31/2024", true},
                                                              CasoValor{"date", "31/12/2024", false},
                                                              CasoValor{"boolean", "0.0", true},
                                                              CasoValor{"int", "$FFFFFFFF", true})));

// Basic type names are read without regard to letter case, as the compiler reads them: a default value
// and the well-formedness of the type, whatever the spelling.
struct Ortografia {
    // The spelling of the type name under test.
    std::string tipo;
    std::string porDefecto; // the value a new object gets
    std::string malo;       // a value the type refuses ("" when the type takes anything)
    // A value the type accepts whatever its spelling.
    std::string bueno;
};

class TipoSinMayusculas : public ::testing::TestWithParam<Ortografia> {};

// For each spelling, the new slot has the type's default, that default and bueno pass, and malo
// fails and makes the whole object inconsistent. "Entero" is no basic type, so, like String, it
// defaults to "" and takes anything.
TEST_P(TipoSinMayusculas, DefaultAndWellFormednessIgnoreLetterCase) {
    const Ortografia& caso = GetParam();
    ModeloPrueba m;
    m.regional.shortDateFormat = "yyyy-mm-dd";
    m.regional.today = Date{2031, 12, 9};
    model::Clase* c = m.clase("C", {{"edad", caso.tipo}});
    auto o = TObjeto::Crear(c);
    TInstanciaPropiedad* slot = o->Propiedades[0].get();
    EXPECT_EQ(slot->valor, caso.porDefecto) << caso.tipo;
    EXPECT_TRUE(o->ComprobarPropiedad(slot)) << caso.tipo << " with its default";
    slot->valor = caso.bueno;
    EXPECT_TRUE(o->ComprobarPropiedad(slot)) << caso.tipo << " '" << caso.bueno << "'";
    // An empty malo skips the refusal check. For BOOLEAN this leaves out "", which BienFormado
    // shows a boolean refusing.
    if (!caso.malo.empty()) {
        slot->valor = caso.malo;
        EXPECT_FALSE(o->ComprobarPropiedad(slot)) << caso.tipo << " '" << caso.malo << "'";
        EXPECT_FALSE(o->esConsistente()) << caso.tipo;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ortografias, TipoSinMayusculas,
    ::testing::Values(Ortografia{"int", "0", "abc", "42"}, Ortografia{"Int", "0", "abc", "42"},
                      Ortografia{"INT", "0", "1,5", "-7"}, Ortografia{"iNt", "0", "12a", "$FF"},
                      Ortografia{"Float", "0,0", "abc", "2,5"}, Ortografia{"FLOAT", "0,0", "1.5", "3"},
                      Ortografia{"Date", "2031-12-09", "hoy", "2024-02-29"},
                      Ortografia{"DATE", "2031-12-09", "2023-02-29", "2031-01-01"},
                      Ortografia{"Boolean", "true", "si", "FALSE"}, Ortografia{"BOOLEAN", "true", "", "0"},
                      Ortografia{"String", "", "", "abc"}, Ortografia{"Entero", "", "", "abc"}));

// The float default is "0,0" whatever the separator, so under '.' a new Medida is inconsistent
// through its attributes alone; with no associations its multiplicity is COMPLETO. esConsistente
// judges again on each call and rewrites EstADOaTRIBUTOS, so switching back to ',' makes the same
// object Consistente.
TEST(Consistencia, FreshFloatAttributeIsInconsistentUnderAPointLocale) {
    ModeloPrueba m;
    m.regional.decimalSeparator = '.';
    model::Clase* c = m.clase("Medida", {{"valor", "float"}});
    auto o = TObjeto::Crear(c);
    EXPECT_FALSE(o->esConsistente());
    EXPECT_EQ(o->EstADOaTRIBUTOS, NoConsistente);
    EXPECT_EQ(o->EstadoMutiplicidad, COMPLETO);
    m.regional.decimalSeparator = ',';
    EXPECT_TRUE(o->esConsistente());
    EXPECT_EQ(o->EstADOaTRIBUTOS, Consistente);
}

// Cliente (origen, 1, cliente) —— Pedido (destino, 0..*, pedidos)
struct Multiplicidades : ::testing::Test {
    // Objects are made in declaration order through act: two Cliente and one Pedido, none linked.
    ModeloPrueba m;
    model::Clase* cliente = m.clase("Cliente");
    model::Clase* pedido = m.clase("Pedido");
    model::Asociacion* hace = m.asociacion("hace", {cliente, "cliente", "1"}, {pedido, "pedidos", "0..*"});
    EspacioObjetos& e = m.espacio();
    std::unique_ptr<Tactividad> act = e.AgregarActividad();
    TObjeto* c1 = act->AgregarCreacionObjeto(cliente)->ObjetoCreado;
    TObjeto* c2 = act->AgregarCreacionObjeto(cliente)->ObjetoCreado;
    TObjeto* p = act->AgregarCreacionObjeto(pedido)->ObjetoCreado;
};

// A role names the far end being counted. From p, "cliente" with multiplicity 1 reads INCOMPLETO
// with no link, COMPLETO with one and SOBRECOMPLETO with two. From c1, "pedidos" is 0..* and reads
// COMPLETO with none.
TEST_F(Multiplicidades, ClienteAndPedidoVerdicts) {
    EXPECT_EQ(c1->ComprobarMultiplicidad("pedidos", hace), COMPLETO);
    EXPECT_EQ(p->ComprobarMultiplicidad("cliente", hace), INCOMPLETO);
    // A role not seen from the object's class.
    EXPECT_EQ(c1->ComprobarMultiplicidad("cliente", hace), COMPLETO);
    EXPECT_EQ(p->ComprobarMultiplicidad("pedidos", hace), COMPLETO);
    // esConsistente stores the multiplicity verdict in EstadoMutiplicidad, here INCOMPLETO from
    // the missing client.
    EXPECT_FALSE(p->esConsistente());
    EXPECT_EQ(p->EstadoMutiplicidad, INCOMPLETO);

    // One link counts once from each side: p sees one "cliente", and c1 sees one "pedidos".
    TinstanciaRelacion* l1 = act->AgregarCreacionEnlace(c1, "cliente", p, "pedidos", hace)->EnLace;
    EXPECT_EQ(p->NumeroConexiones(hace, "cliente"), 1);
    EXPECT_EQ(c1->NumeroConexiones(hace, "pedidos"), 1);
    EXPECT_EQ(p->ComprobarMultiplicidad("cliente", hace), COMPLETO);
    EXPECT_TRUE(p->esConsistente());

    act->AgregarCreacionEnlace(c2, "cliente", p, "pedidos", hace);
    EXPECT_EQ(p->ComprobarMultiplicidad("cliente", hace), SOBRECOMPLETO);
    EXPECT_FALSE(p->esConsistente());
    EXPECT_EQ(p->EstadoMutiplicidad, SOBRECOMPLETO);

    // Logically deleted links do not count.
    act->AgregarEliminacionEnlace(l1);
    // Two links to clients minus the deleted l1 leave one, so the verdict falls back to COMPLETO.
    EXPECT_EQ(p->NumeroConexiones(hace, "cliente"), 1);
    EXPECT_TRUE(p->esConsistente());
}

// Once eliminar has run, esConsistente answers true while EstadoMutiplicidad still reads
// INCOMPLETO. ComprobarPropiedad on nullptr with no slots left also answers true.
TEST_F(Multiplicidades, DeletedObjectIsConsistentAndKeepsItsStates) {
    EXPECT_FALSE(p->esConsistente());
    p->eliminar();
    EXPECT_TRUE(p->esConsistente());
    EXPECT_EQ(p->EstadoMutiplicidad, INCOMPLETO);
    p->Propiedades.clear();
    EXPECT_TRUE(p->ComprobarPropiedad(nullptr));
}

// One object has two violations: necesita is short (no Y against "1") and limita is over (two Z
// against "0..1"). EstadoMutiplicidad ends as SOBRECOMPLETO, the verdict of limita, declared after
// necesita.
TEST(Consistencia, TheLastViolatedAssociationIsReported) {
    ModeloPrueba m;
    model::Clase* x = m.clase("X");
    model::Clase* y = m.clase("Y");
    model::Clase* z = m.clase("Z");
    // X needs one Y (shortage) and may see at most one Z (surplus, below).
    model::Asociacion* necesita = m.asociacion("necesita", {x, "x1", "0..*"}, {y, "y", "1"});
    model::Asociacion* limita = m.asociacion("limita", {x, "x2", "0..*"}, {z, "z", "0..1"});
    EspacioObjetos& e = m.espacio();
    auto act = e.AgregarActividad();
    TObjeto* ox = act->AgregarCreacionObjeto(x)->ObjetoCreado;
    // Each pass makes a new Z and links it to ox, giving two links on the "z" end.
    for (int i = 0; i < 2; ++i)
        act->AgregarCreacionEnlace(ox, "x2", act->AgregarCreacionObjeto(z)->ObjetoCreado, "z", limita);
    EXPECT_EQ(ox->ComprobarMultiplicidad("y", necesita), INCOMPLETO);
    EXPECT_FALSE(ox->esConsistente());
    EXPECT_EQ(ox->EstadoMutiplicidad, SOBRECOMPLETO);
}

// Both ends are Nodo and both are called "vecino", so one self-link is met from either end and
// counts 2, over the limit of 0..1.
TEST(Consistencia, SelfLinkWithOneRoleNameCountsTwice) {
    ModeloPrueba m;
    model::Clase* nodo = m.clase("Nodo");
    model::Asociacion* vecino = m.asociacion("vecino", {nodo, "vecino", "0..1"}, {nodo, "vecino", "0..1"});
    EspacioObjetos& e = m.espacio();
    auto act = e.AgregarActividad();
    TObjeto* n = act->AgregarCreacionObjeto(nodo)->ObjetoCreado;
    act->AgregarCreacionEnlace(n, "vecino", n, "vecino", vecino);
    EXPECT_EQ(n->NumeroConexiones(vecino, "vecino"), 2);
    EXPECT_EQ(n->ComprobarMultiplicidad("vecino", vecino), SOBRECOMPLETO);
}

// The AB object is created with a null destination. Its multiplicity is COMPLETO and its
// attributes are Consistente, yet esConsistente fails until RelacionAsociativa gets a Destino,
// here set directly to a new B.
TEST(Consistencia, AssociationClassInstanceNeedsBothEnds) {
    ModeloPrueba m;
    model::Clase* a = m.clase("A");
    model::Clase* b = m.clase("B");
    model::Asociacion* ab = m.asociacion("ab", {a, "a"}, {b, "b"});
    model::ClaseAsociativa* enlaceAB = m.claseAsociativa("AB", ab);
    EspacioObjetos& e = m.espacio();
    auto act = e.AgregarActividad();
    TObjeto* oa = act->AgregarCreacionObjeto(a)->ObjetoCreado;
    TObjeto* completo = act->AgregarCreacionObjetoAsociativo(enlaceAB, oa, "a", nullptr, "b")->Objeto;
    EXPECT_FALSE(completo->esConsistente());
    EXPECT_EQ(completo->EstadoMutiplicidad, COMPLETO);
    EXPECT_EQ(completo->EstADOaTRIBUTOS, Consistente);
    completo->RelacionAsociativa->Destino = act->AgregarCreacionObjeto(b)->ObjetoCreado;
    EXPECT_TRUE(completo->esConsistente());
}

// Carpeta contains Carpeta: the "contenedora" end is the whole.
struct Autocontencion : ::testing::Test {
    // Members are initialized in declaration order, and nueva and contener use act, so act must
    // stay declared before a, b, c, d, ab and bc. The result is a containing b, b containing c,
    // and d standing alone. The true on the "contenedora" end is absent in Autocontencion2, where
    // nothing is self-contained.
    ModeloPrueba m;
    model::Clase* carpeta = m.clase("Carpeta");
    model::Asociacion* contiene =
        m.asociacion("contiene", {carpeta, "contenedora", "0..1", true}, {carpeta, "contenidas", "0..*"});
    EspacioObjetos& e = m.espacio();
    std::unique_ptr<Tactividad> act = e.AgregarActividad();
    TObjeto* a = nueva();
    TObjeto* b = nueva();
    TObjeto* c = nueva();
    TObjeto* d = nueva();
    TinstanciaRelacion* ab = contener(a, b);
    TinstanciaRelacion* bc = contener(b, c);

    TObjeto* nueva() { return act->AgregarCreacionObjeto(carpeta)->ObjetoCreado; }
    TinstanciaRelacion* contener(TObjeto* todo, TObjeto* parte) {
        return act->AgregarCreacionEnlace(todo, "contenedora", parte, "contenidas", contiene)->EnLace;
    }
};

// Comprobarautocontencion(x, assoc) answers whether x is this object or lies among its parts,
// followed link by link. a's parts reach b and c, while d and c have no parts at all.
TEST_F(Autocontencion, AWholeCannotBecomePartOfItsOwnParts) {
    EXPECT_TRUE(a->Comprobarautocontencion(c, contiene)); // c whole of a would close a -> b -> c -> a
    EXPECT_TRUE(a->Comprobarautocontencion(b, contiene));
    EXPECT_TRUE(a->Comprobarautocontencion(a, contiene));  // itself
    EXPECT_FALSE(d->Comprobarautocontencion(c, contiene)); // d is nobody's whole
    EXPECT_FALSE(c->Comprobarautocontencion(d, contiene));
    std::vector<TObjeto*> visitados;
    // The optional list records the objects walked, in order: b, then c.
    EXPECT_TRUE(a->Comprobarautocontencion(c, contiene, &visitados));
    EXPECT_EQ(visitados, (std::vector<TObjeto*>{b, c}));
}

TEST_F(Autocontencion, LogicallyDeletedLinksStillCount) {
    // Deletion only marks bc as EnlaceEliminado. The containment walk still follows it, while
    // NumeroConexiones no longer counts it, leaving c with no container.
    act->AgregarEliminacionEnlace(bc);
    EXPECT_EQ(bc->estado, EnlaceEliminado);
    EXPECT_TRUE(a->Comprobarautocontencion(c, contiene));
    EXPECT_EQ(c->NumeroConexiones(contiene, "contenedora"), 0);
}

TEST_F(Autocontencion, ALinkDrawnFromThePartIsWalkedTheSameWay) {
    // Drawn part first, so estaenorden is false, yet c still contains d. a reaches d through b and
    // c, and d, having no parts, does not reach a.
    TinstanciaRelacion* cd = act->AgregarCreacionEnlace(d, "contenidas", c, "contenedora", contiene)->EnLace;
    EXPECT_FALSE(cd->estaenorden());
    EXPECT_TRUE(a->Comprobarautocontencion(d, contiene));
    EXPECT_FALSE(d->Comprobarautocontencion(a, contiene));
}

TEST_F(Autocontencion, WithNoWholeGivenThePartIsTakenAsTheWhole) {
    // a -> b -> c: no object lies below itself.
    EXPECT_FALSE(a->Comprobarautocontencion(nullptr, contiene));
    EXPECT_FALSE(d->Comprobarautocontencion(nullptr, contiene));
    contener(c, a); // closes a -> b -> c -> a
    // After the cycle both a and b lie below themselves, while d, outside it, still does not.
    EXPECT_TRUE(a->Comprobarautocontencion(nullptr, contiene));
    EXPECT_TRUE(b->Comprobarautocontencion(nullptr, contiene));
    EXPECT_FALSE(d->Comprobarautocontencion(nullptr, contiene));
}

TEST(Autocontencion2, WithoutCompositionNothingIsSelfContained) {
    ModeloPrueba m;
    model::Clase* n = m.clase("N");
    model::Asociacion* sigue = m.asociacion("sigue", {n, "anterior"}, {n, "siguiente"});
    EspacioObjetos& e = m.espacio();
    auto act = e.AgregarActividad();
    TObjeto* x = act->AgregarCreacionObjeto(n)->ObjetoCreado;
    TObjeto* y = act->AgregarCreacionObjeto(n)->ObjetoCreado;
    act->AgregarCreacionEnlace(x, "anterior", y, "siguiente", sigue);
    // "sigue" has no end marked as the whole, so even x against itself answers false, unlike a
    // against itself under "contiene".
    EXPECT_FALSE(x->Comprobarautocontencion(x, sigue));
    EXPECT_FALSE(x->Comprobarautocontencion(y, sigue));
}

} // namespace
} // namespace orvex::space
