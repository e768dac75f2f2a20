#include "session.hpp"

#include "addin/controller/orvex.hpp"
#include "addin/controller/registro.hpp"
#include "base/nearest.hpp"
#include "platform/com/error_info.hpp"
#include "platform/com/registry.hpp"
#include "platform/help/language_module.hpp"
#include "platform/host/repository.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "platform/toolkit/application.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/lookup.hpp"
#include "platform/toolkit/popup_menu.hpp"
#include "session_impl.hpp"
#include "space/locale_settings.hpp"

#include <algorithm>

namespace orvex::app {

namespace {

std::string hex(com::HRESULT hr) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
    return buf;
}

// A caption as a person may write it: without the submenu mark '-' and the access-key '&'.
std::string plainCaption(const std::string& caption) {
    std::string s = caption;
    if (!s.empty() && s.front() == '-') s.erase(0, 1);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

bool captionMatches(const std::string& offered, const std::string& written) {
    return offered == written || plainCaption(offered) == written;
}

std::string joinQuoted(const std::vector<std::string>& items) {
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i)
        s += (i ? ", \"" : "\"") + items[i] + "\"";
    return s;
}

// " (did you mean ...?)" among the offered captions, written as a script writes them.
std::string nearestCaption(const std::string& written, const std::vector<std::string>& offered) {
    std::vector<std::string> plain;
    for (const auto& o : offered)
        plain.push_back(plainCaption(o));
    return base::didYouMean(written, plain);
}

// Unwinds the add-in's code after a refusal inside a dialog or a message box; never reported as an error.
struct SessionStopped : std::runtime_error {
    SessionStopped() : std::runtime_error("the session stopped") {}
};

} // namespace

Session::Session(const SessionOptions& options, Transcript& transcript, GestureSource& source)
    : options_(options), transcript_(transcript), source_(source), impl_(std::make_unique<Impl>()) {
    if (options_.locale == "en") {
        impl_->locale.decimalSeparator = '.';
        impl_->locale.shortDateFormat = "m/d/yyyy";
    }
    if (!options_.today.empty()) {
        auto d = toolkit::parseIsoDate(options_.today);
        if (!d)
            throw UserError("--today takes a real date written YYYY-MM-DD, not \"" + options_.today + "\"");
        impl_->locale.today = space::Date{d->year, d->month, d->day};
    }
    impl_->localeScope.emplace(impl_->locale);
    transcript_.observer = [this, previous = transcript_.observer](const Json& ev) {
        ++impl_->effects;
        if (previous) previous(ev);
    };
}

Session::~Session() {
    try {
        close();
    } catch (...) {
    }
}

host::Repository& Session::repository() {
    return *impl_->repo;
}
addin::TOrvex& Session::addin() {
    return *impl_->addin;
}

// The add-in is installed the way its setup would (installation.hpp).
void Session::installAddin() {
    impl_->installation.emplace(options_);
}

void Session::reportWindowCall(const host::WindowCall& c) {
    host::Repository& repo = *impl_->repo;
    if (c.call == "AddTab" || c.call == "RemoveTab") {
        transcript_.host(c.call, Json{{"caption", c.caption}});
        return;
    }
    std::string path;
    switch (c.item.type) {
    case ea::otPackage:
        path = repo.pathOfPackage(c.item.id);
        break;
    case ea::otElement:
        path = repo.pathOfElement(c.item.id);
        break;
    case ea::otDiagram:
        path = repo.pathOfDiagram(c.item.id);
        break;
    default:
        break;
    }
    Json args = Json::object();
    if (c.call == "ShowInProjectView") args["type"] = static_cast<int>(c.item.type);
    args["id"] = c.item.id;
    args["path"] = path;
    transcript_.host(c.call, std::move(args));
}

