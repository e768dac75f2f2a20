// Single entries taken off a space shown in the panel, and the lookups by name and id kept in step.
#include "platform/com/class_factory.hpp"
#include "platform/panelctl/orvex_panel.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace orvex::panelctl {
namespace {

// A panel showing one space of a model.
struct Panel {
    Panel() {
        component.registerIn(factory);
        comunicador = com::queryInterface<panel::IobjetoEventos>(factory.create(panel::CLSID_objetoEventos));
        comunicador->CrearModelo("Ventas", "COMPILADO", "Ventas", 12);
        espacio = comunicador->BuscarModelo("Ventas", 12)->AgregarEspacio("Espacio1", 60, "Espacios", false);
        entradas = com::queryInterface<panel::IEspacioEntradas>(espacio);
        // Three customers; Cliente1 holds two accounts, Cuenta2 names its holder, and Cuenta2 also shows a
        // linked object under a role it was never shown (a node the link brought).
        espacio->AgregarObjeto("Cliente1:Cliente", 1);
        espacio->AgregarObjeto("Cuenta2:Cuenta", 2);
        espacio->AgregarObjeto("Cuenta3:Cuenta", 3);
        espacio->AgregarObjeto("Cliente4:Cliente", 4);
        espacio->AgregarRol(1, 70, "cuentas (Cuenta)", "cuentas");
        espacio->AgregarRol(2, 70, "titular (Cliente)", "titular");
        espacio->AgregarEnlace(1, "Cuenta2 : Cuenta", 70, 2, "cuentas (Cuenta)");
        espacio->AgregarEnlace(1, "Cuenta3 : Cuenta", 70, 3, "cuentas (Cuenta)");
        espacio->AgregarEnlace(2, "Cliente1 : Cliente", 70, 1, "titular (Cliente)");
        espacio->AgregarEnlace(2, "Cliente4 : Cliente", 71, 4, "firmante (Cliente)");
    }
    // The space as text: one line per object, role and linked object, in order.
    std::vector<std::string> arbol() {
        std::vector<std::string> out;
        const PanelSnapshot s = component.communicator()->snapshot();
        for (const auto& o : s.models[0].spaces[0].objects) {
            out.push_back(o.text);
            for (const auto& r : o.roles) {
                out.push_back("  " + r.text);
                for (const auto& l : r.links)
                    out.push_back("    " + l.text);
            }
        }
        return out;
    }
    com::ClassFactory factory;
    PanelComponent component;
    panel::ComunicadorPtr comunicador;
    panel::EspacioPtr espacio;
    std::shared_ptr<panel::IEspacioEntradas> entradas;
};

class PanelEntradas : public ::testing::Test, public Panel {
protected:
    void SetUp() override { ASSERT_NE(entradas, nullptr); }
};

TEST_F(PanelEntradas, AnObjectLeavesWithEverythingUnderItAndTheRestKeepOrder) {
    entradas->QuitarObjeto(2);
    entradas->QuitarObjeto(9); // not shown: nothing
    EXPECT_EQ(arbol(),
              (std::vector<std::string>{"Cliente1:Cliente", "  cuentas (Cuenta)", "    Cuenta2 : Cuenta",
                                        "    Cuenta3 : Cuenta", "Cuenta3:Cuenta", "Cliente4:Cliente"}));
    auto c = component.communicator();
    EXPECT_FALSE(c->findObject(12, "Espacio1", "Cuenta2"));
    // The lookups by name and by id follow the objects that moved up.
    EXPECT_EQ(c->findObject(12, "Espacio1", "Cliente4")->id, 4);
    EXPECT_EQ(c->findObject(12, "Espacio1", "Cuenta3:Cuenta")->id, 3);
    EXPECT_EQ(c->findRole(12, "Espacio1", 1, "cuentas")->links.size(), 2u);
    // A new object joins the end, and can be added under.
    espacio->AgregarObjeto("Cuenta5:Cuenta", 5);
    espacio->AgregarRol(5, 70, "titular (Cliente)", "titular");
    EXPECT_EQ(c->findObject(12, "Espacio1", "Cuenta5")->roles.size(), 1u);
    EXPECT_EQ(c->journal().callTexts().back(),
              R"x(IEspacio[12/Espacio1].AgregarRol(5, 70, "titular (Cliente)", "titular"))x");
    const auto llamadas = c->journal().callTexts();
    EXPECT_NE(std::find(llamadas.begin(), llamadas.end(), "IEspacio[12/Espacio1].QuitarObjeto(2)"),
              llamadas.end());
}

TEST_F(PanelEntradas, ALinkedObjectLeavesItsRole) {
    struct Caso {
        std::int32_t dueno, asociacion, enlazado;
        const char* rol;
        std::vector<std::string> queda;
    };
    const std::vector<std::string> todo = arbol();
    const Caso casos[] = {
        // One of two accounts: the role stays with the other.
        {1,
         70,
         2,
         "cuentas (Cuenta)",
         {"Cliente1:Cliente", "  cuentas (Cuenta)", "    Cuenta3 : Cuenta", "Cuenta2:Cuenta",
          "  titular (Cliente)", "    Cliente1 : Cliente", "  firmante (Cliente)", "    Cliente4 : Cliente",
          "Cuenta3:Cuenta", "Cliente4:Cliente"}},
        // The only one under a role shown by AgregarRol: the role stays, empty.
        {2,
         70,
         1,
         "titular (Cliente)",
         {"Cliente1:Cliente", "  cuentas (Cuenta)", "    Cuenta2 : Cuenta", "    Cuenta3 : Cuenta",
          "Cuenta2:Cuenta", "  titular (Cliente)", "  firmante (Cliente)", "    Cliente4 : Cliente",
          "Cuenta3:Cuenta", "Cliente4:Cliente"}},
        // The only one under a role the link brought: the role goes too.
        {2,
         71,
         4,
         "firmante (Cliente)",
         {"Cliente1:Cliente", "  cuentas (Cuenta)", "    Cuenta2 : Cuenta", "    Cuenta3 : Cuenta",
          "Cuenta2:Cuenta", "  titular (Cliente)", "    Cliente1 : Cliente", "Cuenta3:Cuenta",
          "Cliente4:Cliente"}},
        // Found by the role name when the shown text differs, as AgregarEnlace finds its node.
        {1,
         70,
         3,
         "cuentas (Otra)",
         {"Cliente1:Cliente", "  cuentas (Cuenta)", "    Cuenta2 : Cuenta", "Cuenta2:Cuenta",
          "  titular (Cliente)", "    Cliente1 : Cliente", "  firmante (Cliente)", "    Cliente4 : Cliente",
          "Cuenta3:Cuenta", "Cliente4:Cliente"}},
        // Nothing matches: another association, an object not linked, an owner not shown.
        {1, 71, 2, "cuentas (Cuenta)", todo},
        {1, 70, 4, "cuentas (Cuenta)", todo},
        {9, 70, 2, "cuentas (Cuenta)", todo},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.dueno) + "/" + std::to_string(caso.enlazado) + " " + caso.rol);
        Panel p;
        p.entradas->QuitarEnlace(caso.dueno, caso.asociacion, caso.enlazado, caso.rol);
        EXPECT_EQ(p.arbol(), caso.queda);
    }
}

TEST_F(PanelEntradas, ANameAnswersTheLastObjectShowingIt) {
    auto c = component.communicator();
    // Renamed to the name another object shows: the later one in the list answers.
    espacio->AgregarObjeto("Cliente4:Cliente", 1);
    EXPECT_EQ(c->findObject(12, "Espacio1", "Cliente4")->id, 4);
    EXPECT_FALSE(c->findObject(12, "Espacio1", "Cliente1"));
    entradas->QuitarObjeto(4);
    EXPECT_EQ(c->findObject(12, "Espacio1", "Cliente4")->id, 1);
    EXPECT_EQ(c->findObject(12, "Espacio1", "Cliente4:Cliente")->id, 1);
    espacio->BorrarTodo();
    EXPECT_FALSE(c->findObject(12, "Espacio1", "Cliente4"));
    espacio->AgregarObjeto("Cliente4:Cliente", 7);
    EXPECT_EQ(c->findObject(12, "Espacio1", "Cliente4")->id, 7);
}

} // namespace
} // namespace orvex::panelctl
