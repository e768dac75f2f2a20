// The repository's live items and collections: AddNew/Update, snapshots, deletes and their cascades,
// the package rows of t_object, ordering, NULL columns and failing calls.
#include "host_test_util.hpp"
#include "support/paths.hpp"

#include <gtest/gtest.h>
#include <regex>

namespace orvex::host {
namespace {

using testutil::at;
using testutil::Peek;

// SetUp builds package Modelo, holding Ventas. Ventas holds classes Cliente (with attributes
// nombre and edad), Pedido, and Interno, which is nested in Cliente. It also holds the association
// realiza from Cliente to Pedido, and diagram Clases, which shows Cliente and Pedido with
// realiza's link.
class RepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = orvex::test::freshTempDir() / "model.qea";
        b = std::make_unique<RepositoryBuilder>(file);
        repo = b->repository();
        GestureScope setup(*repo); // one commit for the whole fixture
        modelo = b->addPackage("Modelo");
        ventas = b->addPackage("Ventas", modelo, "paquete de ventas");
        cliente = b->addClass(ventas, "Cliente");
        b->addAttribute(cliente, "nombre", "string");
        b->addAttribute(cliente, "edad", "int");
        pedido = b->addClass(ventas, "Pedido");
        // Interno lives in package Ventas but is nested under Cliente, so paths name it below
        // Cliente.
        interno = b->addClass(ventas, "Interno", {.parent = cliente});
        realiza = b->addAssociation(cliente, pedido, {.name = "realiza"});
        diagram = b->addDiagram(ventas, "Clases");
        b->addDiagramObject(diagram, cliente, {10, -10, 110, -60});
        b->addDiagramObject(diagram, pedido, {200, -10, 300, -60});
        b->addDiagramLink(diagram, realiza);
    }

    std::filesystem::path file;
    std::unique_ptr<RepositoryBuilder> b;
    std::shared_ptr<Repository> repo;
    // IDs assigned by the builder in SetUp.
    std::int32_t modelo = 0, ventas = 0, cliente = 0, pedido = 0, interno = 0, realiza = 0, diagram = 0;
};

TEST_F(RepositoryTest, NewFileHasTheSevenTablesAndXrefWithTheHostsColumns) {
    Peek peek(file);
    for (const char* t : {"t_package", "t_object", "t_attribute", "t_connector", "t_diagram",
                          "t_diagramobjects", "t_diagramlinks", "t_xref"})
        EXPECT_EQ(peek.text(std::string("SELECT name FROM sqlite_master WHERE name = '") + t + "'"), t);
    // Column order must match the host's exactly, not just the set of columns.
    EXPECT_EQ(peek.text("SELECT group_concat(name, ',') FROM pragma_table_info('t_diagramobjects')"),
              "Diagram_ID,Object_ID,RectTop,RectLeft,RectRight,RectBottom,Sequence,ObjectStyle,Instance_ID");
    EXPECT_EQ(peek.text("SELECT count(*) FROM pragma_table_info('t_object')"), "57");
    EXPECT_EQ(peek.text("SELECT count(*) FROM pragma_table_info('t_connector')"), "79");
    // Text compares without regard to case, as the host's queries expect.
    EXPECT_EQ(peek.text("SELECT Name FROM t_object WHERE Name = 'CLIENTE'"), "Cliente");
    // The default is stored as an SQL literal, so the quotes are part of the value.
    EXPECT_EQ(peek.text("SELECT dflt_value FROM pragma_table_info('t_diagram') WHERE name = 'Orientation'"),
              "'P'");
}

