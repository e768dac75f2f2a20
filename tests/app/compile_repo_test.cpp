// `orvex compile` and `orvex repo`.
#include "app_test_support.hpp"
#include "platform/host/fixture.hpp"

namespace orvex::app::testing {
namespace {

TEST_F(AppTest, CompileTheExample) {
    auto r = cli({"compile", repo.string(), "Tienda"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Each diagnostic at the most specific place, from the top with the host id: the connector the two
    // warnings are about, the model for the rest.
    EXPECT_EQ(
        lines(r.out),
        (std::vector<std::string>{
            "Tienda [#1]: info CM0001: Inicio de compilación de <Tienda>",
            "Tienda/Ventas/Pedido -> Tienda/Ventas/Factura [#10]: warning CM0012: La navegabilidad de la "
            "relación "
            "entre las clases <Pedido> y <Factura>, no ha sido especificada. Se asume bidireccional.",
            "Tienda/Ventas/Pedido -> Tienda/Ventas/Factura [#10]: warning CM0015: La relación entre las "
            "clases: "
            "<Pedido> y <Factura>, no tiene nombre.",
            "Tienda [#1]: info CM0002: Fin de compilación de: <Tienda>. Total Errores: 0. Total Avisos: 2",
            "model Tienda: COMPILADO (0 errors, 2 warnings)",
            "stamped 3 diagrams in " + repo.string(),
        }));
}

// A model with one class named by the empty string and three B -> C associations, only the first
// of them named; the compiler has to tell these apart by id rather than by name or text.
TEST_F(AppTest, CompilerLinesTellIdenticalTextsAndUnnamedElementsApart) {
    const auto file = dir / "m.qeax";
    // The import must succeed first, or the compile below would fail for a reason other than the
    // model's content.
    ASSERT_EQ(cli({"repo", "import",
                   writeFile(dir / "m.orvex", "package M\n"
                                              "  class \"\" @sin\n"
                                              "  class B\n    attr b: string\n"
                                              "  class C\n    attr c: string\n"
                                              "  association B -> C name=a1 direction=\"Bi-Directional\" "
                                              "source(role=b card=1) target(role=c card=1)\n"
                                              "  association B -> C direction=\"Bi-Directional\" "
                                              "source(role=b2 card=1) target(role=c2 card=1)\n"
                                              "  association B -> C direction=\"Bi-Directional\" "
                                              "source(role=b3 card=1) target(role=c3 card=1)\n")
                       .string(),
                   file.string()})
                  .code,
              0);
    auto r = cli({"compile", file.string(), "M"});
    // The unnamed class is an error (CM0024), not a warning, so the exit is kExitInError even
    // though the associations only warn.
    EXPECT_EQ(r.code, kExitInError) << r.out << r.err;
    // The class without a name is found by its id.
    EXPECT_NE(r.out.find("M/ [#1]: error CM0024: La clase no tiene nombre especificado.\n"),
              std::string::npos)
        << r.out;
    // The two unnamed associations give the same text, told apart by their ids.
    const std::string text = ": warning CM0015: La relación entre las clases: <B> y <C>, no tiene nombre.\n";
    // The two unnamed associations produce identical text and differ only in the bracketed id, so
    // both searches are needed to show that neither line replaced the other; the named association
    // a1 gives no CM0015.
    EXPECT_NE(r.out.find("M/B -> M/C [#2]" + text), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("M/B -> M/C [#3]" + text), std::string::npos) << r.out;
}

TEST_F(AppTest, ColourOnlyWhenAskedOrOnATerminal) {
    const auto broken = dir / "broken.qeax";
    ASSERT_EQ(cli({"repo", "import",
                   writeFile(dir / "b.orvex", "package M\n  class A\n    attr x: entero\n").string(),
                   broken.string()})
                  .code,
              0);
    // ANSI bold red around the word error, then a reset; the search also requires the code CM0004
    // right after it, so it matches the colouring of a diagnostic's severity.
    const std::string red = "\x1b[1;31merror\x1b[0m CM0004";
    // The tests' output is no terminal: auto means no colour; always colours even with NO_COLOR set.
    ::setenv("NO_COLOR", "1", 1);
    EXPECT_NE(cli({"compile", broken.string(), "M", "--color", "always"}).out.find(red), std::string::npos);
    ::unsetenv("NO_COLOR");
    for (const char* mode : {"auto", "never"}) {
        const auto r = cli({"compile", broken.string(), "M", "--color", mode});
        // Not a single escape byte anywhere, yet the plain severity and code below must still be
        // present.
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << mode;
        EXPECT_NE(r.out.find("error CM0004"), std::string::npos) << mode;
    }
    // A mode outside always, auto and never is refused before compiling, with kExitRefused.
    EXPECT_EQ(cli({"compile", broken.string(), "M", "--color", "sometimes"}).code, kExitRefused);
}

TEST_F(AppTest, CompileOptionsGoThroughTheOptionsDialog) {
    // false and 0 are both accepted spellings for turning an option off, matching the "true,
    // false, 1 or 0" rule checked in CompileErrorsAndBadArguments; --json turns the transcript
    // into one JSON object per line, so the dialog event can be matched as an exact literal.
    auto r = cli({"compile", repo.string(), "Tienda", "--name", "Shop", "--option", "asoc_sin_nombre=false",
                  "--option", "Navegabilidad_Faltante=0", "--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Both warnings are gone, and the options dialog was used to turn them off.
    EXPECT_EQ(r.out.find("CM0012"), std::string::npos);
    EXPECT_EQ(r.out.find("CM0015"), std::string::npos);
    EXPECT_NE(
        r.out.find(
            R"({"event":"dialog","caption":"Opciones Compilación","form":"Topciones_Compilador","state":"closed","result":"Ok"})"),
        std::string::npos)
        << r.out;
    // --name replaces the model name that the compiler reports, so Shop appears where Tienda
    // would.
    EXPECT_NE(r.out.find("Inicio de compilación de <Shop>"), std::string::npos);
}

// Recompiling, from the panel or from the host's menu, stamps each diagram of the model once.
TEST_F(AppTest, RecompilingReloadsEachDiagramOnce) {
    // The two ways of reaching the recompile dialog: the panel's command and the host's tree-view
    // menu on the selected package.
    for (const std::string recompilar : {"panel recompile Tienda\n", "select package Tienda\n"
                                                                     "menu TreeView Orvexia Compilación "
                                                                     "Recompilar...\n"}) {
        SCOPED_TRACE(recompilar);
        auto r = run(std::string(kCompileTienda) + recompilar +
                     "type nombreModelo Tienda\n"
                     "click Compilar\n"
                     "show diagram Tienda/Catalogo/Catalogo\n");
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        // rfind, not find: kCompileTienda already types the same line, so only the text after the
        // last occurrence belongs to the recompilation.
        const std::size_t desde = r.out.rfind("> type nombreModelo Tienda\n");
        ASSERT_NE(desde, std::string::npos) << r.out;
        const std::string despues = r.out.substr(desde);
        for (const std::string diagrama : {"#1 \"Tienda/Catalogo/Catalogo\"", "#2 \"Tienda/Ventas/Ventas\"",
                                           "#3 \"Tienda/Ejecucion/Objetos\""}) {
            const std::string recarga = "  host ReloadDiagram " + diagrama + "\n";
            // Found once, and then not found again from one past that position, so each of the
            // three diagrams is reloaded exactly once.
            const std::size_t primera = despues.find(recarga);
            EXPECT_NE(primera, std::string::npos) << diagrama << "\n" << despues;
            EXPECT_EQ(despues.find(recarga, primera + 1), std::string::npos) << diagrama << "\n" << despues;
        }
        // The stamp is the new version's.
        EXPECT_NE(despues.find("version \"NO VALIDADO, Versión: 2\""), std::string::npos) << despues;
    }
}

TEST_F(AppTest, CompileErrorsAndBadArguments) {
    const auto broken = dir / "broken.qeax";
    ASSERT_EQ(cli({"repo", "import",
                   writeFile(dir / "broken.orvex", "package M\n  class A\n    attr x: entero\n").string(),
                   broken.string()})
                  .code,
              0);
    // entero is no known type, so the attribute is an error and the model is reported as ERRONEO
    // with kExitInError.
    auto r = cli({"compile", broken.string(), "M"});
    EXPECT_EQ(r.code, kExitInError);
    EXPECT_NE(r.out.find("M/A [#1]: error CM0004: El atributo: <x>, contiene un tipo desconocido: entero\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("model M: ERRONEO (1 error, 0 warnings)\n"), std::string::npos) << r.out;

    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Each case pairs a command with its exact, whole stderr, so any extra line or wording change
    // fails.
    const std::vector<Case> cases = {
        {{"compile", repo.string(), "Tienda/Nada"},
         "orvex: no package \"Tienda/Nada\" in \"" + repo.string() + "\"\n"},
        {{"compile", repo.string(), "Tienda", "--option", "multi_pre=2..3"},
         "orvex: the option multi_pre takes one of 0..1, 1, 0..*, 1..*, not \"2..3\"\n"},
        {{"compile", repo.string(), "Tienda", "--option", "asoc_sin_nombre"},
         "orvex: a compiler option is written KEY=VALUE, not \"asoc_sin_nombre\"\n"},
        {{"compile", repo.string(), "Tienda", "--option", "multi_faltante=quizas"},
         "orvex: the option multi_faltante takes true, false, 1 or 0, not \"quizas\"\n"},
        {{"compile", repo.string(), "Tienda", "--option", "multi_faltante=yes"},
         "orvex: the option multi_faltante takes true, false, 1 or 0, not \"yes\"\n"},
    };
    // The snapshot is taken before the bad commands, so any write by them, even one that still
    // fails, would show.
    const std::string before = readAll(repo);
    for (const auto& c : cases) {
        auto bad = cli(c.args);
        // Argument and option mistakes all exit with 2, unlike a model with errors, which exits
        // with kExitInError.
        EXPECT_EQ(bad.code, 2);
        EXPECT_EQ(bad.err, c.err);
    }
    EXPECT_EQ(readAll(repo), before);
}

TEST_F(AppTest, RepoNewImportExport) {
    // Export gives the fixture text; importing that gives the same export again.
    auto exported = cli({"repo", "export", repo.string()});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_NE(exported.out.find("class EstadoProducto"), std::string::npos);
    const auto fixture = dir / "again.orvex";
    // Given an output path, export writes to the file the same text it prints.
    ASSERT_EQ(cli({"repo", "export", repo.string(), fixture.string()}).code, 0);
    EXPECT_EQ(readAll(fixture), exported.out);
    ASSERT_EQ(cli({"repo", "import", fixture.string(), (dir / "again.qeax").string()}).code, 0);
    // Importing the export and exporting again gives identical text, so the fixture format
    // round-trips.
    EXPECT_EQ(cli({"repo", "export", (dir / "again.qeax").string()}).out, exported.out);

    // An existing file is never replaced.
    const std::string before = readAll(repo);
    auto r = cli({"repo", "import", fixture.string(), repo.string()});
    // Importing into an existing file is refused with 2, and repo new is refused the same way
    // below.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "orvex: \"" + repo.string() + "\" already exists; a repository is only made as a new file\n");
    EXPECT_EQ(cli({"repo", "new", repo.string()}).code, 2);
    EXPECT_EQ(readAll(repo), before);

    // A malformed fixture names its line, and leaves no file behind.
    r = cli({"repo", "import", writeFile(dir / "bad.orvex", "package M\n  klass A\n").string(),
             (dir / "bad.qeax").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("bad.orvex:2:"), std::string::npos) << r.err;
    // A failed import leaves no partial repository behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.qeax"));

    // Every problem is reported, one line each in line order, whether the line is malformed or names
    // nothing; with --force the existing file is left as it was.
    const std::string many = writeFile(dir / "many.orvex", "package M\n"
                                                           "  class A\n"
                                                           "  association A -> Nada\n"
                                                           "  klass B\n"
                                                           "\n"
                                                           "  class C\n"
                                                           "    attr x\n"
                                                           "   attr y\n")
                                 .string();
    // --force does not make a failing import replace the existing file; the contents are compared
    // after the error report.
    r = cli({"repo", "import", many, repo.string(), "--force"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, many + ":3:3: error: no element 'Nada' at the target (from 'M')\n" + many +
                         ":4:3: error: unknown keyword 'klass' (did you mean \"class\"?)\n" + many +
                         ":8:4: error: the indentation does not match any enclosing line\n");
    EXPECT_EQ(readAll(repo), before);

    // Past the limit the rest is counted, as for scripts.
    std::string text = "package M\n";
    // 30 bad lines, more than the 20-error limit.
    for (int i = 0; i < 30; ++i)
        text += "  klass A\n";
    const std::string tooMany = writeFile(dir / "toomany.orvex", text).string();
    r = cli({"repo", "import", tooMany, (dir / "toomany.qeax").string()});
    EXPECT_EQ(r.code, 2);
    const auto errs = lines(r.err);
    ASSERT_EQ(errs.size(), 21u) << r.err;
    EXPECT_EQ(errs[0], tooMany + ":2:3: error: unknown keyword 'klass' (did you mean \"class\"?)");
    EXPECT_EQ(errs[19], tooMany + ":21:3: error: unknown keyword 'klass' (did you mean \"class\"?)");
    EXPECT_EQ(errs[20], tooMany + ": error: more than 20 errors; stopped there");
    // Even when the import stops at the limit, no file is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "toomany.qeax"));

    // A new repository is empty and usable.
    ASSERT_EQ(cli({"repo", "new", (dir / "empty.qeax").string()}).code, 0);
    auto empty = cli({"repo", "export", (dir / "empty.qeax").string()});
    EXPECT_EQ(empty.code, 0);
    // An empty repository exports without any package line.
    EXPECT_EQ(empty.out.find("package"), std::string::npos) << empty.out;
}

TEST(Cli, UsageMistakesAreOneLine) {
    // No arguments, an unknown command, run with one path only, and repo without a subcommand.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {"fly"}, {"run", "only-one"}, {"repo"}}) {
        auto r = cli(args);
        EXPECT_EQ(r.code, 2);
        // Each mistake is reported in exactly one line on stderr, with exit code 2.
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    }
    auto help = cli({"--help"});
    // --help is no mistake: it exits with 0 and lists the commands, compile among them.
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("compile"), std::string::npos);
}

} // namespace
} // namespace orvex::app::testing
