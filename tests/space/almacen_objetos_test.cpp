// How objects, links and actions keep what they hold: attribute values in blocks that never move, role
// names referred to from the association or copied, short lists of affected objects, blocks of room.
#include "modelo_prueba.hpp"
#include "space/actividad.hpp"
#include "space/bloques.hpp"
#include "space/lista_corta.hpp"
#include "space/paso_ejecucion.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace orvex::space {
namespace {

using prueba::ModeloPrueba;

struct Socios : ::testing::Test {
    ModeloPrueba m;
    model::Clase* socio = m.clase("Socio", {{"edad", "int"}, {"alta", "date"}});
    model::Asociacion* avala =
        m.asociacion("avala", {socio, "avalista", "0..*"}, {socio, "avalados", "0..*"});
    EspacioObjetos& e = m.espacio();
    std::unique_ptr<Tactividad> act = e.AgregarActividad();
};

TEST_F(Socios, ValuesAddedAfterCreationGoToNewBlocksAndNoValueMoves) {
    TObjeto* o = act->AgregarCreacionObjeto(socio)->ObjetoCreado;
    ASSERT_EQ(o->Propiedades.size(), 2u);
    TInstanciaPropiedad* edad = o->Propiedades[0].get();
    TInstanciaPropiedad* alta = o->Propiedades[1].get();
    // Recorded first, so it is the second of the two undos at the end of the test, and it brings
    // edad back to its creation default "0".
    act->AgregarModificacionPropiedad(o, edad, "41");

    // The class gains attributes while the object lives: each is added to the object, one after another.
    std::vector<model::Propiedad*> nuevas;
    for (const char* nombre : {"cuota", "activo", "nota", "codigo", "saldo"}) {
        socio->Propiedades.push_back(model::Propiedad::crear(nombre, "int"));
        nuevas.push_back(socio->Propiedades.back().get());
        // AgregarPropiedad appends a slot for the new int attribute with value "0". A second call
        // for the same attribute returns that slot instead of adding another.
        TInstanciaPropiedad* slot = o->AgregarPropiedad("", nuevas.back());
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->valor, "0");
        EXPECT_EQ(o->AgregarPropiedad("", nuevas.back()), slot) << "a value is added once";
    }
    ASSERT_EQ(o->Propiedades.size(), 7u);
    // Pointers taken before the five additions still reach the first two slots, and edad keeps
    // "41", so growing Propiedades neither moves nor resets earlier slots.
    EXPECT_EQ(o->Propiedades[0].get(), edad);
    EXPECT_EQ(o->Propiedades[1].get(), alta);
    EXPECT_EQ(edad->valor, "41");

    std::vector<std::string> enOrden;
    for (const auto slot : o->Propiedades)
        enOrden.push_back(slot->miPropiedad->Nombre);
    EXPECT_EQ(enOrden,
              (std::vector<std::string>{"edad", "alta", "cuota", "activo", "nota", "codigo", "saldo"}));
    // New slots follow the two from creation in the order they were added: nuevas[i] sits at index
    // i + 2 (for example "saldo", the fifth, at 6), and buscarPropiedades returns that same slot.
    for (std::size_t i = 0; i < nuevas.size(); ++i) {
        EXPECT_EQ(o->Propiedades[i + 2]->miPropiedad, nuevas[i]);
        EXPECT_EQ(o->buscarPropiedades(nuevas[i]), o->Propiedades[i + 2].get());
    }

    // A value added late takes part in verification and undo like the others.
    TInstanciaPropiedad* saldo = o->Propiedades[6].get();
    // "mucho" is not a well-formed int, so Verificar on the activity fails while this modification
    // is in it.
    act->AgregarModificacionPropiedad(o, saldo, "mucho");
    EXPECT_FALSE(act->Verificar());
    act->DeshacerUltimaAccion();
    EXPECT_EQ(saldo->valor, "0");
    EXPECT_TRUE(act->Verificar());
    // Undo goes last first: this second undo takes back the earlier change of edad to "41",
    // restoring the creation default "0".
    act->DeshacerUltimaAccion();
    EXPECT_EQ(edad->valor, "0");
}

