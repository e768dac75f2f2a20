// The text fixture format: reading it into a repository, the errors of malformed text, and the round trip
// through exportFixture.
#include "host_test_util.hpp"
#include "platform/host/fixture.hpp"
#include "support/paths.hpp"

#include <gtest/gtest.h>

namespace orvex::host {
namespace {

using testutil::at;
using testutil::Peek;

// Reads a file from the fixtures directory as raw bytes, with no line-end conversion; the
// round-trip and README tests take their text from here.
std::string fixtureText(const std::string& name) {
    return testutil::readBytes(orvex::test::fixturesDir() / name);
}

// Imports the sales fixture into a new repository file under a fresh temporary directory, then
// checks packages, elements, attributes, connectors, the association class and the diagram of the
// result.
TEST(FixtureTest, ImportsTheSalesModelIntoARepositoryFile) {
    const auto file = orvex::test::freshTempDir() / "ventas.qea";
    auto repo = importFixtureFile(orvex::test::fixturesDir() / "ventas.orvex", file);
    auto ventas = repo->findPackage("Modelo/Ventas");
    ASSERT_NE(ventas, nullptr);
    EXPECT_EQ(repo->findPackage("Modelo")->Notes(), "Modelo de ventas");
    // Elements come back in the order the fixture lists them; the eighth has an empty name and is
    // the note read below by index.
    EXPECT_EQ(
        testutil::names<ea::IDualElement>(ventas->Elements(), [](ea::IDualElement& e) { return e.Name(); }),
        (std::vector<std::string>{"Persona", "Cliente", "Pedido", "Linea", "Producto", "Compra", "Categoria",
                                  ""}));
    auto persona = repo->findElement("Modelo/Ventas/Persona");
    // Abstract is compared as the text "1", not as a boolean.
    EXPECT_EQ(persona->Abstract(), "1");
    EXPECT_EQ(persona->Notes(), "Alguien con nombre");
    auto cliente = repo->findElement("Modelo/Ventas/Cliente");
    EXPECT_EQ(cliente->Stereotype(), "entidad");
    auto attr = at<ea::IDualAttribute>(cliente->Attributes(), 0);
    EXPECT_EQ(attr->Name(), "categoria");
    EXPECT_EQ(attr->Type(), "Categoria");
    EXPECT_EQ(attr->Default(), "normal");
    EXPECT_EQ(at<ea::IDualAttribute>(repo->findElement("Modelo/Ventas/Pedido")->Attributes(), 0)->Notes(),
              "Día del pedido");
    EXPECT_EQ(repo->findElement("Modelo/Ventas/Categoria")->Type(), "Enumeration");
    // The note has no name, so no path reaches it; index 7 is its place in the package's
    // collection.
    auto note = at<ea::IDualElement>(ventas->Elements(), 7);
    EXPECT_EQ(note->Type(), "Note");
    EXPECT_EQ(note->Notes(), "Los pedidos se cierran al final del día");

    auto pedido = repo->findElement("Modelo/Ventas/Pedido");
    // findConnector takes the client element id first and the supplier id second, so this finds
    // the connector from Cliente to Pedido.
    auto realiza = repo->findConnector(cliente->ElementID(), pedido->ElementID());
    ASSERT_NE(realiza, nullptr);
    EXPECT_EQ(realiza->Name(), "realiza");
    EXPECT_EQ(realiza->Direction(), "Source -> Destination");
    EXPECT_EQ(realiza->ClientEnd()->Role(), "cliente");
    EXPECT_EQ(realiza->ClientEnd()->Cardinality(), "1");
    EXPECT_EQ(realiza->SupplierEnd()->Role(), "pedidos");
    EXPECT_EQ(realiza->SupplierEnd()->Cardinality(), "0..*");
    EXPECT_TRUE(realiza->SupplierEnd()->IsNavigable());
    auto comp =
        repo->findConnector(repo->findElement("Modelo/Ventas/Linea")->ElementID(), pedido->ElementID());
    EXPECT_EQ(comp->Type(), "Aggregation");
    EXPECT_EQ(comp->Subtype(), "Strong");
    // The composite end is stored as a Strong Aggregation connector with aggregation 2 on the
    // supplier end, which is Pedido here.
    EXPECT_EQ(comp->SupplierEnd()->Aggregation(), 2);
    EXPECT_EQ(repo->findConnector(cliente->ElementID(), persona->ElementID())->Type(), "Generalization");

    // The association class and its association name each other.
    auto compra = repo->findElement("Modelo/Ventas/Compra");
    auto assoc =
        repo->findConnector(cliente->ElementID(), repo->findElement("Modelo/Ventas/Producto")->ElementID());
    // The element and the connector point at each other: the element's subtype is 17 and its
    // MiscData(3) holds the connector id as decimal text, while the connector's subtype is "Class"
    // and its MiscData(0) holds the element id.
    EXPECT_EQ(compra->Subtype(), 17);
    EXPECT_EQ(compra->MiscData(3), std::to_string(assoc->ConnectorID()));
    EXPECT_EQ(assoc->Subtype(), "Class");
    EXPECT_EQ(assoc->MiscData(0), std::to_string(compra->ElementID()));

    auto diagram = repo->findDiagram("Modelo/Ventas/Clases");
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->Type(), "Logical");
    auto objs = diagram->DiagramObjects();
    ASSERT_EQ(objs->Count(), 3);
    auto o = at<ea::IDualDiagramObject>(objs, 1);
    EXPECT_EQ(o->ElementID(), pedido->ElementID());
    // Coordinates are kept as written; top and bottom are negative, with bottom the smaller number
    // (-60 below -10).
    EXPECT_EQ(std::vector<int>({o->left(), o->top(), o->right(), o->bottom()}),
              std::vector<int>({200, -10, 300, -60}));
    auto links = diagram->DiagramLinks();
    ASSERT_EQ(links->Count(), 2);
    // The first link of the diagram is the 'realiza' association, so links keep the fixture's
    // order.
    EXPECT_EQ(at<ea::IDualDiagramLink>(links, 0)->ConnectorID(), realiza->ConnectorID());
}

// Imports the fixture, exports it, imports that export under another name and exports again; the
// two exports must be equal byte for byte, so export is stable after one pass.
TEST(FixtureTest, RoundTripGivesAnEquivalentRepositoryAndTheSameText) {
    auto first = importFixtureInMemory(fixtureText("ventas.orvex"));
    const std::string text = exportFixture(*first);
    auto second = importFixtureInMemory(text, "exported");
    // Only the exported forms are compared, not the source fixture, whose layout and spacing need
    // not match what export writes.
    EXPECT_EQ(exportFixture(*second), text);
    // The exported text names what the fixture named.
    EXPECT_NE(text.find("class Persona abstract notes=\"Alguien con nombre\"\n"), std::string::npos) << text;
    // An association class is written as a single association line with class= naming the element,
    // followed by both ends' role and cardinality.
    EXPECT_NE(
        text.find(
            "association Modelo/Ventas/Cliente -> Modelo/Ventas/Producto name=compra "
            "class=Modelo/Ventas/Compra source(role=compradores card=0..*) target(role=productos card=0..*)"),
        std::string::npos)
        << text;
    // Six spaces of indent: Modelo at 0, Ventas at 2, the diagram at 4, its objects at 6.
    EXPECT_NE(text.find("      object Cliente at 10,-10,110,-60\n"), std::string::npos) << text;
    EXPECT_NE(text.find("      link Cliente -> Pedido\n"), std::string::npos) << text;
}

// Two classes named A, a class whose name contains a slash, and two connectors between the same
// ends cannot all be named by path; the reimport must still resolve each reference to the right
// row.
TEST(FixtureTest, ExportUsesLabelsWhereNoPathReadsBack) {
    RepositoryBuilder b;
    auto repo = b.repository();
    auto p = b.addPackage("P");
    auto a1 = b.addClass(p, "A");
    auto a2 = b.addClass(p, "A"); // same name: only a label tells it apart
    auto slash = b.addClass(p, "x/y");
    auto c1 = b.addAssociation(a1, a2, {.name = "uno"});
    auto c2 = b.addAssociation(a1, a2, {.name = "dos"}); // second connector between the same ends
    auto d = b.addDiagram(p, "D", "Object");
    b.addDiagramObject(d, a2, {0, 0, 10, -10});
    b.addDiagramObject(d, slash, {0, 0, 10, -10});
    // The links are added in reverse order of creation, and only c2 is hidden, so the checks below
    // show that both the order and the hidden flag survive the round trip.
    b.addDiagramLink(d, c2, true);
    b.addDiagramLink(d, c1);
    const std::string text = exportFixture(*repo);
    auto again = importFixtureInMemory(text);
    EXPECT_EQ(exportFixture(*again), text);
    auto dg = again->findDiagram("P/D");
    ASSERT_NE(dg, nullptr);
    auto links = dg->DiagramLinks();
    ASSERT_EQ(links->Count(), 2);
    EXPECT_EQ(again->GetConnectorByID(at<ea::IDualDiagramLink>(links, 0)->ConnectorID())->Name(), "dos");
    EXPECT_TRUE(at<ea::IDualDiagramLink>(links, 0)->IsHidden());
    EXPECT_EQ(again->GetConnectorByID(at<ea::IDualDiagramLink>(links, 1)->ConnectorID())->Name(), "uno");
    auto objs = dg->DiagramObjects();
    // The name "x/y" must not be read back as a path of two parts.
    EXPECT_EQ(again->GetElementByID(at<ea::IDualDiagramObject>(objs, 1)->ElementID())->Name(), "x/y");
    // The second A is the one placed.
    auto secondA = at<ea::IDualElement>(again->findPackage("P")->Elements(), 1);
    EXPECT_EQ(at<ea::IDualDiagramObject>(objs, 0)->ElementID(), secondA->ElementID());
}

TEST(FixtureTest, NestedElementsDiagramsOfElementsObjectsAndPackagesOnDiagrams) {
    // Covers a labelled subpackage, a class nested in a class with its own diagram, an instance
    // whose classifier path is resolved from the enclosing package, and a dependency at top level
    // that uses the label as its source.
    const std::string text = R"(package M
  package Sub @sub
  class Outer
    class Inner
      attr x: int
    diagram Inside type=Logical
      object Inner at 0,0,10,-10
  instance o1 classifier=Outer/Inner
  diagram Top type=Object version=COMPILADO locked
    object Sub at 0,0,50,-50
    object o1 at 60,0,90,-30 style="DUID=1234;"
dependency @sub -> M/Outer
)";
    auto repo = importFixtureInMemory(text);
    auto inner = repo->findElement("M/Outer/Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->ParentID(), repo->findElement("M/Outer")->ElementID());
    EXPECT_EQ(repo->findDiagram("M/Outer/Inside")->DiagramObjects()->Count(), 1);
    // ClassfierID is spelled as the interface spells it; the instance's classifier must be the
    // nested Inner.
    EXPECT_EQ(repo->findElement("M/o1")->ClassfierID(), inner->ElementID());
    auto top = repo->findDiagram("M/Top");
    EXPECT_EQ(top->Version(), "COMPILADO");
    EXPECT_TRUE(top->IsLocked());
    // A package is placed (and linked) through its element row.
    auto placed = repo->GetElementByID(at<ea::IDualDiagramObject>(top->DiagramObjects(), 0)->ElementID());
    EXPECT_EQ(placed->Type(), "Package");
    EXPECT_EQ(placed->MiscData(0), std::to_string(repo->findPackage("M/Sub")->PackageID()));
    EXPECT_EQ(at<ea::IDualDiagramObject>(top->DiagramObjects(), 1)->Style(), "DUID=1234;");
    // The dependency is the only connector, so it has id 1; its client is that package element
    // row, which shows that @sub resolved to the package.
    EXPECT_EQ(repo->GetConnectorByID(1)->ClientID(), placed->ElementID());
    const std::string exported = exportFixture(*repo);
    EXPECT_EQ(exportFixture(*importFixtureInMemory(exported)), exported) << exported;
}

// One malformed case: the gtest suffix, the text, and the exact message expected, in the form
// "file:line: text".
struct BadText {
    const char* name;
    const char* text;
    const char* message;
};

class FixtureErrorTest : public ::testing::TestWithParam<BadText> {};

// Each case imports under the name bad.orvex, which is the prefix of every message, and must throw
// FixtureError before any file is created.
TEST_P(FixtureErrorTest, ReportsTheLineAndWritesNothing) {
    const auto file = orvex::test::freshTempDir() / "bad.qea";
    try {
        importFixture(GetParam().text, file, "bad.orvex");
        ADD_FAILURE() << "the text was accepted";
    } catch (const FixtureError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "no file is left behind";
}

// The last argument names each instance after BadText::name, so a failure shows which case broke.
INSTANTIATE_TEST_SUITE_P(
    Malformed, FixtureErrorTest,
    ::testing::Values(
        BadText{"UnknownKeyword", "package P\n  clas A\n",
                "bad.orvex:2: unknown keyword 'clas' (did you mean \"class\"?)"},
        BadText{"UnknownKeywordNearNothing", "package P\n  widget A\n",
                "bad.orvex:2: unknown keyword 'widget'"},
        BadText{"ElementAtTop", "class A\n", "bad.orvex:1: an element must stand inside a package"},
        BadText{"AttrOutsideElement", "package P\n  attr x\n",
                "bad.orvex:2: 'attr' must stand inside an element"},
        BadText{"BadIndentation", "package P\n    class A\n  class B\n",
                "bad.orvex:3: the indentation does not match any enclosing line"},
        BadText{"Tab", "package P\n\tclass A\n",
                "bad.orvex:2: tabs are not allowed in indentation; indent with spaces"},
        BadText{"UnclosedQuote", "package P notes=\"abc\n",
                "bad.orvex:1: a quoted text is not closed (missing \")"},
        BadText{"UnknownSetting", "package P\n  class A colour=red\n",
                "bad.orvex:2: unknown setting 'colour' for an element"},
        BadText{"UnknownTarget", "package P\n  class A\n  association A -> B\n",
                "bad.orvex:3: no element 'B' at the target (from 'P')"},
        BadText{"MissingArrow", "package P\n  class A\n  association A B\n",
                "bad.orvex:3: expected '->' between the source and the target of the connector"},
        BadText{"BadDirection", "package P\n  class A\n  association A -> A direction=up\n",
                "bad.orvex:3: direction must be \"Unspecified\", \"Source -> Destination\", \"Destination -> "
                "Source\" "
                "or \"Bi-Directional\", not 'up'"},
        BadText{"BadCoordinates", "package P\n  class A\n  diagram D\n    object A at 1,2,3\n",
                "bad.orvex:4: expected four coordinates LEFT,TOP,RIGHT,BOTTOM, not '1,2,3'"},
        BadText{"LinkWithoutConnector", "package P\n  class A\n  diagram D\n    link A -> A\n",
                "bad.orvex:4: no connector from 'A' to 'A'"},
        BadText{"DuplicateLabel", "package P\n  class A @x\n  class B @x\n",
                "bad.orvex:3: label @x is declared twice (first at line 2)"},
        BadText{"ChildOfLeaf", "package P\n  class A\n    attr x\n      attr y\n",
                "bad.orvex:4: a 'attr' line cannot have lines indented below it"},
        BadText{"BadAggregation", "package P\n  class A\n  association A -> A source(aggregation=lots)\n",
                "bad.orvex:3: aggregation must be none, shared or composite, not 'lots'"},
        BadText{"TopPackagePlaced", "package P\n  class A\n  diagram D\n    object P at 0,0,1,-1\n",
                "bad.orvex:4: no element or package 'P' to place (from 'P')"}),
    [](const ::testing::TestParamInfo<BadText>& p) { return std::string(p.param.name); });

TEST(FixtureTest, EveryProblemOfTheTextIsReportedInLineOrder) {
    // Line 3 stands below a broken line and is skipped; the unknown target (found after the whole text is
    // read) still comes in its line's place.
    const std::string text = "package M\n"
                             "  clas A\n"
                             "    attr x\n"
                             "  class B colour=red\n"
                             "  class C\n"
                             "  association C -> Nada\n"
                             "  class D @x\n"
                             "  class E @x\n"
                             "  class F notes=\"abc\n"
                             "  class G\n"
                             "  association G -> C\n"
                             "\t  class H\n"
                             "  class I colour=blue\n";
    const auto file = orvex::test::freshTempDir() / "bad.qea";
    try {
        importFixture(text, file, "bad.orvex");
        ADD_FAILURE() << "the text was accepted";
    } catch (const FixtureError& e) {
        // what() carries only the first problem with its file and line; the full list is in
        // problems().
        EXPECT_EQ(std::string(e.what()), "bad.orvex:2: unknown keyword 'clas' (did you mean \"class\"?)");
        std::vector<std::pair<int, std::string>> got;
        for (const auto& p : e.problems())
            got.emplace_back(p.line, p.message);
        EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{
                           {2, "unknown keyword 'clas' (did you mean \"class\"?)"},
                           {4, "unknown setting 'colour' for an element"},
                           {6, "no element 'Nada' at the target (from 'M')"},
                           {8, "label @x is declared twice (first at line 7)"},
                           {9, "a quoted text is not closed (missing \")"},
                           {12, "tabs are not allowed in indentation; indent with spaces"},
                           {13, "unknown setting 'colour' for an element"},
                       }));
        // Seven problems fit under the limit, so none are counted as left out.
        EXPECT_FALSE(e.moreProblems());
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "no file is left behind";
}

TEST(FixtureTest, ProblemsBeyondTheLimitAreCountedNotListed) {
    // Exactly at the limit nothing is left out; past it the first ones are listed.
    for (const std::size_t count : {kMostFixtureProblems, kMostFixtureProblems + 5}) {
        std::string text = "package M\n";
        for (std::size_t i = 0; i < count; ++i)
            text += "  clas A" + std::to_string(i) + "\n";
        try {
            importFixtureInMemory(text);
            ADD_FAILURE() << "the text was accepted";
        } catch (const FixtureError& e) {
            // At the limit, and at five past it, the list holds exactly the limit; the last listed
            // problem is on line limit + 1.
            ASSERT_EQ(e.problems().size(), kMostFixtureProblems) << count;
            EXPECT_EQ(e.problems().front().line, 2);
            EXPECT_EQ(e.problems().back().line, static_cast<int>(kMostFixtureProblems) + 1);
            // moreProblems is true only when problems were dropped, not when the list is merely
            // full.
            EXPECT_EQ(e.moreProblems(), count > kMostFixtureProblems) << count;
        }
    }
}

// A load into an open repository that fails on its last line leaves no trace, even though package
// Nuevo and class A stand before it; a later valid load adds the model.
TEST(FixtureTest, LoadIntoAnOpenRepositoryIsAllOrNothing) {
    RepositoryBuilder b;
    auto repo = b.repository();
    b.addPackage("Existente");
    EXPECT_THROW(loadFixture(*repo, "package Nuevo\n  class A\n  association A -> Nada\n"), FixtureError);
    EXPECT_EQ(repo->Models()->Count(), 1);
    loadFixture(*repo, "package Nuevo\n  class A\n");
    repo->Models()->Refresh();
    EXPECT_EQ(repo->Models()->Count(), 2);
    EXPECT_NE(repo->findElement("Nuevo/A"), nullptr);
}

TEST(FixtureTest, SequenceMessagesKeepTheirDiagramAndNumber) {
    const std::string text = R"(package M
  package Secuencias
    actor Analista
    instance c1
    diagram Sesion type=Sequence
      object Analista at 10,-10,60,-300
      object c1 at 100,-10,150,-300
connector Sequence M/Secuencias/Analista -> M/Secuencias/c1 name=crear diagram=M/Secuencias/Sesion seqno=1
connector Sequence M/Secuencias/Analista -> M/Secuencias/c1 name=enlazar diagram=M/Secuencias/Sesion seqno=2
)";
    auto repo = importFixtureInMemory(text);
    const auto sesion = repo->findDiagram("M/Secuencias/Sesion")->DiagramID();
    // Connector ids follow line order in the text: crear gets 1 and enlazar gets 2.
    auto msg = repo->GetConnectorByID(2);
    EXPECT_EQ(msg->Name(), "enlazar");
    EXPECT_EQ(msg->Type(), "Sequence");
    EXPECT_EQ(msg->DiagramID(), sesion);
    EXPECT_EQ(msg->SequenceNo(), 2);
    const std::string exported = exportFixture(*repo);
    EXPECT_NE(exported.find("connector Sequence M/Secuencias/Analista -> M/Secuencias/c1 name=enlazar "
                            "diagram=M/Secuencias/Sesion seqno=2\n"),
              std::string::npos)
        << exported;
    EXPECT_EQ(exportFixture(*importFixtureInMemory(exported)), exported);
    // A diagram= path that names no diagram is rejected.
    EXPECT_THROW(importFixtureInMemory("package M\n  class A\n  connector X A -> A diagram=M/Nada\n"),
                 FixtureError);
}