TEST_F(RepositoryTest, AddNewExistsOnlyAfterUpdateThenHasItsIdAndAHostGuid) {
    Peek peek(file);
    auto elements = repo->GetPackageByID(ventas)->Elements();
    const auto before = elements->Count();
    // An item from AddNew has ID 0 and no row until Update; it only joins the collection's
    // snapshot.
    auto el = com::queryInterface<ea::IDualElement>(elements->AddNew("Factura", "Class"));
    ASSERT_NE(el, nullptr);
    EXPECT_EQ(el->ElementID(), 0);
    EXPECT_EQ(elements->Count(), before + 1); // appended to the snapshot at once
    EXPECT_EQ(peek.count("t_object", "Name = 'Factura'"), 0);
    el->SetNotes("una factura");
    el->Update();
    // Update inserts the row and gives the item its new ID, which is above pedido's.
    EXPECT_GT(el->ElementID(), pedido);
    EXPECT_EQ(peek.text("SELECT Note FROM t_object WHERE Object_ID = " + std::to_string(el->ElementID())),
              "una factura");
    const std::string guid = peek.text("SELECT ea_guid FROM t_object WHERE Name = 'Factura'");
    // A braced GUID made of groups of 8, 4, 4, 4 and 12 hex digits.
    EXPECT_TRUE(std::regex_match(
        guid, std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9a-f]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})")))
        << guid;
    // Defaults the host uses for a new element.
    EXPECT_EQ(peek.text("SELECT Version || '|' || Complexity FROM t_object WHERE Name = 'Factura'"), "1.0|2");
    // A second Update writes changes to the same row.
    el->SetName("Factura2");
    el->Update();
    EXPECT_EQ(peek.count("t_object", "Name = 'Factura2'"), 1);
    EXPECT_EQ(peek.count("t_object", "Name = 'Factura'"), 0);
}

// The collection is first read after one item has been stored. The read must reuse that live
// object, not build a second one from its row. The item that was never stored is kept until
// Refresh.
TEST_F(RepositoryTest, AddNewBeforeTheFirstReadJoinsTheSnapshotOnce) {
    auto elements = repo->GetPackageByID(ventas)->Elements(); // not read yet
    auto saved = com::queryInterface<ea::IDualElement>(elements->AddNew("Guardado", "Class"));
    saved->Update();
    auto unsaved = elements->AddNew("SinGuardar", "Class");
    // The three SetUp elements, then Guardado, then SinGuardar: five in all.
    ASSERT_EQ(elements->Count(), 5); // Cliente, Pedido, Interno, Guardado, SinGuardar
    EXPECT_EQ(elements->GetAt(3), saved) << "the same live object, not a second copy of its row";
    EXPECT_EQ(elements->GetAt(4), unsaved);
    elements->Refresh();
    EXPECT_EQ(elements->Count(), 4) << "an item never stored is gone after Refresh";
}

// Setters change only the live object; the row changes on Update.
TEST_F(RepositoryTest, SettersChangeMemoryOnlyUntilUpdate) {
    Peek peek(file);
    auto el = repo->GetElementByID(cliente);
    el->SetName("Customer");
    el->SetStereotype("entidad");
    EXPECT_EQ(el->Name(), "Customer");
    EXPECT_EQ(peek.text("SELECT Name FROM t_object WHERE Object_ID = " + std::to_string(cliente)), "Cliente");
    el->Update();
    EXPECT_EQ(peek.text("SELECT Name || '|' || Stereotype FROM t_object WHERE Object_ID = " +
                        std::to_string(cliente)),
              "Customer|entidad");
    // The host's stereotype cross-reference row.
    EXPECT_EQ(peek.text("SELECT x.Description FROM t_xref x JOIN t_object o ON x.Client = o.ea_guid WHERE "
                        "o.Object_ID = " +
                        std::to_string(cliente)),
              "@STEREO;Name=entidad;@ENDSTEREO;");
}

// The first read fixes the contents of a collection until Refresh. Asking the package again
// returns the same collection object.
TEST_F(RepositoryTest, CollectionIsASnapshotUntilRefresh) {
    auto pkg = repo->GetPackageByID(ventas);
    auto elements = pkg->Elements();
    EXPECT_EQ(pkg->Elements(), elements) << "the same collection object each time";
    ASSERT_EQ(elements->Count(), 3); // Cliente, Pedido and the nested Interno
    // Added through the builder, which does not touch this snapshot.
    b->addClass(ventas, "Factura");  // through another package object
    EXPECT_EQ(elements->Count(), 3);
    elements->Refresh();
    EXPECT_EQ(elements->Count(), 4);
    EXPECT_EQ(at<ea::IDualElement>(elements, 3)->Name(), "Factura");
}

