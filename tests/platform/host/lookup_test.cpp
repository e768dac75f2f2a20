// Lookups at scale: a created file indexes the columns items are found by, an opened file keeps its own
// layout, and reused prepared statements behave like fresh ones.
#include "host_test_util.hpp"
#include "platform/host/sqlite_db.hpp"
#include "support/paths.hpp"

#include <gtest/gtest.h>

namespace orvex::host {
namespace {

namespace fs = std::filesystem;
using testutil::Peek;

// The first column of the index on table(column) that leads with that column, or "" when there is none.
std::string leadingIndex(Peek& peek, const std::string& table, const std::string& column) {
    return peek.text(
        "SELECT il.name FROM pragma_index_list('" + table +
        "') AS il WHERE (SELECT ii.name FROM pragma_index_info(il.name) AS ii WHERE ii.seqno = 0) "
        "= '" +
        column + "' COLLATE NOCASE");
}

TEST(CreatedIndexesTest, ACreatedFileIndexesEveryLookupColumn) {
    const fs::path file = orvex::test::freshTempDir() / "nuevo.qea";
    Repository::create(file)->close();
    Peek peek(file);
    const std::pair<const char*, const char*> expected[] = {
        {"t_package", "Parent_ID"},         {"t_object", "Package_ID"},
        {"t_object", "ParentID"},           {"t_attribute", "Object_ID"},
        {"t_connector", "Start_Object_ID"}, {"t_connector", "End_Object_ID"},
        {"t_diagram", "Package_ID"},        {"t_diagramobjects", "Diagram_ID"},
        {"t_diagramlinks", "DiagramID"},    {"t_diagramobjects", "Object_ID"},
        {"t_diagramlinks", "ConnectorID"},
    };
    for (const auto& [table, column] : expected)
        EXPECT_NE(leadingIndex(peek, table, column), "") << table << "(" << column << ") has no index";
    // Indexes only: the tables keep their columns, in the host's order.
    EXPECT_EQ(peek.text("SELECT group_concat(name, ',') FROM pragma_table_info('t_diagramlinks')"),
              "DiagramID,ConnectorID,Geometry,Style,Hidden,Path,Instance_ID");
}

TEST(CreatedIndexesTest, AnOpenedFileWithoutIndexesIsGivenNone) {
    const fs::path file = orvex::test::freshTempDir() / "ajeno.qea";
    std::int32_t clsId = 0;
    {
        RepositoryBuilder b(file);
        clsId = b.addClass(b.addPackage("Modelo"), "Cliente");
        b.repository()->close();
    }
    {
        // As the host's own files are: primary keys only.
        Database raw = Database::open(file.string(), Database::Mode::ReadWrite);
        for (const auto& row :
             raw.rows("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
            raw.exec("DROP INDEX \"" + sqlText(row[0]) + "\"");
    }
    auto repo = Repository::open(file);
    auto cls = repo->GetElementByID(clsId);
    auto attr = com::queryInterface<ea::IDualAttribute>(cls->Attributes()->AddNew("nombre", "string"));
    ASSERT_NE(attr, nullptr);
    attr->Update();
    repo->close();
    Peek peek(file);
    EXPECT_EQ(peek.count("sqlite_master", "type = 'index' AND sql IS NOT NULL"), 0);
    EXPECT_EQ(peek.count("t_attribute", "Name = 'nombre'"), 1);
}

TEST(StatementCacheTest, TheSameTextRunsNestedAndAgainWithFreshBindings) {
    Database db = Database::open(":memory:", Database::Mode::Create);
    db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)");
    for (const char* name : {"a", "b", "c"})
        db.run("INSERT INTO t (name) VALUES (?)", {std::string(name)});
    const std::string sql = "SELECT name FROM t WHERE id >= ? ORDER BY id";
    Statement outer = db.prepare(sql);
    outer.bind(1, std::int64_t{2});
    ASSERT_TRUE(outer.step());
    EXPECT_EQ(outer.columnText(0), "b");
    // The cached statement is busy: the nested use gets its own and both keep their place.
    EXPECT_EQ(db.rows(sql, {std::int64_t{1}}).size(), 3u);
    ASSERT_TRUE(outer.step());
    EXPECT_EQ(outer.columnText(0), "c");
    EXPECT_FALSE(outer.step());
    outer = Statement();
    // Reused: starts from the first row, the old binding gone (NULL matches nothing).
    Statement again = db.prepare(sql);
    EXPECT_FALSE(again.step());
    again = Statement();
    EXPECT_EQ(db.rows(sql, {std::int64_t{3}}).size(), 1u);
}

TEST(StatementCacheTest, ClosingWhileAStatementIsHeldIsSafe) {
    Database db = Database::open(":memory:", Database::Mode::Create);
    db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY)");
    db.run("INSERT INTO t DEFAULT VALUES");
    Statement held = db.prepare("SELECT id FROM t");
    ASSERT_TRUE(held.step());
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_THROW(db.prepare("SELECT id FROM t"), ea::HostError);
    held = Statement(); // finalizes the statement the closed connection left to it
}

TEST(StatementCacheTest, RowsReadByNameWhateverTheColumnOrder) {
    auto repo = Repository::createInMemory();
    RepositoryBuilder b(repo);
    const std::int32_t cls = b.addClass(b.addPackage("Modelo"), "Pedido", {.notes = "n"});
    // Read twice through the same cached statement: the name order is kept with the statement.
    for (int i = 0; i < 2; ++i) {
        auto e = repo->GetElementByID(cls);
        EXPECT_EQ(e->Name(), "Pedido");
        EXPECT_EQ(e->Notes(), "n");
        EXPECT_EQ(e->Type(), "Class");
    }
}

} // namespace
} // namespace orvex::host