// Four pairs of role names are tried: the association's own in either order, a name that is
// neither end ("otro") and an empty origin. Each link must read back exactly what it was given.
TEST_F(Socios, LinkRolesReadTheSameWhetherTheyAreTheAssociationsOwnOrNot) {
    TObjeto* a = act->AgregarCreacionObjeto(socio)->ObjetoCreado;
    TObjeto* b = act->AgregarCreacionObjeto(socio)->ObjetoCreado;
    struct Caso {
        std::string origen, destino;
    };
    for (const Caso& caso : {Caso{"avalista", "avalados"}, Caso{"avalados", "avalista"},
                             Caso{"avalista", "otro"}, Caso{"", "avalados"}}) {
        TinstanciaRelacion* l = act->AgregarCreacionEnlace(a, caso.origen, b, caso.destino, avala)->EnLace;
        EXPECT_EQ(l->Rolorigen, caso.origen);
        EXPECT_EQ(l->roldestino, caso.destino);
        // Rolorigen converts to const std::string&, and that view must show the same text as the
        // == comparison above.
        EXPECT_EQ(static_cast<const std::string&>(l->Rolorigen), caso.origen);
    }
    // A link on no association keeps what it was given.
    auto suelto = TinstanciaRelacion::Crear(a, "uno", "dos", b, nullptr);
    EXPECT_EQ(suelto->Rolorigen, "uno");
    EXPECT_EQ(suelto->roldestino, "dos");
    // Different role texts compare unequal even with no association to refer to.
    EXPECT_FALSE(suelto->Rolorigen == suelto->roldestino);
    suelto->Destruir();
}

// A nullptr slot in AgregarModificacionPropiedad changes the object's name. The first Socio's
// "Socio1" becomes "Ana", while the creation still answers "Socio1", and undoing restores it.
TEST_F(Socios, ACreationKeepsTheNameItGaveAfterTheObjectIsRenamed) {
    TCreacionObjeto* creacion = act->AgregarCreacionObjeto(socio);
    TObjeto* o = creacion->ObjetoCreado;
    act->AgregarModificacionPropiedad(o, nullptr, "Ana");
    EXPECT_EQ(o->Nombre, "Ana");
    EXPECT_EQ(creacion->nombreOriginal(), "Socio1");
    act->DeshacerUltimaAccion();
    EXPECT_EQ(o->Nombre, "Socio1");
}

// es asks whether a name equals the one last noted with anotar for the same base and number.
// Before anything is noted, only the empty name matches.
TEST(NombreEscrito, ReadsBackTheNameLastWrittenWhetherGivenOrChosen) {
    NombreEscrito escrito;
    EXPECT_TRUE(escrito.es("", "Cliente", 1)) << "nothing written reads as an empty name";
    EXPECT_FALSE(escrito.es("Cliente1", "Cliente", 1));
    struct Caso {
        std::string anotado;
        std::vector<std::string> iguales, distintos;
    };
    for (const Caso& caso : {Caso{"Cliente1", {"Cliente1"}, {"Cliente2", "Cliente", "Cliente10", "Ana", ""}},
                             Caso{"Ana", {"Ana"}, {"Cliente1", "", "Ana "}}, Caso{"Bea", {"Bea"}, {"Ana"}},
                             Caso{"", {""}, {"Cliente1"}}, Caso{"Cliente1", {"Cliente1"}, {"Bea", ""}}}) {
        // Cases run in sequence on one object, and each anotar replaces the previous one: after
        // "Bea", "Ana" no longer matches, and after "" only "" does. Matching is exact, so
        // "Cliente10", "Cliente" and "Ana " with a trailing space are refused.
        escrito.anotar(caso.anotado, "Cliente", 1);
        for (const std::string& n : caso.iguales)
            EXPECT_TRUE(escrito.es(n, "Cliente", 1)) << caso.anotado << " / " << n;
        for (const std::string& n : caso.distintos)
            EXPECT_FALSE(escrito.es(n, "Cliente", 1)) << caso.anotado << " / " << n;
    }
}