// Delete removes the row at once, but the snapshot keeps its items and indexes until Refresh.
TEST_F(RepositoryTest, DeleteRemovesFromRepositoryButKeepsTheSnapshot) {
    Peek peek(file);
    auto elements = repo->GetPackageByID(ventas)->Elements();
    ASSERT_EQ(at<ea::IDualElement>(elements, 1)->Name(), "Pedido");
    elements->Delete(1);
    EXPECT_EQ(elements->Count(), 3);
    EXPECT_EQ(at<ea::IDualElement>(elements, 1)->Name(), "Pedido"); // indexes unchanged
    EXPECT_EQ(peek.count("t_object", "Object_ID = " + std::to_string(pedido)), 0);
    // Looking up a deleted ID throws.
    EXPECT_THROW(repo->GetElementByID(pedido), ea::HostError);
    elements->Refresh();
    EXPECT_EQ(testutil::names<ea::IDualElement>(elements, [](ea::IDualElement& e) { return e.Name(); }),
              (std::vector<std::string>{"Cliente", "Interno"}));
}

// DeleteAt(i, true) re-reads the collection at once; with false, the snapshot stays. GetAt past
// the end throws.
TEST_F(RepositoryTest, DeleteAtWithRefreshReReadsAtOnce) {
    auto attrs = repo->GetElementByID(cliente)->Attributes();
    ASSERT_EQ(attrs->Count(), 2);
    attrs->DeleteAt(0, true);
    ASSERT_EQ(attrs->Count(), 1);
    EXPECT_EQ(at<ea::IDualAttribute>(attrs, 0)->Name(), "edad");
    // This deletes edad from the file, while the snapshot still shows one item.
    attrs->DeleteAt(0, false);
    EXPECT_EQ(attrs->Count(), 1) << "without refresh the snapshot stays";
    EXPECT_THROW(attrs->GetAt(5), ea::HostError);
}

// Deleting Cliente removes its attributes and its connectors at either end. It also removes the
// diagram objects and links of those connectors, and Interno, which is nested in Cliente.
TEST_F(RepositoryTest, DeletingAnElementRemovesItsAttributesConnectorsDiagramObjectsAndNestedElements) {
    auto otro = b->addClass(ventas, "Otro");
    // dep ends at Cliente, so it is deleted along with Cliente. The pedido-to-otro connector is
    // not.
    auto dep = b->addConnector("Dependency", pedido, cliente); // cliente at the target end
    b->addConnector("Dependency", pedido, otro);               // unrelated to cliente
    b->addDiagramLink(diagram, dep);
    auto elements = repo->GetPackageByID(ventas)->Elements();
    elements->DeleteAt(0, true); // Cliente
    Peek peek(file);
    const std::string c = std::to_string(cliente);
    EXPECT_EQ(peek.count("t_attribute", "Object_ID = " + c), 0);
    EXPECT_EQ(peek.count("t_connector", "Start_Object_ID = " + c + " OR End_Object_ID = " + c), 0);
    EXPECT_EQ(peek.count("t_diagramobjects", "Object_ID = " + c), 0);
    // Both links go: realiza's and dep's.
    EXPECT_EQ(peek.count("t_diagramlinks"), 0) << "links of the removed connectors go too";
    EXPECT_EQ(peek.count("t_object", "Object_ID = " + std::to_string(interno)), 0);
    // Everything else stays.
    EXPECT_EQ(peek.count("t_connector"), 1);
    EXPECT_EQ(peek.count("t_diagramobjects"), 1);
    EXPECT_EQ(testutil::names<ea::IDualElement>(elements, [](ea::IDualElement& e) { return e.Name(); }),
              (std::vector<std::string>{"Pedido", "Otro"}));
}