void Session::open(const std::filesystem::path& repo) {
    std::error_code ec;
    if (!std::filesystem::exists(repo, ec)) throw UserError("no repository file \"" + repo.string() + "\"");
    if (std::filesystem::is_directory(repo, ec))
        throw UserError("\"" + repo.string() + "\" is a directory, not a repository file");
    try {
        impl_->repo = host::Repository::open(repo);
    } catch (const std::exception& e) {
        throw UserError("\"" + repo.string() + "\" is not a usable repository: " + e.what());
    }
    if (options_.libraryVersion) impl_->repo->setLibraryVersion(*options_.libraryVersion);
    impl_->panel.registerIn();
    installAddin();
    impl_->help = std::make_shared<help::RecordingHelpViewer>();
    impl_->help->addListener([this](const help::HelpRequest& r) {
        impl_->lastHelp = describeHelpRequest(r, help::modulePath().parent_path());
        const auto& page = impl_->lastHelp->page;
        transcript_.help(impl_->lastHelp->file, impl_->lastHelp->topic,
                         page ? std::optional<std::string>(page->relative) : std::nullopt);
    });
    help::setHelpViewer(impl_->help);
    impl_->repo->setControlFactory(
        [](const std::string& progId) { return com::classFactory().create(progId); });
    impl_->repo->onWindowCall = [this](const host::WindowCall& c) { reportWindowCall(c); };
    impl_->driverScope.emplace(static_cast<toolkit::Driver&>(*this));
    impl_->observerScope.emplace(static_cast<toolkit::Observer&>(*this));

    // The host creates the add-in from its ProgID, as loading the add-in made it creatable.
    addin::registrarFabrica(com::classFactory());
    impl_->addin = com::queryInterface<addin::TOrvex>(com::classFactory().create(addin::kOrvexProgId));
    if (!impl_->addin)
        throw UserError(std::string("the add-in \"") + addin::kOrvexProgId + "\" could not be created");
    com::Variant none;
    callAddin("EA_Connect", addin::kDispEA_Connect, {com::Variant::fromDispatch(impl_->repo)}, &none);
    impl_->connected = true;
    impl_->communicator = impl_->panel.communicator();
    if (impl_->communicator) {
        impl_->listener = impl_->communicator->addListener([this](const panelctl::PanelCall& call) {
            ++impl_->effects;
            if (call.message) {
                const auto& m = *call.message;
                transcript_.message(m.kind, m.text, m.location, m.id, m.model, m.origin, m.code);
            }
        });
    }
    {
        host::GestureScope scope(*impl_->repo);
        callAddin("EA_FileOpen", addin::kDispEA_FileOpen, {com::Variant::fromDispatch(impl_->repo)});
    }
    impl_->fileOpen = true;
    open_ = true;
}

void Session::close() {
    if (!open_) return;
    open_ = false;
    if (impl_->fileOpen) {
        std::optional<host::GestureScope> scope;
        if (!impl_->repo->damaged()) scope.emplace(*impl_->repo);
        callAddin("EA_FileClose", addin::kDispEA_FileClose, {com::Variant::fromDispatch(impl_->repo)});
        impl_->fileOpen = false;
    }
    if (impl_->connected) {
        callAddin("EA_Disconnect", addin::kDispEA_Disconnect, {});
        impl_->connected = false;
    }
    if (impl_->communicator && impl_->listener) impl_->communicator->removeListener(impl_->listener);
    impl_->communicator.reset();
    impl_->addin.reset();
    impl_->observerScope.reset();
    impl_->driverScope.reset();
    impl_->panel.unregisterFrom();
    addin::desregistrarFabrica(com::classFactory());
    help::setHelpViewer(nullptr);
    if (impl_->repo) impl_->repo->close();
    impl_->installation.reset();
}

int Session::exitCode() const {
    if (transcript_.refusedCount > 0 || stopped_) return kExitRefused;
    if (transcript_.errorCount > 0) return kExitAddinFailed;
    if (transcript_.failedExpectCount > 0) return kExitExpectFailed;
    return kExitOk;
}

void Session::noteProblem(const std::string& text) {
    if (firstProblem_.empty())
        firstProblem_ =
            (currentLine_ > 0 ? "line " + std::to_string(currentLine_) + ": " : std::string()) + text;
}

void Session::refuse(const std::string& why) {
    transcript_.refused(why);
    noteProblem(why);
    if (!source_.interactive()) stopped_ = true;
}

bool Session::callAddin(const std::string& method, int dispId, std::vector<com::Variant> args,
                        com::Variant* result) {
    com::ExcepInfo excep;
    com::clearErrorInfo();
    const com::HRESULT hr =
        impl_->addin->Invoke(dispId, com::DispParams::positional(std::move(args)), result, &excep);
    if (com::Succeeded(hr)) return true;
    if (stopped_) return false; // the failure is the unwinding of a refused gesture, already reported
    std::string text = method + " failed (" + hex(hr) + ")";
    if (!excep.description.empty()) text += ": " + excep.description;
    transcript_.error(text);
    noteProblem(text);
    return false;
}

