// Reading a project file the host itself wrote (a temporary copy; the original is never opened), and
// adding to it without disturbing anything else.
#include "host_test_util.hpp"
#include "platform/host/fixture.hpp"
#include "support/paths.hpp"

#include <gtest/gtest.h>

namespace orvex::host {
namespace {

namespace fs = std::filesystem;
using testutil::at;

// Every row of every table except the ones named, as text, to compare before and after.
std::string dumpTables(const fs::path& file, const std::set<std::string>& except) {
    // Opens the file read-only, so taking a dump can never change it. Tables are listed by name,
    // so two dumps of the same file line up table by table and can be compared as plain strings.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    std::string out;
    for (const auto& t : tables) {
        // A named table is left out completely, header included. A table that gains rows then
        // cannot make the comparison of the remaining tables fail.
        if (except.count(t) != 0) continue;
        out += "== " + t + "\n";
        // The table name is quoted as an identifier. Rows come out in rowid order, so rows that
        // already existed keep their place in the text.
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + t + "\" ORDER BY rowid").c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // Every value is read as text. NULL is written as <null>, so it never looks like
                // empty text. Each value is followed by '|'; for example, the row (1, NULL, 'a')
                // becomes "1|<null>|a|".
                const unsigned char* v = sqlite3_column_text(st, i);
                out += v != nullptr ? reinterpret_cast<const char*>(v) : "<null>";
                out += '|';
            }
            out += '\n';
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Each test gets its own writable copy of the host's sample file in a fresh temporary directory.
// TearDown then compares the original with the bytes read in SetUp.
class HostSampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto shared = orvex::test::sharedDir();
        // Skipping here leaves original empty, so TearDown makes no comparison when the shared
        // documents are absent.
        if (!shared) GTEST_SKIP() << "the shared documents (host-samples) are not beside the project";
        original = *shared / "host-samples" / "gitsqliteqeax-model.qeax";
        if (!fs::exists(original)) GTEST_SKIP() << "no host sample at " << original;
        // Read before the copy is made; this is the baseline TearDown checks the original against
        // after the test has run.
        originalBytes = testutil::readBytes(original);
        copy = orvex::test::freshTempDir() / "model.qeax";
        fs::copy_file(original, copy);
        // The copy gets owner read and write, whatever permissions it arrived with, so tests that
        // add to it can write.
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
    }
    void TearDown() override {
        // original is empty only when SetUp skipped before setting it.
        if (!original.empty()) {
            EXPECT_EQ(testutil::readBytes(original), originalBytes) << "the original was changed";
        }
    }
    fs::path original, copy;
    std::string originalBytes;
};

// Each table's column list is rendered as "name type notnull default pk", with '-' where there is
// no default, joined by ", ". The result for a newly created file must equal the result for the
// host's own file; a mismatch reports the table name.
TEST_F(HostSampleTest, ANewFileHasTheHostsColumnsTypesAndDefaults) {
    const fs::path fresh = orvex::test::freshTempDir() / "new.qea";
    // Closed before Peek opens the file, so the schema is complete on disk when it is read.
    Repository::create(fresh)->close();
    auto columns = [](const fs::path& file, const std::string& table) {
        testutil::Peek peek(file);
        return peek.text("SELECT group_concat(name || ' ' || type || ' ' || \"notnull\" || ' ' || "
                         "IFNULL(dflt_value, '-') || ' ' || pk, ', ') FROM pragma_table_info('" +
                         table + "')");
    };
    for (const char* t : {"t_package", "t_object", "t_attribute", "t_connector", "t_diagram",
                          "t_diagramobjects", "t_diagramlinks", "t_xref"})
        EXPECT_EQ(columns(fresh, t), columns(copy, t)) << t;
}