// Deleting Ventas takes its subpackage, elements, attributes, diagrams and diagram objects. The
// association from Keep goes as well, because one of its ends is in the deleted package.
TEST_F(RepositoryTest, DeletingAPackageRemovesEverythingUnderIt) {
    auto sub = b->addPackage("Sub", ventas);
    auto s1 = b->addClass(sub, "S1");
    b->addAttribute(s1, "a", "int");
    auto subDiagram = b->addDiagram(sub, "D");
    b->addDiagramObject(subDiagram, s1, {0, 0, 10, -10});
    auto otros = b->addPackage("Otros", modelo);
    auto keep = b->addClass(otros, "Keep");
    auto cross = b->addAssociation(keep, cliente); // into the deleted package: goes with it
    (void)cross;
    auto models = repo->GetPackageByID(modelo)->Packages();
    ASSERT_EQ(at<ea::IDualPackage>(models, 0)->Name(), "Ventas");
    models->DeleteAt(0, true);
    Peek peek(file);
    // Modelo and Otros remain.
    EXPECT_EQ(peek.count("t_package"), 2) << "Modelo, Otros and nothing of Ventas";
    // Otros's element row and Keep are the only t_object rows left.
    EXPECT_EQ(peek.text("SELECT group_concat(Name, ',') FROM (SELECT Name FROM t_object ORDER BY Object_ID)"),
              "Otros,Keep");
    EXPECT_EQ(peek.count("t_attribute"), 0);
    EXPECT_EQ(peek.count("t_connector"), 0);
    EXPECT_EQ(peek.count("t_diagram"), 0);
    EXPECT_EQ(peek.count("t_diagramobjects"), 0);
    EXPECT_EQ(peek.count("t_diagramlinks"), 0);
    EXPECT_EQ(models->Count(), 1);
    EXPECT_EQ(repo->GetElementByID(keep)->Name(), "Keep");
}

// Raw SQL builds nesting loops no builder would create. The deletes must still finish and remove
// every member of each loop.
TEST_F(RepositoryTest, DeletingEndsEvenWhenADamagedFileNestsInALoop) {
    // Two elements each nested in the other, and two packages each the other's parent.
    auto a = b->addClass(ventas, "A");
    auto c = b->addClass(ventas, "C", {.parent = a});
    // Makes C the parent of A, while A is already C's parent.
    repo->store()->db().run("UPDATE t_object SET ParentID = ? WHERE Object_ID = ?",
                            {std::int64_t{c}, std::int64_t{a}});
    auto p1 = b->addPackage("P1", modelo);
    auto p2 = b->addPackage("P2", p1);
    b->addClass(p2, "EnP2");
    repo->store()->db().run("UPDATE t_package SET Parent_ID = ? WHERE Package_ID = ?",
                            {std::int64_t{p2}, std::int64_t{p1}});
    auto elements = repo->GetPackageByID(ventas)->Elements();
    // Deleting inside the loop is possible because Delete keeps the snapshot and its indexes.
    for (std::int32_t i = 0; i < elements->Count(); ++i)
        if (at<ea::IDualElement>(elements, i)->Name() == "A") elements->Delete(i);
    EXPECT_THROW(repo->GetElementByID(a), ea::HostError);
    EXPECT_THROW(repo->GetElementByID(c), ea::HostError);
    // After the update, p1's only subpackage is p2, whose parent is p1, which closes the loop.
    auto loop = repo->findPackageById(p1)->Packages();
    ASSERT_EQ(loop->Count(), 1);
    loop->DeleteAt(0, true);
    Peek peek(file);
    EXPECT_EQ(
        peek.count("t_package", "Package_ID IN (" + std::to_string(p1) + "," + std::to_string(p2) + ")"), 0);
    EXPECT_EQ(peek.count("t_object", "Name = 'EnP2'"), 0);
}

