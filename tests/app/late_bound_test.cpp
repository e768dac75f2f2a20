// `orvex run --late-bound`: the add-in reaches the host only through IDispatch and the host's automation
// names (the repository published by the exposer and called through the adapter); `orvex run --relayed`:
// the same calls go through the host relay as well, served on a thread; `orvex run --forwarded-dialogs`: the
// add-in's dialogs, message boxes, popups and pickers reach the session only through the forwarding driver
// and the session's driver object, late-bound. Every script must give the same transcript, exit code and
// repository rows as the direct run.
#include "app_test_support.hpp"
#include "platform/host/sqlite_db.hpp"

#include <map>

namespace orvex::app::testing {
namespace {

// Every row of every table, in table and row order, with the values that differ from run to run made
// comparable: each GUID becomes its order of first appearance, and the date columns are blanked.
std::vector<std::string> rowsOf(const std::filesystem::path& repo) {
    host::Database db = host::Database::open(repo.string(), host::Database::Mode::ReadOnly);
    std::map<std::string, std::string> guids;
    auto isGuid = [](const std::string& s) {
        return s.size() == 38 && s.front() == '{' && s.back() == '}' && s[9] == '-' && s[14] == '-';
    };
    std::vector<std::string> out;
    for (const auto& t : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const std::string table = host::sqlText(t[0]);
        std::vector<bool> dated;
        for (const auto& c : db.rows("PRAGMA table_info(\"" + table + "\")"))
            dated.push_back(host::sqlText(c[1]).find("Date") != std::string::npos);
        for (const auto& row : db.rows("SELECT * FROM \"" + table + "\" ORDER BY rowid")) {
            std::string line = table;
            for (std::size_t i = 0; i < row.size(); ++i) {
                std::string v = host::sqlText(row[i]);
                if (i < dated.size() && dated[i]) v = "<date>";
                if (isGuid(v))
                    v = guids.try_emplace(v, "{guid" + std::to_string(guids.size() + 1) + "}").first->second;
                line += "|" + v;
            }
            out.push_back(line);
        }
    }
    return out;
}

// Reports the first line where the two differ.
void expectSameLines(const std::string& what, const std::vector<std::string>& direct,
                     const std::vector<std::string>& late) {
    for (std::size_t i = 0; i < std::max(direct.size(), late.size()); ++i) {
        const std::string a = i < direct.size() ? direct[i] : "<none>",
                          b = i < late.size() ? late[i] : "<none>";
        if (a != b) {
            ADD_FAILURE() << what << " " << i + 1 << ":\n  direct: " << a << "\n  late:   " << b;
            return;
        }
    }
}

class LateBoundTest : public AppTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Runs `script` on a fresh copy of the example with the given options; the result and the rows left.
    // Both runs use the same file name, so that paths in the transcript compare too.
    std::pair<CliResult, std::vector<std::string>> runOnCopy(const std::string& script,
                                                             std::vector<std::string> options) {
        const auto file = dir / "copia.qeax";
        std::filesystem::copy_file(repo, file, std::filesystem::copy_options::overwrite_existing);
        const auto scriptFile = writeFile(dir / "s.orvexs", script);
        std::vector<std::string> args = {"run"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(file.string());
        args.push_back(scriptFile.string());
        CliResult r = cli(args);
        return {r, rowsOf(file)};
    }

    // Runs `script` directly and with the test's flag; the direct run must end with `exitCode` (so that the
    // script still goes where it is meant to), and the other one exactly as the direct one.
    void expectSameAsDirect(const std::string& what, const std::string& script, int exitCode,
                            const std::vector<std::string>& options = {}) {
        SCOPED_TRACE(what);
        auto [direct, directRows] = runOnCopy(script, options);
        EXPECT_EQ(direct.code, exitCode) << direct.out << direct.err;
        auto late = options;
        late.push_back(GetParam());
        auto [bound, boundRows] = runOnCopy(script, late);
        EXPECT_EQ(bound.code, direct.code);
        EXPECT_EQ(bound.err, direct.err);
        expectSameLines("transcript line", lines(direct.out), lines(bound.out));
        ASSERT_GT(directRows.size(), 0u);
        expectSameLines("repository row", directRows, boundRows);
    }
};

TEST_P(LateBoundTest, TheExampleSessionGivesTheSameTranscriptAndRows) {
    const std::string script = readAll(orvex::test::sourceDir() / "examples/tienda/sesion.orvexs");
    ASSERT_FALSE(script.empty());
    expectSameAsDirect("example session", script, kExitOk);
    expectSameAsDirect("example session, JSON", script, kExitOk, {"--json"});
}

TEST_P(LateBoundTest, ExecutionScriptsGiveTheSameTranscriptAndRows) {
    const std::string espacio1 = std::string(kCompileTienda) + kIniciarEspacio1;
    struct Script {
        const char* what;
        std::string text;
        int exitCode;
        std::vector<std::string> options;
    };
    const Script scripts[] = {
        {"a product linked through the diagnosis, then a code that is no number, abandoned",
         espacio1 + kProductoSinCategoria + kProductoEnlazado + kCodigoMalFormado +
             "click Cancelar\n"
             "click Cerrar\n"
             "click Cancelar\n",
         kExitOk,
         {}},
        {"a link, a snapshot, a deletion abandoned and one committed",
         espacio1 + "panel instantiate Cliente in Tienda\n"
                    "panel instantiate Cliente in Tienda\n"
                    "panel link Cliente2 recomienda Cliente1 in Espacio1 of Tienda\n"
                    "panel rightclick space Espacio1 in Tienda\n"
                    "popup \"Sacar Foto\"\n"
                    "type Nombre Enlazados\n"
                    "type Descripcion \"Cliente2 recomienda a Cliente1\"\n"
                    "click Aceptar\n"
                    "panel rightclick object Cliente2 in Espacio1 of Tienda\n"
                    "popup Eliminar\n"
                    "click Cancelar\n"
                    "panel instantiate Categoria in Tienda\n"
                    "panel rightclick object Categoria3 in Espacio1 of Tienda\n"
                    "popup Eliminar\n"
                    "show diagram Tienda/Ejecucion/Objetos\n",
         kExitOk,
         {}},
        {"an object from the project tree, the space stopped, emptied and deleted, the file reopened",
         espacio1 + "context element Tienda/Ventas/Cliente\n"
                    "menu TreeView Orvexia Ejecución \"Crear Objeto\"\n"
                    "panel rightclick space Espacio1 in Tienda\n"
                    "popup \"Detener Ejecución\"\n"
                    "click No\n"
                    "panel rightclick space Espacio1 in Tienda\n"
                    "popup Vaciar\n"
                    "panel rightclick space Espacio1 in Tienda\n"
                    "popup Eliminar\n"
                    "reopen\n"
                    "show package Tienda\n",
         kExitOk,
         {}},
        {"a host too old for the add-in", kCompileTienda, kExitOk, {"--library-version", "788"}},
        {"a refused gesture ends the run the same way",
         std::string(kCompileTienda) + "panel instantiate Nadie in Tienda\n",
         kExitRefused,
         {}},
    };
    for (const auto& s : scripts)
        expectSameAsDirect(s.what, s.text, s.exitCode, s.options);
}

// Dialogs of every kind: nested modal forms, the date picker form and the file chooser, message boxes
// answered well and badly, popups, keys, in-place edits, expectations that pass and fail, `show dialog`, and
// the ways a run ends inside a dialog (a refused gesture, the script ending while it is open).
TEST_P(LateBoundTest, DialogScriptsGiveTheSameTranscriptAndRows) {
    const std::string producto =
        std::string(kCompileTienda) + kIniciarEspacio1 + kProductoSinCategoria + kProductoEnlazado;
    // Another package compiled under a model name in use: a message box, and the dialog stays open.
    const std::string compilarOtro = std::string(kCompileTienda) +
                                     "select package Tienda/Catalogo\n"
                                     "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n";
    struct Script {
        const char* what;
        std::string text;
        int exitCode;
    };
    const Script scripts[] = {
        {"pickers from a grid's ellipsis, a date and a file, one cancelled; show and expect on the way",
         producto + "panel rightclick object Producto2 in Espacio1 of Tienda\n"
                    "popup Atributos\n"
                    "ellipsis Propiedades \"fechaAlta (date )\"\n"
                    "show dialog\n"
                    "pickdate 2024-02-29\n"
                    "ellipsis Propiedades \"imagen (file )\"\n"
                    "pickfile /datos/fotos/libro.png\n"
                    "ellipsis Propiedades \"imagen (file )\"\n"
                    "cancelpick\n"
                    "expect Guardar enabled\n"
                    "show dialog\n"
                    "click Guardar\n"
                    "panel rightclick object Producto2 in Espacio1 of Tienda\n"
                    "popup none\n"
                    "show panel\n",
         kExitOk},
        {"an edit in place ended by a key, then cancelled dialog by dialog",
         producto + kCodigoMalFormado +
             "edit 1\n"
             "key Escape\n"
             "key Tab\n"
             "click Cancelar\n"
             "click Cerrar\n"
             "click Cancelar\n",
         kExitOk},
        {"a message box answered",
         compilarOtro + "type nombreModelo tienda\n"
                        "click Compilar\n"
                        "answer Aceptar\n"
                        "expect Compilar disabled\n"
                        "click Cancelar\n",
         kExitOk},
        {"a message box left to its default button",
         compilarOtro + "type nombreModelo tienda\n"
                        "click Compilar\n"
                        "click Cancelar\n",
         kExitOk},
        {"a message box answered with a button it has not",
         compilarOtro + "type nombreModelo tienda\n"
                        "click Compilar\n"
                        "answer Quizás\n"
                        "click Cancelar\n",
         kExitRefused},
        {"a failed expectation",
         compilarOtro + "expect Compilar disabled\n"
                        "expect Compilar enabled\n"
                        "click Cancelar\n",
         kExitExpectFailed},
        {"a refused gesture inside a dialog", compilarOtro + "click Nadie\n", kExitRefused},
        {"a host gesture while a dialog is open", compilarOtro + "select package Tienda\n", kExitRefused},
        {"the script ends while a dialog is open", compilarOtro, kExitRefused},
    };
    for (const auto& s : scripts)
        expectSameAsDirect(s.what, s.text, s.exitCode);
}

// The last: the add-in in a process of its own (`orvex addin-host`), its dialogs played over the relay.
INSTANTIATE_TEST_SUITE_P(Flags, LateBoundTest,
                         ::testing::Values(std::string("--late-bound"), std::string("--relayed"),
                                           std::string("--forwarded-dialogs"),
                                           std::string("--addin-process=\"") + ORVEX_PROGRAM +
                                               "\" addin-host"),
                         [](const auto& flag) -> std::string {
                             if (flag.param == "--relayed") return "Relayed";
                             if (flag.param == "--forwarded-dialogs") return "ForwardedDialogs";
                             if (flag.param.rfind("--addin-process", 0) == 0) return "AddinProcess";
                             return "LateBound";
                         });

// `orvex run --addin-process "orvex addin-host"`: the add-in in a process of its own, reached over the relay
// both ways (the host, the panel's communicator and the help viewer stay in the session).
class AddinProcessTest : public LateBoundTest {};

TEST_P(AddinProcessTest, ScriptsWithoutDialogsGiveTheSameTranscriptAndRows) {
    const std::string looks = "select package Tienda\n"
                              "menustate TreeView Orvexia\n"
                              "menustate TreeView Orvexia Compilación\n"
                              "menustate MainMenu Orvexia Ayuda\n"
                              "menu MainMenu Orvexia Ayuda Ayuda...\n"
                              "show help\n"
                              "context package Tienda/Ventas\n"
                              "menustate TreeView Orvexia Ejecución\n"
                              "show package Tienda\n"
                              "show panel\n"
                              "show messages\n";
    expectSameAsDirect("menus, help and the project tree", looks, kExitOk);
    expectSameAsDirect("menus, help and the project tree, JSON", looks, kExitOk, {"--json"});
    expectSameAsDirect("in English, on a given day", looks, kExitOk,
                       {"--locale", "en", "--today", "2024-02-29"});
    expectSameAsDirect("a refused gesture", "select package Tienda\nselect package Nadie\nshow panel\n",
                       kExitRefused);
}

INSTANTIATE_TEST_SUITE_P(Process, AddinProcessTest,
                         ::testing::Values(std::string("--addin-process=\"") + ORVEX_PROGRAM +
                                           "\" addin-host"),
                         [](const auto&) { return "AddinHost"; });

TEST_F(AppTest, TheDiagnosticFlagsAndCommandsAreLeftOutOfTheHelp) {
    auto r = cli({"run", "--help"});
    EXPECT_NE(r.out.find("--library-version"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("--late-bound"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("--relayed"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("--forwarded-dialogs"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("--addin-process"), std::string::npos) << r.out;
    r = cli({"--help"});
    EXPECT_NE(r.out.find("compile"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("host-relay"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("addin-host"), std::string::npos) << r.out;
}

} // namespace
} // namespace orvex::app::testing
