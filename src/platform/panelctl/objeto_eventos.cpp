/*
 * Keeps the panel's state in the session: a list of models, each a ModeloPanel sharing the
 * communicator's journal, and a list of messages. Each IobjetoEventos call first passes
 * journal_->checkCall with its own name, then changes the lists, and then records itself in the
 * journal with its arguments rendered as text; BuscarModelo is the one call that records nothing.
 * Models are found by root package id, and the whole list is scanned, so the last match wins. The
 * read-only lookups near the end serve front ends and tests and return copies of the nodes they
 * find.
 */
#include "platform/panelctl/objeto_eventos.hpp"

#include "platform/com/wide.hpp"

namespace orvex::panelctl {

namespace {
using J = PanelJournal;
}

// events_ is bound to *point_, so point_ must already be built; the header declares point_ before
// events_, and swapping those fields would dereference an empty pointer.
objetoEventos::objetoEventos()
    : journal_(std::make_shared<PanelJournal>()),
      point_(std::make_shared<com::ConnectionPoint>(panel::DIID_IobjetoEventosEvents)), events_(*point_) {}

// Each model still listed is detached on the way out, the same step borrarmodelos and
// eliminarModelo take when they drop one, because a ModeloPtr handed out by BuscarModelo can
// outlive the communicator.
objetoEventos::~objetoEventos() {
    for (auto& m : models_)
        m->detach();
}

com::HRESULT objetoEventos::QueryInterface(const com::Guid& iid, std::shared_ptr<com::IUnknown>& out) {
    // IConnectionPointContainer is answered here explicitly, so a client holding any of this
    // object's interfaces can reach FindConnectionPoint through QueryInterface.
    if (iid == panel::IID_IobjetoEventos || iid == com::IID_IConnectionPointContainer) {
        out = shared_from_this();
        return com::S_OK;
    }
    return IDispatch::QueryInterface(iid, out);
}

com::HRESULT objetoEventos::FindConnectionPoint(const com::Guid& iid,
                                                std::shared_ptr<com::IConnectionPoint>& out) {
    if (iid == panel::DIID_IobjetoEventosEvents) {
        out = point_;
        return com::S_OK;
    }
    out.reset();
    return com::CONNECT_E_NOCONNECTION;
}

// Every journal entry from this class is tagged with the interface name "IobjetoEventos"; only
// nuevomensaje passes the message itself.
void objetoEventos::record(std::string method, std::vector<std::string> args,
                           std::optional<PanelMessage> message) {
    journal_->record({"IobjetoEventos", std::move(method), std::move(args), std::move(message)});
}

void objetoEventos::nuevomensaje(std::int32_t tipo, const std::string& texto, const std::string& ubicacion,
                                 std::int32_t idMensaje, std::int32_t idModelo, std::int32_t origen,
                                 const std::string& codigo) {
    journal_->checkCall("nuevomensaje");
    // The message is copied into messages_ first and then moved into the journal entry, so both
    // hold the same fields.
    PanelMessage m{tipo, texto, ubicacion, idMensaje, idModelo, origen, codigo};
    messages_.push_back(m);
    record("nuevomensaje",
           {J::arg(tipo), J::quote(texto), J::quote(ubicacion), J::arg(idMensaje), J::arg(idModelo),
            J::arg(origen), J::quote(codigo)},
           std::move(m));
}

// The loop does not stop at the first match: with two entries for id 7, the later one is returned.
// The result is null when nothing matches.
std::shared_ptr<ModeloPanel> objetoEventos::modelByRoot(std::int32_t id) const {
    std::shared_ptr<ModeloPanel> found;
    for (const auto& m : models_) {
        if (m->rootPackageId() == id) found = m;
    }
    return found;
}

void objetoEventos::CrearModelo(const std::string& nombreModelo, const std::string& estado,
                                const std::string& nombrePaqueteRaiz, std::int32_t idPaqueteRaiz) {
    journal_->checkCall("CrearModelo");
    // The existing entry is reused, so every ModeloPtr the add-in already holds still points at
    // the model shown. A second CrearModelo for root id 3 resets that entry instead of listing a
    // second one.
    if (auto existing = modelByRoot(idPaqueteRaiz)) {
        existing->reset(nombreModelo, estado, nombrePaqueteRaiz);
    } else {
        ModelNode n;
        n.name = nombreModelo;
        n.state = estado;
        n.rootPackageName = nombrePaqueteRaiz;
        n.rootPackageId = idPaqueteRaiz;
        models_.push_back(std::make_shared<ModeloPanel>(journal_, std::move(n)));
    }
    record("CrearModelo",
           {J::quote(nombreModelo), J::quote(estado), J::quote(nombrePaqueteRaiz), J::arg(idPaqueteRaiz)});
}

panel::ModeloPtr objetoEventos::BuscarModelo(const std::string& nombreModelo, std::int32_t idPaqueteRaiz) {
    journal_->checkCall("BuscarModelo");
    // The id is tried first and the name is only a fallback; among several entries with that name,
    // the last one wins.
    std::shared_ptr<ModeloPanel> found = modelByRoot(idPaqueteRaiz);
    if (!found) {
        for (const auto& m : models_) {
            if (m->name() == nombreModelo) found = m;
        }
    }
    return found;
}

void objetoEventos::borrarMensajes() {
    journal_->checkCall("borrarMensajes");
    messages_.clear();
    record("borrarMensajes", {});
}

void objetoEventos::borrarmodelos() {
    journal_->checkCall("borrarmodelos");
    for (auto& m : models_)
        m->detach();
    models_.clear();
    record("borrarmodelos", {});
}

void objetoEventos::eliminarModelo(std::int32_t idPaqueteRaiz) {
    journal_->checkCall("eliminarModelo");
    // Every entry with that id is removed, not just the first. erase returns the next iterator, so
    // the loop advances by hand only when nothing was erased.
    for (auto it = models_.begin(); it != models_.end();) {
        if ((*it)->rootPackageId() == idPaqueteRaiz) {
            (*it)->detach();
            it = models_.erase(it);
        } else {
            ++it;
        }
    }
    record("eliminarModelo", {J::arg(idPaqueteRaiz)});
}

PanelSnapshot objetoEventos::snapshot() const {
    PanelSnapshot s;
    s.models.reserve(models_.size());
    for (const auto& m : models_)
        s.models.push_back(m->snapshot());
    s.messages = messages_;
    return s;
}

// The last match wins, as in modelByRoot; an unknown id gives the empty string.
std::string objetoEventos::modelState(std::int32_t rootPackageId) const {
    std::string state;
    for (const auto& m : models_)
        if (m->rootPackageId() == rootPackageId) state = m->state();
    return state;
}

std::optional<std::int32_t> objetoEventos::modelId(std::string_view modelName) const {
    std::optional<std::int32_t> found;
    for (const auto& m : models_) {
        if (m->name() == modelName) found = m->rootPackageId();
    }
    return found;
}

std::optional<ClassNode> objetoEventos::findClass(std::int32_t modelId, std::string_view className) const {
    auto m = modelByRoot(modelId);
    if (!m) return std::nullopt;
    // The node is copied out, so the caller's value does not depend on the model staying
    // unchanged.
    if (const ClassNode* c = m->findClass(className)) return *c;
    return std::nullopt;
}

std::optional<SpaceNode> objetoEventos::findSpace(std::int32_t modelId, std::string_view spaceName) const {
    auto m = modelByRoot(modelId);
    if (!m) return std::nullopt;
    if (const SpaceNode* s = m->findSpace(spaceName)) return *s;
    return std::nullopt;
}

bool objetoEventos::showsSpace(std::int32_t modelId, std::string_view spaceName) const {
    auto m = modelByRoot(modelId);
    return m && m->findSpace(spaceName) != nullptr;
}

std::optional<ObjectNode> objetoEventos::findObject(std::int32_t modelId, std::string_view spaceName,
                                                    std::string_view objectName) const {
    auto m = modelByRoot(modelId);
    // A missing model and a missing space both end in nullopt here.
    const EspacioPanel* s = m ? m->findSpaceEntry(spaceName) : nullptr;
    if (!s) return std::nullopt;
    if (const ObjectNode* o = s->findObject(objectName)) return *o;
    return std::nullopt;
}

std::optional<RoleNode> objetoEventos::findRole(std::int32_t modelId, std::string_view spaceName,
                                                std::int32_t ownerId, std::string_view roleName) const {
    auto m = modelByRoot(modelId);
    const EspacioPanel* s = m ? m->findSpaceEntry(spaceName) : nullptr;
    if (!s) return std::nullopt;
    // The owner is found by its id, whereas findObject finds the object by name.
    const ObjectNode* owner = s->objectById(ownerId);
    if (!owner) return std::nullopt;
    std::optional<RoleNode> found;
    for (const auto& r : owner->roles) {
        if (r.role == roleName) found = r;
    }
    return found;
}

std::optional<LinkNode> objetoEventos::findLink(std::int32_t modelId, std::string_view spaceName,
                                                std::int32_t ownerId, std::string_view roleName,
                                                std::string_view linkedName) const {
    auto m = modelByRoot(modelId);
    const EspacioPanel* s = m ? m->findSpaceEntry(spaceName) : nullptr;
    if (!s) return std::nullopt;
    const ObjectNode* owner = s->objectById(ownerId);
    if (!owner) return std::nullopt;
    std::optional<LinkNode> found;
    for (const auto& r : owner->roles) {
        if (r.role != roleName) continue;
        for (const auto& l : r.links) {
            // A link matches on either its linked object's name or its shown text. The last
            // matching link across all roles with that name wins.
            if (l.linkedName() == linkedName || l.text == linkedName) found = l;
        }
    }
    return found;
}

} // namespace orvex::panelctl
