// Host gestures: the project tree's selection and context item, notes, diagram placement and reopening the
// file; paths and "#id" references resolved against the repository.
#include "platform/host/repository.hpp"
#include "platform/toolkit/gestures.hpp"
#include "session.hpp"
#include "session_impl.hpp"

namespace orvex::app {

namespace {
// "#" followed by at least one character is an id reference; "#" alone counts as a path.
bool isIdRef(const std::string& path) {
    return path.size() > 1 && path[0] == '#';
}
std::int32_t idOf(const std::string& path) {
    // The text after "#" is parsed by std::stol; a non-numeric id throws std::invalid_argument,
    // which perform reports as an error rather than a refusal.
    return static_cast<std::int32_t>(std::stol(path.substr(1)));
}
} // namespace

// Each resolver returns the object's id, or refuses the gesture naming the path it could not find.
std::int32_t Session::resolvePackage(const std::string& path) {
    ea::PackagePtr p =
        isIdRef(path) ? impl_->repo->findPackageById(idOf(path)) : impl_->repo->findPackage(path);
    if (!p) throw toolkit::GestureRefused("no package \"" + path + "\" in the repository");
    return p->PackageID();
}

std::int32_t Session::resolveElement(const std::string& path) {
    ea::ElementPtr e =
        isIdRef(path) ? impl_->repo->findElementById(idOf(path)) : impl_->repo->findElement(path);
    if (!e) throw toolkit::GestureRefused("no element \"" + path + "\" in the repository");
    return e->ElementID();
}

std::int32_t Session::resolveDiagram(const std::string& path) {
    ea::DiagramPtr d =
        isIdRef(path) ? impl_->repo->findDiagramById(idOf(path)) : impl_->repo->findDiagram(path);
    if (!d) throw toolkit::GestureRefused("no diagram \"" + path + "\" in the repository");
    return d->DiagramID();
}

void Session::performHost(const Gesture& g) {
    switch (g.kind) {
    case GestureKind::SelectPackage:
        // Selecting a package in the tree also clears the context item.
        impl_->repo->setTreeSelection(ea::otPackage, resolvePackage(g.args[0]));
        impl_->repo->setContextItem(ea::otNone, 0);
        return;
    case GestureKind::Context:
        contextGesture(g);
        return;
    case GestureKind::Menu:
        menuGesture(g, true);
        return;
    case GestureKind::MenuState:
        menuGesture(g, false);
        return;
    case GestureKind::Notes:
        notesGesture(g);
        return;
    case GestureKind::Place:
    case GestureKind::Unplace:
        placeGesture(g);
        return;
    case GestureKind::Reopen:
        reopenGesture();
        return;
    // Other gesture kinds do nothing here.
    default:
        return;
    }
}

void Session::contextGesture(const Gesture& g) {
    auto& repo = *impl_->repo;
    // Any sub other than none, package, element or diagram is a connector: one argument is taken
    // as its id, for example "#12", and two arguments are the element paths at its source and
    // target ends.
    if (g.sub == "none")
        repo.setContextItem(ea::otNone, 0);
    else if (g.sub == "package")
        repo.setContextItem(ea::otPackage, resolvePackage(g.args[0]));
    else if (g.sub == "element")
        repo.setContextItem(ea::otElement, resolveElement(g.args[0]));
    else if (g.sub == "diagram")
        repo.setContextItem(ea::otDiagram, resolveDiagram(g.args[0]));
    else if (g.args.size() == 1) {
        // idOf drops the first character without checking for "#".
        const std::int32_t id = idOf(g.args[0]);
        if (!repo.findConnectorById(id))
            throw toolkit::GestureRefused("no connector " + g.args[0] + " in the repository");
        repo.setContextItem(ea::otConnector, id);
    } else {
        const std::int32_t from = resolveElement(g.args[0]), to = resolveElement(g.args[1]);
        ea::ConnectorPtr c = repo.findConnector(from, to);
        if (!c)
            throw toolkit::GestureRefused("no connector from \"" + g.args[0] + "\" to \"" + g.args[1] + "\"");
        repo.setContextItem(ea::otConnector, c->ConnectorID());
    }
}

void Session::notesGesture(const Gesture& g) {
    auto& repo = *impl_->repo;
    if (g.sub == "package") {
        // The resolver has already refused a missing object, so looking it up again by id finds
        // it; any sub other than package or element means a diagram.
        auto p = repo.findPackageById(resolvePackage(g.args[0]));
        p->SetNotes(g.args[1]);
        p->Update();
    } else if (g.sub == "element") {
        auto e = repo.findElementById(resolveElement(g.args[0]));
        e->SetNotes(g.args[1]);
        e->Update();
    } else {
        auto d = repo.findDiagramById(resolveDiagram(g.args[0]));
        d->SetNotes(g.args[1]);
        d->Update();
    }
}

void Session::placeGesture(const Gesture& g) {
    auto& repo = *impl_->repo;
    // The scan finds the element's existing object on the diagram, if any: unplace deletes it, and
    // place moves it, or adds a new one when absent.
    auto d = repo.findDiagramById(resolveDiagram(g.args[0]));
    const std::int32_t elementId = resolveElement(g.args[1]);
    ea::CollectionPtr objects = d->DiagramObjects();
    ea::DiagramObjectPtr found;
    std::int32_t index = -1;
    for (std::int32_t i = 0; i < objects->Count(); ++i) {
        auto o = com::queryInterface<ea::IDualDiagramObject>(objects->GetAt(i));
        if (o && o->ElementID() == elementId) {
            found = o;
            index = i;
            break;
        }
    }
    if (g.kind == GestureKind::Unplace) {
        if (!found)
            throw toolkit::GestureRefused("\"" + g.args[1] + "\" is not on diagram \"" + g.args[0] + "\"");
        objects->DeleteAt(index, true);
        return;
    }
    if (!found) {
        // A new object that is not a diagram object is refused.
        found = com::queryInterface<ea::IDualDiagramObject>(objects->AddNew("", ""));
        if (!found) throw toolkit::GestureRefused("the host cannot place elements on \"" + g.args[0] + "\"");
        found->SetElementID(elementId);
    }
    // Arguments 2 to 5 are left, top, right and bottom, parsed by std::stoi: "place D E 10 20 110
    // 80" sets left 10, top 20, right 110, bottom 80.
    found->Setleft(std::stoi(g.args[2]));
    found->Settop(std::stoi(g.args[3]));
    found->Setright(std::stoi(g.args[4]));
    found->Setbottom(std::stoi(g.args[5]));
    found->Update();
}

void Session::reopenGesture() {
    // Only the add-in is told the file closed and opened again, with the host object it was given;
    // when the close call fails, which callAddin reports, the open call is skipped.
    if (!callAddin("EA_FileClose", addin::kDispEA_FileClose,
                   {com::Variant::fromDispatch(impl_->hostForAddin)}))
        return;
    callAddin("EA_FileOpen", addin::kDispEA_FileOpen, {com::Variant::fromDispatch(impl_->hostForAddin)});
}

} // namespace orvex::app
