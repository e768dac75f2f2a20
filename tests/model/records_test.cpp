// Records, registry, lookups, paths and the model side of object spaces.
#include "model/model_harness.hpp"
#include "model/modelo.hpp"
#include "model/unit.hpp"
#include "platform/toolkit/scripted_driver.hpp"
#include "space/espacio_objetos.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace orvex::model {
namespace {

using prueba::ModelHarness;

// A model built by hand (no host reading): root Raiz (id 1) with subpackage Ventas (id 2).
struct ModeloAMano {
    ModelHarness e;
    ModeloDeClases* m = nullptr;
    Paquete* raiz = nullptr;
    Paquete* ventas = nullptr;

    // The model is created without a repository. The Ventas package is made by the root but handed
    // to the model, which owns it, so ventas stays valid while the model keeps it.
    ModeloAMano() {
        m = ModeloDeClases::Crear("Raiz", 1, "M", nullptr);
        raiz = m->PaqueteRaiz;
        auto v = raiz->AgregarPaquete(2, "Ventas");
        ventas = v.get();
        m->AgregarPaquete(std::move(v));
    }

    // The model's herencias list takes ownership of the new record, and a raw pointer is returned
    // for the test to use.
    Herencia* heredar(std::int32_t id, Clase* hijo, Clase* padre) {
        auto h = Herencia::Crear(id, hijo, padre);
        Herencia* r = h.get();
        m->herencias.push_back(std::move(h));
        return r;
    }
};

// unidad() throws logic_error when no ScopedUnidad is active. Scopes nest like a stack: an inner
// scope replaces the current unit, and leaving it brings back the outer one.
TEST(Unidad, SinUnidadActualFallaConClaridadYLasUnidadesSeAnidan) {
    EXPECT_THROW(unidad(), std::logic_error);
    UnidadModelo exterior;
    {
        ScopedUnidad alcance(exterior);
        EXPECT_EQ(&unidad(), &exterior);
        {
            UnidadModelo interior;
            ScopedUnidad otra(interior);
            EXPECT_EQ(&unidad(), &interior);
        }
        EXPECT_EQ(&unidad(), &exterior);
    }
    EXPECT_THROW(unidad(), std::logic_error);
}

// Before iniciaclase there is no registry, and lookups return null instead of failing. After it,
// the checks cover the defaults: six known types, four allowed multiplicities, every compiler
// warning on, "enumeration" and "0..1".
TEST(Registro, IniciaclaseCreaLasListasYLasOpcionesPorDefecto) {
    UnidadModelo u;
    ScopedUnidad s(u);
    EXPECT_EQ(ModeloDeClases::BuscarporRaiz(1), nullptr); // no registry yet
    ModeloDeClases::iniciaclase();
    ASSERT_TRUE(u.colModelosCreados);
    EXPECT_TRUE(u.colModelosCreados->empty());
    EXPECT_EQ(u.TiposConocidos,
              (std::vector<std::string>{"int", "string", "boolean", "date", "float", "file"}));
    EXPECT_EQ(u.multiplicidadespermitidas, (std::vector<std::string>{"0..1", "1", "0..*", "1..*"}));
    const auto& c = *u.opcionesCompilacion;
    EXPECT_TRUE(c.asoc_sin_nombre && c.elementos_Desconocidos && c.elementos_internos_Clase &&
                c.estereotipos_Desconocidos && c.multi_faltante && c.relaciones_Desconocidas &&
                c.Navegabilidad_Faltante);
    EXPECT_EQ(c.Estereotipo_Enum, "enumeration");
    EXPECT_EQ(c.multi_pre, "0..1");
    const auto& x = *u.opcionesEjecucion;
    EXPECT_TRUE(x.Generear_Elementos_EA && x.bORRAR_Elementos_EA_AlVaciar);
    EXPECT_FALSE(x.usar_conf_pre || x.Vaciar_Espacio);
    EXPECT_EQ(x.ColorClaseAsociativa, 0);
    EXPECT_EQ(u.OpcionesDocumentacion->NiveldeExigencia, Rgmedia);
    EXPECT_TRUE(u.OpcionesDocumentacion->incorporaralglosario);
}

// Crear starts the registry when there is none. A second Crear with the same root id returns the
// existing model unchanged, so its name stays "Ventas" and the registry holds one model.
TEST(Registro, CrearSinRegistroLoIniciaYDevuelveElModeloExistentePorRaiz) {
    UnidadModelo u;
    ScopedUnidad s(u);
    auto a = ModeloDeClases::Crear("Raiz", 7, "Ventas", nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->EstadoModelo, Creado);
    EXPECT_EQ(a->PaqueteRaiz->IdNodo, 7);
    EXPECT_EQ(a->PaqueteRaiz->PaquetePadre, nullptr);
    EXPECT_EQ(a->Paquetes.size(), 1u);
    EXPECT_EQ(ModeloDeClases::Crear("Otro", 7, "Otro nombre", nullptr), a);
    EXPECT_EQ(a->Nombre, "Ventas");
    EXPECT_EQ(u.colModelosCreados->size(), 1u);
}

// Name lookup ignores case, accented capitals included, but not the accents themselves: "Arbol"
// does not find "Árbol".
TEST(Registro, BuscarPorNombreSinDistinguirMayusculasNiAcentosEnMayuscula) {
    ModelHarness e;
    auto a = ModeloDeClases::Crear("P", 1, "Árbol", nullptr);
    auto b = ModeloDeClases::Crear("Q", 2, "Ñandú", nullptr);
    EXPECT_EQ(ModeloDeClases::BuscarPorNombre("árbol"), a);
    EXPECT_EQ(ModeloDeClases::BuscarPorNombre("ÑANDÚ"), b);
    EXPECT_EQ(ModeloDeClases::BuscarPorNombre("Arbol"), nullptr);
}

// Eliminar removes by root id, and an unknown id is a no-op. BorrarModelos drops the registry
// itself, leaving the pointer null, so later lookups return null.
TEST(Registro, EliminarQuitaSoloEseModelo) {
    ModelHarness e;
    ModeloDeClases::Crear("P", 1, "A", nullptr);
    auto b = ModeloDeClases::Crear("Q", 2, "B", nullptr);
    ModeloDeClases::Crear("R", 3, "C", nullptr);
    ModeloDeClases::Eliminar(1);
    ModeloDeClases::Eliminar(99); // nothing
    ASSERT_EQ(e.unidad().colModelosCreados->size(), 2u);
    EXPECT_EQ(ModeloDeClases::BuscarporRaiz(1), nullptr);
    EXPECT_EQ(ModeloDeClases::BuscarporRaiz(2), b);
    EXPECT_EQ(b->Nombre, "B");
    ModeloDeClases::BorrarModelos();
    EXPECT_FALSE(e.unidad().colModelosCreados);
    EXPECT_EQ(ModeloDeClases::BuscarporRaiz(2), nullptr);
    ModeloDeClases::BorrarModelos(); // a second release does nothing
}

// BuscarPorId takes the id and the root id of the model to search, so a class of the model rooted
// at 50 is not found under root 1. Enumerators have their own lookup, so class id 10 is not an
// enumerator.
TEST(Registro, BusquedasPorIdNoCruzanModelosYLaUltimaCoincidenciaGana) {
    ModeloAMano a;
    auto otro = ModeloDeClases::Crear("Otra", 50, "N", nullptr);
    Clase* c = a.raiz->AgregarClase(0, 10, "Cliente");
    otro->PaqueteRaiz->AgregarClase(0, 11, "Factura");
    EXPECT_EQ(Clase::BuscarPorId(10, 1), c);
    EXPECT_EQ(Clase::BuscarPorId(11, 1), nullptr); // a class of the other model
    EXPECT_EQ(Clase::BuscarPorId(10, 50), nullptr);
    EXPECT_EQ(Paquete::BuscarPorId(2, 1), a.ventas);
    EXPECT_EQ(Paquete::BuscarPorId(2, 50), nullptr);
    // Two records with one id: the later one is found, also after the first lookup built the index.
    Clase* repetida = a.ventas->AgregarClase(0, 10, "Cliente2");
    EXPECT_EQ(Clase::BuscarPorId(10, 1), repetida);
    Enumerador* en = a.raiz->AgregarEnumerador("Color", 20);
    EXPECT_EQ(Enumerador::BuscarPorId(20, 1), en);
    EXPECT_EQ(Enumerador::BuscarPorId(10, 1), nullptr);
}

// Only the class lookup shows a message box when the model root is unknown. The scripted driver
// captures it instead of showing it.
TEST(Registro, ClaseBuscarPorIdSinModeloAvisaIdNoEncontrado) {
    ModelHarness e;
    toolkit::ScriptedDriver driver;
    toolkit::ScopedDriver scoped(driver);
    EXPECT_EQ(Clase::BuscarPorId(3, 404), nullptr);
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    EXPECT_EQ(driver.messageBoxes()[0].text, "id no encontrado");
    // The other lookups say nothing.
    EXPECT_EQ(Enumerador::BuscarPorId(3, 404), nullptr);
    EXPECT_EQ(Asociacion::BuscarPorId(3, 404), nullptr);
    EXPECT_EQ(Herencia::BuscarPorId(3, 404), nullptr);
    EXPECT_EQ(ObjetoIgnorado::BuscarPorId(3, 404), nullptr);
    EXPECT_EQ(driver.messageBoxes().size(), 1u);
}

// buscarclase prefers the association class over plain classes of the same name and compares names
// with case. buscarenum returns the last enumerator added under a name.
TEST(Registro, BuscarclasePrefiereLaClaseAsociativaYDistingueMayusculas) {
    ModeloAMano a;
    a.raiz->AgregarClase(0, 10, "Linea");
    ClaseAsociativa* ca = a.raiz->AgregarClaseAsociativa(0, 11, "Linea");
    a.raiz->AgregarClase(0, 12, "Linea"); // a later plain class does not win over the association class
    EXPECT_EQ(a.raiz->buscarclase("Linea"), ca);
    EXPECT_EQ(a.raiz->buscarclase("linea"), nullptr);
    Enumerador* e1 = a.raiz->AgregarEnumerador("Color", 13);
    Enumerador* e2 = a.raiz->AgregarEnumerador("Color", 14);
    EXPECT_NE(e1, e2);
    EXPECT_EQ(a.raiz->buscarenum("Color"), e2);
    EXPECT_EQ(a.raiz->buscarenum("COLOR"), nullptr);
}

// Only a first argument of 1 makes the class abstract. An empty name attaches a CM0024 error to
// the class itself.
TEST(Registro, ClaseCrearAbstractaSoloConUnoYSinNombreConCM0024) {
    ModeloAMano a;
    EXPECT_TRUE(a.raiz->AgregarClase(1, 10, "A")->EsAbstracta);
    EXPECT_FALSE(a.raiz->AgregarClase(2, 11, "B")->EsAbstracta);
    EXPECT_FALSE(a.raiz->AgregarClase(0, 12, "C")->EsAbstracta);
    Clase* sinNombre = a.ventas->AgregarClase(0, 13, "");
    ASSERT_EQ(sinNombre->Errores.size(), 1u);
    const TError& e = *sinNombre->Errores[0];
    EXPECT_EQ(e.codigo, "CM0024");
    EXPECT_EQ(e.Tipo, EsError);
    EXPECT_EQ(e.tipomensaje, clase_sinnombre);
    EXPECT_EQ(e.Mensaje, "La clase no tiene nombre especificado.");
    EXPECT_EQ(e.ubicacion, a.ventas); // the package that holds the class
}

// ArmarRuta(true, nullptr) walks parents inside the model. Package paths end with a backslash,
// while class and enumerator paths end with the name. The bare node shares cliente's id but has no
// parent or name, so its path is empty.
TEST(Registro, ArmarRutaDentroDelModelo) {
    ModeloAMano a;
    Clase* cliente = a.raiz->AgregarClase(0, 10, "Cliente");
    Clase* pedido = a.ventas->AgregarClase(0, 11, "Pedido");
    Enumerador* color = a.ventas->AgregarEnumerador("Color", 12);
    Nodo bare;
    bare.IdNodo = 10;
    struct Caso {
        const Nodo* nodo;
        std::string ruta;
    } casos[] = {
        {cliente, "Raiz\\Cliente"}, {pedido, "Raiz\\Ventas\\Pedido"}, {color, "Raiz\\Ventas\\Color"},
        {a.raiz, "Raiz\\"},         {a.ventas, "Raiz\\Ventas\\"},     {&bare, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.nodo->ArmarRuta(true, nullptr), c.ruta) << c.ruta;
    // A general parent that is a package is walked too (objects of object spaces).
    Nodo suelto;
    suelto.Nombre = "obj1";
    suelto.Padre = a.ventas;
    EXPECT_EQ(suelto.ArmarRuta(true, nullptr), "Raiz\\Ventas\\obj1");
}

// With false and a repository, the path comes from the host package with the record's id, walking
// host parents upward. The record's own name ("lo que sea") is not used.
TEST(Registro, ArmarRutaDesdeElHostDaLaRutaCompletaDelPaquete) {
    ModelHarness e;
    auto top = e.b.addPackage("Proyecto");
    auto raiz = e.b.addPackage("Raiz", top);
    auto ventas = e.b.addPackage("Ventas", raiz);
    auto p = Paquete::Crear(nullptr, "lo que sea", ventas);
    EXPECT_EQ(p->ArmarRuta(false, e.b.repository().get()), "Proyecto\\Raiz\\Ventas\\");
    auto desconocido = Paquete::Crear(nullptr, "X", 9999);
    EXPECT_EQ(desconocido->ArmarRuta(false, e.b.repository().get()), ""); // no host package: nothing to walk
}

// With the infinite flag set, Max is -1 whatever maximum is passed. Without it, the given maximum
// is kept.
TEST(Registro, MultiplicidadCrearConMaximoInfinito) {
    auto m = Multiplicidad::crear(0, true, 5);
    EXPECT_EQ(m->Min, 0);
    EXPECT_EQ(m->Max, -1);
    EXPECT_TRUE(m->EsMaxInfinito);
    auto n = Multiplicidad::crear(2, false, 5);
    EXPECT_EQ(n->Max, 5);
    EXPECT_FALSE(n->EsMaxInfinito);
}

// A valid text is either a single positive integer n, giving n..n, or "a..b" with a <= b and b >
// 0, or "a..*". Each bound may have up to seven digits, so 9999999 passes and 12345678 fails.
// Spaces, signs, a lone 0, 0..0, reversed bounds and extra parts all return null.
TEST(Registro, GramaticaDeMultiplicidades) {
    struct Caso {
        std::string texto;
        bool valida;
        std::int32_t min, max;
        bool infinito;
    } casos[] = {
        {"1", true, 1, 1, false},
        {"3", true, 3, 3, false},
        {"0..1", true, 0, 1, false},
        {"0..*", true, 0, -1, true},
        {"1..*", true, 1, -1, true},
        {"2..5", true, 2, 5, false},
        {"3..3", true, 3, 3, false},
        {"1234567..9999999", true, 1234567, 9999999, false},
        {"0", false, 0, 0, false},
        {"0..0", false, 0, 0, false},
        {"5..2", false, 0, 0, false},
        {"*", false, 0, 0, false},
        {"n", false, 0, 0, false},
        {"0..n", false, 0, 0, false},
        {"..5", false, 0, 0, false},
        {"12345678..99999999", false, 0, 0, false},
        {"1..", false, 0, 0, false},
        {" 1", false, 0, 0, false},
        {"-1", false, 0, 0, false},
        {"-1..2", false, 0, 0, false},
        {"1..2..3", false, 0, 0, false},
        {"1..**", false, 0, 0, false},
        {"99999999999", false, 0, 0, false},
        {"", false, 0, 0, false},
    };
    for (const auto& c : casos) {
        auto m = TerminoAsociacion::parsearMultiplicidad(c.texto);
        ASSERT_EQ(m != nullptr, c.valida) << "'" << c.texto << "'";
        if (!m) continue;
        EXPECT_EQ(m->Min, c.min) << c.texto;
        EXPECT_EQ(m->Max, c.max) << c.texto;
        EXPECT_EQ(m->EsMaxInfinito, c.infinito) << c.texto;
    }
}

// BuscarHijos returns descendant ids as strings, depth first. A gives B, then B's child D, then C,
// then D again, so a diamond repeats the shared child. A leaf or an unknown model gives an empty
// list.
TEST(Registro, BuscarHijosEnProfundidadConDiamanteYSinHijos) {
    ModeloAMano a;
    Clase* A = a.raiz->AgregarClase(0, 10, "A");
    Clase* B = a.raiz->AgregarClase(0, 11, "B");
    Clase* C = a.raiz->AgregarClase(0, 12, "C");
    Clase* D = a.raiz->AgregarClase(0, 13, "D");
    a.heredar(100, B, A);
    a.heredar(101, C, A);
    a.heredar(102, D, B);
    a.heredar(103, D, C);
    EXPECT_EQ(A->BuscarHijos(1), (std::vector<std::string>{"11", "13", "12", "13"}));
    EXPECT_EQ(B->BuscarHijos(1), (std::vector<std::string>{"13"}));
    EXPECT_TRUE(D->BuscarHijos(1).empty());
    EXPECT_TRUE(D->BuscarHijos(99).empty()); // unknown model
}

// With the cycle A-B and A inheriting from itself, the walk still ends. A gets only B, and A
// itself is never listed.
TEST(Registro, BuscarHijosTerminaConUnCiclo) {
    ModeloAMano a;
    Clase* A = a.raiz->AgregarClase(0, 10, "A");
    Clase* B = a.raiz->AgregarClase(0, 11, "B");
    a.heredar(100, B, A);
    a.heredar(101, A, B);
    a.heredar(102, A, A);
    EXPECT_EQ(A->BuscarHijos(1), (std::vector<std::string>{"11"}));
}

// Both checks follow ancestors: C descends from B, which descends from A, which is marked as an
// association class and holds the connection. Buscaridclaseorigen is true when the first class is
// the second one or an ancestor of it, and false for null.
TEST(Registro, EsasociativaYPerteneceAsociacionSiguenLosAncestros) {
    ModeloAMano a;
    Clase* A = a.raiz->AgregarClase(0, 10, "A");
    Clase* B = a.raiz->AgregarClase(0, 11, "B");
    Clase* C = a.raiz->AgregarClase(0, 12, "C");
    Clase* X = a.raiz->AgregarClase(0, 13, "X");
    a.heredar(100, B, A);
    a.heredar(101, C, B);
    a.heredar(102, A, C); // a cycle must not hang the walks
    auto asoc = std::make_unique<Asociacion>();
    EXPECT_FALSE(C->esasociativa());
    EXPECT_FALSE(X->perteneceAsociacion(asoc.get()));
    EXPECT_FALSE(C->perteneceAsociacion(asoc.get()));
    A->Conexiones.push_back(asoc.get());
    A->creadacomoAsociativa = true;
    EXPECT_TRUE(C->esasociativa());
    EXPECT_TRUE(C->perteneceAsociacion(asoc.get()));
    EXPECT_FALSE(X->esasociativa());
    EXPECT_TRUE(Asociacion::Buscaridclaseorigen(A, C));
    EXPECT_TRUE(Asociacion::Buscaridclaseorigen(X, X));
    EXPECT_FALSE(Asociacion::Buscaridclaseorigen(X, C));
    EXPECT_FALSE(Asociacion::Buscaridclaseorigen(nullptr, C));
}

// The walk collects names and ids up the parent chain. From A it runs A, B, C and then meets B
// again, which is not the start, and returns true. From B it runs B, C and returns to B, giving
// false.
TEST(Registro, VerificarHerenciasTerminaEnUnBucleQueNoVuelveAlInicio) {
    ModeloAMano a;
    Clase* A = a.raiz->AgregarClase(0, 10, "A");
    Clase* B = a.raiz->AgregarClase(0, 11, "B");
    Clase* C = a.raiz->AgregarClase(0, 12, "C");
    a.heredar(100, A, B);
    a.heredar(101, B, C);
    a.heredar(102, C, B);
    std::vector<std::string> ids, nombres;
    EXPECT_TRUE(A->verificarHerencias("A", ids, nombres));
    EXPECT_EQ(nombres, (std::vector<std::string>{"A", "B", "C"}));
    ids.clear();
    nombres.clear();
    EXPECT_FALSE(B->verificarHerencias("B", ids, nombres));
    EXPECT_EQ(nombres, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(ids, (std::vector<std::string>{"11", "12"}));
}

// The cycle is recognised by name: A's parent is another class named "A", so the walk stops at
// once with false.
TEST(Registro, VerificarHerenciasReconoceElCicloPorNombre) {
    ModeloAMano a;
    Clase* A = a.raiz->AgregarClase(0, 10, "A");
    Clase* otraA = a.ventas->AgregarClase(0, 11, "A");
    a.heredar(100, A, otraA);
    std::vector<std::string> ids, nombres;
    EXPECT_FALSE(A->verificarHerencias("A", ids, nombres));
    EXPECT_EQ(nombres, (std::vector<std::string>{"A"}));
}

// estaRolAsociado returns the connector id whose other end carries the role. The class's own role,
// an empty role and a role in different case give 0. BuscarClases returns the class at the end
// with that role.
TEST(Registro, EstaRolAsociadoDevuelveLaUltimaAsociacionConEseRol) {
    ModeloAMano a;
    Clase* C = a.raiz->AgregarClase(0, 10, "C");
    Clase* D = a.raiz->AgregarClase(0, 11, "D");
    Clase* E = a.raiz->AgregarClase(0, 12, "E");
    // The association names its ends by class id (10 and 11 here), which the model resolves to C
    // and D, and the later lookups rely on that.
    auto r1 = a.raiz->AgregarAsociacion({.connectorId = 500,
                                         .name = "r1",
                                         .sourceClassId = 10,
                                         .sourceRole = "c",
                                         .sourceMultiplicity = "1",
                                         .targetClassId = 11,
                                         .targetRole = "items",
                                         .targetMultiplicity = "1",
                                         .targetNavigable = true});
    auto r2 = a.raiz->AgregarAsociacion({.connectorId = 501,
                                         .name = "r2",
                                         .sourceClassId = 10,
                                         .sourceRole = "c2",
                                         .sourceMultiplicity = "1",
                                         .targetClassId = 12,
                                         .targetRole = "otros",
                                         .targetMultiplicity = "1",
                                         .targetNavigable = true});
    ASSERT_TRUE(r1 && r2);
    EXPECT_EQ(C->estaRolAsociado("items"), 500);
    EXPECT_EQ(C->estaRolAsociado("otros"), 501);
    EXPECT_EQ(D->estaRolAsociado("c"), 500);
    EXPECT_EQ(C->estaRolAsociado("c"), 0); // its own role does not count
    EXPECT_EQ(C->estaRolAsociado(""), 0);
    EXPECT_EQ(E->estaRolAsociado("ITEMS"), 0);
    auto lista = a.m->BuscarClases(r1, nullptr, "items");
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0], D);
    EXPECT_EQ(a.m->BuscarClases(r1, nullptr, "c"), std::vector<Clase*>{C});
    EXPECT_TRUE(a.m->BuscarClases(r1, nullptr, "nadie").empty());
}

// Borrartodo clears records, errors, the root package and the active space, and sets the state
// back to Creado. It keeps the name, the space list, the version, Validado and the callback.
TEST(Registro, BorrartodoVaciaElModeloYConservaNombreEspaciosYVersion) {
    ModeloAMano a;
    a.raiz->AgregarClase(0, 10, "A");
    a.m->versioncompilacion = 4;
    a.m->Validado = true;
    int llamadas = 0;
    // A generic lambda counts calls whatever arguments the model forwards.
    a.m->mensajelevantado = [&](auto...) { ++llamadas; };
    a.m->levantarMensaje(TError::crear(EsAviso, "x", nullptr, "", informacion, "", 0), nullptr);
    auto esp = a.m->agregarEspacio("E1", 70, "PaqE1", 80, "Diag");
    a.m->ActivarESpacio(esp);
    a.m->EstadoModelo = Ejecutandose;
    a.m->Borrartodo();
    EXPECT_EQ(a.m->EstadoModelo, Creado);
    EXPECT_TRUE(a.m->Clases.empty() && a.m->Paquetes.empty() && a.m->errores.empty());
    EXPECT_EQ(a.m->PaqueteRaiz, nullptr);
    EXPECT_EQ(a.m->EspacioActivo, nullptr);
    ASSERT_EQ(a.m->Espacios.size(), 1u);
    EXPECT_EQ(a.m->Espacios[0]->Nombre, "E1");
    EXPECT_EQ(a.m->Nombre, "M");
    EXPECT_EQ(a.m->versioncompilacion, 4);
    EXPECT_TRUE(a.m->Validado);
    a.m->agregarPaqueteRaiz(1, "Raiz");
    // After the root is added again, the old class with id 10 is no longer found, because the
    // index was cleared with the records.
    EXPECT_EQ(Clase::BuscarPorId(10, 1), nullptr); // the index went with the records
    a.m->levantarMensaje(TError::crear(EsAviso, "y", nullptr, "", informacion, "", 0), nullptr);
    EXPECT_EQ(llamadas, 2); // the callback stays
}

// agregarEspacio takes name, root package id, package name, diagram id and diagram name, and links
// the space to the model. Name lookup ignores case and returns the last match.
TEST(Registro, EspaciosDelModelo) {
    ModeloAMano a;
    auto e1 = a.m->agregarEspacio("Uno", 70, "PaqUno", 80, "DiagUno");
    auto e2 = a.m->agregarEspacio("uno", 71, "PaqUno2", 81, "DiagUno2");
    auto e3 = a.m->agregarEspacio("Tres", 72, "PaqTres", 82, "DiagTres");
    EXPECT_EQ(e1->Modelo, a.m);
    ASSERT_TRUE(e1->Diagramaactivo);
    EXPECT_EQ(e1->Diagramaactivo->IdNodo, 80);
    EXPECT_EQ(e1->PaqueteRaiz->IdNodo, 70);
    EXPECT_EQ(e1->Descripcion, "");
    EXPECT_EQ(a.m->BuscarEspacioNombre("UNO"), e2); // the last match without regard to case
    EXPECT_EQ(a.m->BuscarEspacioNombre("dos"), nullptr);

    // Activating e3 stops e1, starts e3, clears e3's Validado and makes it the active space.
    a.m->ActivarESpacio(e1);
    e3->Validado = true;
    a.m->ActivarESpacio(e3);
    EXPECT_FALSE(e1->EstaEjecutandose);
    EXPECT_TRUE(e3->EstaEjecutandose);
    EXPECT_FALSE(e3->Validado);
    EXPECT_EQ(a.m->EspacioActivo, e3);

    // An unknown name removes nothing.
    a.m->EliminarEspacio("nadie");
    EXPECT_EQ(a.m->Espacios.size(), 3u);
    a.m->EliminarEspacio("uno"); // exact name: the second space
    ASSERT_EQ(a.m->Espacios.size(), 2u);
    EXPECT_EQ(a.m->Espacios[0].get(), e1);
    EXPECT_EQ(a.m->Espacios[1].get(), e3);

    a.m->EspacioPredeterminado = e3;
    a.m->EliminarEspacio("Tres"); // the running, default space: the model forgets it
    EXPECT_EQ(a.m->EspacioActivo, nullptr);
    EXPECT_EQ(a.m->EspacioPredeterminado, nullptr);

    // _detener stops the active space, forgets it and sets the state to PendienteEjecucion.
    a.m->ActivarESpacio(e1);
    a.m->EstadoModelo = Ejecutandose;
    a.m->_detener();
    EXPECT_EQ(a.m->EstadoModelo, PendienteEjecucion);
    EXPECT_FALSE(e1->EstaEjecutandose);
    EXPECT_EQ(a.m->EspacioActivo, nullptr);

    // DestruirEspacios empties the space list.
    a.m->DestruirEspacios();
    EXPECT_TRUE(a.m->Espacios.empty());
}

} // namespace
} // namespace orvex::model
