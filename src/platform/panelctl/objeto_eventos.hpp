#pragma once
// The panel component's communicator (class objetoEventos): the add-in's calls build the panel's tree and
// message list here, and the panel's events leave through its connection point.
#include "interfaces/panel.hpp"
#include "platform/com/connection_point.hpp"
#include "platform/panelctl/panel_events.hpp"
#include "platform/panelctl/panel_journal.hpp"
#include "platform/panelctl/panel_model.hpp"
#include "platform/panelctl/panel_tree.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace orvex::panelctl {

class objetoEventos : public panel::IobjetoEventos, public com::IConnectionPointContainer {
public:
    objetoEventos();
    ~objetoEventos() override;

    // IUnknown, IDispatch, IobjetoEventos and IConnectionPointContainer answer this object.
    com::HRESULT QueryInterface(const com::Guid& iid, std::shared_ptr<com::IUnknown>& out) override;
    // The events interface DIID_IobjetoEventosEvents; anything else gets CONNECT_E_NOCONNECTION.
    com::HRESULT FindConnectionPoint(const com::Guid& iid,
                                     std::shared_ptr<com::IConnectionPoint>& out) override;

    // --- IobjetoEventos
    void nuevomensaje(std::int32_t tipo, const std::string& texto, const std::string& ubicacion,
                      std::int32_t idMensaje, std::int32_t idModelo, std::int32_t origen,
                      const std::string& codigo) override;
    // A model already shown under that root package id is started afresh (same entry, emptied).
    void CrearModelo(const std::string& nombreModelo, const std::string& estado,
                     const std::string& nombrePaqueteRaiz, std::int32_t idPaqueteRaiz) override;
    // The entry of root package idPaqueteRaiz (the id decides: a recompilation renames the entry shown while
    // the add-in keeps looking it up by the model's own name); when no entry has that id, the entry shown
    // under that name. Null when there is none.
    panel::ModeloPtr BuscarModelo(const std::string& nombreModelo, std::int32_t idPaqueteRaiz) override;
    void borrarMensajes() override;
    void borrarmodelos() override;
    void eliminarModelo(std::int32_t idPaqueteRaiz) override;

    // --- What front ends and tests use
    PanelSnapshot snapshot() const;
    const std::vector<PanelMessage>& messages() const { return messages_; }
    PanelJournal& journal() { return *journal_; }
    int addListener(PanelListener listener) { return journal_->addListener(std::move(listener)); }
    bool removeListener(int id) { return journal_->removeListener(id); }
    PanelEvents& events() { return events_; }
    com::ConnectionPoint& connectionPoint() { return *point_; }

    // The state shown for the model of that root package (the last entry with that id); "" when none.
    std::string modelState(std::int32_t rootPackageId) const;
    // Name -> id lookups, as the panel shows the names (letter case counts; the last match wins).
    std::optional<std::int32_t> modelId(std::string_view modelName) const;
    std::optional<ClassNode> findClass(std::int32_t modelId, std::string_view className) const;
    std::optional<SpaceNode> findSpace(std::int32_t modelId, std::string_view spaceName) const;
    // Whether the model shows a space of that name (findSpace without the copy).
    bool showsSpace(std::int32_t modelId, std::string_view spaceName) const;
    std::optional<ObjectNode> findObject(std::int32_t modelId, std::string_view spaceName,
                                         std::string_view objectName) const;
    // The role node named roleName (the role, not the shown text) under the owner object.
    std::optional<RoleNode> findRole(std::int32_t modelId, std::string_view spaceName, std::int32_t ownerId,
                                     std::string_view roleName) const;
    // The link shown under the owner's role roleName to the object named linkedName.
    std::optional<LinkNode> findLink(std::int32_t modelId, std::string_view spaceName, std::int32_t ownerId,
                                     std::string_view roleName, std::string_view linkedName) const;

private:
    std::shared_ptr<ModeloPanel> modelByRoot(std::int32_t id) const;
    void record(std::string method, std::vector<std::string> args, std::optional<PanelMessage> message = {});
    std::shared_ptr<PanelJournal> journal_;
    std::shared_ptr<com::ConnectionPoint> point_;
    PanelEvents events_;
    std::vector<std::shared_ptr<ModeloPanel>> models_;
    std::vector<PanelMessage> messages_;
};

} // namespace orvex::panelctl