// Every package except a top package has a row in t_object with Object_Type 'Package'. That row's
// PDATA1 holds the package ID, as text. It shares the package's name, notes and guid, and its
// Package_ID is the parent package.
TEST_F(RepositoryTest, PackageRowsOfTObjectAreKeptInStep) {
    Peek peek(file);
    const std::string v = std::to_string(ventas);
    EXPECT_EQ(peek.count("t_object", "Object_Type = 'Package' AND PDATA1 = '" + std::to_string(modelo) + "'"),
              0)
        << "a top package has no element row";
    EXPECT_EQ(
        peek.text("SELECT o.Name || '|' || o.Note || '|' || o.Package_ID || '|' || (o.ea_guid = p.ea_guid) "
                  "FROM t_object o JOIN t_package p ON o.PDATA1 = p.Package_ID WHERE o.Object_Type = "
                  "'Package' AND p.Package_ID = " +
                  v),
        "Ventas|paquete de ventas|" + std::to_string(modelo) + "|1");
    auto pkg = repo->GetPackageByID(ventas);
    pkg->SetName("Comercial");
    pkg->SetNotes("renombrado");
    // Updating the package also rewrites the name and notes of its t_object row.
    pkg->Update();
    EXPECT_EQ(
        peek.text("SELECT Name || '|' || Note FROM t_object WHERE Object_Type = 'Package' AND PDATA1 = '" +
                  v + "'"),
        "Comercial|renombrado");
    // Not listed among the package's elements.
    auto elements = repo->GetPackageByID(modelo)->Elements();
    // Modelo holds only Ventas; the package row of Ventas is not counted as an element.
    EXPECT_EQ(elements->Count(), 0);
    // Deleting Ventas removes its t_object row too, leaving no package rows.
    repo->GetPackageByID(modelo)->Packages()->DeleteAt(0, true);
    EXPECT_EQ(peek.count("t_object", "Object_Type = 'Package'"), 0);
}

// Siblings are ordered by TPos first, then by key. Ordered by key alone, Ventas, which was added
// first, would lead. With TPos 5 for Ventas and 2 for C, the order is A, C, Ventas.
TEST_F(RepositoryTest, CollectionsFollowTheHostsOrderTPosThenKey) {
    auto a = b->addPackage("A", modelo);
    auto c = b->addPackage("C", modelo);
    (void)a;
    // The host orders by TPos first.
    repo->store()->db().run("UPDATE t_package SET TPos = 5 WHERE Package_ID = ?", {std::int64_t{ventas}});
    repo->store()->db().run("UPDATE t_package SET TPos = 2 WHERE Package_ID = ?", {std::int64_t{c}});
    auto packages = repo->GetPackageByID(modelo)->Packages();
    EXPECT_EQ(testutil::names<ea::IDualPackage>(packages, [](ea::IDualPackage& p) { return p.Name(); }),
              (std::vector<std::string>{"A", "C", "Ventas"}));
    auto attrs = repo->GetElementByID(cliente)->Attributes();
    // Moving nombre's Pos to 1 puts edad first after Refresh.
    repo->store()->db().run("UPDATE t_attribute SET Pos = 1 WHERE Name = 'nombre'");
    attrs->Refresh();
    EXPECT_EQ(at<ea::IDualAttribute>(attrs, 0)->Name(), "edad");
}

// A package's Connectors lists the connectors whose start element is in that package: realiza and
// p2x, but not x to Cliente. An element's Connectors lists those at either end.
TEST_F(RepositoryTest, PackageAndElementCollectionsAsTheHostDefinesThem) {
    auto otros = b->addPackage("Otros", modelo);
    auto x = b->addClass(otros, "X");
    b->addAssociation(x, cliente);                 // starts in Otros
    b->addAssociation(pedido, x, {.name = "p2x"}); // starts in Ventas
    auto ventasPkg = repo->GetPackageByID(ventas);
    EXPECT_EQ(testutil::names<ea::IDualConnector>(ventasPkg->Connectors(),
                                                  [](ea::IDualConnector& c) { return c.Name(); }),
              (std::vector<std::string>{"realiza", "p2x"}));
    auto clienteConnectors = repo->GetElementByID(cliente)->Connectors();
    EXPECT_EQ(clienteConnectors->Count(), 2) << "either end";
    auto nested = b->addDiagram(ventas, "Interior", "Logical", {.parentElement = cliente});
    (void)nested;
    EXPECT_EQ(testutil::names<ea::IDualDiagram>(repo->GetPackageByID(ventas)->Diagrams(),
                                                [](ea::IDualDiagram& d) { return d.Name(); }),
              (std::vector<std::string>{"Clases"}))
        << "a diagram owned by an element is not one of the package's diagrams";
    EXPECT_EQ(repo->Models()->Count(), 1);
    EXPECT_EQ(at<ea::IDualPackage>(repo->Models(), 0)->Name(), "Modelo");
}