void Session::run() {
    while (!stopped_) {
        const Gesture* next = source_.peek();
        if (next == nullptr) break;
        perform(source_.take());
    }
}

void Session::perform(const Gesture& g) {
    currentLine_ = g.line;
    transcript_.gesture(g.line, g.text);
    // Everything one gesture writes (a menu click with its whole dialog included) is one transaction.
    std::optional<host::GestureScope> scope;
    if (impl_->repo && impl_->repo->isOpen()) scope.emplace(*impl_->repo);
    try {
        switch (g.family) {
        case GestureFamily::Host:
            performHost(g);
            break;
        case GestureFamily::Panel:
            performPanel(g);
            break;
        case GestureFamily::Dialog:
            performDialog(g, nullptr);
            break;
        case GestureFamily::Reply:
            performReply(g, nullptr);
            break;
        case GestureFamily::Inspection:
            performShow(g);
            break;
        }
    } catch (const SessionStopped&) {
    } catch (const toolkit::DialogLeftOpen& e) {
        if (!stopped_) refuse("the dialog \"" + e.caption() + "\" (" + e.className() + ") was left open");
    } catch (const toolkit::GestureRefused& e) {
        refuse(e.what());
    } catch (const ea::HostError& e) {
        refuse(e.what());
    } catch (const std::exception& e) {
        if (!stopped_) {
            transcript_.error(e.what());
            noteProblem(e.what());
        }
    }
    std::string saveError;
    try {
        if (scope) scope->end();
    } catch (const std::exception& e) {
        saveError = e.what();
    }
    if (saveError.empty() && impl_->repo) saveError = impl_->repo->takeGestureError();
    if (!saveError.empty()) {
        const std::string text = "the repository could not save this gesture: " + saveError;
        transcript_.error(text);
        noteProblem(text);
    }
    // A damaged page or index met during the gesture ends the session: the gesture was rolled back, and
    // nothing more may be written to the file.
    if (impl_->repo && impl_->repo->isOpen() && impl_->repo->damaged()) stopped_ = true;
    source_.dialogChanged(toolkit::topForm());
}

// ---- host gestures -----------------------------------------------------------------------------------

namespace {
bool isIdRef(const std::string& path) {
    return path.size() > 1 && path[0] == '#';
}
std::int32_t idOf(const std::string& path) {
    return static_cast<std::int32_t>(std::stol(path.substr(1)));
}
} // namespace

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
    auto& repo = *impl_->repo;
    switch (g.kind) {
    case GestureKind::SelectPackage:
        repo.setTreeSelection(ea::otPackage, resolvePackage(g.args[0]));
        repo.setContextItem(ea::otNone, 0);
        return;
    case GestureKind::Context:
        if (g.sub == "none")
            repo.setContextItem(ea::otNone, 0);
        else if (g.sub == "package")
            repo.setContextItem(ea::otPackage, resolvePackage(g.args[0]));
        else if (g.sub == "element")
            repo.setContextItem(ea::otElement, resolveElement(g.args[0]));
        else if (g.sub == "diagram")
            repo.setContextItem(ea::otDiagram, resolveDiagram(g.args[0]));
        else if (g.args.size() == 1) {
            const std::int32_t id = idOf(g.args[0]);
            if (!repo.findConnectorById(id))
                throw toolkit::GestureRefused("no connector " + g.args[0] + " in the repository");
            repo.setContextItem(ea::otConnector, id);
        } else {
            const std::int32_t from = resolveElement(g.args[0]), to = resolveElement(g.args[1]);
            ea::ConnectorPtr c = repo.findConnector(from, to);
            if (!c)
                throw toolkit::GestureRefused("no connector from \"" + g.args[0] + "\" to \"" + g.args[1] +
                                              "\"");
            repo.setContextItem(ea::otConnector, c->ConnectorID());
        }
        return;
    case GestureKind::Menu:
        menuGesture(g, true);
        return;
    case GestureKind::MenuState:
        menuGesture(g, false);
        return;
    case GestureKind::Notes: {
        if (g.sub == "package") {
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
        return;
    }
    case GestureKind::Place:
    case GestureKind::Unplace: {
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
                throw toolkit::GestureRefused("\"" + g.args[1] + "\" is not on diagram \"" + g.args[0] +
                                              "\"");
            objects->DeleteAt(index, true);
            return;
        }
        if (!found) {
            found = com::queryInterface<ea::IDualDiagramObject>(objects->AddNew("", ""));
            if (!found)
                throw toolkit::GestureRefused("the host cannot place elements on \"" + g.args[0] + "\"");
            found->SetElementID(elementId);
        }
        found->Setleft(std::stoi(g.args[2]));
        found->Settop(std::stoi(g.args[3]));
        found->Setright(std::stoi(g.args[4]));
        found->Setbottom(std::stoi(g.args[5]));
        found->Update();
        return;
    }
    case GestureKind::Reopen: {
        if (!callAddin("EA_FileClose", addin::kDispEA_FileClose, {com::Variant::fromDispatch(impl_->repo)}))
            return;
        callAddin("EA_FileOpen", addin::kDispEA_FileOpen, {com::Variant::fromDispatch(impl_->repo)});
        return;
    }
    default:
        return;
    }
}

