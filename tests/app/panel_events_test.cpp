// Panel events and the host's window end to end: locating a message's element for each kind of location, the
// panel tab's lifecycle, events that do nothing, and the object space popup's items.
#include "app_test_support.hpp"

#include <map>
#include <nlohmann/json.hpp>

namespace orvex::app::testing {
namespace {

using nlohmann::ordered_json;

class PanelEventsTest : public AppTest {
protected:
    // The events of a --json transcript, grouped by the gesture (its line number) that caused them; line 0
    // holds what happened before the first gesture, and the last gesture's group ends with the file closing.
    std::map<int, std::vector<ordered_json>> byGesture(const std::string& out) {
        std::map<int, std::vector<ordered_json>> groups;
        int line = 0;
        for (const auto& l : lines(out)) {
            auto ev = ordered_json::parse(l);
            if (ev["event"] == "gesture") {
                line = ev["line"];
                groups[line];
                continue;
            }
            groups[line].push_back(ev);
        }
        return groups;
    }
    static std::vector<ordered_json> ofKind(const std::vector<ordered_json>& events,
                                            const std::string& kind) {
        std::vector<ordered_json> found;
        for (const auto& ev : events)
            if (ev["event"] == kind) found.push_back(ev);
        return found;
    }
};

// A model whose messages are located at a package, at a bare element node, at a class, at an association
// class and at an enumeration.
const char* kLocations = "package Raiz\n"
                         "  package P\n"
                         "    class Dup\n"
                         "    class Dup\n"
                         "    class A\n"
                         "    class B\n"
                         "    class V\n"
                         "    class E stereotype=enumeration abstract\n"
                         "association Raiz/P/A -> Raiz/P/B name=ab class=Raiz/P/V direction=Bi-Directional "
                         "source(role=a card=1 navigable) target(role=b card=1 navigable)\n"
                         "association Raiz/P/A -> Raiz/P/A name=auto direction=Bi-Directional "
                         "source(role=r card=1 navigable) target(role=r card=1 navigable)\n"
                         "association Raiz/P/V -> Raiz/P/V name=autov direction=Bi-Directional "
                         "source(role=q card=1 navigable) target(role=q card=1 navigable)\n";

TEST_F(PanelEventsTest, LocatingEachKindOfMessageLocation) {
    const auto fixture = writeFile(dir / "ubicar.orvex", kLocations);
    const auto repoFile = dir / "ubicar.qeax";
    ASSERT_EQ(cli({"repo", "import", fixture.string(), repoFile.string()}).code, 0);
    repo = repoFile;
    std::string script = "select package Raiz\n"
                         "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                         "type nombreModelo Raiz\n"
                         "click Compilar\n";
    constexpr int kFirstLocate = 5, kLocates = 16;
    for (int i = 0; i < kLocates; ++i)
        script += "panel locate " + std::to_string(i) + "\n";
    auto r = run(script, {"--json"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const auto groups = byGesture(r.out);

    // What each message's locate showed in the project tree: "type path", or "" for nothing.
    std::map<std::string, std::vector<std::string>> shownByCode;
    std::size_t messages = 0;
    for (const auto& m : ofKind(groups.at(4), "message")) {
        const int id = m["id"];
        ASSERT_LT(id, kLocates);
        ++messages;
        const auto hosts = ofKind(groups.at(kFirstLocate + id), "host");
        ASSERT_LE(hosts.size(), 1u);
        std::string shown;
        if (!hosts.empty()) {
            EXPECT_EQ(hosts[0]["call"], "ShowInProjectView");
            shown = hosts[0]["type"].dump() + " " + hosts[0]["path"].get<std::string>();
        }
        shownByCode[m["code"].get<std::string>()].push_back(shown);
    }
    EXPECT_EQ(shownByCode["CM0001"], std::vector<std::string>{"5 Raiz"}); // a package
    EXPECT_EQ(shownByCode["CM0002"], std::vector<std::string>{"5 Raiz"});
    EXPECT_EQ(shownByCode["CM0016"], std::vector<std::string>{"4 Raiz/P/Dup"}); // a bare node
    EXPECT_EQ(shownByCode["CM0008"], std::vector<std::string>{"4 Raiz/P/E"});   // an enumeration
    EXPECT_EQ(shownByCode["CM0013"], (std::vector<std::string>{"4 Raiz/P/A", "4 Raiz/P/V"})); // class, assoc.
    EXPECT_EQ(shownByCode[""],
              std::vector<std::string>{""}); // the blank line after the summary has no location
    // Indexes past the model's messages show nothing and fail nothing (the last gesture's group also holds
    // the closing of the file).
    for (int i = static_cast<int>(messages); i < kLocates - 1; ++i)
        EXPECT_TRUE(groups.at(kFirstLocate + i).empty()) << i;
}

TEST_F(PanelEventsTest, EventsWithoutActionAndThePanelTabsLifecycle) {
    auto r =
        run(std::string("select package Tienda\n"
                        "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n" // 2: the tab opens
                        "type nombreModelo Tienda\n"
                        "click Compilar\n"
                        "panel raise 1\n"               // 5: nothing
                        "panel raise 14 i:1 s:Tienda\n" // 6: the spaces of a model: nothing either
                        "panel raise 99 i:1 s:x\n"      // 7: an unknown event
                        "panel raise 6\n"               // 8: a number between the known ones
                        "panel close\n"                 // 9: the panel closes: its tab goes
                        "panel close\n"                 // 10: no tab any more: nothing
                        "panel recompile Tienda\n"
                        "type nombreModelo Tienda\n"
                        "click Compilar\n" // 13: a command that reports brings the tab back
                        "reopen\n") +      // 14: the file closes (the tab goes), opens again
                kCompileTienda,            // 15-18: a tab again, removed when the run closes the file
            {"--json"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const auto groups = byGesture(r.out);
    const auto tabCalls = [&](int line) {
        std::vector<std::string> calls;
        for (const auto& ev : ofKind(groups.at(line), "host"))
            if (ev["call"] == "AddTab" || ev["call"] == "RemoveTab")
                calls.push_back(ev["call"].get<std::string>() + " " + ev["caption"].get<std::string>());
        return calls;
    };
    const std::string tab = "Panel de Control de ORVEX";
    EXPECT_EQ(tabCalls(2), std::vector<std::string>{"AddTab " + tab});
    for (int line : {5, 6, 7, 8, 10})
        EXPECT_TRUE(groups.at(line).empty()) << line << ": " << groups.at(line)[0];
    EXPECT_EQ(tabCalls(9), std::vector<std::string>{"RemoveTab " + tab});
    EXPECT_EQ(tabCalls(13), std::vector<std::string>{"AddTab " + tab});
    EXPECT_FALSE(ofKind(groups.at(13), "message").empty());
    EXPECT_EQ(tabCalls(14), std::vector<std::string>{"RemoveTab " + tab});
    EXPECT_EQ(tabCalls(16), std::vector<std::string>{"AddTab " + tab});
    EXPECT_EQ(tabCalls(18), std::vector<std::string>{"RemoveTab " + tab});
    EXPECT_EQ(groups.at(18).back()["call"], "RemoveTab");
}

// The gestures that start Espacio1 of the compiled example on its object diagram, and put a client in it.
const char* kStartSpace = "context package Tienda\n"
                          "menu TreeView Orvexia Ejecución Iniciar...\n"
                          "click Nuevo...\n"
                          "in \"Crear Nuevo Espacio\" type NombreEspacio Espacio1\n"
                          "click ...\n"
                          "in \"Seleccionar Paquete\" node tvPackages Ejecucion\n"
                          "click OK\n"
                          "choose diagramas Objetos\n"
                          "click Aceptar\n"
                          "click Ejecutar\n"
                          "context element Tienda/Ventas/Cliente\n"
                          "menu TreeView Orvexia Ejecución \"Crear Objeto\"\n";

// The popup's items as "caption" with "-" after a disabled one.
std::string popupItems(const std::vector<ordered_json>& events) {
    std::string items;
    for (const auto& ev : events)
        if (ev["event"] == "popup")
            for (const auto& it : ev["items"])
                items += (items.empty() ? "" : ", ") + it["caption"].get<std::string>() +
                         (it["enabled"].get<bool>() ? "" : "-");
    return items;
}

TEST_F(PanelEventsTest, TheSpacePopupsItemsAndTheModelsValidation) {
    auto r = run(std::string(kCompileTienda) +           // 1-4
                     "panel rightclick model Tienda\n"   // 5
                     "popup \"Validar Documentación\"\n" // 6: the validation window
                     "key Escape\n"                      // 7
                     "context package Tienda\n"          // 8: a second space, created but not started
                     "menu TreeView Orvexia Ejecución Iniciar...\n"
                     "click Nuevo...\n"
                     "in \"Crear Nuevo Espacio\" type NombreEspacio Espacio2\n"
                     "click ...\n"
                     "in \"Seleccionar Paquete\" node tvPackages Ejecucion\n"
                     "click OK\n"
                     "choose diagramas Objetos\n"
                     "click Aceptar\n"
                     "click Cancelar\n" +                          // 17
                     kStartSpace +                                 // 18-29: Espacio1 runs, with a client
                     "panel rightclick space Espacio2 in Tienda\n" // 30: another space is the active one
                     "popup none\n"
                     "panel rightclick space Espacio1 in Tienda\n" // 32: the active space
                     "popup \"Sacar Foto\"\n"                      // 33
                     "click Cancelar\n"
                     "panel rightclick space Espacio1 in Tienda\n"
                     "popup Propiedades\n" // 36
                     "expect Nombre value Espacio1\n"
                     "click Cancelar\n"
                     "context package Tienda\n"
                     "menu MainMenu Orvexia Ejecución Detener\n"
                     "in TconfirmarSecuencia click No\n"
                     "show panel\n"                                // 42
                     "panel rightclick space Espacio1 in Tienda\n" // 43: stopped
                     "popup Vaciar\n"
                     "show panel\n" // 45
                     "panel rightclick space Espacio1 in Tienda\n"
                     "popup Eliminar\n"
                     "show panel\n", // 48
                 {"--json"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const auto groups = byGesture(r.out);
    const auto opened = [&](int line) {
        const auto dialogs = ofKind(groups.at(line), "dialog");
        return dialogs.empty() ? std::string() : dialogs[0]["form"].get<std::string>();
    };
    EXPECT_EQ(opened(6), "TfrmValidarDoc");
    EXPECT_EQ(popupItems(groups.at(30)),
              "Iniciar Ejecución-, Detener Ejecución-, Vaciar, Eliminar, Sacar Foto-, Propiedades");
    EXPECT_EQ(popupItems(groups.at(32)),
              "Iniciar Ejecución-, Detener Ejecución, Vaciar-, Eliminar-, Sacar Foto, Propiedades");
    EXPECT_EQ(opened(33), "Tdatosfoto");
    EXPECT_EQ(opened(36), "TpropiedadesEspacio");
    EXPECT_TRUE(ofKind(groups.at(37), "expect")[0]["ok"].get<bool>());
    EXPECT_EQ(popupItems(groups.at(43)),
              "Iniciar Ejecución, Detener Ejecución-, Vaciar, Eliminar, Sacar Foto-, Propiedades");
    const auto panelShows = [&](int line, const std::string& text) {
        return ofKind(groups.at(line), "show").at(0).dump().find(text) != std::string::npos;
    };
    EXPECT_TRUE(panelShows(42, "Cliente1"));
    EXPECT_FALSE(panelShows(45, "Cliente1")); // emptied
    EXPECT_TRUE(panelShows(45, "Espacio1"));
    EXPECT_FALSE(panelShows(48, "Espacio1")); // deleted
    EXPECT_TRUE(panelShows(48, "Espacio2"));
}

TEST_F(AppTest, ShellHelpListsTheGesturesWithNothingLeftUnbuilt) {
    auto r = cli({"shell", repo.string()}, "help\nquit\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Gestures:\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  panel locate N\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  help | quit\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("upported"), std::string::npos) << r.out;
}

} // namespace
} // namespace orvex::app::testing
