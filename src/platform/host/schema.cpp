/*
 * Creates the tables and indexes of a repository file, and checks an opened file before use.
 * createSchema runs the eight CREATE TABLE texts with their columns in the host's order, then one
 * CREATE INDEX for each pair that lookupIndexes lists. checkSchema first runs SQLite's
 * quick_check. It then requires every table of requiredTables to exist with every column that
 * usedColumns lists for it, comparing names in ASCII lower case. Each failure raises
 * ea::HostError, naming the file and what is wrong with it.
 */
#include "platform/host/schema.hpp"

#include "interfaces/host.hpp"
#include "platform/host/sqlite_db.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace orvex::host {

namespace {

// Column lists in the host's order; "T" text (COLLATE NOCASE), "I" integer, with the host's defaults.
constexpr const char* kCreateStatements[] = {
    R"(CREATE TABLE t_package (
	Package_ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
	Name TEXT NULL COLLATE NOCASE,
	Parent_ID INTEGER NULL DEFAULT 0,
	CreatedDate TEXT NULL DEFAULT (datetime('now','localtime')) COLLATE NOCASE,
	ModifiedDate TEXT NULL DEFAULT (datetime('now','localtime')) COLLATE NOCASE,
	Notes TEXT NULL COLLATE NOCASE,
	ea_guid TEXT NULL COLLATE NOCASE,
	XMLPath TEXT NULL COLLATE NOCASE,
	IsControlled INTEGER NULL DEFAULT 0,
	LastLoadDate TEXT NULL COLLATE NOCASE,
	LastSaveDate TEXT NULL COLLATE NOCASE,
	Version TEXT NULL COLLATE NOCASE,
	Protected INTEGER NULL DEFAULT 0,
	PkgOwner TEXT NULL COLLATE NOCASE,
	UMLVersion TEXT NULL COLLATE NOCASE,
	UseDTD INTEGER NULL DEFAULT 0,
	LogXML INTEGER NULL DEFAULT 0,
	CodePath TEXT NULL COLLATE NOCASE,
	Namespace TEXT NULL COLLATE NOCASE,
	TPos INTEGER NULL,
	PackageFlags TEXT NULL COLLATE NOCASE,
	BatchSave INTEGER NULL,
	BatchLoad INTEGER NULL
))",
    R"(CREATE TABLE t_object (
	Object_ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
	Object_Type TEXT NULL COLLATE NOCASE,
	Diagram_ID INTEGER NULL DEFAULT 0,
	Name TEXT NULL COLLATE NOCASE,
	Alias TEXT NULL COLLATE NOCASE,
	Author TEXT NULL COLLATE NOCASE,
	Version TEXT NULL DEFAULT '1.0' COLLATE NOCASE,
	Note TEXT NULL COLLATE NOCASE,
	Package_ID INTEGER NULL DEFAULT 0,
	Stereotype TEXT NULL COLLATE NOCASE,
	NType INTEGER NULL DEFAULT 0,
	Complexity TEXT NULL DEFAULT '2' COLLATE NOCASE,
	Effort INTEGER NULL DEFAULT 0,
	Style TEXT NULL COLLATE NOCASE,
	Backcolor INTEGER NULL DEFAULT 0,
	BorderStyle INTEGER NULL DEFAULT 0,
	BorderWidth INTEGER NULL DEFAULT 0,
	Fontcolor INTEGER NULL DEFAULT 0,
	Bordercolor INTEGER NULL DEFAULT 0,
	CreatedDate TEXT NULL DEFAULT (datetime('now','localtime')) COLLATE NOCASE,
	ModifiedDate TEXT NULL DEFAULT (datetime('now','localtime')) COLLATE NOCASE,
	Status TEXT NULL COLLATE NOCASE,
	Abstract TEXT NULL COLLATE NOCASE,
	Tagged INTEGER NULL DEFAULT 0,
	PDATA1 TEXT NULL COLLATE NOCASE,
	PDATA2 TEXT NULL COLLATE NOCASE,
	PDATA3 TEXT NULL COLLATE NOCASE,
	PDATA4 TEXT NULL COLLATE NOCASE,
	PDATA5 TEXT NULL COLLATE NOCASE,
	Concurrency TEXT NULL COLLATE NOCASE,
	Visibility TEXT NULL COLLATE NOCASE,
	Persistence TEXT NULL COLLATE NOCASE,
	Cardinality TEXT NULL COLLATE NOCASE,
	GenType TEXT NULL COLLATE NOCASE,
	GenFile TEXT NULL COLLATE NOCASE,
	Header1 TEXT NULL COLLATE NOCASE,
	Header2 TEXT NULL COLLATE NOCASE,
	Phase TEXT NULL COLLATE NOCASE,
	Scope TEXT NULL COLLATE NOCASE,
	GenOption TEXT NULL COLLATE NOCASE,
	GenLinks TEXT NULL COLLATE NOCASE,
	Classifier INTEGER NULL,
	ea_guid TEXT NULL COLLATE NOCASE,
	ParentID INTEGER NULL,
	RunState TEXT NULL COLLATE NOCASE,
	Classifier_guid TEXT NULL COLLATE NOCASE,
	TPos INTEGER NULL,
	IsRoot INTEGER NULL DEFAULT 0,
	IsLeaf INTEGER NULL DEFAULT 0,
	IsSpec INTEGER NULL DEFAULT 0,
	IsActive INTEGER NULL DEFAULT 0,
	StateFlags TEXT NULL COLLATE NOCASE,
	PackageFlags TEXT NULL COLLATE NOCASE,
	Multiplicity TEXT NULL COLLATE NOCASE,
	StyleEx TEXT NULL COLLATE NOCASE,
	ActionFlags TEXT NULL COLLATE NOCASE,
	EventFlags TEXT NULL COLLATE NOCASE
))",
    R"(CREATE TABLE t_attribute (
	Object_ID INTEGER NULL DEFAULT 0,
	Name TEXT NULL COLLATE NOCASE,
	Scope TEXT NULL COLLATE NOCASE,
	Stereotype TEXT NULL COLLATE NOCASE,
	Containment TEXT NULL COLLATE NOCASE,
	IsStatic INTEGER NULL DEFAULT 0,
	IsCollection INTEGER NULL DEFAULT 0,
	IsOrdered INTEGER NULL DEFAULT 0,
	AllowDuplicates INTEGER NULL DEFAULT 0,
	LowerBound TEXT NULL COLLATE NOCASE,
	UpperBound TEXT NULL COLLATE NOCASE,
	Container TEXT NULL COLLATE NOCASE,
	Notes TEXT NULL COLLATE NOCASE,
	Derived TEXT NULL COLLATE NOCASE,
	ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
	Pos INTEGER NULL,
	GenOption TEXT NULL COLLATE NOCASE,
	Length INTEGER NULL,
	Precision INTEGER NULL,
	Scale INTEGER NULL,
	Const INTEGER NULL,
	Style TEXT NULL COLLATE NOCASE,
	Classifier TEXT NULL COLLATE NOCASE,
	"Default" TEXT NULL COLLATE NOCASE,
	Type TEXT NULL COLLATE NOCASE,
	ea_guid TEXT NULL COLLATE NOCASE,
	StyleEx TEXT NULL COLLATE NOCASE
))",
    R"(CREATE TABLE t_connector (
	Connector_ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
	Name TEXT NULL COLLATE NOCASE,
	Direction TEXT NULL COLLATE NOCASE,
	Notes TEXT NULL COLLATE NOCASE,
	Connector_Type TEXT NULL COLLATE NOCASE,
	SubType TEXT NULL COLLATE NOCASE,
	SourceCard TEXT NULL COLLATE NOCASE,
	SourceAccess TEXT NULL COLLATE NOCASE,
	SourceElement TEXT NULL COLLATE NOCASE,
	DestCard TEXT NULL COLLATE NOCASE,
	DestAccess TEXT NULL COLLATE NOCASE,
	DestElement TEXT NULL COLLATE NOCASE,
	SourceRole TEXT NULL COLLATE NOCASE,
	SourceRoleType TEXT NULL COLLATE NOCASE,
	SourceRoleNote TEXT NULL COLLATE NOCASE,
	SourceContainment TEXT NULL COLLATE NOCASE,
	SourceIsAggregate INTEGER NULL DEFAULT 0,
	SourceIsOrdered INTEGER NULL DEFAULT 0,
	SourceQualifier TEXT NULL COLLATE NOCASE,
	DestRole TEXT NULL COLLATE NOCASE,
	DestRoleType TEXT NULL COLLATE NOCASE,
	DestRoleNote TEXT NULL COLLATE NOCASE,
	DestContainment TEXT NULL COLLATE NOCASE,
	DestIsAggregate INTEGER NULL DEFAULT 0,
	DestIsOrdered INTEGER NULL DEFAULT 0,
	DestQualifier TEXT NULL COLLATE NOCASE,
	Start_Object_ID INTEGER NULL DEFAULT 0,
	End_Object_ID INTEGER NULL DEFAULT 0,
	Top_Start_Label TEXT NULL COLLATE NOCASE,
	Top_Mid_Label TEXT NULL COLLATE NOCASE,
	Top_End_Label TEXT NULL COLLATE NOCASE,
	Btm_Start_Label TEXT NULL COLLATE NOCASE,
	Btm_Mid_Label TEXT NULL COLLATE NOCASE,
	Btm_End_Label TEXT NULL COLLATE NOCASE,
	Start_Edge INTEGER NULL DEFAULT 0,
	End_Edge INTEGER NULL DEFAULT 0,
	PtStartX INTEGER NULL DEFAULT 0,
	PtStartY INTEGER NULL DEFAULT 0,
	PtEndX INTEGER NULL DEFAULT 0,
	PtEndY INTEGER NULL DEFAULT 0,
	SeqNo INTEGER NULL DEFAULT 0,
	HeadStyle INTEGER NULL DEFAULT 0,
	LineStyle INTEGER NULL DEFAULT 0,
	RouteStyle INTEGER NULL DEFAULT 0,
	IsBold INTEGER NULL DEFAULT 0,
	LineColor INTEGER NULL DEFAULT 0,
	Stereotype TEXT NULL COLLATE NOCASE,
	VirtualInheritance TEXT NULL COLLATE NOCASE,
	LinkAccess TEXT NULL COLLATE NOCASE,
	PDATA1 TEXT NULL COLLATE NOCASE,
	PDATA2 TEXT NULL COLLATE NOCASE,
	PDATA3 TEXT NULL COLLATE NOCASE,
	PDATA4 TEXT NULL COLLATE NOCASE,
	PDATA5 TEXT NULL COLLATE NOCASE,
	DiagramID INTEGER NULL DEFAULT 0,
	ea_guid TEXT NULL COLLATE NOCASE,
	SourceConstraint TEXT NULL COLLATE NOCASE,
	DestConstraint TEXT NULL COLLATE NOCASE,
	SourceIsNavigable INTEGER NULL,
	DestIsNavigable INTEGER NULL,
	IsRoot INTEGER NULL,
	IsLeaf INTEGER NULL,
	IsSpec INTEGER NULL,
	SourceChangeable TEXT NULL COLLATE NOCASE,
	DestChangeable TEXT NULL COLLATE NOCASE,
	SourceTS TEXT NULL COLLATE NOCASE,
	DestTS TEXT NULL COLLATE NOCASE,
	StateFlags TEXT NULL COLLATE NOCASE,
	ActionFlags TEXT NULL COLLATE NOCASE,
	IsSignal INTEGER NULL,
	IsStimulus INTEGER NULL,
	DispatchAction TEXT NULL COLLATE NOCASE,
	Target2 INTEGER NULL,
	StyleEx TEXT NULL COLLATE NOCASE,
	SourceStereotype TEXT NULL COLLATE NOCASE,
	DestStereotype TEXT NULL COLLATE NOCASE,
	SourceStyle TEXT NULL COLLATE NOCASE,
	DestStyle TEXT NULL COLLATE NOCASE,
	EventFlags TEXT NULL COLLATE NOCASE
))",
    R"(CREATE TABLE t_diagram (
	Diagram_ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
	Package_ID INTEGER NULL DEFAULT 1,
	ParentID INTEGER NULL DEFAULT 0,
	Diagram_Type TEXT NULL COLLATE NOCASE,
	Name TEXT NULL COLLATE NOCASE,
	Version TEXT NULL DEFAULT '1.0' COLLATE NOCASE,
	Author TEXT NULL COLLATE NOCASE,
	ShowDetails INTEGER NULL DEFAULT 0,
	Notes TEXT NULL COLLATE NOCASE,
	Stereotype TEXT NULL COLLATE NOCASE,
	AttPub INTEGER NOT NULL DEFAULT 1,
	AttPri INTEGER NOT NULL DEFAULT 1,
	AttPro INTEGER NOT NULL DEFAULT 1,
	Orientation TEXT NULL DEFAULT 'P' COLLATE NOCASE,
	cx INTEGER NULL DEFAULT 0,
	cy INTEGER NULL DEFAULT 0,
	Scale INTEGER NULL DEFAULT 100,
	CreatedDate TEXT NULL DEFAULT (datetime('now','localtime')) COLLATE NOCASE,
	ModifiedDate TEXT NULL DEFAULT (datetime('now','localtime')) COLLATE NOCASE,
	HTMLPath TEXT NULL COLLATE NOCASE,
	ShowForeign INTEGER NOT NULL DEFAULT 1,
	ShowBorder INTEGER NOT NULL DEFAULT 1,
	ShowPackageContents INTEGER NOT NULL DEFAULT 1,
	PDATA TEXT NULL COLLATE NOCASE,
	Locked INTEGER NOT NULL DEFAULT 0,
	ea_guid TEXT NULL COLLATE NOCASE,
	TPos INTEGER NULL,
	Swimlanes TEXT NULL COLLATE NOCASE,
	StyleEx TEXT NULL COLLATE NOCASE
))",
    R"(CREATE TABLE t_diagramobjects (
	Diagram_ID INTEGER NULL DEFAULT 0,
	Object_ID INTEGER NULL DEFAULT 0,
	RectTop INTEGER NULL DEFAULT 0,
	RectLeft INTEGER NULL DEFAULT 0,
	RectRight INTEGER NULL DEFAULT 0,
	RectBottom INTEGER NULL DEFAULT 0,
	Sequence INTEGER NULL DEFAULT 0,
	ObjectStyle TEXT NULL COLLATE NOCASE,
	Instance_ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT
))",
    R"(CREATE TABLE t_diagramlinks (
	DiagramID INTEGER NULL,
	ConnectorID INTEGER NULL DEFAULT 0,
	Geometry TEXT NULL COLLATE NOCASE,
	Style TEXT NULL COLLATE NOCASE,
	Hidden INTEGER NOT NULL DEFAULT 0,
	Path TEXT NULL COLLATE NOCASE,
	Instance_ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT
))",
    R"(CREATE TABLE t_xref (
	XrefID TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
	Name TEXT NULL COLLATE NOCASE,
	Type TEXT NULL COLLATE NOCASE,
	Visibility TEXT NULL COLLATE NOCASE,
	Namespace TEXT NULL COLLATE NOCASE,
	Requirement TEXT NULL COLLATE NOCASE,
	"Constraint" TEXT NULL COLLATE NOCASE,
	Behavior TEXT NULL COLLATE NOCASE,
	"Partition" TEXT NULL COLLATE NOCASE,
	Description TEXT NULL COLLATE NOCASE,
	Client TEXT NULL COLLATE NOCASE,
	Supplier TEXT NULL COLLATE NOCASE,
	Link TEXT NULL COLLATE NOCASE
))",
};