std::optional<std::vector<std::string>> Session::menuLevel(const std::string& location,
                                                           const std::string& menuName) {
    com::Variant items;
    if (!callAddin("EA_GetMenuItems", addin::kDispEA_GetMenuItems,
                   {com::Variant::fromDispatch(impl_->repo), com::Variant::fromString(location),
                    com::Variant::fromString(menuName)},
                   &items))
        return std::nullopt;
    return items.asStringList();
}

void Session::menuGesture(const Gesture& g, bool click) {
    const std::string& location = g.args[0];
    const std::vector<std::string> written(g.args.begin() + 1, g.args.end());
    // The submenus to walk: every caption but the item for a click, every caption for menustate.
    const std::size_t submenus = click ? written.size() - 1 : written.size();
    std::string menuName;
    std::vector<std::string> path;
    std::string shown = location;
    for (std::size_t level = 0; level <= submenus && level < written.size() + (click ? 0 : 1); ++level) {
        auto offered = menuLevel(location, menuName);
        if (!offered) return;
        if (level == written.size()) {
            // menustate: the level reached; ask the state of each item.
            std::vector<Transcript::MenuItem> states;
            for (const auto& item : *offered) {
                com::VariantBool enabled = com::VARIANT_TRUE, checked = com::VARIANT_FALSE;
                if (!callAddin("EA_GetMenuState", addin::kDispEA_GetMenuState,
                               {com::Variant::fromDispatch(impl_->repo), com::Variant::fromString(location),
                                com::Variant::fromString(menuName), com::Variant::fromString(item),
                                com::Variant::byRefBool(&enabled), com::Variant::byRefBool(&checked)}))
                    return;
                states.push_back({item, enabled != 0});
            }
            transcript_.menu(location, path, states);
            return;
        }
        const std::string& want = written[level];
        auto it = std::find_if(offered->begin(), offered->end(),
                               [&](const std::string& o) { return captionMatches(o, want); });
        if (it == offered->end()) {
            refuse("\"" + want + "\" is not offered in the menu " + shown +
                   (offered->empty() ? " (the menu is empty)" : " (offered: " + joinQuoted(*offered) + ")") +
                   nearestCaption(want, *offered));
            return;
        }
        if (click && level == written.size() - 1) {
            const std::string item = *it;
            com::VariantBool enabled = com::VARIANT_TRUE, checked = com::VARIANT_FALSE;
            if (!callAddin("EA_GetMenuState", addin::kDispEA_GetMenuState,
                           {com::Variant::fromDispatch(impl_->repo), com::Variant::fromString(location),
                            com::Variant::fromString(menuName), com::Variant::fromString(item),
                            com::Variant::byRefBool(&enabled), com::Variant::byRefBool(&checked)}))
                return;
            if (enabled == 0) {
                refuse("the menu item \"" + item + "\" is disabled");
                return;
            }
            const std::size_t before = impl_->effects;
            const bool ok =
                callAddin("EA_MenuClick", addin::kDispEA_MenuClick,
                          {com::Variant::fromDispatch(impl_->repo), com::Variant::fromString(location),
                           com::Variant::fromString(menuName), com::Variant::fromString(item)});
            if (ok && !stopped_ && impl_->effects == before)
                refuse("the menu item \"" + item + "\" did nothing");
            return;
        }
        menuName = *it;
        path.push_back(*it);
        shown += " / " + *it;
    }
}

