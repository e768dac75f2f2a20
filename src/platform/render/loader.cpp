/*
 * Opens a repository file read-only once it is shown to be a SQLite database with the six needed
 * tables, lists its diagrams, and loads one diagram into a DiagramData. loadDiagram reads the
 * diagram row first, then its boxes, then their classifiers and attributes, then its connectors,
 * and last the link rows. The link rows are matched through `connectorIndex`, which the connector
 * query fills, so that order is needed. Every query passes through `query`, so host exceptions
 * reach callers as RenderError. Columns are read through helpers that give empty text, 0 or a
 * fallback when a row is shorter than expected.
 */
#include "platform/render/loader.hpp"

#include "platform/render/geometry.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace orvex::render {

namespace {

namespace fs = std::filesystem;
using host::SqlValue;
using Rows = std::vector<std::vector<SqlValue>>;

std::string text(const std::vector<SqlValue>& row, std::size_t i) {
    return i < row.size() ? host::sqlText(row[i]) : std::string();
}
std::int64_t num(const std::vector<SqlValue>& row, std::size_t i) {
    return i < row.size() ? host::sqlInt(row[i]) : 0;
}
// Unlike num, a NULL column (monostate) or a missing one yields the fallback rather than a
// converted value.
std::int64_t numOr(const std::vector<SqlValue>& row, std::size_t i, std::int64_t fallback) {
    return i < row.size() && !std::holds_alternative<std::monostate>(row[i]) ? host::sqlInt(row[i])
                                                                             : fallback;
}
std::optional<HostColour> colour(std::int64_t v) {
    // Only 0…0xFFFFFF is a colour. -1 and every other value outside that range mean "use the
    // default".
    if (v < 0 || v > 0xFFFFFF) return std::nullopt;
    return v;
}

// Runs a query, turning the host's errors into the renderer's.
Rows query(host::Database& db, const std::string& sql, const std::vector<SqlValue>& params) {
    try {
        return db.rows(sql, params);
    } catch (const std::exception& e) {
        // The host's message is kept after the renderer's own wording.
        throw RenderError(std::string("the repository cannot be read: ") + e.what());
    }
}

// "BCol=255;LCol=-1;LWth=2;AttPub=0;" as the host writes it in ObjectStyle.
std::map<std::string, std::string> styleValues(const std::string& style) {
    std::map<std::string, std::string> out;
    // A key written twice keeps its later value.
    for (auto& [key, value] : storedPairs(style))
        out[key] = value;
    return out;
}

// The value must be an integer in full. "12px", "" and numbers beyond long long give nothing,
// because stoll's exceptions are caught.
std::optional<std::int64_t> styleNumber(const std::map<std::string, std::string>& values, const char* key) {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    try {
        std::size_t used = 0;
        const long long v = std::stoll(it->second, &used);
        if (used != it->second.size()) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The diagram object's style wins over the element's own colours; -1 (or nothing) means the default.
BoxStyle boxStyle(const std::string& objectStyle, std::int64_t back, std::int64_t border, std::int64_t font,
                  std::int64_t borderWidth) {
    BoxStyle s;
    s.fill = colour(back);
    s.line = colour(border);
    s.font = colour(font);
    // A width of 0 or less keeps the BoxStyle default.
    if (borderWidth > 0) s.lineWidth = static_cast<double>(borderWidth);
    const auto values = styleValues(objectStyle);
    auto apply = [&](const char* key, std::optional<HostColour>& slot) {
        // A style entry only replaces the element's value when it parses as a valid colour, so
        // "BCol=-1" leaves the element's own fill.
        if (auto v = styleNumber(values, key)) {
            if (auto c = colour(*v)) slot = c;
        }
    };
    apply("BCol", s.fill);
    apply("LCol", s.line);
    apply("BFol", s.font);
    // LWth is only taken from 1 to 10.
    if (auto w = styleNumber(values, "LWth"); w && *w > 0 && *w <= 10) s.lineWidth = static_cast<double>(*w);
    const char* scopes[4] = {"AttPub", "AttPri", "AttPro", "AttPkg"};
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        auto v = styleNumber(values, scopes[i]);
        // hiddenScopes[i] is set only when key i is present with the value 0. A missing key leaves
        // that scope shown.
        s.hiddenScopes[i] = v && *v == 0;
        all = all && s.hiddenScopes[i];
    }
    // For example, "AttPub=0;AttPri=0;AttPro=0;" lacks AttPkg, so attributes stay shown.
    s.showAttributes = !all;
    return s;
}

// The subquery is spliced into several statements, and each binds ?1 to the same diagram id.
const std::string kDiagramObjects = "(SELECT Object_ID FROM t_diagramobjects WHERE Diagram_ID = ?1)";

} // namespace

host::Database openRepositoryReadOnly(const fs::path& file) {
    std::error_code ec;
    const std::string name = file.string();
    // With the error_code overloads a filesystem error reads as false, so it becomes one of these
    // messages instead of an exception.
    if (!fs::exists(file, ec)) throw RenderError("no repository file \"" + name + "\"");
    if (!fs::is_regular_file(file, ec)) throw RenderError("\"" + name + "\" is not a repository file");
    {
        std::ifstream in(file, std::ios::binary);
        char header[16] = {};
        in.read(header, sizeof header);
        static const char kMagic[] = "SQLite format 3";
        // kMagic's 16 bytes include its terminating zero, so the header must be those 15
        // characters followed by a zero byte. A file shorter than 16 bytes fails through `!in`.
        if (!in || !std::equal(std::begin(header), std::end(header), std::begin(kMagic)))
            throw RenderError("\"" + name + "\" is not a repository file (not a SQLite database)");
    }
    host::Database db;
    try {
        db = host::Database::open(name, host::Database::Mode::ReadOnly);
    } catch (const std::exception& e) {
        throw RenderError("cannot open \"" + name + "\": " + e.what());
    }
    // Names are lowered so the table check ignores case.
    const auto tables = query(db, "SELECT lower(name) FROM sqlite_master WHERE type = 'table'", {});
    std::set<std::string> present;
    for (const auto& r : tables)
        present.insert(text(r, 0));
    for (const char* t :
         {"t_diagram", "t_diagramobjects", "t_diagramlinks", "t_object", "t_connector", "t_attribute"})
        if (present.count(t) == 0)
            throw RenderError("\"" + name + "\" is not a repository file (no table " + t + ")");
    return db;
}

std::vector<DiagramSummary> listDiagrams(host::Database& db) {
    std::vector<DiagramSummary> out;
    // Diagrams come grouped by package, then by TPos with NULL counted as 0, with the id breaking
    // ties.
    for (const auto& r : query(db,
                               "SELECT Diagram_ID, Package_ID, Diagram_Type, Name FROM t_diagram "
                               "ORDER BY Package_ID, IFNULL(TPos, 0), Diagram_ID",
                               {}))
        out.push_back({num(r, 0), num(r, 1), text(r, 2), text(r, 3)});
    return out;
}

DiagramData loadDiagram(host::Database& db, std::int64_t diagramId) {
    DiagramData d;
    const std::vector<SqlValue> id{SqlValue(diagramId)};
    const auto head = query(db,
                            "SELECT Diagram_ID, Diagram_Type, Name, Notes, Version, Locked, ShowDetails "
                            "FROM t_diagram "
                            "WHERE Diagram_ID = ?1",
                            id);
    if (head.empty()) throw RenderError("no diagram " + std::to_string(diagramId) + " in the repository");
    // Locked and ShowDetails count as true for any nonzero value.
    d.diagram = {num(head[0], 0),  text(head[0], 1),     text(head[0], 2),    text(head[0], 3),
                 text(head[0], 4), num(head[0], 5) != 0, num(head[0], 6) != 0};

    // The boxes, with their elements; a box whose element is gone is left out.
    for (const auto& r :
         query(db,
               "SELECT o.Object_ID, p.Instance_ID, o.Object_Type, o.Name, o.Stereotype, o.Note, "
               "o.Abstract, o.NType, o.Classifier, o.PDATA1, o.PDATA4, o.ParentID, p.RectLeft, "
               "p.RectTop, p.RectRight, p.RectBottom, p.Sequence, p.ObjectStyle, o.Backcolor, "
               "o.Bordercolor, o.Fontcolor, o.BorderWidth "
               "FROM t_diagramobjects p JOIN t_object o ON o.Object_ID = p.Object_ID "
               "WHERE p.Diagram_ID = ?1 ORDER BY p.Instance_ID",
               id)) {
        ElementRow e;
        e.id = num(r, 0);
        e.instance = num(r, 1);
        e.type = text(r, 2);
        e.name = text(r, 3);
        e.stereotype = text(r, 4);
        e.notes = text(r, 5);
        // Only the text "1" marks an element abstract.
        e.isAbstract = text(r, 6) == "1";
        e.ntype = num(r, 7);
        e.classifier = num(r, 8);
        e.pdata1 = text(r, 9);
        e.pdata4 = text(r, 10);
        e.parent = num(r, 11);
        e.left = num(r, 12);
        e.top = num(r, 13);
        e.right = num(r, 14);
        e.bottom = num(r, 15);
        e.zOrder = num(r, 16);
        // A NULL colour is the default; so is a fill of 0, which writers that leave the column to the
        // table's default produce (the host itself writes -1).
        const std::int64_t back = numOr(r, 18, -1);
        e.style =
            boxStyle(text(r, 17), back == 0 ? -1 : back, numOr(r, 19, -1), numOr(r, 20, -1), num(r, 21));
        d.elements.push_back(std::move(e));
    }

    // Classifiers by id, and the types of parts and ports by the guid in PDATA1.
    std::map<std::int64_t, std::pair<std::string, std::string>> byId;
    // These are the classifiers of the diagram's elements, keyed by their id.
    for (const auto& r : query(db,
                               "SELECT Object_ID, Name, Object_Type FROM t_object WHERE Object_ID IN "
                               "(SELECT Classifier FROM t_object WHERE Object_ID IN " +
                                   kDiagramObjects + ")",
                               id))
        byId[num(r, 0)] = {text(r, 1), text(r, 2)};
    // These are the objects named by the PDATA1 of the diagram's parts, ports and properties,
    // keyed by their guid.
    std::map<std::string, std::pair<std::string, std::string>> byGuid;
    for (const auto& r :
         query(db,
               "SELECT ea_guid, Name, Object_Type FROM t_object WHERE ea_guid IN "
               "(SELECT PDATA1 FROM t_object WHERE Object_Type IN ('Part', 'Port', 'Property') "
               "AND Object_ID IN " +
                   kDiagramObjects + ")",
               id))
        byGuid[text(r, 0)] = {text(r, 1), text(r, 2)};
    for (auto& e : d.elements) {
        // The guid lookup applies only when Classifier is 0. An element whose nonzero classifier
        // is not found gets no name from its PDATA1.
        if (auto it = byId.find(e.classifier); e.classifier != 0 && it != byId.end()) {
            e.classifierName = it->second.first;
            e.classifierType = it->second.second;
        } else if (auto g = byGuid.find(e.pdata1); e.classifier == 0 && g != byGuid.end()) {
            e.classifierName = g->second.first;
            e.classifierType = g->second.second;
        }
    }

    // Attributes, in the host's order.
    std::map<std::int64_t, std::vector<AttributeRow>> attributes;
    // Attributes follow Pos, with NULL counted as 0 and the attribute id breaking ties.
    for (const auto& r : query(db,
                               "SELECT Object_ID, Name, Type, Scope FROM t_attribute WHERE Object_ID IN " +
                                   kDiagramObjects + " ORDER BY Object_ID, IFNULL(Pos, 0), ID",
                               id))
        attributes[num(r, 0)].push_back({text(r, 1), text(r, 2), text(r, 3)});
    for (auto& e : d.elements)
        if (auto it = attributes.find(e.id); it != attributes.end()) e.attributes = it->second;

    // Connectors between two boxes of the diagram, with a link row on it, or belonging to it.
    std::map<std::int64_t, std::size_t> connectorIndex;
    // A connector is taken when both of its ends are on the diagram, when it has a link row here,
    // or when it names this diagram. A single SELECT returns each connector once, even if more
    // than one condition holds.
    for (const auto& r : query(db,
                               "SELECT Connector_ID, Connector_Type, SubType, Name, Stereotype, Direction, "
                               "Start_Object_ID, SourceRole, SourceCard, SourceIsAggregate, End_Object_ID, "
                               "DestRole, DestCard, DestIsAggregate, SeqNo, DiagramID, PDATA1, LineColor "
                               "FROM t_connector WHERE (Start_Object_ID IN " +
                                   kDiagramObjects + " AND End_Object_ID IN " + kDiagramObjects +
                                   ") OR Connector_ID IN (SELECT ConnectorID FROM t_diagramlinks WHERE "
                                   "DiagramID = ?1) OR DiagramID = ?1 ORDER BY Connector_ID",
                               id)) {
        ConnectorRow c;
        c.id = num(r, 0);
        c.type = text(r, 1);
        c.subtype = text(r, 2);
        c.name = text(r, 3);
        c.stereotype = text(r, 4);
        c.direction = text(r, 5);
        // Each end holds the element id, role, cardinality and aggregate flag, in that order.
        c.source = {num(r, 6), text(r, 7), text(r, 8), num(r, 9)};
        c.target = {num(r, 10), text(r, 11), text(r, 12), num(r, 13)};
        c.seqNo = num(r, 14);
        c.diagramId = num(r, 15);
        c.pdata1 = text(r, 16);
        // A NULL LineColor becomes -1, which means no colour.
        c.colour = colour(numOr(r, 17, -1));
        // Link rows are matched to their connector through this index.
        connectorIndex[c.id] = d.connectors.size();
        d.connectors.push_back(std::move(c));
    }
    // If one connector has several link rows here, the later Instance_ID overwrites hidden,
    // geometry and path.
    for (const auto& r : query(db,
                               "SELECT ConnectorID, Hidden, Geometry, Style, Path FROM t_diagramlinks "
                               "WHERE DiagramID = ?1 ORDER BY Instance_ID",
                               id)) {
        auto it = connectorIndex.find(num(r, 0));
        if (it == connectorIndex.end()) continue; // a link row to a connector that is gone
        auto& c = d.connectors[it->second];
        c.hasLink = true;
        c.hidden = num(r, 1) != 0;
        c.geometry = text(r, 2);
        c.path = text(r, 4);
        const auto style = styleValues(text(r, 3));
        // The link's Color only replaces the connector's LineColor when it is a valid colour.
        if (auto v = styleNumber(style, "Color"); v && colour(*v)) c.colour = colour(*v);
    }
    return d;
}

} // namespace orvex::render
