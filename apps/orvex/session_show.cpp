// `show`: the dialog on top, the panel, the messages, a diagram and a package, as data.
#include "diagram_command.hpp"
#include "platform/host/repository.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "platform/toolkit/describe.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/lookup.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "session.hpp"
#include "session_impl.hpp"

namespace orvex::app {

namespace {

// Turns one control into JSON. value and checked are null when the control has none, and each row
// carries only the optional keys that are set.
Json controlJson(const toolkit::ControlDescription& c) {
    Json j;
    j["name"] = c.name;
    j["caption"] = c.caption;
    j["kind"] = c.kind;
    // Lists, trees and grids show their content as rows rather than as one value.
    const bool hasValue = c.kind != "label" && c.kind != "button" && c.kind != "groupbox" &&
                          c.kind != "checkbox" && c.kind != "listview" && c.kind != "treeview" &&
                          c.kind != "grid";
    j["value"] = hasValue ? Json(c.value) : Json(nullptr);
    j["enabled"] = c.enabled;
    j["checked"] = c.checked ? Json(*c.checked) : Json(nullptr);
    j["items"] = c.items;
    Json rows = Json::array();
    for (const auto& r : c.rows) {
        // Optional row keys are written only when set, so an absent key stands for false or unset.
        Json jr{{"cells", r.texts}};
        if (r.checked) jr["checked"] = *r.checked;
        if (r.selected) jr["selected"] = true;
        // Only tree rows carry level, whatever the row holds for other kinds.
        if (c.kind == "treeview") jr["level"] = r.level;
        if (!r.pickList.empty()) jr["pickList"] = r.pickList;
        if (r.readOnly) jr["readOnly"] = true;
        if (r.ellipsis) jr["ellipsis"] = true;
        if (r.editing) jr["editing"] = *r.editing;
        rows.push_back(jr);
    }
    j["rows"] = rows;
    return j;
}

} // namespace

// A null form yields the same three keys, with null caption and form and an empty control list, so
// readers see one shape either way.
Json Session::describeDialog(const toolkit_relay::Dialog* form) const {
    Json state;
    if (form == nullptr) {
        state["caption"] = nullptr;
        state["form"] = nullptr;
        state["controls"] = Json::array();
        return state;
    }
    const auto d = form->describe();
    state["caption"] = d.caption;
    state["form"] = d.className;
    Json controls = Json::array();
    // Hidden controls are left out.
    for (const auto& c : d.controls)
        if (c.visible) controls.push_back(controlJson(c));
    state["controls"] = controls;
    return state;
}

Json Session::describeMessages() {
    Json list = Json::array();
    // With no communicator the list is empty but still wrapped under messages.
    if (impl_->communicator)
        for (const auto& m : impl_->communicator->messages())
            list.push_back(Json{{"kind", m.kind},
                                {"text", m.text},
                                {"location", m.location},
                                {"id", m.id},
                                {"model", m.model},
                                {"origin", m.origin},
                                {"code", m.code}});
    return Json{{"messages", list}};
}

std::string Session::panelModelState(std::int32_t rootPackageId) {
    // Gives an empty string when there is no communicator.
    return impl_->communicator ? impl_->communicator->modelState(rootPackageId) : std::string();
}

Json Session::describePanel() {
    Json models = Json::array();
    // With no communicator the result is an empty models list.
    if (!impl_->communicator) return Json{{"models", models}};
    const auto snap = impl_->communicator->snapshot();
    for (const auto& m : snap.models) {
        Json jm{{"name", m.name},
                {"state", m.state},
                {"rootPackage", m.rootPackageName},
                {"id", m.rootPackageId}};
        Json packages = Json::array();
        // Packages nest as the panel shows them, each with its classes.
        std::function<Json(std::int32_t)> children = [&](std::int32_t parent) {
            Json list = Json::array();
            for (const auto* p : m.childPackages(parent)) {
                Json jp{{"name", p->name}, {"id", p->id}};
                Json classes = Json::array();
                for (const auto* c : m.classesOf(p->id))
                    classes.push_back(Json{{"label", c->label},
                                           {"id", c->id},
                                           {"abstract", c->isAbstract},
                                           {"associative", c->associative}});
                jp["classes"] = classes;
                jp["packages"] = children(p->id);
                list.push_back(jp);
            }
            return list;
        };
        // Top-level packages are the ones childPackages gives for parent id 0.
        jm["packages"] = children(0);
        Json spaces = Json::array();
        // Each space lists its objects, each object lists its roles, and each role lists its links
        // with the linked object's id.
        for (const auto& s : m.spaces) {
            Json js{{"name", s.name}, {"running", s.running}, {"rootPackage", s.rootPackageName}};
            Json objects = Json::array();
            for (const auto& o : s.objects) {
                Json jo{{"text", o.text}, {"id", o.id}};
                Json roles = Json::array();
                for (const auto& r : o.roles) {
                    Json jr{{"text", r.text}, {"role", r.role}, {"association", r.associationId}};
                    Json links = Json::array();
                    for (const auto& l : r.links)
                        links.push_back(Json{{"text", l.text}, {"linked", l.linkedId}});
                    jr["links"] = links;
                    roles.push_back(jr);
                }
                jo["roles"] = roles;
                objects.push_back(jo);
            }
            js["objects"] = objects;
            spaces.push_back(js);
        }
        jm["spaces"] = spaces;
        models.push_back(jm);
    }
    return Json{{"models", models}};
}

Json Session::describeDiagram(const std::string& path) {
    auto& repo = *impl_->repo;
    // The path is resolved to an id and the diagram is fetched by that id.
    auto d = repo.findDiagramById(resolveDiagram(path));
    Json state{{"path", path},           {"id", d->DiagramID()}, {"type", d->Type()},
               {"name", d->Name()},      {"notes", d->Notes()},  {"version", d->Version()},
               {"locked", d->IsLocked()}};
    Json objects = Json::array();
    auto objs = d->DiagramObjects();
    // Collections are read by index from 0 to Count() - 1, and an entry that does not offer the
    // diagram-object interface is skipped.
    for (std::int32_t i = 0; i < objs->Count(); ++i) {
        auto o = com::queryInterface<ea::IDualDiagramObject>(objs->GetAt(i));
        if (!o) continue;
        std::string name;
        // The name stays empty when no element has that id.
        if (auto e = repo.findElementById(o->ElementID())) name = e->Name();
        objects.push_back(Json{{"element", o->ElementID()},
                               {"name", name},
                               {"left", o->left()},
                               {"top", o->top()},
                               {"right", o->right()},
                               {"bottom", o->bottom()},
                               {"style", o->Style()}});
    }
    state["objects"] = objects;
    Json links = Json::array();
    auto lks = d->DiagramLinks();
    for (std::int32_t i = 0; i < lks->Count(); ++i) {
        auto l = com::queryInterface<ea::IDualDiagramLink>(lks->GetAt(i));
        if (!l) continue;
        std::string name;
        // In the same way, the link's name stays empty for an unknown connector.
        if (auto c = repo.findConnectorById(l->ConnectorID())) name = c->Name();
        links.push_back(Json{{"connector", l->ConnectorID()}, {"name", name}, {"hidden", l->IsHidden()}});
    }
    state["links"] = links;
    return state;
}

Json Session::describePackage(const std::string& path) {
    auto& repo = *impl_->repo;
    auto p = repo.findPackageById(resolvePackage(path));
    Json state{{"path", path}, {"id", p->PackageID()}, {"name", p->Name()}, {"notes", p->Notes()}};
    Json elements = Json::array();
    auto els = p->Elements();
    for (std::int32_t i = 0; i < els->Count(); ++i) {
        auto e = com::queryInterface<ea::IDualElement>(els->GetAt(i));
        if (!e) continue;
        std::string classifier;
        // A classifier id of 0 is not looked up, which leaves classifier empty, as it also is for
        // an id that no element has.
        if (e->ClassfierID() != 0)
            if (auto c = repo.findElementById(e->ClassfierID())) classifier = c->Name();
        elements.push_back(Json{{"id", e->ElementID()},
                                {"type", e->Type()},
                                {"name", e->Name()},
                                {"stereotype", e->Stereotype()},
                                {"classifier", classifier},
                                {"notes", e->Notes()}});
    }
    state["elements"] = elements;
    Json connectors = Json::array();
    auto cons = p->Connectors();
    for (std::int32_t i = 0; i < cons->Count(); ++i) {
        auto c = com::queryInterface<ea::IDualConnector>(cons->GetAt(i));
        if (!c) continue;
        // An end whose element is not found is shown by its id, such as #42 for id 42.
        auto nameOf = [&](std::int32_t id) {
            auto e = repo.findElementById(id);
            return e ? e->Name() : std::string("#") + std::to_string(id);
        };
        connectors.push_back(Json{{"id", c->ConnectorID()},
                                  {"type", c->Type()},
                                  {"name", c->Name()},
                                  {"from", nameOf(c->ClientID())},
                                  {"to", nameOf(c->SupplierID())}});
    }
    state["connectors"] = connectors;
    Json diagrams = Json::array();
    auto dias = p->Diagrams();
    // Diagrams are listed only by id, type and name.
    for (std::int32_t i = 0; i < dias->Count(); ++i)
        if (auto d = com::queryInterface<ea::IDualDiagram>(dias->GetAt(i)))
            diagrams.push_back(Json{{"id", d->DiagramID()}, {"type", d->Type()}, {"name", d->Name()}});
    state["diagrams"] = diagrams;
    return state;
}

void Session::performShow(const Gesture& g) {
    // The sub picks the view, and any sub not named here shows the package at path args[0]. The
    // help view shows the page recorded in lastHelp.
    if (g.sub == "dialog")
        transcript_.show("dialog", describeDialog(topDialog().get()));
    else if (g.sub == "messages")
        transcript_.show("messages", describeMessages());
    else if (g.sub == "panel")
        transcript_.show("panel", describePanel());
    else if (g.sub == "diagram") {
        transcript_.show("diagram", describeDiagram(g.args[0]));
        // With a second argument, the same resolved diagram is also written as SVG using args[1],
        // after its data is shown.
        if (g.args.size() > 1) writeDiagramSvgOrRefuse(*impl_->repo, resolveDiagram(g.args[0]), g.args[1]);
    } else if (g.sub == "help")
        transcript_.show("help", helpPageState(impl_->lastHelp));
    else
        transcript_.show("package", describePackage(g.args[0]));
}

} // namespace orvex::app