// ---- panel gestures ----------------------------------------------------------------------------------

void Session::performPanel(const Gesture& g) {
    auto comm = impl_->communicator;
    if (!comm) throw toolkit::GestureRefused("the control panel's communicator does not exist");
    auto& ev = comm->events();
    auto model = [&](const std::string& name) {
        auto id = comm->modelId(name);
        if (!id) throw toolkit::GestureRefused("the panel shows no model \"" + name + "\"");
        return *id;
    };
    auto space = [&](std::int32_t modelId, const std::string& name) {
        if (!comm->showsSpace(modelId, name))
            throw toolkit::GestureRefused("the panel shows no object space \"" + name + "\" in that model");
        return name;
    };
    auto object = [&](std::int32_t modelId, const std::string& spaceName, const std::string& name) {
        auto o = comm->findObject(modelId, spaceName, name);
        if (!o)
            throw toolkit::GestureRefused("the panel shows no object \"" + name + "\" in space \"" +
                                          spaceName + "\"");
        return *o;
    };
    constexpr std::int32_t kX = 120, kY = 80; // where the right-click happens; only popups use it
    com::HRESULT hr = com::S_OK;
    const std::string& s = g.sub;
    try {
        if (s == "open") {
            hr = ev.openModel(model(g.args[0]));
        } else if (s == "instantiate" || s == "rightclick class") {
            const auto m = model(g.args[1]);
            auto c = comm->findClass(m, g.args[0]);
            if (!c)
                throw toolkit::GestureRefused("the panel shows no class \"" + g.args[0] + "\" in model \"" +
                                              g.args[1] + "\"");
            hr = s == "instantiate" ? ev.instantiateClass(c->id, m)
                                    : ev.rightClickClass(c->id, c->label, kX, kY, m);
        } else if (s == "start" || s == "rightclick space") {
            const auto m = model(g.args[1]);
            const auto sp = space(m, g.args[0]);
            hr = s == "start" ? ev.startSpace(sp, m) : ev.rightClickSpace(sp, kX, kY, m);
        } else if (s == "recompile") {
            hr = ev.recompileModel(model(g.args[0]));
        } else if (s == "rightclick model") {
            hr = ev.rightClickModel(model(g.args[0]), g.args[0], kX, kY);
        } else if (s == "rightclick object") {
            const auto m = model(g.args[2]);
            space(m, g.args[1]);
            const auto o = object(m, g.args[1], g.args[0]);
            hr = ev.rightClickObject(o.id, o.text, kX, kY, g.args[1], m);
        } else if (s == "close") {
            hr = ev.closePanel();
        } else if (s == "link" || s == "rightclick link") {
            const auto m = model(g.args[4]);
            const std::string& spaceName = g.args[3];
            space(m, spaceName);
            const auto owner = object(m, spaceName, g.args[2]);
            if (s == "link") {
                const auto o = object(m, spaceName, g.args[0]);
                auto role = comm->findRole(m, spaceName, owner.id, g.args[1]);
                if (!role)
                    throw toolkit::GestureRefused("object \"" + g.args[2] + "\" shows no role \"" +
                                                  g.args[1] + "\"");
                const auto answer = ev.dragOver("Objeto", o.id, o.name(), "Rol", role->associationId,
                                                g.args[1], owner.id, m, spaceName);
                transcript_.drop(answer.allowed);
                if (answer.allowed) hr = ev.linkObjects(o.id, owner.id, role->associationId, g.args[1]);
            } else {
                auto link = comm->findLink(m, spaceName, owner.id, g.args[1], g.args[0]);
                if (!link)
                    throw toolkit::GestureRefused("object \"" + g.args[2] + "\" shows no link to \"" +
                                                  g.args[0] + "\" under role \"" + g.args[1] + "\"");
                hr = ev.rightClickLink(link->linkedId, owner.id, link->associationId, kX, kY, spaceName, m,
                                       g.args[1]);
            }
        } else if (s == "locate") {
            const auto snap = comm->snapshot();
            auto m = snap.messagesModel();
            if (!m) throw toolkit::GestureRefused("the panel shows no messages");
            hr = ev.locateMessage(std::stoi(g.args[0]), *m);
        } else if (s == "help") {
            hr = ev.help();
        } else if (s == "raise") {
            // Positional arguments in declaration order; named ones go first in the block.
            std::vector<com::VariantBool> slots(g.raiseArgs.size(), com::VARIANT_FALSE);
            std::vector<com::Variant> positional, named;
            com::DispParams block;
            for (std::size_t i = 0; i < g.raiseArgs.size(); ++i) {
                const auto& a = g.raiseArgs[i];
                com::Variant v;
                switch (a.kind) {
                case RaiseArg::Kind::Int:
                    v = com::Variant::fromInt(a.intValue);
                    break;
                case RaiseArg::Kind::String:
                    v = com::Variant::fromString(a.text);
                    break;
                case RaiseArg::Kind::Bool:
                    v = com::Variant::fromBool(a.boolValue);
                    break;
                case RaiseArg::Kind::BoolRef:
                    slots[i] = com::toVariantBool(a.boolValue);
                    v = com::Variant::byRefBool(&slots[i]);
                    break;
                }
                if (a.named) {
                    named.push_back(v);
                    block.namedArgs.push_back(*a.named);
                } else {
                    positional.push_back(v);
                }
            }
            block.args = named;
            block.args.insert(block.args.end(), positional.rbegin(), positional.rend());
            hr = ev.raise(g.dispId, block);
            for (std::size_t i = 0; i < g.raiseArgs.size(); ++i)
                if (g.raiseArgs[i].kind == RaiseArg::Kind::BoolRef && g.dispId == 19)
                    transcript_.drop(slots[i] != 0);
        }
    } catch (const toolkit::GestureRefused&) {
        throw;
    } catch (const SessionStopped&) {
        throw;
    } catch (const toolkit::DialogLeftOpen&) {
        throw;
    } catch (const std::exception& e) {
        if (!stopped_) {
            const std::string text = "panel event failed: " + std::string(e.what());
            transcript_.error(text);
            noteProblem(text);
        }
        return;
    }
    if (com::Failed(hr) && hr != com::DISP_E_MEMBERNOTFOUND && !stopped_) {
        std::string text = "panel event failed (" + hex(hr) + ")";
        if (auto info = com::takeErrorInfo()) text += ": " + info->description;
        transcript_.error(text);
        noteProblem(text);
    }
}