TEST_F(HostSampleTest, ReadsPackagesElementsAndAttributes) {
    // The sample's first model has a long name of the host's own; it is read from its row (package 9).
    const std::string firstModel =
        testutil::Peek(copy).text("SELECT Name FROM t_package WHERE Package_ID = 9");
    ASSERT_FALSE(firstModel.empty());
    auto repo = Repository::open(copy);
    // Models lists the top-level packages, and the expected order is the order they are read in.
    EXPECT_EQ(testutil::names<ea::IDualPackage>(repo->Models(), [](ea::IDualPackage& p) { return p.Name(); }),
              (std::vector<std::string>{firstModel, "SaltModel", "Documentation", "Model"}));
    auto model = repo->GetPackageByID(1);
    EXPECT_EQ(
        testutil::names<ea::IDualPackage>(model->Packages(), [](ea::IDualPackage& p) { return p.Name(); }),
        (std::vector<std::string>{"Requirements", "Use Cases", "SystemArchitecture"}));
    // The path joins package names with '/', starting from a model.
    auto arch = repo->findPackage("Model/SystemArchitecture");
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch->PackageID(), 165);
    EXPECT_EQ(arch->ParentID(), 1);
    auto elements = arch->Elements();
    // Elements nested inside other elements of this package count toward the 25. The package's own
    // row in t_object does not.
    EXPECT_EQ(elements->Count(), 25) << "nested parts included, the package's own row not";
    auto first = at<ea::IDualElement>(elements, 0);
    EXPECT_EQ(first->Name(), "TrafficLightSystem_modified by Philipp");
    EXPECT_EQ(first->Type(), "Class");
    EXPECT_EQ(first->Stereotype(), "block");
    // Index 2 is a part nested under element 923, not directly under the package.
    auto part = at<ea::IDualElement>(elements, 2);
    EXPECT_EQ(part->Type(), "Part");
    EXPECT_EQ(part->ParentID(), 923);
    // Element 1507's attributes are checked as "Name:Type", in collection order.
    auto attrs = repo->GetElementByID(1507)->Attributes();
    EXPECT_EQ(testutil::names<ea::IDualAttribute>(
                  attrs, [](ea::IDualAttribute& a) { return a.Name() + ":" + a.Type(); }),
              (std::vector<std::string>{"Target:String", "DependencyClass:String", "Name:String",
                                        "Source:String", "VersionConstraint:String"}));
}

// Connector 362 is a strong aggregation from 924 to 923. The aggregation kind, 2, is read from the
// supplier end; the client end reads 0.
TEST_F(HostSampleTest, ReadsConnectorsWithBothEnds) {
    auto repo = Repository::open(copy);
    auto comp = repo->GetConnectorByID(362);
    EXPECT_EQ(comp->Type(), "Aggregation");
    EXPECT_EQ(comp->Subtype(), "Strong");
    EXPECT_EQ(comp->Direction(), "Source -> Destination");
    EXPECT_EQ(comp->ClientID(), 924);
    EXPECT_EQ(comp->SupplierID(), 923);
    EXPECT_EQ(comp->ClientEnd()->Aggregation(), 0);
    EXPECT_EQ(comp->SupplierEnd()->Aggregation(), 2) << "stored on the end of the whole";
    auto named = repo->GetConnectorByID(364);
    EXPECT_EQ(named->ClientEnd()->Role(), "green");
    // Empty role and cardinality columns read as "".
    EXPECT_EQ(named->SupplierEnd()->Role(), "");
    EXPECT_EQ(named->ClientEnd()->Cardinality(), "");
    // Element 924's Connectors collection is expected to hold exactly these three IDs, in this
    // order.
    EXPECT_EQ(testutil::names<ea::IDualConnector>(
                  repo->GetElementByID(924)->Connectors(),
                  [](ea::IDualConnector& c) { return std::to_string(c.ConnectorID()); }),
              (std::vector<std::string>{"362", "367", "830"}));
}

// Package 165 holds diagrams of its own and one owned by an element. Only the package's own
// diagram may appear here.
TEST_F(HostSampleTest, ReadsDiagramsWithObjectsAndLinks) {
    auto repo = Repository::open(copy);
    auto arch = repo->GetPackageByID(165);
    EXPECT_EQ(
        testutil::names<ea::IDualDiagram>(arch->Diagrams(), [](ea::IDualDiagram& d) { return d.Name(); }),
        (std::vector<std::string>{"SystemArchitecture"}))
        << "the diagram owned by an element is not the package's";
    auto d = repo->findDiagram("Model/SystemArchitecture/SystemArchitecture");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DiagramID(), 52);
    EXPECT_EQ(d->Type(), "Logical");
    auto objs = d->DiagramObjects();
    ASSERT_EQ(objs->Count(), 8);
    auto o = at<ea::IDualDiagramObject>(objs, 0);
    EXPECT_EQ(o->ElementID(), 923);
    // The rectangle is left, top, right, bottom. Vertical positions are negative and bottom is
    // below top: -200 is lower than -40.
    EXPECT_EQ(std::vector<int>({o->left(), o->top(), o->right(), o->bottom()}),
              std::vector<int>({53, -40, 178, -200}));
    // The package's own element row, drawn as the frame.
    EXPECT_EQ(repo->GetElementByID(at<ea::IDualDiagramObject>(objs, 1)->ElementID())->Type(), "Package");
    auto links = d->DiagramLinks();
    // The diagram's eight links start with connector 362, which is not hidden.
    ASSERT_EQ(links->Count(), 8);
    EXPECT_EQ(at<ea::IDualDiagramLink>(links, 0)->ConnectorID(), 362);
    EXPECT_FALSE(at<ea::IDualDiagramLink>(links, 0)->IsHidden());
}

