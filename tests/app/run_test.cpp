// `orvex run` end to end on the example shop: transcripts, JSON events, exit codes, and the repository left
// as it was after a failed run.
#include "addin/controller/orvex.hpp"
#include "app_test_support.hpp"
#include "platform/panelctl/objeto_eventos.hpp"
#include "session.hpp"

#include <nlohmann/json.hpp>

namespace orvex::app::testing {
namespace {

using nlohmann::ordered_json;

// Parses each line of a `--json` run's stdout as one JSON object, keeping key order. Any line that
// is not JSON throws from `parse` and fails the test, so this also checks that JSON output holds
// nothing but events.
std::vector<ordered_json> events(const std::string& out) {
    std::vector<ordered_json> evs;
    for (const auto& l : lines(out))
        evs.push_back(ordered_json::parse(l));
    return evs;
}

// Lists an event's keys in the order they were written. `ordered_json` keeps insertion order, so
// comparing these lists checks both which fields an event has and their order.
std::vector<std::string> keysOf(const ordered_json& ev) {
    std::vector<std::string> k;
    for (auto it = ev.begin(); it != ev.end(); ++it)
        k.push_back(it.key());
    return k;
}

// Checks the text transcript. Each script line is echoed as "N> gesture", with N being its line in
// the script. The effects it caused follow, indented by two spaces: host calls, dialog state,
// compiler messages and refusals.
TEST_F(AppTest, CompileSessionTranscript) {
    auto r = run(std::string(kCompileTienda) + "expect Compilar enabled\n");
    // The script ends after the dialog closed; the failed-looking expect is on a dialog no longer open.
    EXPECT_EQ(r.code, 2);
    const std::string expected =
        "1> select package Tienda\n"
        "2> menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
        "  host AddTab \"Panel de Control de ORVEX\"\n"
        "  dialog opened \"Compilar Paquete\" (TCompilar)\n"
        "3> type nombreModelo Tienda\n"
        "4> click Compilar\n"
        "  message [0] info CM0001: Inicio de compilación de <Tienda>\n"
        "  message [1] warning CM0012 at Tienda\\Ventas\\: La navegabilidad de la relación entre las clases "
        "<Pedido> y <Factura>, no ha sido especificada. Se asume bidireccional.\n"
        "  message [2] warning CM0015 at Tienda\\Ventas\\: La relación entre las clases: <Pedido> y "
        "<Factura>, "
        "no tiene nombre.\n"
        "  message [3] info CM0002: Fin de compilación de: <Tienda>. Total Errores: 0. Total Avisos: 2\n"
        "  message [4] warning: \n"
        "  host ReloadDiagram #1 \"Tienda/Catalogo/Catalogo\"\n"
        "  host ReloadDiagram #2 \"Tienda/Ventas/Ventas\"\n"
        "  host ReloadDiagram #3 \"Tienda/Ejecucion/Objetos\"\n"
        "  dialog closed \"Compilar Paquete\" (TCompilar) -> Cancel\n"
        "5> expect Compilar enabled\n"
        "  refused: no dialog is open\n"
        "  host RemoveTab \"Panel de Control de ORVEX\"\n";
    EXPECT_EQ(r.out, expected);
    // The refusal also goes to stderr in compiler style, as FILE:LINE:COLUMN: error: TEXT, naming
    // the script file the fixture writes.
    EXPECT_EQ(r.err, (dir / "s.orvexs").string() + ":5:1: error: no dialog is open\n");
}

// Runs one script with `--json` that produces one event of each kind. It ends with a failed
// expect, so the exit code is 3.
TEST_F(AppTest, JsonEventsHaveTheirFixedFields) {
    auto r = run(std::string("select package Tienda\n"
                             "menustate TreeView Orvexia Compilación\n"
                             "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                             "expect Compilar enabled\n"
                             "type nombreModelo Tienda\n"
                             "key Enter\n"
                             "panel rightclick model Tienda\n"
                             "popup Propiedades\n"
                             "click Ayuda\n"
                             "show dialog\n"
                             "click Cancelar\n"),
                 {"--json"});
    // Exit code 3 marks a run whose gestures all ran but whose expect failed. Here "expect
    // Compilar enabled" comes before a name is typed, while the button is still disabled.
    EXPECT_EQ(r.code, 3) << r.err;
    const auto evs = events(r.out);
    // `emplace` does not overwrite an existing key, so each kind's field list comes from the first
    // event of that kind in the output.
    std::map<std::string, std::vector<std::string>> fields;
    for (const auto& ev : evs)
        fields.emplace(ev["event"].get<std::string>(), keysOf(ev));
    using V = std::vector<std::string>;
    EXPECT_EQ(fields["gesture"], (V{"event", "line", "text"}));
    EXPECT_EQ(fields["message"], (V{"event", "kind", "text", "location", "id", "model", "origin", "code"}));
    EXPECT_EQ(fields["menu"], (V{"event", "location", "path", "items"}));
    EXPECT_EQ(fields["expect"], (V{"event", "control", "ok", "actual"}));
    EXPECT_EQ(fields["key"], (V{"event", "key", "pressed"}));
    EXPECT_EQ(fields["popup"], (V{"event", "items"}));
    EXPECT_EQ(fields["help"], (V{"event", "file", "topic", "page"}));
    EXPECT_EQ(fields["show"], (V{"event", "what", "caption", "form", "controls"}));

    // The values, in order of appearance.
    EXPECT_EQ(evs[0], ordered_json::parse(R"({"event":"gesture","line":1,"text":"select package Tienda"})"));
    const auto& menu = evs[2];
    EXPECT_EQ(menu["location"], "TreeView");
    // The path holds the host's own captions, with the "-&" prefix and accelerator mark, even
    // though the script wrote the plain words "Orvexia Compilación".
    EXPECT_EQ(menu["path"], ordered_json::parse(R"(["-&Orvexia","-&Compilación"])"));
    EXPECT_EQ(menu["items"][0], ordered_json::parse(R"({"caption":"Nueva Compilacion...","enabled":true})"));
    EXPECT_EQ(menu["items"][1], ordered_json::parse(R"({"caption":"Recompilar...","enabled":false})"));
    // Returns the nth event (counting from 0) whose "event" field equals `name`, or JSON null if
    // there are fewer. `nth` is only decremented on events that match, so find("dialog", 1) skips
    // the first dialog event and returns the second.
    auto find = [&](const std::string& name, int nth = 0) -> ordered_json {
        for (const auto& ev : evs)
            if (ev["event"] == name && nth-- == 0) return ev;
        return nullptr;
    };
    EXPECT_EQ(find("dialog"),
              ordered_json::parse(
                  R"({"event":"dialog","caption":"Compilar Paquete","form":"TCompilar","state":"opened"})"));
    // This is the only expect in the script, and its `actual` field reports the state the control
    // really had.
    EXPECT_EQ(
        find("expect"),
        ordered_json::parse(R"({"event":"expect","control":"Compilar","ok":false,"actual":"disabled"})"));
    // "key Enter" presses the dialog's default button, and the event names the button that was
    // pressed: Compilar.
    EXPECT_EQ(find("key"), ordered_json::parse(R"({"event":"key","key":"Enter","pressed":"Compilar"})"));
    // The message code, e.g. CM0001, is carried in its own "code" field and is left out of "text".
    // The text transcript, by contrast, prints the code before the text.
    EXPECT_EQ(
        find("message"),
        ordered_json::parse(
            R"({"event":"message","kind":1,"text":"Inicio de compilación de <Tienda>","location":"","id":0,"model":1,"origin":0,"code":"CM0001"})"));
    // The second dialog event is the close caused by the Enter that compiled. The compile dialog
    // reports its result as Cancel.
    EXPECT_EQ(find("dialog", 1)["result"], "Cancel");
    EXPECT_EQ(find("popup")["items"][0],
              ordered_json::parse(R"({"caption":"Recompilar","enabled":true,"default":true})"));
    EXPECT_EQ(find("help")["topic"], "propiedadesdeclases.htm");
    const auto show = find("show");
    EXPECT_EQ(show["caption"], "Propiedades Modelo de Clases");
    EXPECT_EQ(show["form"], "TPropiedadesModelo");
    // Every control in a "show" event must carry the same eight keys, even where they do not apply
    // to that control kind. The model's name field must also be found at least once.
    bool sawName = false;
    for (const auto& c : show["controls"]) {
        EXPECT_EQ(keysOf(c), (V{"name", "caption", "kind", "value", "enabled", "checked", "items", "rows"}));
        if (c["name"] == "Nombre") {
            sawName = true;
            EXPECT_EQ(c["value"], "Tienda");
            EXPECT_EQ(c["kind"], "edit");
        }
    }
    EXPECT_TRUE(sawName);
}

// Exit codes: 0 when every gesture ran and every expect held, 3 when only expects failed (stderr
// stays empty), 2 for a refused or malformed gesture (one line on stderr).
TEST_F(AppTest, ExitCodes) {
    struct Case {
        std::string name;
        std::string script;
        int code;
        std::string err; // the stderr line after "<script>", as a compiler writes it
    };
    // Each case's `err` is appended to the script path. An empty `err` with code 2 checks only
    // that stderr has a single line.
    const std::vector<Case> cases = {
        {"ok", std::string(kCompileTienda) + "show messages\n", 0, ""},
        {"failed expect",
         "select package Tienda\nmenu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
         "expect Compilar enabled\nclick Cancelar\n",
         3, ""},
        {"unknown path", "select package Tienda/Almacen\n", 2,
         ":1:1: error: no package \"Tienda/Almacen\" in the repository"},
        {"caption not offered", "select package Tienda\nmenu TreeView Orvexia Compilar\n", 2,
         ":2:1: error: \"Compilar\" is not offered in the menu TreeView / -&Orvexia (offered: "
         "\"-&Compilación\", "
         "\"-&Ejecución\", \"-&Documentación\")"},
        {"caption near one offered", "select package Tienda\nmenu TreeView Orvexia Compilacion\n", 2,
         ":2:1: error: \"Compilacion\" is not offered in the menu TreeView / -&Orvexia (offered: "
         "\"-&Compilación\", "
         "\"-&Ejecución\", \"-&Documentación\") (did you mean \"Compilación\"?)"},
        {"disabled item", "select package Tienda\nmenu TreeView Orvexia Compilación Recompilar...\n", 2,
         ":2:1: error: the menu item \"Recompilar...\" is disabled"},
        {"dialog left open",
         "select package Tienda\nmenu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n", 2,
         ": error: the script ended while the dialog \"Compilar Paquete\" (TCompilar) is still open"},
        {"host gesture over a dialog",
         "select package Tienda\nmenu TreeView Orvexia Compilación \"Nueva Compilacion...\"\ncontext none\n",
         2,
         ":3:1: error: the dialog \"Compilar Paquete\" (TCompilar) is still open: close it before \"context "
         "none\""},
        {"disabled button",
         "select package Tienda\nmenu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
         "click Compilar\n",
         2, ""},
        {"popup item not offered",
         std::string(kCompileTienda) + "panel rightclick model Tienda\npopup \"Validar Documentacion\"\n", 2,
         ":6:1: error: the popup menu has no item \"Validar Documentacion\" (it has \"Recompilar\", "
         "\"Iniciar "
         "Ejecucion\", \"Detener Ejecución\", \"Validar Documentación\", \"Eliminar\", \"Propiedades\")"},
    };
    // `SCOPED_TRACE` adds the case name to any failure inside the loop, so a failed assertion
    // shows which case it came from.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run(c.script);
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        // Codes 0 and 3 must leave stderr empty. The "dialog left open" case has no ":LINE:COLUMN"
        // because the error belongs to the end of the script, not to one of its lines.
        if (c.code == 0 || c.code == 3)
            EXPECT_EQ(r.err, "");
        else if (!c.err.empty())
            EXPECT_EQ(r.err, (dir / "s.orvexs").string() + c.err + "\n");
        else
            EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    }
}

TEST_F(AppTest, MalformedLineStopsBeforeTheRepositoryIsOpened) {
    const std::string before = readAll(repo);
    auto r = run("select package Tienda\n\n# comment\nselect Tienda\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, (dir / "s.orvexs").string() +
                         ":4:1: error: malformed \"select\" gesture; expected select package PATH\n");
    EXPECT_EQ(readAll(repo), before);
}

// The column is the 1-based position of the first non-blank character. Two spaces give column 3,
// and a tab counts as one character, giving column 2. Every malformed line is reported, not just
// the first.
TEST_F(AppTest, EveryMalformedLineIsReportedAtItsLineAndColumnUpToALimit) {
    const std::string before = readAll(repo);
    auto r = run("select package Tienda\n  slect package Tienda\nclick\n\tkey Space\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    const std::string file = (dir / "s.orvexs").string();
    EXPECT_EQ(
        r.err,
        file +
            ":2:3: error: unknown gesture \"slect\" (did you mean \"select\"?) (type help for the list)\n" +
            file + ":3:1: error: malformed \"click\" gesture; expected click CONTROL\n" + file +
            ":4:2: error: unknown key \"Space\" (use Enter, Tab or Escape)\n");
    // Thirty bad lines produce 20 reports plus one closing line without a line number, 21 lines in
    // all. errs[19] is the 20th report.
    std::string many;
    for (int i = 0; i < 30; ++i)
        many += "jump\n";
    r = run(many);
    EXPECT_EQ(r.code, 2);
    const auto errs = lines(r.err);
    ASSERT_EQ(errs.size(), 21u) << r.err;
    EXPECT_EQ(errs[19], file + ":20:1: error: unknown gesture \"jump\" (type help for the list)");
    EXPECT_EQ(errs[20], file + ": error: more than 20 malformed lines; stopped there");
    EXPECT_EQ(readAll(repo), before);
}

// Each script fails with code 2 at a different point: a path that does not exist, a dialog left
// open after typing, and a context gesture before the menu. After each failure the repository file
// must be byte-for-byte what it was.
TEST_F(AppTest, RepositoryUnchangedAfterFailedRuns) {
    const std::string before = readAll(repo);
    for (const std::string script : {"select package Tienda\nnotes package Tienda/Nada \"x\"\n",
                                     "select package Tienda\nmenu TreeView Orvexia Compilación \"Nueva "
                                     "Compilacion...\"\ntype nombreModelo T\n",
                                     "context element Tienda/Catalogo/Producto\nmenu TreeView Orvexia "
                                     "Compilación \"Nueva Compilacion...\"\n"}) {
        auto r = run(script);
        EXPECT_EQ(r.code, 2) << script << r.out;
        EXPECT_EQ(readAll(repo), before) << script;
    }
}

// Errors about the command's own arguments are prefixed "orvex:" instead of a script position.
// Only the first failing check is reported: the missing repository is named even though the script
// exists.
TEST_F(AppTest, MissingAndBadFiles) {
    auto r = cli({"run", (dir / "none.qeax").string(), writeFile(dir / "a.orvexs", "reopen\n").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "orvex: no repository file \"" + (dir / "none.qeax").string() + "\"\n");
    writeFile(dir / "junk.qeax", "this is not a database");
    r = cli({"run", (dir / "junk.qeax").string(), (dir / "a.orvexs").string()});
    EXPECT_EQ(r.code, 2);
    // Only the start of the message is fixed, since the reason text after the colon comes from the
    // database layer. The junk file must stay unchanged.
    EXPECT_EQ(r.err.rfind("orvex: \"" + (dir / "junk.qeax").string() + "\" is not a usable repository: ", 0),
              0u)
        << r.err;
    EXPECT_EQ(readAll(dir / "junk.qeax"), "this is not a database");
    r = cli({"run", repo.string(), (dir / "none.orvexs").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "orvex: no script \"" + (dir / "none.orvexs").string() + "\"\n");
    // An unsupported `--locale` is rejected with exit code 2 and a single stderr line.
    r = cli({"run", "--locale", "fr", repo.string(), (dir / "a.orvexs").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(lines(r.err).size(), 1u);
}

TEST_F(AppTest, MessageBoxAnswersAndNameInUse) {
    // Compiling another package under the model name already in use shows a message box; the dialog stays.
    auto r = run(std::string(kCompileTienda) + "select package Tienda/Catalogo\n"
                                               "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                                               "type nombreModelo tienda\n"
                                               "click Compilar\n"
                                               "answer Aceptar\n"
                                               "expect Compilar disabled\n"
                                               "click Cancelar\n");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(
                  "8> click Compilar\n9> answer Aceptar\n  msgbox \"Ya existe un modelo con el mismo nombre: "
                  "tienda\" -> Aceptar\n10> expect Compilar disabled\n  expect Compilar: ok\n"),
              std::string::npos)
        << r.out;
    // The same steps, but the answer names a button the message box does not have.
    auto bad =
        run(std::string(kCompileTienda) + "select package Tienda/Catalogo\n"
                                          "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                                          "type nombreModelo tienda\n"
                                          "click Compilar\n"
                                          "answer Quizás\n");
    // The refusal goes into the transcript on stdout and lists the buttons the box does offer. The
    // run exits with code 2.
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(
        bad.out.find("refused: the message box \"Ya existe un modelo con el mismo nombre: tienda\" has no "
                     "button \"Quizás\" (it has \"Aceptar\")"),
        std::string::npos)
        << bad.out;
}

// Host gestures edit the repository without any dialog. Each script line emits one gesture event,
// and notes, place and unplace emit nothing more. So the show-diagram event is index 4 and the
// show-package event is index 6.
TEST_F(AppTest, ShowPackageAndDiagram) {
    auto r = run("notes element Tienda/Ventas/Factura \"Documento de cobro\"\n"
                 "place Tienda/Ventas/Ventas Tienda/Ventas/Factura 260 -320 400 -420\n"
                 "unplace Tienda/Ventas/Ventas Tienda/Ventas/Valoracion\n"
                 "show diagram Tienda/Ventas/Ventas\n"
                 "show package Tienda/Catalogo\n",
                 {"--json"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const auto evs = events(r.out);
    const auto& diagram = evs[4];
    EXPECT_EQ(diagram["what"], "diagram");
    EXPECT_EQ(diagram["type"], "Logical");
    std::vector<std::string> names;
    for (const auto& o : diagram["objects"]) {
        names.push_back(o["name"]);
        if (o["name"] == "Factura") {
            // The place gesture's four numbers are left, top, right and bottom. For Factura, 260
            // -320 400 -420 gives a bottom of -420.
            EXPECT_EQ(o["bottom"], -420);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Persona", "Cliente", "Pedido", "LineaPedido", "Factura"}));
    const auto& package = evs[6];
    ASSERT_GE(package["elements"].size(), 5u);
    EXPECT_EQ(package["elements"][4]["name"], "EstadoProducto");
    EXPECT_EQ(package["elements"][4]["stereotype"], "enumeration");
    // The note written by the host gesture is in the file.
    auto again = run("show package Tienda/Ventas\n", {"--json"});
    EXPECT_NE(again.out.find("\"notes\":\"Documento de cobro\""), std::string::npos);
}

// Builds the Session directly instead of going through the command line, so the panel's call
// journal can be reached between `open` and `run`.
TEST_F(AppTest, AddinFailureIsAnErrorEventAndExitOne) {
    std::ostringstream out;
    Transcript transcript(out, TranscriptFormat::Text);
    std::vector<Gesture> gestures = parseScript(kCompileTienda);
    ScriptSource source(std::move(gestures));
    Session session(SessionOptions{}, transcript, source);
    session.open(repo);
    // The panel object exists only after `open`. The cast yields null if it is not an
    // `objetoEventos`, and the ASSERT then stops the test.
    auto panel = std::dynamic_pointer_cast<panelctl::objetoEventos>(session.addin().IobjComunicadorPanel);
    ASSERT_TRUE(panel);
    // Every later `borrarMensajes` call returns `E_FAIL` with that text. The failure is reported
    // as an error in the host callback that triggered it, `EA_MenuClick`, with the code in hex,
    // and the exit code is 1 rather than 2 or 3.
    panel->journal().failCalls("borrarMensajes", com::E_FAIL, "el panel no responde");
    session.run();
    session.close();
    EXPECT_EQ(session.exitCode(), 1);
    EXPECT_NE(out.str().find("  error: EA_MenuClick failed (0x80004005): el panel no responde\n"),
              std::string::npos)
        << out.str();
}

} // namespace
} // namespace orvex::app::testing