// ---- dialog gestures ---------------------------------------------------------------------------------

toolkit::Form* Session::dialogFor(const Gesture& g, toolkit::Form* modal) {
    toolkit::Form* top = toolkit::topForm();
    if (top == nullptr) top = modal;
    if (top == nullptr) throw toolkit::GestureRefused("no dialog is open");
    if (!g.dialog.empty() && top->Caption() != g.dialog && top->ClassName() != g.dialog)
        throw toolkit::GestureRefused("the dialog on top is \"" + top->Caption() + "\" (" + top->ClassName() +
                                      "), not \"" + g.dialog + "\"");
    return top;
}

void Session::performDialog(const Gesture& g, toolkit::Form* modal) {
    toolkit::Form& form = *dialogFor(g, modal);
    switch (g.kind) {
    case GestureKind::Type:
        toolkit::typeText(form, g.args[0], g.args[1]);
        break;
    case GestureKind::Click:
        toolkit::clickControl(form, g.args[0]);
        break;
    case GestureKind::Tick:
    case GestureKind::Untick:
        toolkit::setTick(form, g.args[0], g.kind == GestureKind::Tick);
        break;
    case GestureKind::Choose:
        toolkit::chooseItem(form, g.args[0], g.args[1]);
        break;
    case GestureKind::Key:
        toolkit::pressKey(form, toolkit::keyFromName(g.args[0]));
        break;
    case GestureKind::Expect: {
        const auto outcome = g.sub == "value" ? toolkit::expectValue(form, g.args[0], g.args[1])
                             : g.sub == "row" ? toolkit::expectRowState(form, g.args[0], g.args[1], g.args[2])
                                              : toolkit::expectState(form, g.args[0], g.sub);
        transcript_.expect(g.args[0], outcome.ok, outcome.actual);
        if (!outcome.ok) noteProblem("expect " + g.args[0] + " failed: actual \"" + outcome.actual + "\"");
        break;
    }
    case GestureKind::Row:
        toolkit::selectRow(form, g.args[0], g.args[1]);
        break;
    case GestureKind::CheckRow:
    case GestureKind::UncheckRow:
        toolkit::checkRow(form, g.args[0], g.args[1], g.kind == GestureKind::CheckRow);
        break;
    case GestureKind::DblClick:
        toolkit::dblClickRow(form, g.args[0], g.args[1]);
        break;
    case GestureKind::Node:
        toolkit::selectNode(form, g.args[0], std::vector<std::string>(g.args.begin() + 1, g.args.end()));
        break;
    case GestureKind::Edit:
        toolkit::editInPlace(form, g.args[0]);
        break;
    case GestureKind::Cell:
        toolkit::setCell(form, g.args[0], g.args[1], g.args[2]);
        break;
    case GestureKind::Ellipsis:
        toolkit::pressEllipsis(form, g.args[0], g.args[1]);
        break;
    default:
        break;
    }
}

