/*
 * Holds the panel's live state for one model and its object spaces as the add-in's calls change
 * it. Each entry call first asks the shared journal, through guard, whether that method should
 * fail, then changes the tree and its lookup indexes, and only then records itself in the journal.
 * A call that fails on request therefore changes nothing and is not recorded. Both classes keep
 * position indexes beside their vectors, and every change must keep the two in step. Once an entry
 * is detached its journal pointer is gone: its calls no longer fail on request and are no longer
 * recorded, while its tree still changes.
 */
#include "platform/panelctl/panel_model.hpp"

#include "platform/com/error_info.hpp"
#include "platform/com/wide.hpp"

#include <algorithm>

namespace orvex::panelctl {

namespace {
using J = PanelJournal;
}

// ---- EspacioPanel -----------------------------------------------------------------------------------

EspacioPanel::EspacioPanel(std::weak_ptr<PanelJournal> journal, std::int32_t modelId, SpaceNode node)
    : journal_(std::move(journal)), modelId_(modelId), node_(std::move(node)) {}

// The target is written as IEspacio[model/space] with the space's current name; if the journal is
// gone, nothing is recorded.
void EspacioPanel::record(std::string method, std::vector<std::string> args) {
    if (auto j = journal_.lock()) {
        j->record({"IEspacio[" + std::to_string(modelId_) + "/" + node_.name + "]", std::move(method),
                   std::move(args), std::nullopt});
    }
}

// With no journal there is nothing to consult, so the call goes ahead.
void EspacioPanel::guard(const char* method) const {
    if (auto j = journal_.lock()) j->checkCall(method);
}

namespace {

// The role node a linked object shown with role text rol goes under: the node with that shown text; failing
// that, the node of the role name the text starts with (the last match wins); null when none.
RoleNode* roleOfLink(ObjectNode& o, std::int32_t idAsociacion, const std::string& rol) {
    // First pass: the exact shown text within the association; later matches overwrite earlier
    // ones, so the last role node in the list wins.
    RoleNode* target = nullptr;
    for (auto& r : o.roles) {
        if (r.associationId == idAsociacion && r.text == rol) target = &r;
    }
    // Only when no text matches does the role name that roleNameOf derives from rol decide, again
    // keeping the last match.
    if (!target) {
        const std::string name = roleNameOf(rol);
        for (auto& r : o.roles) {
            if (r.associationId == idAsociacion && r.role == name) target = &r;
        }
    }
    return target;
}

} // namespace

ObjectNode* EspacioPanel::object(std::int32_t id) {
    auto at = objectAt_.find(id);
    // The pointer is into node_.objects, and any insertion or removal there invalidates it, so it
    // must not be held across a change to the vector.
    return at != objectAt_.end() ? &node_.objects[at->second] : nullptr;
}

void EspacioPanel::index(const ObjectNode& o) {
    // The text is keyed separately only when it differs from the name, so an id is listed at most
    // once under each key.
    byKey_[o.name()].push_back(o.id);
    if (o.text != o.name()) byKey_[o.text].push_back(o.id);
}

void EspacioPanel::unindex(const ObjectNode& o) {
    // When name and text are equal, the second key finds its entry already cleaned or erased;
    // empty id lists are dropped so byKey_ holds no dead keys.
    for (const std::string& key : {o.name(), o.text}) {
        auto at = byKey_.find(key);
        if (at == byKey_.end()) continue;
        auto& ids = at->second;
        ids.erase(std::remove(ids.begin(), ids.end(), o.id), ids.end());
        if (ids.empty()) byKey_.erase(at);
    }
}

const ObjectNode* EspacioPanel::objectById(std::int32_t id) const {
    auto at = objectAt_.find(id);
    return at != objectAt_.end() ? &node_.objects[at->second] : nullptr;
}

const ObjectNode* EspacioPanel::findObject(std::string_view nameOrText) const {
    // The last object in list order whose name or text it is.
    auto at = byKey_.find(std::string(nameOrText));
    if (at == byKey_.end()) return nullptr;
    const ObjectNode* found = nullptr;
    std::size_t last = 0;
    for (std::int32_t id : at->second) {
        const std::size_t i = objectAt_.at(id);
        // Picks the id with the highest position. With ids 7 at position 3 and 2 at position 0
        // under one key, the object at position 3 is returned; !found lets position 0 count for
        // the first id.
        if (!found || i > last) {
            found = &node_.objects[i];
            last = i;
        }
    }
    return found;
}

void EspacioPanel::AgregarObjeto(const std::string& texto, std::int32_t idObjeto) {
    guard("AgregarObjeto");
    if (ObjectNode* o = object(idObjeto)) {
        // An id shown again keeps its place. Its keys change only when the text does, and unindex
        // must run before the text is overwritten because it looks up the old keys.
        if (o->text != texto) {
            unindex(*o);
            o->text = texto;
            index(*o);
        }
    } else {
        // The new object's position is the size before the push, which keeps objectAt_ in step
        // with the vector.
        objectAt_[idObjeto] = node_.objects.size();
        node_.objects.push_back(ObjectNode{texto, idObjeto, {}});
        index(node_.objects.back());
    }
    record("AgregarObjeto", {J::quote(texto), J::arg(idObjeto)});
}

void EspacioPanel::QuitarObjeto(std::int32_t idObjeto) {
    guard("QuitarObjeto");
    if (auto at = objectAt_.find(idObjeto); at != objectAt_.end()) {
        const std::size_t i = at->second;
        unindex(node_.objects[i]);
        objectAt_.erase(at);
        node_.objects.erase(node_.objects.begin() + static_cast<std::ptrdiff_t>(i));
        // Erasing shifts every later object down by one, so their positions are rewritten:
        // removing position 1 of four moves the objects at 2 and 3 to 1 and 2.
        for (std::size_t k = i; k < node_.objects.size(); ++k)
            objectAt_[node_.objects[k].id] = k;
    }
    // An id that is not shown changes nothing, but the call is still recorded.
    record("QuitarObjeto", {J::arg(idObjeto)});
}

void EspacioPanel::AgregarRol(std::int32_t idObjeto, std::int32_t idAsociacion, const std::string& texto,
                              const std::string& rol) {
    guard("AgregarRol");
    ObjectNode* o = object(idObjeto);
    if (!o) {
        throw com::ComError(com::E_INVALIDARG, "AgregarRol: the space " + node_.name + " shows no object " +
                                                   std::to_string(idObjeto));
    }
    auto same = std::find_if(o->roles.begin(), o->roles.end(), [&](const RoleNode& r) {
        return r.associationId == idAsociacion && r.role == rol;
    });
    if (same != o->roles.end()) {
        // The same association and role name only updates the text; clearing byLink keeps the node
        // when its last link is later removed.
        same->text = texto;
        same->byLink = false;
    } else {
        o->roles.push_back(RoleNode{idAsociacion, texto, rol, {}, false});
    }
    record("AgregarRol", {J::arg(idObjeto), J::arg(idAsociacion), J::quote(texto), J::quote(rol)});
}

void EspacioPanel::AgregarEnlace(std::int32_t idObjeto, const std::string& textoObjetoEnlazado,
                                 std::int32_t idAsociacion, std::int32_t idObjetoEnlazado,
                                 const std::string& rol) {
    guard("AgregarEnlace");
    ObjectNode* o = object(idObjeto);
    if (!o) {
        throw com::ComError(com::E_INVALIDARG, "AgregarEnlace: the space " + node_.name +
                                                   " shows no object " + std::to_string(idObjeto));
    }
    RoleNode* target = roleOfLink(*o, idAsociacion, rol);
    if (!target) {
        // A role node created for a link is marked byLink, so QuitarEnlace can take it away again
        // once it has no links left. The pointer to back() stays valid because nothing else is
        // added before it is used.
        o->roles.push_back(RoleNode{idAsociacion, rol, roleNameOf(rol), {}, true});
        target = &o->roles.back();
    }
    // There is one link per linked object and association under a role node; a repeat updates the
    // shown text and role instead of adding a second link.
    auto same = std::find_if(target->links.begin(), target->links.end(), [&](const LinkNode& l) {
        return l.linkedId == idObjetoEnlazado && l.associationId == idAsociacion;
    });
    if (same != target->links.end()) {
        same->text = textoObjetoEnlazado;
        same->role = rol;
    } else {
        target->links.push_back(LinkNode{textoObjetoEnlazado, idAsociacion, idObjetoEnlazado, rol});
    }
    record("AgregarEnlace", {J::arg(idObjeto), J::quote(textoObjetoEnlazado), J::arg(idAsociacion),
                             J::arg(idObjetoEnlazado), J::quote(rol)});
}

void EspacioPanel::QuitarEnlace(std::int32_t idObjeto, std::int32_t idAsociacion,
                                std::int32_t idObjetoEnlazado, const std::string& rol) {
    guard("QuitarEnlace");
    // A missing object, role node or link changes nothing, yet the call is still recorded below.
    if (ObjectNode* o = object(idObjeto))
        if (RoleNode* r = roleOfLink(*o, idAsociacion, rol)) {
            auto same = std::find_if(r->links.begin(), r->links.end(), [&](const LinkNode& l) {
                return l.linkedId == idObjetoEnlazado && l.associationId == idAsociacion;
            });
            if (same != r->links.end()) {
                r->links.erase(same);
                // Only role nodes created by links go away when they become empty; a node added by
                // AgregarRol stays. The position to erase comes from the pointer's distance to the
                // start of roles.
                if (r->links.empty() && r->byLink) o->roles.erase(o->roles.begin() + (r - o->roles.data()));
            }
        }
    record("QuitarEnlace", {J::arg(idObjeto), J::arg(idAsociacion), J::arg(idObjetoEnlazado), J::quote(rol)});
}

void EspacioPanel::BorrarTodo() {
    guard("BorrarTodo");
    node_.objects.clear();
    objectAt_.clear();
    // Both indexes are cleared with the objects so that no position points past the empty vector.
    byKey_.clear();
    record("BorrarTodo", {});
}

void EspacioPanel::CambiarNombre(const std::string& nombre) {
    guard("CambiarNombre");
    const std::string before = node_.name;
    node_.name = nombre;
    // Recorded by hand under the old name, since record() would label the call with the name just
    // set.
    if (auto j = journal_.lock()) {
        j->record({"IEspacio[" + std::to_string(modelId_) + "/" + before + "]",
                   "CambiarNombre",
                   {J::quote(nombre)},
                   std::nullopt});
    }
}

void EspacioPanel::detener() {
    guard("detener");
    node_.running = false;
    record("detener", {});
}

// ---- ModeloPanel ------------------------------------------------------------------------------------

ModeloPanel::ModeloPanel(std::weak_ptr<PanelJournal> journal, ModelNode node)
    : journal_(std::move(journal)), node_(std::move(node)) {
    // try_emplace keeps the first position when the given node lists an id twice.
    for (std::size_t i = 0; i < node_.packages.size(); ++i)
        packageIndex_.try_emplace(node_.packages[i].id, i);
    for (std::size_t i = 0; i < node_.classes.size(); ++i)
        classIndex_.try_emplace(node_.classes[i].id, i);
}

void ModeloPanel::record(std::string method, std::vector<std::string> args) {
    if (auto j = journal_.lock()) {
        j->record({"IModelo[" + std::to_string(node_.rootPackageId) + "]", std::move(method), std::move(args),
                   std::nullopt});
    }
}

void ModeloPanel::guard(const char* method) const {
    if (auto j = journal_.lock()) j->checkCall(method);
}

void ModeloPanel::AgregarPaquete(const std::string& nombre, std::int32_t idPaquete, std::int32_t idPadre) {
    guard("AgregarPaquete");
    // Found through the index by id: a compilation adds thousands, a search of the list each time would be
    // quadratic.
    auto [at, added] = packageIndex_.try_emplace(idPaquete, node_.packages.size());
    // try_emplace both finds and reserves: the value it offers is the position a new package will
    // take, so the push_back below lands exactly there, while an existing id updates name and
    // parent in place.
    if (!added) {
        PackageNode& same = node_.packages[at->second];
        same.name = nombre;
        same.parentId = idPadre;
    } else {
        node_.packages.push_back(PackageNode{nombre, idPaquete, idPadre});
    }
    record("AgregarPaquete", {J::quote(nombre), J::arg(idPaquete), J::arg(idPadre)});
}

void ModeloPanel::AgregarClase(const std::string& nombre, bool abstracta, std::int32_t idClase,
                               std::int32_t idPaquete, bool asociativa) {
    guard("AgregarClase");
    const ClassNode c{nombre, abstracta, idClase, idPaquete, asociativa};
    auto [at, added] = classIndex_.try_emplace(idClase, node_.classes.size());
    // The whole class entry is replaced, so every field takes the values of the new call.
    if (!added)
        node_.classes[at->second] = c;
    else
        node_.classes.push_back(c);
    record("AgregarClase",
           {J::quote(nombre), J::arg(abstracta), J::arg(idClase), J::arg(idPaquete), J::arg(asociativa)});
}

void ModeloPanel::CambiarEstado(const std::string& estado) {
    guard("CambiarEstado");
    node_.state = estado;
    record("CambiarEstado", {J::quote(estado)});
}

void ModeloPanel::Modificar(const std::string& nombre, bool flag) {
    guard("Modificar");
    node_.name = nombre;
    // The indexes are cleared with the vectors; if they were kept, they would point at positions
    // that no longer exist.
    if (!flag) {
        node_.packages.clear();
        node_.classes.clear();
        packageIndex_.clear();
        classIndex_.clear();
    }
    record("Modificar", {J::quote(nombre), J::arg(flag)});
}

panel::EspacioPtr ModeloPanel::AgregarEspacio(const std::string& nombre, std::int32_t idPaqueteRaiz,
                                              const std::string& nombrePaqueteRaiz, bool flag) {
    guard("AgregarEspacio");
    SpaceNode n;
    n.name = nombre;
    n.rootPackageId = idPaqueteRaiz;
    n.rootPackageName = nombrePaqueteRaiz;
    n.flag = flag;
    // The new space shares this model's journal and is labelled with the model's root package id,
    // not idPaqueteRaiz, in every call it records.
    auto space = std::make_shared<EspacioPanel>(journal_, node_.rootPackageId, std::move(n));
    spaces_.push_back(space);
    record("AgregarEspacio",
           {J::quote(nombre), J::arg(idPaqueteRaiz), J::quote(nombrePaqueteRaiz), J::arg(flag)});
    return space;
}

void ModeloPanel::EjecutarEspacio(const panel::EspacioPtr& espacio) {
    guard("EjecutarEspacio");
    auto it = std::find_if(spaces_.begin(), spaces_.end(),
                           [&](const std::shared_ptr<EspacioPanel>& s) { return s == espacio; });
    if (it == spaces_.end()) {
        throw com::ComError(com::E_INVALIDARG,
                            "EjecutarEspacio: the space is not one of the model " + node_.name + "'s");
    }
    // Only the chosen space ends up running; every other space is set to stopped, whatever its
    // state was.
    for (auto& s : spaces_)
        s->setRunning(s == *it);
    record("EjecutarEspacio", {J::quote((*it)->node().name)});
}

panel::EspacioPtr ModeloPanel::espacioActivo() {
    guard("espacioActivo");
    for (auto& s : spaces_) {
        // The first running space in list order wins; the result is null when none runs.
        if (s->node().running) return s;
    }
    return nullptr;
}

panel::EspacioPtr ModeloPanel::BuscarEspacioPorNombre(const std::string& nombre) {
    guard("BuscarEspacioPorNombre");
    // An exact match always wins over a case-insensitive one; within each kind, the last space in
    // the list is kept.
    std::shared_ptr<EspacioPanel> exact, folded;
    for (auto& s : spaces_) {
        if (s->node().name == nombre)
            exact = s;
        else if (com::equalsNoCase(s->node().name, nombre))
            folded = s;
    }
    return exact ? exact : folded;
}

void ModeloPanel::EliminarEspacio(const panel::EspacioPtr& espacio) {
    guard("EliminarEspacio");
    auto it = std::find_if(spaces_.begin(), spaces_.end(),
                           [&](const std::shared_ptr<EspacioPanel>& s) { return s == espacio; });
    // A space not held here returns early and is not recorded.
    if (it == spaces_.end()) return;
    // The name is taken before the erase. The removed space is detached, so a caller still holding
    // it no longer records calls.
    const std::string name = (*it)->node().name;
    (*it)->detach();
    spaces_.erase(it);
    record("EliminarEspacio", {J::quote(name)});
}

void ModeloPanel::reset(const std::string& nombre, const std::string& estado,
                        const std::string& nombrePaqueteRaiz) {
    // Unlike the entry calls, reset consults no failure and records nothing.
    node_.name = nombre;
    node_.state = estado;
    node_.rootPackageName = nombrePaqueteRaiz;
    node_.packages.clear();
    node_.classes.clear();
    packageIndex_.clear();
    classIndex_.clear();
    for (auto& s : spaces_)
        s->detach();
    spaces_.clear();
}

ModelNode ModeloPanel::snapshot() const {
    ModelNode out = node_;
    out.spaces.clear();
    // Spaces live in spaces_, so the copy fills them from each space's current node.
    for (const auto& s : spaces_)
        out.spaces.push_back(s->node());
    return out;
}

const SpaceNode* ModeloPanel::findSpace(std::string_view spaceName) const {
    const SpaceNode* found = nullptr;
    for (const auto& s : spaces_)
        if (s->node().name == spaceName) found = &s->node();
    return found;
}

const EspacioPanel* ModeloPanel::findSpaceEntry(std::string_view spaceName) const {
    const EspacioPanel* found = nullptr;
    for (const auto& s : spaces_)
        if (s->node().name == spaceName) found = s.get();
    return found;
}

void ModeloPanel::detach() {
    // The spaces are detached too, so none of them keeps recording into the journal once the model
    // lets it go.
    for (auto& s : spaces_)
        s->detach();
    journal_.reset();
}

} // namespace orvex::panelctl
