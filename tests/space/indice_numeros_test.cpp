// The space's lookup by number: numbers handed out in order, numbers set far ahead, several elements under
// one number, removal.
#include "space/indice_numeros.hpp"

#include <array>
#include <gtest/gtest.h>

namespace orvex::space {
namespace {

struct IndiceNumeros : ::testing::Test {
    IndicePorNumero<int> indice;
    std::array<int, 6> e{};

    int* primero(std::int32_t n) const {
        const auto* c = indice.buscar(n);
        return c != nullptr ? c->primero() : nullptr;
    }
    int* ultimo(std::int32_t n) const {
        const auto* c = indice.buscar(n);
        return c != nullptr ? c->ultimo() : nullptr;
    }
};

TEST_F(IndiceNumeros, ANumberSetAheadIsFoundBeforeAndAfterTheNumbersInOrderReachIt) {
    indice.agregar(4, &e[0]);
    indice.agregar(-2, &e[1]);
    EXPECT_EQ(primero(4), &e[0]);
    EXPECT_EQ(primero(-2), &e[1]);
    EXPECT_EQ(primero(3), nullptr);
    for (std::int32_t n = 1; n <= 3; ++n)
        indice.agregar(n, &e[static_cast<std::size_t>(n) + 1]);
    indice.agregar(4, &e[5]); // the number handed out in order meets the one set ahead
    EXPECT_EQ(primero(4), &e[0]);
    EXPECT_EQ(ultimo(4), &e[5]);
    EXPECT_EQ(primero(3), &e[4]);
    EXPECT_EQ(primero(-2), &e[1]);
    indice.quitar(4, &e[0]);
    EXPECT_EQ(primero(4), &e[5]);
    EXPECT_EQ(ultimo(4), &e[5]);
}

TEST_F(IndiceNumeros, RemovalTakesTheLastEntryOfTheElementAndFreesAnEmptyNumber) {
    struct Caso {
        std::int32_t numero; // in the array (1) and in the map (100, 0)
    };
    for (const Caso caso : {Caso{1}, Caso{100}, Caso{0}}) {
        IndicePorNumero<int> i;
        i.agregar(caso.numero, &e[0]);
        i.agregar(caso.numero, &e[1]);
        i.agregar(caso.numero, &e[0]);
        i.quitar(caso.numero, &e[2]); // not there: nothing changes
        ASSERT_NE(i.buscar(caso.numero), nullptr) << caso.numero;
        EXPECT_EQ(i.buscar(caso.numero)->ultimo(), &e[0]) << caso.numero;
        i.quitar(caso.numero, &e[0]); // the last entry of e[0] goes: [e0, e1]
        EXPECT_EQ(i.buscar(caso.numero)->primero(), &e[0]) << caso.numero;
        EXPECT_EQ(i.buscar(caso.numero)->ultimo(), &e[1]) << caso.numero;
        i.quitar(caso.numero, &e[0]); // [e1]
        EXPECT_EQ(i.buscar(caso.numero)->primero(), &e[1]) << caso.numero;
        EXPECT_EQ(i.buscar(caso.numero)->ultimo(), &e[1]) << caso.numero;
        i.quitar(caso.numero, &e[1]);
        EXPECT_EQ(i.buscar(caso.numero), nullptr) << caso.numero;
        i.agregar(caso.numero, &e[3]); // a freed number can be used again
        EXPECT_EQ(i.buscar(caso.numero)->primero(), &e[3]) << caso.numero;
    }
}

TEST_F(IndiceNumeros, EmptyingForgetsEveryNumber) {
    indice.agregar(1, &e[0]);
    indice.agregar(50, &e[1]);
    indice.clear();
    EXPECT_EQ(primero(1), nullptr);
    EXPECT_EQ(primero(50), nullptr);
    indice.agregar(1, &e[2]);
    EXPECT_EQ(primero(1), &e[2]);
}

} // namespace
} // namespace orvex::space