void Session::performReply(const Gesture& g, toolkit::Form* modal) {
    switch (g.kind) {
    case GestureKind::Answer:
        pendingAnswer_ = g.args[0];
        return;
    case GestureKind::PickDate:
    case GestureKind::CancelPick: {
        // A date picker shown as a form is answered on its form.
        toolkit::Form* top = toolkit::topForm();
        if (top == nullptr) top = modal;
        if (top != nullptr) {
            if (g.kind == GestureKind::CancelPick) {
                top->Close();
            } else {
                auto d = toolkit::parseIsoDate(g.args[0]);
                toolkit::pickDateOnForm(*top, *d);
            }
            return;
        }
        throw toolkit::GestureRefused("no date picker or file chooser is waiting for an answer");
    }
    case GestureKind::Popup:
        throw toolkit::GestureRefused("no popup menu is showing");
    default:
        throw toolkit::GestureRefused("no file chooser is waiting for an answer");
    }
}

// ---- the driver --------------------------------------------------------------------------------------

void Session::unwind(const toolkit::Form& form) {
    throw toolkit::DialogLeftOpen(form.Caption(), form.ClassName());
}

void Session::runModal(toolkit::Form& form) {
    if (stopped_) unwind(form);
    source_.dialogChanged(&form);
    while (form.IsModal()) {
        const Gesture* next = source_.peek();
        const std::string name = "\"" + form.Caption() + "\" (" + form.ClassName() + ")";
        if (next == nullptr) {
            currentLine_ = 0;
            // A person who leaves the shell with a dialog open has cancelled it; a script that ends there
            // is wrong.
            if (source_.interactive())
                transcript_.emit(Json{{"event", "ended"},
                                      {"text", "the shell ended while the dialog " + name +
                                                   " was open: it is closed as Cancel would close it"}});
            else
                refuse("the script ended while the dialog " + name + " is still open");
            stopped_ = true;
            unwind(form);
        }
        if (next->family == GestureFamily::Host || next->family == GestureFamily::Panel) {
            Gesture g = source_.take();
            currentLine_ = g.line;
            transcript_.gesture(g.line, g.text);
            refuse("the dialog " + name + " is still open: close it before \"" + g.text + "\"");
            if (stopped_) unwind(form);
            continue;
        }
        Gesture g = source_.take();
        currentLine_ = g.line;
        transcript_.gesture(g.line, g.text);
        try {
            if (g.family == GestureFamily::Dialog)
                performDialog(g, &form);
            else if (g.family == GestureFamily::Reply)
                performReply(g, &form);
            else
                performShow(g);
        } catch (const toolkit::GestureRefused& e) {
            refuse(e.what());
        }
        if (stopped_) unwind(form);
        source_.dialogChanged(toolkit::topForm());
    }
}

