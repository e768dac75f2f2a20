#pragma once
// Running the orvex command line in-process on fresh repository files.
#include "cli.hpp"
#include "support/paths.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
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

// A temporary directory with the example shop imported as t.qeax, and the add-in's registry kept there.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvex::test::freshTempDir();
        ::setenv("ORVEX_REGISTRY", (dir / "registry").c_str(), 1);
        repo = dir / "t.qeax";
        auto r =
            cli({"repo", "import", (orvex::test::sourceDir() / "examples/tienda/tienda.orvex").string(),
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

} // namespace orvex::app::testing
