// Where a run installs the add-in: --server registers its server under a path (help pages and language
// modules beside it), --registry names the registry file instead of the per-user one.
#include "addin/controller/registro.hpp"
#include "app_test_support.hpp"
#include "platform/com/registry.hpp"
#include "platform/help/language_module.hpp"

namespace orvex::app::testing {
namespace {

// Each test runs the program in this process, so any language module path or registry override
// that a run or a helper sets must be undone before the next test starts.
class Installation : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // This is saved so that TearDown can put it back if a --server run left the language
        // module path pointing at the server's folder.
        before = help::modulePath();
    }
    void TearDown() override {
        help::setModulePath(before);
        // This clears any registry override still in place, so the next test starts on the default
        // registry.
        com::setRegistry(nullptr);
    }
    // The server path a registry file names, as the add-in reads it.
    static std::optional<std::string> registeredServer(const std::filesystem::path& file) {
        // The override must be set before ubicarServidor reads it. It is removed right after, so
        // the program's next run chooses its own registry again.
        com::setRegistry(std::make_shared<com::FileRegistry>(file));
        auto where = addin::ubicarServidor();
        com::setRegistry(nullptr);
        return where.ruta;
    }
    std::filesystem::path before;
};

TEST_F(Installation, AServerFolderGivesTheHelpPagesAndTheLanguageModuleBesideIt) {
    const auto server = dir / "servidor.v2";
    // The help here is a folder named like the help file, with one page in it. The run reports the
    // page by its path within that folder.
    std::filesystem::create_directories(server / "Orvex.chm");
    writeFile(server / "Orvex.chm" / "mensajesdecompilación.htm",
              "<html><body><h1>Mensajes</h1></body></html>\n");
    // This language module has a single entry, the translated compile-end message. The test can
    // then tell that the module beside the server is the one that was loaded.
    writeFile(server / "Orvex_Addin.ENU", "# English\nFin_Compilacion_1=End of the compile of <\n");
    auto r = run(std::string(kCompileTienda) + "panel help\n", {"--json", "--server", server.string()});
    ASSERT_EQ(r.code, 0) << r.out << r.err;

    const auto helps = jsonEvents(r.out, "help");
    ASSERT_EQ(helps.size(), 1u);
    EXPECT_EQ(helps[0]["file"], "Orvex.chm");
    EXPECT_EQ(helps[0]["page"], "Orvex.chm/mensajesdecompilación.htm");
    // This passes when any message starts with the translated text. rfind at position 0 is a
    // prefix test, and the model name follows the trailing '<' of the module's text.
    bool translated = false;
    for (const auto& m : jsonEvents(r.out, "message"))
        translated =
            translated || m["text"].get<std::string>().rfind("End of the compile of <Tienda>", 0) == 0;
    EXPECT_TRUE(translated) << r.out;

    // Registered as its setup would: the folder stands for the server file in it.
    EXPECT_EQ(registeredServer(dir / "registry"), (server / "Orvex_Addin.dll").string());
    // The next run in this process is served from the program's folder again.
    EXPECT_EQ(help::modulePath(), before);
}

// In the first case the folder does not exist and the path is stored unchanged. In the second, a
// relative path is resolved against the current directory and its '.' segment is dropped.
TEST_F(Installation, AServerPathNeedNotExistAndARelativeOneIsMadeAbsolute) {
    struct Case {
        std::string written;
        std::filesystem::path registered;
    };
    const std::vector<Case> cases = {
        {(dir / "nada" / "Orvex_Addin.dll").string(), dir / "nada" / "Orvex_Addin.dll"},
        {"otra/./Orvex_Addin.dll", std::filesystem::current_path() / "otra" / "Orvex_Addin.dll"},
    };
    for (const auto& c : cases) {
        auto r = run(std::string(kCompileTienda) + "panel help\n", {"--server", c.written});
        EXPECT_EQ(r.code, 0) << c.written << r.out << r.err;
        // The server folder holds no help, so the help gesture still succeeds but reports that
        // there is no page.
        EXPECT_NE(r.out.find("  help Orvex.chm::/mensajesdecompilación.htm (no page)\n"), std::string::npos)
            << r.out;
        // Each case registers into the same file, so this reads what the latest run wrote.
        EXPECT_EQ(registeredServer(dir / "registry"), c.registered.string()) << c.written;
    }
}

TEST_F(Installation, ARegistryFileIsUsedInsteadOfThePerUserOne) {
    const auto mine = dir / "mi.registro";
    // Only the first run names a server; the second run omits --server.
    auto r = run("panel help\n", {"--registry", mine.string(), "--server", (dir / "s" / "x.dll").string()});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(registeredServer(mine), (dir / "s" / "x.dll").string());
    // While --registry is in use, the default registry file under the test folder must not be
    // created.
    EXPECT_FALSE(std::filesystem::exists(dir / "registry"));

    // Used again: the file is read, kept, and the server registered anew.
    r = run("panel help\n", {"--registry", mine.string()});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    // Without --server, the run registers the path that help::modulePath gives as the server.
    EXPECT_EQ(registeredServer(mine), (help::modulePath()).string());
    EXPECT_FALSE(std::filesystem::exists(dir / "registry"));
}

// Every case must end with kExitRefused, give its reason on stderr only and print nothing on
// stdout.
TEST_F(Installation, UnusableOptionsAreRefusedBeforeTheRepositoryIsTouched) {
    const auto corrupt = writeFile(dir / "corrupto.reg", "not a registry\n");
    std::filesystem::create_directories(dir / "carpeta");
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    // The cases cover an empty server path, a registry file with a bad first line, a folder where
    // the file should be, and a file whose parent folder is missing.
    const std::vector<Case> cases = {
        {{"--server", ""}, "orvex: --server needs the path of the add-in's server, not an empty text\n"},
        {{"--registry", corrupt.string()},
         "orvex: --registry \"" + corrupt.string() + "\" cannot be used: registry file " + corrupt.string() +
             " is corrupt (line 1): the first line is not \"orvex-registry 1\"\n"},
        {{"--registry", (dir / "carpeta").string()},
         "orvex: --registry \"" + (dir / "carpeta").string() +
             "\" is not a regular file (a folder, device, pipe or socket)\n"},
        {{"--registry", (dir / "no" / "r.reg").string()},
         "orvex: --registry \"" + (dir / "no" / "r.reg").string() + "\": no folder \"" +
             (dir / "no").string() + "\" to keep the registry in\n"},
    };
    // This snapshot of the repository's bytes is compared after all the cases, to show that no
    // refused run changed it.
    const std::string repoBefore = readAll(repo);
    for (const auto& c : cases) {
        auto r = run(kCompileTienda, c.options);
        EXPECT_EQ(r.code, kExitRefused) << c.options[1];
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(readAll(repo), repoBefore);
    // The refused corrupt registry is left as it was and not rewritten.
    EXPECT_EQ(readAll(corrupt), "not a registry\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "registry"));
}

} // namespace
} // namespace orvex::app::testing
