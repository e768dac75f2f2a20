#pragma once
// Running the orvex command line in-process on fresh repository files.
#include "cli.hpp"
#include "support/paths.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::app::testing {

struct CliResult {
    int code = -1;
    std::string out;
    std::string err;
};

inline CliResult cli(const std::vector<std::string>& args, const std::string& input = "") {
    std::ostringstream out, err;
    std::istringstream in(input);
    CliResult r;
    r.code = runCommandLine(args, out, err, in);
    r.out = out.str();
    r.err = err.str();
    return r;
}

inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline std::filesystem::path writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
    return p;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The events of one kind in a JSON Lines transcript, in order.
inline std::vector<nlohmann::ordered_json> jsonEvents(const std::string& out, const std::string& kind) {
    std::vector<nlohmann::ordered_json> found;
    for (const auto& l : lines(out)) {
        auto ev = nlohmann::ordered_json::parse(l);
        if (ev["event"] == kind) found.push_back(ev);
    }
    return found;
}

// A temporary directory with the example shop imported as t.qeax, and the add-in's registry kept there.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvex::test::freshTempDir();
        ::setenv("ORVEX_REGISTRY", (dir / "registry").c_str(), 1);
        repo = dir / "t.qeax";
        auto r = cli({"repo", "import", (orvex::test::sourceDir() / "examples/tienda/tienda.orvex").string(),
                      repo.string()});
        ASSERT_EQ(r.code, 0) << r.err;
    }
    CliResult run(const std::string& script, std::vector<std::string> options = {}) {
        const auto file = writeFile(dir / "s.orvexs", script);
        std::vector<std::string> args = {"run"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(repo.string());
        args.push_back(file.string());
        return cli(args);
    }
    std::filesystem::path dir;
    std::filesystem::path repo;
};

// The gestures that compile the example's root package as model Tienda.
inline const char* kCompileTienda = "select package Tienda\n"
                                    "menu TreeView Orvexia Compilación \"Nueva Compilacion...\"\n"
                                    "type nombreModelo Tienda\n"
                                    "click Compilar\n";

// After kCompileTienda: a new space Espacio1 in package Ejecucion on its diagram Objetos, started.
inline const char* kIniciarEspacio1 = "menu TreeView Orvexia Ejecución Iniciar...\n"
                                      "click Nuevo...\n"
                                      "type NombreEspacio Espacio1\n"
                                      "click ...\n"
                                      "node tvPackages Ejecucion\n"
                                      "click OK\n"
                                      "choose diagramas Objetos\n"
                                      "click Aceptar\n"
                                      "click Ejecutar\n";

// In the running space: a category, then a product, which needs one: the activity log stays open.
inline const char* kProductoSinCategoria = "panel instantiate Categoria in Tienda\n"
                                           "panel instantiate Producto in Tienda\n";
// From that activity log: the product linked to the category through the diagnosis, and committed.
inline const char* kProductoEnlazado = "row ObjetosAfectados 1\n"
                                       "click Diagnosticar...\n"
                                       "choose Seleccionar: \"Crear Enlace(s) Faltante(s)\"\n"
                                       "click Solucionar...\n"
                                       "checkrow Enlaces 1\n"
                                       "click Resolver\n"
                                       "click Cerrar\n"
                                       "click Actualizar\n";
// After kProductoEnlazado: the product's code edited to a text that is no number, which leaves the activity
// log open; its diagnosis opens the dialog that modifies inconsistent attributes.
inline const char* kCodigoMalFormado = "panel rightclick object Producto2 in Espacio1 of Tienda\n"
                                       "popup Atributos\n"
                                       "cell Propiedades \"codigo (int )\" doce\n"
                                       "click Guardar\n"
                                       "row ObjetosAfectados 1\n"
                                       "click Diagnosticar...\n"
                                       "choose Seleccionar: \"Modificar Atributo(s)\"\n"
                                       "click Solucionar...\n";

} // namespace orvex::app::testing