// The client end maps to the Source columns, the supplier end to the Dest columns, and MiscData(0)
// to PDATA1. Tracing the query: "cliente"+"1"+"2" gives cliente12; LineColor 255, SeqNo 3 and
// PDATA1 "x" give 2553x.
TEST_F(RepositoryTest, ConnectorEndsAndPropertiesReadAndWriteTheirColumns) {
    auto con = repo->GetConnectorByID(realiza);
    EXPECT_EQ(con->Direction(), "Unspecified");
    EXPECT_EQ(con->ClientID(), cliente);
    EXPECT_EQ(con->SupplierID(), pedido);
    auto src = con->ClientEnd();
    src->SetRole("cliente");
    src->SetCardinality("1");
    src->SetAggregation(2);
    src->Update();
    auto dst = con->SupplierEnd();
    dst->SetRole("pedidos");
    dst->SetCardinality("0..*");
    dst->Update();
    con->SetDirection("Source -> Destination");
    con->SetColor(255);
    con->SetSequenceNo(3);
    con->SetMiscData(0, "x");
    con->Update();
    Peek peek(file);
    EXPECT_EQ(
        peek.text(
            "SELECT SourceRole || SourceCard || SourceIsAggregate || '|' || DestRole || DestCard || "
            "DestIsAggregate || '|' || Direction || '|' || LineColor || SeqNo || PDATA1 FROM t_connector"),
        "cliente12|pedidos0..*0|Source -> Destination|2553x");
    auto again = repo->GetConnectorByID(realiza);
    EXPECT_EQ(again->ClientEnd()->Role(), "cliente");
    EXPECT_EQ(again->SupplierEnd()->Cardinality(), "0..*");
    EXPECT_EQ(again->ClientEnd()->Aggregation(), 2);
    // Aggregation 3 is rejected, and MiscData index 5 is out of range.
    EXPECT_THROW(again->ClientEnd()->SetAggregation(3), ea::HostError);
    EXPECT_THROW(again->MiscData(5), ea::HostError);
}

// Raw SQL inserts a row with only ID, type and package, so every other column is NULL.
TEST_F(RepositoryTest, NullColumnsReadAsEmptyTextAndZero) {
    repo->store()->db().run(
        "INSERT INTO t_object (Object_ID, Object_Type, Package_ID) VALUES (900, 'Class', ?)",
        {std::int64_t{ventas}});
    auto el = repo->GetElementByID(900);
    EXPECT_EQ(el->Name(), "");
    EXPECT_EQ(el->Notes(), "");
    EXPECT_EQ(el->Stereotype(), "");
    EXPECT_EQ(el->Abstract(), "");
    EXPECT_EQ(el->Subtype(), 0);
    EXPECT_EQ(el->ParentID(), 0);
    EXPECT_EQ(el->ClassfierID(), 0);
    EXPECT_EQ(el->MiscData(3), "");
}

