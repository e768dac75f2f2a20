// The web page's state as JSON: the project tree, forms, and what waits for the person.
#include "serve_state.hpp"

#include "platform/toolkit/describe.hpp"
#include "platform/toolkit/pickers.hpp"
#include "platform/toolkit/popup_menu.hpp"

#include <functional>
#include <map>
#include <set>

namespace orvex::app {

namespace {

// One row of a package, element or diagram: `owner` is the package it sits in (0 for a package
// with no parent, through IFNULL), and `type` stays empty for packages because their query reads
// only three columns.
struct TreeRow {
    std::int64_t id = 0;
    std::int64_t owner = 0;
    std::string name;
    std::string type;
};

// Reads columns by position (id, owner, name) and takes a fourth column as the type only when the
// query returns one.
std::vector<TreeRow> readRows(host::Database& db, const std::string& sql) {
    std::vector<TreeRow> out;
    for (const auto& r : db.rows(sql))
        out.push_back(TreeRow{host::sqlInt(r[0]), host::sqlInt(r[1]), host::sqlText(r[2]),
                              r.size() > 3 ? host::sqlText(r[3]) : std::string()});
    return out;
}

// Paths as gestures write them; the second item with a path already taken is named by its id.
class PathNames {
public:
    // The first request for a path gets the path itself; any later request for the same path, or
    // any path that starts with '#', gets "#" and the id. For example, two elements at "Model/A"
    // with ids 7 and 9 are named "Model/A" and "#9", and a package named "#x" at the top becomes
    // "#" plus its id.
    std::string name(const std::string& path, std::int64_t id) {
        if (path.find('#') == 0 || !taken_.insert(path).second) return "#" + std::to_string(id);
        return path;
    }

private:
    std::set<std::string> taken_;
};

} // namespace

// Reads each table once, indexes the rows by owning package, then recurses from the packages whose
// owner is 0. Inside a package the children come as diagrams first, then sub-packages, then
// elements, each group in its query's order.
Json projectTree(host::Database& db) {
    // The host's order: by tree position, then by id (as its collections read them).
    const auto packages = readRows(db, "SELECT Package_ID, IFNULL(Parent_ID, 0), Name FROM t_package "
                                       "ORDER BY IFNULL(TPos, 0), Package_ID");
    // Objects of type 'Package' are left out here, because packages are read from t_package.
    const auto elements = readRows(db, "SELECT Object_ID, Package_ID, Name, Object_Type FROM t_object WHERE "
                                       "Object_Type IS NULL OR Object_Type <> 'Package' "
                                       "ORDER BY IFNULL(TPos, 0), Object_ID");
    // Only diagrams whose ParentID is 0 or null are listed.
    const auto diagrams = readRows(db, "SELECT Diagram_ID, Package_ID, Name, Diagram_Type FROM t_diagram "
                                       "WHERE IFNULL(ParentID, 0) = 0 ORDER BY IFNULL(TPos, 0), Diagram_ID");
    // Holds pointers into the three vectors, which are not changed after this point, so the
    // pointers stay valid for the whole walk.
    std::multimap<std::int64_t, const TreeRow*> childPackages, elementsOf, diagramsOf;
    // A package that names itself as its parent is never indexed, so it is neither its own child
    // nor a top package.
    for (const auto& p : packages)
        if (p.owner != p.id) childPackages.emplace(p.owner, &p);
    for (const auto& e : elements)
        elementsOf.emplace(e.owner, &e);
    for (const auto& d : diagrams)
        diagramsOf.emplace(d.owner, &d);

    // Each kind has its own set of taken paths, so a diagram and an element with the same path
    // both keep it; only a repeat within one kind is named by its id.
    PathNames paths, elementPaths, diagramPaths;
    // Each package is expanded at most once, which stops the recursion when parents loop. Packages
    // reachable only through such a loop are never reached from the top.
    std::set<std::int64_t> seen;
    // Held in a std::function so that the lambda can call itself for sub-packages.
    std::function<Json(const TreeRow&, const std::string&)> package = [&](const TreeRow& p,
                                                                          const std::string& parentPath) {
        // A top package's path is its own name; a child's path is "Model/Sub" for package "Sub"
        // under "Model".
        const std::string path = parentPath.empty() ? p.name : parentPath + "/" + p.name;
        Json jp{{"kind", "package"}, {"id", p.id}, {"name", p.name}, {"path", paths.name(path, p.id)}};
        Json children = Json::array();
        auto leaves = [&](const std::multimap<std::int64_t, const TreeRow*>& of, const char* kind,
                          PathNames& names) {
            // Entries with equal keys in a multimap keep their insertion order, so the children
            // keep the SQL order.
            auto [b, e] = of.equal_range(p.id);
            for (auto it = b; it != e; ++it)
                children.push_back(Json{{"kind", kind},
                                        {"id", it->second->id},
                                        {"name", it->second->name},
                                        {"type", it->second->type},
                                        {"path", names.name(path + "/" + it->second->name, it->second->id)}});
        };
        leaves(diagramsOf, "diagram", diagramPaths);
        auto [c0, c1] = childPackages.equal_range(p.id);
        for (auto it = c0; it != c1; ++it)
            if (seen.insert(it->second->id).second) children.push_back(package(*it->second, path));
        leaves(elementsOf, "element", elementPaths);
        jp["children"] = children;
        return jp;
    };
    Json top = Json::array();
    // Top packages are those whose Parent_ID is null or 0.
    auto [t0, t1] = childPackages.equal_range(0);
    for (auto it = t0; it != t1; ++it)
        if (seen.insert(it->second->id).second) top.push_back(package(*it->second, ""));
    return top;
}

namespace {

// Walks the tree depth-first and maps each element id to its path; emplace keeps the first path
// met for an id.
void collectElementPaths(const Json& items, std::map<std::int64_t, std::string>& paths) {
    for (const auto& item : items) {
        if (item.value("kind", "") == "element")
            paths.emplace(item["id"].get<std::int64_t>(), item["path"].get<std::string>());
        if (item.contains("children")) collectElementPaths(item["children"], paths);
    }
}

} // namespace

// Returns null when no diagram has this id; otherwise the type (empty when null), the locked flag,
// and the boxes.
Json diagramBoxes(host::Database& db, std::int32_t diagram, const Json& tree) {
    const std::vector<host::SqlValue> id{host::SqlValue(std::int64_t{diagram})};
    const auto head = db.rows("SELECT IFNULL(Diagram_Type, ''), IFNULL(Locked, 0) FROM t_diagram WHERE "
                              "Diagram_ID = ?",
                              id);
    if (head.empty()) return nullptr;
    std::map<std::int64_t, std::string> paths;
    collectElementPaths(tree, paths);
    Json boxes = Json::array();
    std::set<std::int64_t> seen;
    // Rows come in Instance_ID order, and `seen` keeps only the first box of each element, so a
    // second instance of the same element on the diagram is dropped.
    for (const auto& r : db.rows("SELECT Object_ID, IFNULL(RectLeft, 0), IFNULL(RectTop, 0), "
                                 "IFNULL(RectRight, 0), IFNULL(RectBottom, 0) FROM t_diagramobjects "
                                 "WHERE Diagram_ID = ? ORDER BY Instance_ID",
                                 id)) {
        const std::int64_t element = host::sqlInt(r[0]);
        if (!seen.insert(element).second) continue;
        const auto path = paths.find(element);
        // An element the tree does not list is named by its id, e.g. element 17 becomes "#17".
        boxes.push_back(Json{{"id", element},
                             {"path", path != paths.end() ? path->second : "#" + std::to_string(element)},
                             {"left", host::sqlInt(r[1])},
                             {"top", host::sqlInt(r[2])},
                             {"right", host::sqlInt(r[3])},
                             {"bottom", host::sqlInt(r[4])}});
    }
    return Json{
        {"type", host::sqlText(head[0][0])}, {"locked", host::sqlInt(head[0][1]) != 0}, {"boxes", boxes}};
}

// Hidden controls are skipped entirely. A row's optional flags (pickList, readOnly, ellipsis,
// editing) are written only when set, while `checked` is always present and null when there is no
// check state.
Json formJson(const toolkit::Form& form) {
    const auto d = toolkit::describe(form);
    Json controls = Json::array();
    for (const auto& c : d.controls) {
        if (!c.visible) continue;
        Json rows = Json::array();
        for (const auto& r : c.rows) {
            Json jr{{"cells", r.texts}, {"selected", r.selected}, {"level", r.level}};
            jr["checked"] = r.checked ? Json(*r.checked) : Json(nullptr);
            if (!r.pickList.empty()) jr["pickList"] = r.pickList;
            if (r.readOnly) jr["readOnly"] = true;
            if (r.ellipsis) jr["ellipsis"] = true;
            if (r.editing) jr["editing"] = *r.editing;
            rows.push_back(jr);
        }
        Json control{{"name", c.name},           {"caption", c.caption},
                     {"kind", c.kind},           {"value", c.value},
                     {"enabled", c.enabled},     {"focused", c.focused},
                     {"readOnly", c.readOnly},   {"checked", c.checked ? Json(*c.checked) : Json(nullptr)},
                     {"isDefault", c.isDefault}, {"isCancel", c.isCancel},
                     {"group", c.group},         {"columns", c.columns},
                     {"items", c.items},         {"rows", rows}};
        // A colour box's entries with their host colour values, for the swatches.
        if (c.kind == "colorbox") {
            Json colors = Json::array();
            for (const auto& name : c.items) {
                // A name that parseColor cannot read gets a null value instead of being dropped,
                // so `colors` lines up one-to-one with `items`.
                const auto value = toolkit::parseColor(name);
                colors.push_back(Json{{"name", name}, {"value", value ? Json(*value) : Json(nullptr)}});
            }
            control["colors"] = std::move(colors);
        }
        controls.push_back(std::move(control));
    }
    return Json{{"caption", d.caption},
                {"form", d.className},
                {"modal", d.modal},
                {"enabled", d.enabled},
                {"controls", controls}};
}

namespace {

// Sets what waits for the person for one request, and puts back what waited before (a message box shown
// over a dialog, a picker opened from a popup's handler).
class Waiting {
public:
    // previous_ is move-constructed from the slot before the slot takes the new request. The
    // destructor puts the old value back, so a message box shown from a popup's handler replaces
    // the popup while it waits, and the popup shows again once it is answered.
    Waiting(Json& slot, Json what) : slot_(slot), previous_(std::move(slot)) { slot_ = std::move(what); }
    ~Waiting() { slot_ = std::move(previous_); }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    Json& slot_;
    Json previous_;
};

} // namespace

// Marks each button as default or cancel by comparing it with what defaultButton and cancelButton
// return. pending_ shows the box only for the duration of the inner driver's call, and is restored
// on return or on an exception.
toolkit::MsgDlgBtn WaitingDriver::messageBox(const toolkit::MessageBoxRequest& request) {
    Json buttons = Json::array();
    const auto def = toolkit::defaultButton(request.buttons);
    const auto cancel = toolkit::cancelButton(request.buttons);
    for (auto b : request.buttons)
        buttons.push_back(Json{{"caption", toolkit::buttonCaption(b)},
                               {"isDefault", def && *def == b},
                               {"isCancel", cancel && *cancel == b}});
    Waiting w(pending_,
              Json{{"kind", "msgbox"},
                   {"title", request.title.empty() ? toolkit::messageTitle(request.type) : request.title},
                   {"text", request.text},
                   {"buttons", buttons}});
    return inner_.messageBox(request);
}

std::optional<std::size_t> WaitingDriver::showPopup(const toolkit::PopupMenu& menu, int x, int y) {
    Json items = Json::array();
    // Only visible items are listed for the page.
    for (const auto& info : menu.Describe())
        if (info.visible)
            items.push_back(
                Json{{"caption", info.caption}, {"enabled", info.enabled}, {"isDefault", info.isDefault}});
    Waiting w(pending_, Json{{"kind", "popup"}, {"items", items}});
    return inner_.showPopup(menu, x, y);
}

std::optional<toolkit::Date> WaitingDriver::pickDate(const toolkit::DatePickRequest& request) {
    Waiting w(pending_,
              Json{{"kind", "date"},
                   {"title", request.title},
                   {"initial", request.initial ? Json(toolkit::isoDate(*request.initial)) : Json(nullptr)}});
    return inner_.pickDate(request);
}

std::optional<std::string> WaitingDriver::pickFile(const toolkit::FilePickRequest& request) {
    Waiting w(pending_, Json{{"kind", "file"},
                             {"title", request.title},
                             {"initialDir", request.initialDir},
                             {"filter", request.filter},
                             {"fileName", request.fileName}});
    return inner_.pickFile(request);
}

} // namespace orvex::app