// The columns this library reads or writes; a file lacking one of them cannot be worked on.
const std::map<std::string, std::vector<std::string>>& usedColumns() {
    // Built once, on the first call. Only part of each table's columns is listed, and extra
    // columns in a file are not checked. Each table of requiredTables has an entry, which the at()
    // call in checkSchema relies on; t_xref has none and is never checked. Names are compared in
    // lower case, so "Default", quoted in the CREATE text, is matched here as default.
    static const std::map<std::string, std::vector<std::string>> cols = {
        {"t_package", {"Package_ID", "Name", "Parent_ID", "Notes", "ea_guid", "TPos"}},
        {"t_object",
         {"Object_ID", "Object_Type", "Name", "Note", "Package_ID", "Stereotype", "NType", "Abstract",
          "PDATA1", "PDATA2", "PDATA3", "PDATA4", "PDATA5", "Classifier", "ea_guid", "ParentID",
          "Classifier_guid", "TPos"}},
        {"t_attribute", {"Object_ID", "Name", "Notes", "ID", "Pos", "Default", "Type", "ea_guid"}},
        {"t_connector",
         {"Connector_ID",
          "Name",
          "Direction",
          "Notes",
          "Connector_Type",
          "SubType",
          "SourceCard",
          "DestCard",
          "SourceRole",
          "DestRole",
          "SourceIsAggregate",
          "DestIsAggregate",
          "Start_Object_ID",
          "End_Object_ID",
          "SeqNo",
          "LineColor",
          "Stereotype",
          "VirtualInheritance",
          "PDATA1",
          "PDATA2",
          "PDATA3",
          "PDATA4",
          "PDATA5",
          "DiagramID",
          "ea_guid",
          "SourceIsNavigable",
          "DestIsNavigable"}},
        {"t_diagram",
         {"Diagram_ID", "Package_ID", "ParentID", "Diagram_Type", "Name", "Version", "ShowDetails", "Notes",
          "Locked", "ea_guid", "TPos"}},
        {"t_diagramobjects",
         {"Diagram_ID", "Object_ID", "RectTop", "RectLeft", "RectRight", "RectBottom", "ObjectStyle",
          "Instance_ID"}},
        {"t_diagramlinks", {"DiagramID", "ConnectorID", "Hidden", "Instance_ID"}},
    };
    return cols;
}