toolkit::MsgDlgBtn Session::messageBox(const toolkit::MessageBoxRequest& request) {
    const auto fallback =
        toolkit::defaultButton(request.buttons)
            .value_or(request.buttons.empty() ? toolkit::MsgDlgBtn::Ok : request.buttons.front());
    if (stopped_) return toolkit::cancelButton(request.buttons).value_or(fallback);
    std::optional<std::string> answer = std::move(pendingAnswer_);
    pendingAnswer_.reset();
    if (!answer) {
        const Gesture* next = source_.peek();
        if (next != nullptr && next->kind == GestureKind::Answer) {
            Gesture g = source_.take();
            currentLine_ = g.line;
            transcript_.gesture(g.line, g.text);
            answer = g.args[0];
        }
    }
    if (!answer) return fallback;
    auto button = toolkit::buttonFromCaption(*answer);
    if (!button ||
        std::find(request.buttons.begin(), request.buttons.end(), *button) == request.buttons.end()) {
        std::vector<std::string> captions;
        for (auto b : request.buttons)
            captions.emplace_back(toolkit::buttonCaption(b));
        refuse("the message box \"" + request.text + "\" has no button \"" + *answer + "\" (it has " +
               joinQuoted(captions) + ")");
        if (stopped_) throw SessionStopped();
        return fallback;
    }
    return *button;
}

std::optional<std::size_t> Session::showPopup(const toolkit::PopupMenu& menu, int, int) {
    std::vector<Transcript::PopupItem> items;
    for (const auto& info : menu.Describe())
        items.push_back({info.caption, info.enabled, info.isDefault});
    transcript_.popup(items);
    if (stopped_) return std::nullopt;
    const Gesture* next = source_.peek();
    if (next == nullptr || next->kind != GestureKind::Popup)
        return std::nullopt; // the person clicked elsewhere: the popup closes
    Gesture g = source_.take();
    currentLine_ = g.line;
    transcript_.gesture(g.line, g.text);
    if (g.sub == "none") return std::nullopt;
    const auto& all = menu.Items();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& item = *all[i];
        if (!item.Visible() || !captionMatches(item.Caption(), g.args[0])) continue;
        if (!item.Enabled()) {
            refuse("the popup item \"" + g.args[0] + "\" is disabled");
            return std::nullopt;
        }
        return i;
    }
    std::vector<std::string> captions;
    for (const auto& it : items)
        captions.push_back(it.caption);
    refuse("the popup menu has no item \"" + g.args[0] + "\" (it has " + joinQuoted(captions) + ")");
    return std::nullopt;
}

std::optional<Gesture> Session::takePickAnswer(GestureKind answer, const std::string& refusal) {
    if (stopped_) return std::nullopt;
    const Gesture* next = source_.peek();
    if (next == nullptr || (next->kind != answer && next->kind != GestureKind::CancelPick)) {
        refuse(refusal);
        return std::nullopt;
    }
    Gesture g = source_.take();
    currentLine_ = g.line;
    transcript_.gesture(g.line, g.text);
    if (g.kind == GestureKind::CancelPick) return std::nullopt;
    return g;
}

std::optional<toolkit::Date> Session::pickDate(const toolkit::DatePickRequest& request) {
    auto g = takePickAnswer(GestureKind::PickDate,
                            "the date picker \"" + request.title + "\" waits for pickdate or cancelpick");
    if (!g) return std::nullopt;
    return toolkit::parseIsoDate(g->args[0]);
}

std::optional<std::string> Session::pickFile(const toolkit::FilePickRequest& request) {
    auto g = takePickAnswer(GestureKind::PickFile,
                            "the file chooser \"" + request.title + "\" waits for pickfile or cancelpick");
    if (!g) return std::nullopt;
    return g->args[0];
}

// ---- observers ---------------------------------------------------------------------------------------

void Session::formOpened(const toolkit::Form& form) {
    transcript_.dialogOpened(form.Caption(), form.ClassName());
}

void Session::formClosed(const toolkit::Form& form, toolkit::ModalResult result) {
    transcript_.dialogClosed(form.Caption(), form.ClassName(), toolkit::modalResultName(result));
}

void Session::messageBoxShown(const toolkit::MessageBoxRecord& box) {
    transcript_.msgbox(box.text, box.answer);
}

void Session::keyPressed(const toolkit::Form&, toolkit::KeyCode key,
                         const std::optional<std::string>& pressed) {
    transcript_.key(toolkit::keyName(key), pressed);
}

} // namespace orvex::app