TEST_F(RepositoryTest, UnknownIdsFailWithAClearTextAndWriteNothing) {
    EXPECT_THROW(
        {
            try {
                repo->GetPackageByID(4242);
            } catch (const ea::HostError& e) {
                // The message text is part of what is checked.
                EXPECT_STREQ(e.what(), "Package 4242 not found");
                throw;
            }
        },
        ea::HostError);
    EXPECT_THROW(repo->GetElementByID(4242), ea::HostError);
    EXPECT_THROW(repo->GetDiagramByID(4242), ea::HostError);
    EXPECT_THROW(repo->GetConnectorByID(4242), ea::HostError);

    Peek peek(file);
    const auto connectors = peek.count("t_connector");
    auto c = com::queryInterface<ea::IDualConnector>(
        repo->GetElementByID(cliente)->Connectors()->AddNew("roto", "Association"));
    // The connector points to a supplier that does not exist.
    c->SetSupplierID(4242);
    try {
        c->Update();
        ADD_FAILURE() << "Update of a connector to an unknown element succeeded";
    } catch (const ea::HostError& e) {
        EXPECT_STREQ(e.what(), "Element 4242 not found");
    }
    // The failed Update leaves the item unsaved, with ID 0 and no new row.
    EXPECT_EQ(c->ConnectorID(), 0);
    EXPECT_EQ(peek.count("t_connector"), connectors);

    auto el = repo->GetElementByID(pedido);
    // An unknown classifier makes Update fail, and the Classifier column stays NULL, which IFNULL
    // reads as 0.
    el->SetClassfierID(4242);
    EXPECT_THROW(el->Update(), ea::HostError);
    EXPECT_EQ(
        peek.text("SELECT IFNULL(Classifier, 0) FROM t_object WHERE Object_ID = " + std::to_string(pedido)),
        "0");

    // An item deleted behind a live object's back.
    auto stale = repo->GetElementByID(pedido);
    // Index 1 is Pedido, in the order Cliente, Pedido, Interno.
    repo->GetPackageByID(ventas)->Elements()->Delete(1);
    stale->SetName("x");
    // Updating a live object whose row is gone throws, and writes no row.
    EXPECT_THROW(stale->Update(), ea::HostError);
    EXPECT_EQ(peek.count("t_object", "Name = 'x'"), 0);
}

TEST_F(RepositoryTest, ClassifierUpdateAlsoWritesTheClassifierGuid) {
    // Setting the classifier also writes Classifier_guid, copied from the classifier's ea_guid.
    auto obj = b->addElement(ventas, "Object", "c1", {.classifier = cliente});
    Peek peek(file);
    EXPECT_EQ(
        peek.text("SELECT o.Classifier_guid = c.ea_guid FROM t_object o, t_object c WHERE o.Object_ID = " +
                  std::to_string(obj) + " AND c.Object_ID = " + std::to_string(cliente)),
        "1");
    EXPECT_EQ(repo->GetElementByID(obj)->ClassfierID(), cliente);
}

TEST_F(RepositoryTest, AMovedPackageCannotBecomeItsOwnDescendant) {
    auto sub = b->addPackage("Sub", ventas);
    auto pkg = repo->GetPackageByID(ventas);
    // Moving Ventas under its own subpackage would close a loop. Update throws, and the stored
    // parent stays Modelo.
    pkg->SetParentID(sub);
    EXPECT_THROW(pkg->Update(), ea::HostError);
    EXPECT_EQ(repo->GetPackageByID(ventas)->ParentID(), modelo);
}

// After close, every use of the repository or its items throws, including items obtained before it
// closed.
TEST_F(RepositoryTest, ItemsOfAClosedRepositoryFailClearly) {
    auto el = repo->GetElementByID(cliente);
    auto attrs = el->Attributes();
    repo->close();
    EXPECT_FALSE(repo->isOpen());
    el->SetName("x");
    try {
        el->Update();
        ADD_FAILURE();
    } catch (const ea::HostError& e) {
        EXPECT_STREQ(e.what(), "the repository is closed");
    }
    EXPECT_THROW(attrs->Count(), ea::HostError);
    EXPECT_THROW(repo->GetElementByID(cliente), ea::HostError);
}