// ASCII-only lower-casing, the same folding that CaseLess uses: "Package_ID" becomes "package_id",
// and bytes outside A to Z are left as they are.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return s;
}

} // namespace

// All in lower case, so they compare directly with the lower-cased names read from sqlite_master.
// t_xref is created but is not among them. The list is a function-local static, so the returned
// reference stays valid for the rest of the program.
const std::vector<std::string>& requiredTables() {
    static const std::vector<std::string> tables = {"t_package",     "t_object",  "t_attribute",
                                                    "t_connector",   "t_diagram", "t_diagramobjects",
                                                    "t_diagramlinks"};
    return tables;
}

// Runs the eight CREATE TABLE texts in order, then the indexes. The tables are created without IF
// NOT EXISTS, so SQLite rejects the first of them on a file that already holds t_package. The
// indexes use IF NOT EXISTS, so they can be run again on a file that already has them.
void createSchema(Database& db) {
    for (const char* sql : kCreateStatements)
        db.exec(sql);
    // Without these an element's attributes or connectors, a package's contents, ... are found by reading
    // the whole table. Indexes add no table or column, so the host's tools read the file as before.
    for (const auto& [table, column] : lookupIndexes())
        db.exec("CREATE INDEX IF NOT EXISTS \"ix_" + table + "_" + column + "\" ON " + table + " (\"" +
                column + "\")");
}

