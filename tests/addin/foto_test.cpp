// Snapshots: the layout of the active object diagram copied onto a new diagram.
#include "addin/addin_harness.hpp"
#include "model/modelo.hpp"
#include "space/espacio_objetos.hpp"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

// One box on a diagram: its element's id and its left, right, top and bottom edges. Defaulted
// equality lets whole lists be compared with EXPECT_EQ.
struct Caja {
    std::int32_t elemento, left, right, top, bottom;
    friend bool operator==(const Caja&, const Caja&) = default;
};

// Prints a box as {element left..right top..bottom}, so a failing comparison shows readable boxes.
std::ostream& operator<<(std::ostream& os, const Caja& c) {
    return os << "{" << c.elemento << " " << c.left << ".." << c.right << " " << c.top << ".." << c.bottom
              << "}";
}

class Foto : public ::testing::Test {
protected:
    // Builds a Ventas package with a Cliente class and a space package holding an Object diagram
    // and three Cliente objects, none with a box yet. It then compiles the model, adds the space
    // on that diagram and names the model and space in the menu context.
    void SetUp() override {
        auto& b = e.b;
        ventas = b.addPackage("Ventas");
        cliente = b.addClass(ventas, "Cliente");
        paquete = b.addPackage("Espacio1", ventas);
        objetos = b.addDiagram(paquete, "Objetos", "Object");
        c1 = b.addElement(paquete, "Object", "Cliente1", {.classifier = cliente});
        c2 = b.addElement(paquete, "Object", "Cliente2", {.classifier = cliente});
        c3 = b.addElement(paquete, "Object", "Cliente3", {.classifier = cliente});
        e.conectarYAbrir();
        // Held for the whole test, so every add-in call below runs under one activation.
        activo = std::make_unique<addin::TOrvex::Activation>(*e.orvex);
        e.orvex->IniciarCompilacion("Ventas", "Ventas", ventas);
        m = model::ModeloDeClases::BuscarporRaiz(ventas);
        espacio = m->agregarEspacio("Espacio1", paquete, "Espacio1", objetos, "Objetos");
        e.orvex->context().intIdModeloMenu = ventas;
        e.orvex->context().strNombreEspacioMenu = "Espacio1";
    }

    std::vector<Caja> cajas(std::int32_t diagrama) {
        std::vector<Caja> r;
        auto objs = e.repo->GetDiagramByID(diagrama)->DiagramObjects();
        for (std::int32_t i = 0; i < objs->Count(); ++i) {
            auto o = com::queryInterface<ea::IDualDiagramObject>(objs->GetAt(i));
            r.push_back({o->ElementID(), o->left(), o->right(), o->top(), o->bottom()});
        }
        return r;
    }

    AddinHarness e;
    std::unique_ptr<addin::TOrvex::Activation> activo;
    std::int32_t ventas = 0, cliente = 0, paquete = 0, objetos = 0, c1 = 0, c2 = 0, c3 = 0;
    model::ModeloDeClases* m = nullptr;
    space::EspacioObjetos* espacio = nullptr;
};

TEST_F(Foto, CopiarDiagramaLlevaLasPosicionesYQuitaLoQueElActivoNoMuestra) {
    // Only Cliente1 and Cliente3 get boxes on the active diagram. For example, left 100, top -10,
    // right 190, bottom -60 is listed as {c1, 100, 190, -10, -60}.
    e.b.addDiagramObject(objetos, c1, {.left = 100, .top = -10, .right = 190, .bottom = -60});
    e.b.addDiagramObject(objetos, c3, {.left = 300, .top = -200, .right = 390, .bottom = -250});
    const std::int32_t foto = e.b.addDiagram(paquete, "Foto", "Object");
    for (std::int32_t elemento : {c1, c2, c3})
        e.b.addDiagramObject(foto, elemento, {.left = 1, .top = -1, .right = 91, .bottom = -51});
    e.orvex->copiardiagrama(foto);
    // Cliente2 has no box on the active diagram: it is not kept.
    EXPECT_EQ(cajas(foto), (std::vector<Caja>{{c1, 100, 190, -10, -60}, {c3, 300, 390, -200, -250}}));
    // The active diagram itself is left with its two boxes.
    EXPECT_EQ(cajas(objetos).size(), 2u);
}

TEST_F(Foto, SinModeloDeLaSeleccionTomaElEspacioEnEjecucion) {
    // With no model id in the menu context, the lookup finds no space until the model runs this
    // space as the running model.
    e.orvex->context().intIdModeloMenu = 0;
    EXPECT_EQ(e.orvex->espacioDeLaSeleccion(), nullptr);
    m->ActivarESpacio(espacio);
    e.orvex->context().objModeloEnEjecucion = m;
    EXPECT_EQ(e.orvex->espacioDeLaSeleccion(), espacio);
}

} // namespace
} // namespace orvex::test