// referir gives each pointer a number, and referido maps a number back; nullptr gets 0 and 0 maps
// to nullptr. Ten records get ten distinct numbers, and asking again for the same record, in any
// order, returns its first number.
TEST(TextosPasos, ARecordReferredToAgainKeepsItsNumberHoweverLongAgo) {
    int registros[10] = {};
    TextosPasos textos;
    EXPECT_EQ(textos.referir(nullptr), 0u);
    EXPECT_EQ(textos.referido(0), nullptr);
    std::vector<std::uint32_t> numeros;
    for (int& r : registros)
        numeros.push_back(textos.referir(&r));
    // Back and forth, near and far: the few remembered last and the rest.
    for (std::size_t i : {9u, 0u, 9u, 5u, 1u, 8u, 2u, 3u, 4u, 0u})
        EXPECT_EQ(textos.referir(&registros[i]), numeros[i]) << i;
    for (std::size_t i = 0; i < numeros.size(); ++i) {
        EXPECT_EQ(textos.referido(numeros[i]), &registros[i]);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(numeros[i], numeros[j]);
    }
    // clear forgets the numbers: the old number of registros[0] now reads nullptr, and a record
    // referred to afresh gets a number that reads back.
    textos.clear();
    EXPECT_EQ(textos.referido(numeros[0]), nullptr);
    EXPECT_EQ(textos.referido(textos.referir(&registros[3])), &registros[3]);
}

// Five pointers are pushed one by one. After each push the list must equal a std::vector holding
// the same pointers, match its size and give the newest at the last index. After clear it is empty
// and takes elements again.
TEST(ListaCorta, KeepsOrderInPlaceAndOnTheHeap) {
    int valores[5] = {};
    ListaCorta<int> lista;
    std::vector<int*> esperada;
    for (int& v : valores) {
        lista.push_back(&v);
        esperada.push_back(&v);
        EXPECT_TRUE(lista == esperada);
        EXPECT_EQ(lista.size(), esperada.size());
        EXPECT_EQ(lista[esperada.size() - 1], &v);
    }
    lista.clear();
    EXPECT_TRUE(lista.empty());
    lista.push_back(&valores[4]);
    EXPECT_TRUE(lista == std::vector<int*>{&valores[4]});
}

// Null is kept like any pointer: alone, last of two, between two and last of three. It is counted
// in size and matched by == against the vector.
TEST(ListaCorta, KeepsANullElementWhereverItComes) {
    int a = 0, b = 0;
    for (const std::vector<int*>& esperada :
         {std::vector<int*>{nullptr}, std::vector<int*>{&a, nullptr}, std::vector<int*>{&a, nullptr, &b},
          std::vector<int*>{&a, &b, nullptr}}) {
        ListaCorta<int> lista;
        for (int* p : esperada)
            lista.push_back(p);
        EXPECT_TRUE(lista == esperada);
        EXPECT_EQ(lista.size(), esperada.size());
        lista.clear();
        EXPECT_TRUE(lista.empty());
    }
}