// Every .orvex file under the fixtures directory and the examples directory, if that exists, must
// import without error and round trip; at least one file must be seen, so that an empty walk
// cannot pass.
TEST(FixtureTest, EveryCommittedFixtureReadsAndRoundTrips) {
    int seen = 0;
    for (const auto& dir : {orvex::test::fixturesDir(), orvex::test::sourceDir() / "examples"}) {
        if (!std::filesystem::exists(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".orvex") continue;
            ++seen;
            SCOPED_TRACE(entry.path().string());
            std::shared_ptr<Repository> repo;
            ASSERT_NO_THROW(
                repo = importFixtureInMemory(testutil::readBytes(entry.path()), entry.path().string()));
            const std::string text = exportFixture(*repo);
            EXPECT_EQ(exportFixture(*importFixtureInMemory(text)), text);
        }
    }
    EXPECT_GE(seen, 1);
}

TEST(FixtureTest, TheExampleOfTheReadmeReads) {
    const std::string readme = fixtureText("README.md");
    // The example is the text between the first two fence lines; each fence with its newline is 4
    // bytes, so the text starts at start + 4 and runs end - start - 4 bytes.
    const auto start = readme.find("```\n");
    const auto end = readme.find("```\n", start + 4);
    ASSERT_NE(end, std::string::npos);
    auto repo = importFixtureInMemory(readme.substr(start + 4, end - start - 4), "README.md");
    auto compra = repo->findElement("Modelo/Ventas/Compra");
    ASSERT_NE(compra, nullptr);
    EXPECT_EQ(compra->Subtype(), 17);
    EXPECT_EQ(repo->findDiagram("Modelo/Ventas/Clases")->DiagramLinks()->Count(), 1);
}

TEST(FixtureTest, WindowsLineEndsAndAByteOrderMarkAreRead) {
    // A byte order mark, CRLF line ends and a trailing comment after the class must all be
    // dropped; the attribute's type must come out as "int", with no carriage return.
    auto repo = importFixtureInMemory("\xEF\xBB\xBFpackage P\r\n  class A  # comment\r\n    attr x: int\r\n");
    auto a = repo->findElement("P/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(at<ea::IDualAttribute>(a->Attributes(), 0)->Type(), "int");
}

// Importing onto a path that already holds a file throws HostError and leaves the file's bytes
// untouched.
TEST(FixtureTest, AnExistingFileIsNotOverwrittenByAnImport) {
    const auto file = orvex::test::freshTempDir() / "x.qea";
    testutil::writeBytes(file, "precious");
    EXPECT_THROW(importFixture("package P\n", file), ea::HostError);
    EXPECT_EQ(testutil::readBytes(file), "precious");
}

} // namespace
} // namespace orvex::host