// Two dumps are taken first. One leaves out the tables the additions may touch, plus
// sqlite_sequence, where SQLite keeps AUTOINCREMENT counters that move on insert. The other is a
// full dump, used for row-by-row comparison of the touched tables.
TEST_F(HostSampleTest, AddingAnElementAndADiagramLeavesEverythingElseUntouched) {
    const std::string othersBefore =
        dumpTables(copy, {"t_object", "t_diagram", "t_diagramobjects", "sqlite_sequence"});
    const std::string objectsBefore = dumpTables(copy, {});
    {
        auto repo = Repository::open(copy);
        GestureScope gesture(*repo);
        RepositoryBuilder b(repo);
        // Classifier 938 is checked below as the Classifier column of the newest t_object row.
        auto el = b.addElement(165, "Object", "semaforo1", {.classifier = 938});
        auto d = b.addDiagram(165, "Espacio", "Object");
        b.addDiagramObject(d, el, {10, -10, 110, -60});
    }
    // Every table outside the four left out must be identical, byte for byte, in the dump.
    EXPECT_EQ(dumpTables(copy, {"t_object", "t_diagram", "t_diagramobjects", "sqlite_sequence"}),
              othersBefore);
    // The rows that were there stay as they were; the new ones follow.
    auto rowsOf = [](const std::string& dump, const std::string& table, std::size_t n) {
        auto start = dump.find("== " + table + "\n");
        std::string out;
        std::size_t pos = dump.find('\n', start) + 1;
        for (std::size_t i = 0; i < n; ++i) {
            auto end = dump.find('\n', pos);
            out += dump.substr(pos, end - pos + 1);
            pos = end + 1;
        }
        return out;
    };
    const std::string objectsAfter = dumpTables(copy, {});
    testutil::Peek peek(copy);
    // 167 rows before, plus the one added element.
    EXPECT_EQ(peek.count("t_object"), 167 + 1);
    EXPECT_EQ(rowsOf(objectsAfter, "t_object", 167), rowsOf(objectsBefore, "t_object", 167));
    EXPECT_EQ(rowsOf(objectsAfter, "t_diagram", 8), rowsOf(objectsBefore, "t_diagram", 8));
    // The highest Object_ID is the element just added, rendered as
    // Name|Object_Type|Package_ID|Classifier.
    EXPECT_EQ(
        peek.text("SELECT Name || '|' || Object_Type || '|' || Package_ID || '|' || Classifier FROM t_object "
                  "ORDER BY Object_ID DESC LIMIT 1"),
        "semaforo1|Object|165|938");
    // A fresh open must find the new diagram by path, with the one object placed on it.
    auto again = Repository::open(copy);
    EXPECT_EQ(again->findDiagram("Model/SystemArchitecture/Espacio")->DiagramObjects()->Count(), 1);
}

// Round trip: the sample is exported to text, that text is imported into an in-memory repository,
// and the copy is exported again. Both texts must be equal.
TEST_F(HostSampleTest, ExportsAsAFixtureThatReadsBackTheSame) {
    auto repo = Repository::open(copy);
    const std::string text = exportFixture(*repo);
    auto again = importFixtureInMemory(text, "sample export");
    EXPECT_TRUE(exportFixture(*again) == text) << "the export of the re-imported sample differs";
    // A composition is written with both of its ends as full paths in the export text.
    EXPECT_NE(text.find("composition \"Model/SystemArchitecture/Main controller\" -> "
                        "\"Model/SystemArchitecture/TrafficLightSystem_modified by Philipp\""),
              std::string::npos);
}

} // namespace
} // namespace orvex::host