// quitarUltima removes the last occurrence of a pointer and returns true; otherwise it leaves the
// list unchanged and returns false. For example, {v0, v1, v0} without v0 gives {v0, v1}, not {v1,
// v0}.
TEST(ListaCorta, RemovesTheLastEntryOfAnElementKeepingTheOrder) {
    int v[4] = {};
    struct Caso {
        std::vector<int*> antes;
        int* quitado;
        std::vector<int*> despues;
        bool estaba;
    };
    const Caso casos[] = {
        {{&v[0]}, &v[0], {}, true},                                         // in place, alone
        {{&v[0], &v[1]}, &v[0], {&v[1]}, true},                             // in place, the first
        {{&v[0], &v[1]}, &v[1], {&v[0]}, true},                             // in place, the second
        {{&v[0], &v[0]}, &v[0], {&v[0]}, true},                             // in place, twice
        {{&v[0], &v[1], &v[0]}, &v[0], {&v[0], &v[1]}, true},               // on the heap, the later one
        {{&v[0], &v[1], &v[2], &v[3]}, &v[1], {&v[0], &v[2], &v[3]}, true}, // on the heap, in the middle
        {{&v[0], nullptr, &v[1]}, nullptr, {&v[0], &v[1]}, true},           // a null element
        {{&v[0], &v[1]}, &v[3], {&v[0], &v[1]}, false},                     // not there, in place
        {{&v[0], &v[1], &v[2]}, &v[3], {&v[0], &v[1], &v[2]}, false},       // not there, on the heap
    };
    for (const Caso& caso : casos) {
        ListaCorta<int> lista;
        for (int* p : caso.antes)
            lista.push_back(p);
        EXPECT_EQ(lista.quitarUltima(caso.quitado), caso.estaba);
        EXPECT_TRUE(lista == caso.despues);
        EXPECT_EQ(lista.size(), caso.despues.size());
        // Reverse iteration, front and back must all agree with the order left after the removal.
        EXPECT_EQ(std::vector<int*>(lista.rbegin(), lista.rend()),
                  std::vector<int*>(caso.despues.rbegin(), caso.despues.rend()));
        if (!caso.despues.empty()) {
            EXPECT_EQ(lista.front(), caso.despues.front());
            EXPECT_EQ(lista.back(), caso.despues.back());
        }
        lista.push_back(&v[2]); // the list goes on taking elements after it
        EXPECT_EQ(lista.back(), &v[2]);
        EXPECT_EQ(lista.size(), caso.despues.size() + 1);
    }
}

// A new ListaEscasa is empty, has begin equal to end and equals an empty vector. Three pushes then
// read back in order, forward, reversed and by index.
TEST(ListaEscasa, ListsInOrderAndReadsEmptyWithoutRoom) {
    int valores[3] = {};
    ListaEscasa<int> lista;
    EXPECT_TRUE(lista.empty());
    EXPECT_TRUE(lista == std::vector<int*>{});
    EXPECT_EQ(lista.begin(), lista.end());
    for (int& v : valores)
        lista.push_back(&v);
    EXPECT_TRUE(lista == (std::vector<int*>{&valores[0], &valores[1], &valores[2]}));
    EXPECT_EQ(*lista.rbegin(), &valores[2]);
    EXPECT_EQ(lista[1], &valores[1]);
}

// tomarBloque(t) gives room for t bytes, and soltarBloque takes the block back with the same size.
// 30000 blocks are taken (1000 of each size in each of three rounds), and none is given back until
// all are checked.
TEST(Bloques, BlocksOfEverySizeHoldTheirBytesApartAndAreTakenAgain) {
    // Sizes around the block steps, the largest kept and one past it (which goes to the heap).
    const std::vector<std::size_t> tamanos = {1, 8, 9, 16, 72, 80, 255, 256, 257, 1000};
    std::vector<std::pair<unsigned char*, std::size_t>> tomados;
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (std::size_t t : tamanos)
            for (int i = 0; i < 1000; ++i)
                tomados.emplace_back(static_cast<unsigned char*>(tomarBloque(t)), t);
    for (std::size_t i = 0; i < tomados.size(); ++i)
        std::fill_n(tomados[i].first, tomados[i].second, static_cast<unsigned char>(i * 7));
    for (std::size_t i = 0; i < tomados.size(); ++i)
        ASSERT_EQ(std::count(tomados[i].first, tomados[i].first + tomados[i].second,
                             static_cast<unsigned char>(i * 7)),
                  static_cast<std::ptrdiff_t>(tomados[i].second))
            << "block " << i << " of " << tomados[i].second << " bytes overlaps another";
    // Each block goes back with the size it was taken with.
    for (auto [bloque, t] : tomados)
        soltarBloque(bloque, t);
    // Room given back is taken again before any new slab: the last block given back comes first.
    void* bloque = tomarBloque(80);
    soltarBloque(bloque, 80);
    EXPECT_EQ(tomarBloque(80), bloque);
    // Given back again so the test ends with nothing taken.
    soltarBloque(bloque, 80);
}

} // namespace
} // namespace orvex::space