// Paths are names joined with '/', compared exactly. Nested elements and element-owned diagrams
// are named below their owner.
TEST_F(RepositoryTest, PathLookups) {
    EXPECT_EQ(repo->findPackage("Modelo/Ventas")->PackageID(), ventas);
    EXPECT_EQ(repo->findElement("Modelo/Ventas/Cliente")->ElementID(), cliente);
    EXPECT_EQ(repo->findElement("Modelo/Ventas/Cliente/Interno")->ElementID(), interno);
    EXPECT_EQ(repo->findDiagram("Modelo/Ventas/Clases")->DiagramID(), diagram);
    EXPECT_EQ(repo->findPackage("Modelo/Nada"), nullptr);
    EXPECT_EQ(repo->findElement("Modelo/Ventas/Interno"), nullptr)
        << "nested elements are named below their owner";
    EXPECT_EQ(repo->findElement("Modelo/Ventas/cliente"), nullptr) << "names match exactly";
    // Two packages of one name: the first in host order that leads to a match wins.
    auto ventas2 = b->addPackage("Ventas", modelo);
    auto factura = b->addClass(ventas2, "Factura");
    auto cliente2 = b->addClass(ventas2, "Cliente");
    (void)cliente2;
    // Factura exists only in the second Ventas. Cliente is found in the first Ventas, which comes
    // first in host order.
    EXPECT_EQ(repo->findElement("Modelo/Ventas/Factura")->ElementID(), factura);
    EXPECT_EQ(repo->findElement("Modelo/Ventas/Cliente")->ElementID(), cliente);
    EXPECT_EQ(repo->pathOfElement(interno), "Modelo/Ventas/Cliente/Interno");
    EXPECT_EQ(repo->pathOfPackage(ventas), "Modelo/Ventas");
    EXPECT_EQ(repo->pathOfDiagram(diagram), "Modelo/Ventas/Clases");
    auto owned = b->addDiagram(ventas, "Interior", "Logical", {.parentElement = cliente});
    EXPECT_EQ(repo->pathOfDiagram(owned), "Modelo/Ventas/Cliente/Interior");
    EXPECT_EQ(repo->findDiagram("Modelo/Ventas/Cliente/Interior")->DiagramID(), owned);
    // An unknown diagram ID gives an empty path, not an error.
    EXPECT_EQ(repo->pathOfDiagram(9999), "");
    // findConnector matches client then supplier, in that order, with an optional connector type.
    EXPECT_EQ(repo->findConnector(cliente, pedido)->ConnectorID(), realiza);
    EXPECT_EQ(repo->findConnector(pedido, cliente), nullptr);
    EXPECT_EQ(repo->findConnector(cliente, pedido, "Generalization"), nullptr);
    EXPECT_EQ(repo->findConnectorById(realiza)->Name(), "realiza");
    EXPECT_EQ(repo->findElementById(99999), nullptr);
}

TEST_F(RepositoryTest, DiagramObjectsAndLinks) {
    auto d = repo->GetDiagramByID(diagram);
    EXPECT_EQ(d->Type(), "Logical");
    EXPECT_EQ(d->Version(), "1.0");
    auto objs = d->DiagramObjects();
    ASSERT_EQ(objs->Count(), 2);
    auto o = at<ea::IDualDiagramObject>(objs, 0);
    EXPECT_EQ(o->ElementID(), cliente);
    EXPECT_EQ(std::vector<int>({o->left(), o->top(), o->right(), o->bottom()}),
              std::vector<int>({10, -10, 110, -60}));
    // The AddNew name holds the position as "l=;r=;t=;b=". The item's rectangle must read back
    // right 50 and bottom -40.
    auto placed = com::queryInterface<ea::IDualDiagramObject>(objs->AddNew("l=5;r=50;t=-5;b=-40;", ""));
    placed->SetElementID(interno);
    placed->Update();
    EXPECT_EQ(repo->GetDiagramByID(diagram)->DiagramObjects()->Count(), 3);
    EXPECT_EQ(placed->right(), 50);
    EXPECT_EQ(placed->bottom(), -40);
    auto link = at<ea::IDualDiagramLink>(d->DiagramLinks(), 0);
    EXPECT_EQ(link->ConnectorID(), realiza);
    EXPECT_FALSE(link->IsHidden());
    link->SetIsHidden(true);
    link->Update();
    Peek peek(file);
    // Hidden is stored as 1.
    EXPECT_EQ(peek.text("SELECT Hidden FROM t_diagramlinks"), "1");
    d->SetVersion("COMPILADO");
    d->SetIsLocked(true);
    d->Update();
    // Version and Locked, joined: "COMPILADO" followed by 1.
    EXPECT_EQ(peek.text("SELECT Version || Locked FROM t_diagram"), "COMPILADO1");
}

} // namespace
} // namespace orvex::host
