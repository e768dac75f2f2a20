// Damaged and hostile repository files: each ends with one message naming the problem, a non-zero exit, and
// the file exactly as it was.
#include "app_test_support.hpp"

#include <sqlite3.h>

namespace orvex::app::testing {
namespace {

// Changes a copy of a repository the way a person with sqlite3 (or a fuzzer) would: each statement with
// its parameters, bound, never spliced into the text.
struct Edit {
    std::string sql;
    std::vector<std::string> params;
};

void applyEdits(const std::filesystem::path& file, const std::vector<Edit>& edits) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    for (const auto& e : edits) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, e.sql.c_str(), -1, &st, nullptr), SQLITE_OK)
            << e.sql << ": " << sqlite3_errmsg(db);
        for (std::size_t i = 0; i < e.params.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), e.params[i].c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        EXPECT_TRUE(rc == SQLITE_DONE || rc == SQLITE_ROW) << e.sql << ": " << sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

const char* kPackageId = "SELECT Package_ID FROM t_package WHERE Name = ?1";
const char* kElementId = "SELECT Object_ID FROM t_object WHERE Name = ?1 AND Object_Type = 'Class'";

struct DamageCase {
    const char* name;
    std::vector<Edit> edits;
    // `orvex repo check`: its exit code and a text its report contains.
    int checkCode;
    const char* checkSays;
    // `orvex compile FILE Tienda`: its exit code and a text its output (or error) contains.
    int compileCode;
    const char* compileSays;
};

std::vector<DamageCase> damageCases() {
    return {
        {"PackageIdZero",
         {{"UPDATE t_package SET Package_ID = 0 WHERE Name = ?1", {"Catalogo"}}},
         kExitInError,
         "package 0 (\"Catalogo\") has the id 0, which means \"no parent\"",
         2,
         "has the id 0"},
        {"PackageLoop",
         {{std::string("UPDATE t_package SET Parent_ID = (") + kPackageId + ") WHERE Name = ?2",
           {"Ventas", "Catalogo"}},
          {std::string("UPDATE t_package SET Parent_ID = (") + kPackageId + ") WHERE Name = ?2",
           {"Catalogo", "Ventas"}}},
         kExitInError,
         "(\"Catalogo\") and ",
         2,
         "are each other's parents (a loop)"},
        {"ElementParentLoop",
         {{std::string("UPDATE t_object SET ParentID = (") + kElementId + ") WHERE Name = ?2",
           {"Pedido", "Cliente"}},
          {std::string("UPDATE t_object SET ParentID = (") + kElementId + ") WHERE Name = ?2",
           {"Cliente", "Pedido"}}},
         kExitInError,
         "are each other's owners (a loop)",
         2,
         "are each other's owners (a loop)"},
        // Not damage: a model error the compiler reports, once.
        {"GeneralizationLoop",
         {{"INSERT INTO t_connector (Connector_Type, Start_Object_ID, End_Object_ID, Direction) VALUES "
           "('Generalization', (SELECT Object_ID FROM t_object WHERE Name = ?1 AND Object_Type = 'Class'), "
           "(SELECT Object_ID FROM t_object WHERE Name = ?2 AND Object_Type = 'Class'), 'Source -> "
           "Destination')",
           {"Persona", "Cliente"}}},
         0,
         "no damage found",
         kExitInError,
         "CM0019"},
        // The index on the diagrams' Package_ID is declared over Version: SQLite's quick check passes the
        // file, the full check does not, and the compilation's diagram stamp meets the damage.
        {"DamagedIndex",
         {{"PRAGMA writable_schema = ON", {}},
          {"UPDATE sqlite_master SET sql = 'CREATE INDEX \"ix_t_diagram_Package_ID\" ON t_diagram "
           "(\"Version\")' "
           "WHERE name = ?1",
           {"ix_t_diagram_Package_ID"}},
          {"PRAGMA writable_schema = OFF", {}}},
         kExitInError,
         "ix_t_diagram_Package_ID",
         2,
         "the repository file is damaged"},
    };
}

class DamagedRepositoryTest : public AppTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedRepositoryTest, EndsWithItsMessageAndLeavesTheFileAsItWas) {
    const DamageCase& c = GetParam();
    applyEdits(repo, c.edits);
    const std::string before = readAll(repo);

    auto check = cli({"repo", "check", repo.string()});
    EXPECT_EQ(check.code, c.checkCode) << check.out << check.err;
    EXPECT_NE(check.out.find(c.checkSays), std::string::npos) << check.out << check.err;
    EXPECT_EQ(readAll(repo), before);

    auto compile = cli({"compile", repo.string(), "Tienda"});
    EXPECT_EQ(compile.code, c.compileCode) << compile.out << compile.err;
    EXPECT_NE((compile.out + compile.err).find(c.compileSays), std::string::npos)
        << compile.out << compile.err;
    EXPECT_EQ(readAll(repo), before) << "the file changed";
    EXPECT_FALSE(std::filesystem::exists(repo.string() + "-journal"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedRepositoryTest, ::testing::ValuesIn(damageCases()),
                         [](const auto& caso) { return std::string(caso.param.name); });

TEST_F(AppTest, NamesOfAMillionCharactersAreShortenedInCompilerLinesAndTheFileIsUntouched) {
    const std::string largo(1000000, 'C');
    applyEdits(
        repo, {{"UPDATE t_object SET Name = ?1 WHERE Name = ?2 OR Name = ?3", {largo, "Cliente", "Pedido"}}});
    const std::string before = readAll(repo);
    auto r = cli({"compile", repo.string(), "Tienda"});
    EXPECT_EQ(r.code, kExitInError) << r.err;
    // Two classes of the same name: the message names it once, shortened.
    EXPECT_NE(r.out.find("error CM0016: Existen 2 clases con el mismo nombre: " + std::string(200, 'C') +
                         "\xE2\x80\xA6(+999800 bytes)"),
              std::string::npos)
        << r.out.substr(0, 2000);
    for (const auto& line : lines(r.out))
        EXPECT_LT(line.size(), 1000u);
    EXPECT_EQ(readAll(repo), before);
}

TEST_F(AppTest, RepoCheckReportsASoundFile) {
    auto r = cli({"repo", "check", repo.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              repo.string() + ": no damage found (pages, indexes, tables, package and element tree)\n");
}

TEST_F(AppTest, RepoCheckRefusesWhatIsNotARepository) {
    const auto text = writeFile(dir / "notes.txt", "hello");
    for (const auto& [path, says] : std::vector<std::pair<std::string, std::string>>{
             {(dir / "missing.qeax").string(), "no repository file"},
             {text.string(), "not a SQLite database"},
             {"/dev/zero", "not a regular file"}}) {
        auto r = cli({"repo", "check", path});
        EXPECT_EQ(r.code, 2) << path;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace orvex::app::testing
