// Removing the boxes of one element from a diagram by the element's id leaves the same rows as deleting
// them one by one from the diagram's collection by index.
#include "platform/host/repository.hpp"
#include "platform/host/repository_builder.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvex::host {
namespace {

// A diagram with boxes of three elements (the first twice, interleaved), a second diagram with a box of
// the first element and one of an element drawn only there, and the ids needed.
struct Diagramas {
    RepositoryBuilder b;
    std::int32_t a = 0, c = 0, d = 0, o = 0, diagrama = 0, otro = 0;
    Diagramas() {
        const std::int32_t p = b.addPackage("Modelo");
        a = b.addClass(p, "A");
        c = b.addClass(p, "C");
        d = b.addClass(p, "D");
        o = b.addClass(p, "O");
        diagrama = b.addDiagram(p, "Objetos", "Object");
        otro = b.addDiagram(p, "Otro", "Object");
        b.addDiagramObject(diagrama, a, {1, 2, 3, 4});
        b.addDiagramObject(diagrama, c, {5, 6, 7, 8});
        b.addDiagramObject(diagrama, a, {9, 10, 11, 12});
        b.addDiagramObject(diagrama, d, {13, 14, 15, 16});
        b.addDiagramObject(otro, a, {17, 18, 19, 20});
        b.addDiagramObject(otro, o, {21, 22, 23, 24});
    }
    // Every box of a diagram as "instance:element@left", in collection order.
    std::vector<std::string> cajas(std::int32_t id) {
        std::vector<std::string> out;
        auto lista = b.repository()->GetDiagramByID(id)->DiagramObjects();
        for (std::int32_t i = 0; i < lista->Count(); ++i) {
            auto o = com::queryInterface<ea::IDualDiagramObject>(lista->GetAt(i));
            out.push_back(std::to_string(o->InstanceID()) + ":" + std::to_string(o->ElementID()) + "@" +
                          std::to_string(o->left()));
        }
        return out;
    }
};

TEST(DiagramBoxesTest, RemovingAnElementsBoxesByIdMatchesTheWalkByIndex) {
    // Two boxes, one box, none on this diagram (only on the other one), not an element at all.
    for (const char* cual : {"a", "c", "o", "nada"}) {
        SCOPED_TRACE(cual);
        Diagramas porId, porIndice;
        auto elemento = [&](const Diagramas& x) {
            const std::string s = cual;
            return s == "a" ? x.a : s == "c" ? x.c : s == "o" ? x.o : 999;
        };
        {
            GestureScope g(*porId.b.repository());
            porId.b.repository()
                ->GetDiagramByID(porId.diagrama)
                ->DeleteDiagramObjectsOfElement(elemento(porId));
            g.end();
        }
        {
            GestureScope g(*porIndice.b.repository());
            auto d = porIndice.b.repository()->GetDiagramByID(porIndice.diagrama);
            d->ea::IDualDiagram::DeleteDiagramObjectsOfElement(elemento(porIndice));
            g.end();
        }
        EXPECT_EQ(porId.cajas(porId.diagrama), porIndice.cajas(porIndice.diagrama));
        EXPECT_EQ(porId.cajas(porId.otro), porIndice.cajas(porIndice.otro));
        EXPECT_EQ(porId.cajas(porId.otro).size(), 2u); // the other diagram keeps its boxes
    }
    Diagramas x;
    EXPECT_EQ(x.cajas(x.diagrama).size(), 4u);
}

TEST(DiagramBoxesTest, ACollectionReadBeforeSeesTheBoxesGone) {
    Diagramas x;
    GestureScope g(*x.b.repository());
    auto d = x.b.repository()->GetDiagramByID(x.diagrama);
    auto lista = d->DiagramObjects();
    ASSERT_EQ(lista->Count(), 4);
    d->DeleteDiagramObjectsOfElement(x.a);
    EXPECT_EQ(lista->Count(), 2);
    EXPECT_EQ(com::queryInterface<ea::IDualDiagramObject>(lista->GetAt(0))->ElementID(), x.c);
    EXPECT_EQ(com::queryInterface<ea::IDualDiagramObject>(lista->GetAt(1))->ElementID(), x.d);
    EXPECT_TRUE(d->DiagramObjectsOfElement(x.a).empty());
    g.end();
}

} // namespace
} // namespace orvex::host