// Pairs of table and column that createSchema indexes. Each index is named ix_, then the table, an
// underscore and the column, so {t_object, Package_ID} becomes ix_t_object_Package_ID on t_object
// ("Package_ID"). The pairs are distinct, so no two names clash, and each column is one that
// checkSchema requires for its table.
const std::vector<std::pair<std::string, std::string>>& lookupIndexes() {
    static const std::vector<std::pair<std::string, std::string>> indexes = {
        {"t_package", "Parent_ID"},
        {"t_object", "Package_ID"},
        {"t_object", "ParentID"},
        {"t_attribute", "Object_ID"},
        {"t_connector", "Start_Object_ID"},
        {"t_connector", "End_Object_ID"},
        {"t_diagram", "Package_ID"},
        {"t_diagramobjects", "Diagram_ID"},
        {"t_diagramlinks", "DiagramID"},
        // An element's boxes and a connector's lines, found on a diagram without reading all of its own.
        {"t_diagramobjects", "Object_ID"},
        {"t_diagramlinks", "ConnectorID"},
    };
    return indexes;
}

// Throws ea::HostError at the first problem. The file-level check runs first, so a damaged file is
// reported as damaged, not as lacking a table or column.
void checkSchema(Database& db, const std::string& fileName) {
    // The start of every message, such as repository file 'a.db'.
    const std::string where = "repository file '" + fileName + "'";
    std::vector<std::vector<SqlValue>> check;
    // An error raised while running the check itself is rethrown with the file's name and the
    // original message.
    try {
        check = db.rows("PRAGMA quick_check");
    } catch (const ea::HostError& e) {
        throw ea::HostError(where + " is damaged: " + e.what());
    }
    // quick_check returns a single row "ok" for a sound file and rows of messages otherwise; an
    // empty result also counts as a failure.
    if (check.empty() || sqlText(check.front().front()) != "ok") {
        std::string detail;
        int shown = 0;
        // At most three messages are joined with "; ". The heading row is skipped without
        // counting, and the loop stops on the fourth counted row, before adding it.
        for (const auto& row : check) {
            std::string line = sqlText(row.front());
            if (line.rfind("***", 0) == 0) continue; // the "*** in database main ***" heading
            if (shown++ == 3) break;
            detail += (detail.empty() ? "" : "; ") + line;
        }
        // When only the heading row came back, a general text takes the place of the messages.
        throw ea::HostError(
            where + " is damaged: " + (detail.empty() ? std::string("integrity check failed") : detail));
    }
    // Table names are lowered so that a file whose tables differ from the required names only in
    // letter case still passes, as SQLite names ignore case.
    std::set<std::string> present;
    for (const auto& row : db.rows("SELECT name FROM sqlite_master WHERE type = 'table'"))
        present.insert(lower(sqlText(row[0])));
    // Tables are checked in the order of requiredTables, and the first missing table or column
    // ends the check.
    for (const auto& table : requiredTables()) {
        if (present.count(table) == 0)
            throw ea::HostError(where + " is not a repository: it has no table " + table);
        std::set<std::string> columns;
        // Table names here are this library's constants, never outside input.
        for (const auto& row : db.rows("PRAGMA table_info(" + table + ")"))
            columns.insert(lower(sqlText(row[1])));
        // Each used column must exist under its lower-cased name. The error names the column in
        // this library's spelling, not the file's.
        for (const auto& col : usedColumns().at(table)) {
            if (columns.count(lower(col)) == 0)
                throw ea::HostError(where + " is not a repository: table " + table + " has no column " + col);
        }
    }
}

} // namespace orvex::host
