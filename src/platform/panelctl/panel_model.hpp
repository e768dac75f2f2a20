#pragma once
// The panel's model and object-space entries (IModelo, IEspacio), built from the add-in's calls.
#include "interfaces/panel.hpp"
#include "interfaces/panel_entradas.hpp"
#include "panel_journal.hpp"
#include "panel_tree.hpp"

#include <memory>
#include <string_view>
#include <unordered_map>

namespace orvex::panelctl {

class EspacioPanel : public panel::IEspacio, public panel::IEspacioEntradas {
public:
    EspacioPanel(std::weak_ptr<PanelJournal> journal, std::int32_t modelId, SpaceNode node);

    void AgregarObjeto(const std::string& texto, std::int32_t idObjeto) override;
    // Throws com::ComError (E_INVALIDARG) when no object idObjeto is shown in the space.
    void AgregarRol(std::int32_t idObjeto, std::int32_t idAsociacion, const std::string& texto,
                    const std::string& rol) override;
    // The linked object goes under the owner's role node of that association whose shown text is rol
    // (a role node is added when there is none). Throws com::ComError when no object idObjeto is shown.
    void AgregarEnlace(std::int32_t idObjeto, const std::string& textoObjetoEnlazado,
                       std::int32_t idAsociacion, std::int32_t idObjetoEnlazado,
                       const std::string& rol) override;
    void BorrarTodo() override;
    void CambiarNombre(const std::string& nombre) override;
    void detener() override;
    void QuitarObjeto(std::int32_t idObjeto) override;
    void QuitarEnlace(std::int32_t idObjeto, std::int32_t idAsociacion, std::int32_t idObjetoEnlazado,
                      const std::string& rol) override;

    const SpaceNode& node() const { return node_; }
    // As SpaceNode::findObject and objectById, through the indexes instead of a walk of the objects.
    const ObjectNode* findObject(std::string_view nameOrText) const;
    const ObjectNode* objectById(std::int32_t id) const;
    void setRunning(bool running) { node_.running = running; }
    // Called when the space leaves its model: it is no longer shown, and its calls are no longer recorded.
    void detach() { journal_.reset(); }

private:
    ObjectNode* object(std::int32_t id);
    void guard(const char* method) const;
    void record(std::string method, std::vector<std::string> args);
    // The name and the text of an object shown, as keys of byKey_.
    void index(const ObjectNode& o);
    void unindex(const ObjectNode& o);
    std::weak_ptr<PanelJournal> journal_;
    std::int32_t modelId_;
    SpaceNode node_; // objects live here; `running` mirrors EjecutarEspacio/detener
    // Where each object is in node_.objects (an object is shown once: AgregarObjeto updates it).
    std::unordered_map<std::int32_t, std::size_t> objectAt_;
    // The ids of the objects shown under each name and each text.
    std::unordered_map<std::string, std::vector<std::int32_t>> byKey_;
};

class ModeloPanel : public panel::IModelo {
public:
    ModeloPanel(std::weak_ptr<PanelJournal> journal, ModelNode node);

    // A package already shown with the same id is updated in place rather than shown twice.
    void AgregarPaquete(const std::string& nombre, std::int32_t idPaquete, std::int32_t idPadre) override;
    // A class already shown with the same id is updated in place.
    void AgregarClase(const std::string& nombre, bool abstracta, std::int32_t idClase, std::int32_t idPaquete,
                      bool asociativa) override;
    void CambiarEstado(const std::string& estado) override;
    // Renames the entry shown. With flag false (a recompilation follows) the packages and classes are taken
    // away too, since the compiler sends them again only when it succeeds; the spaces stay.
    void Modificar(const std::string& nombre, bool flag) override;
    panel::EspacioPtr AgregarEspacio(const std::string& nombre, std::int32_t idPaqueteRaiz,
                                     const std::string& nombrePaqueteRaiz, bool flag) override;
    // Marks the space as the running one (any other stops). Throws com::ComError (E_INVALIDARG) for a space
    // that is not this model's.
    void EjecutarEspacio(const panel::EspacioPtr& espacio) override;
    panel::EspacioPtr espacioActivo() override;
    // Exact name first, then without regard to case; the last match wins; null when absent.
    panel::EspacioPtr BuscarEspacioPorNombre(const std::string& nombre) override;
    // A space that is not this model's is ignored.
    void EliminarEspacio(const panel::EspacioPtr& espacio) override;

    std::int32_t rootPackageId() const { return node_.rootPackageId; }
    const std::string& name() const { return node_.name; }
    const std::string& state() const { return node_.state; }
    // Back to a new entry: name, state and root as given, nothing under it (CrearModelo on a shown id).
    void reset(const std::string& nombre, const std::string& estado, const std::string& nombrePaqueteRaiz);
    ModelNode snapshot() const;
    // What snapshot() would show, read in place: a class by name or label, a space by name (the last that
    // answers, as in ModelNode); null when none does.
    const ClassNode* findClass(std::string_view nameOrLabel) const { return node_.findClass(nameOrLabel); }
    const SpaceNode* findSpace(std::string_view spaceName) const;
    // The space findSpace answers, with its own lookups.
    const EspacioPanel* findSpaceEntry(std::string_view spaceName) const;
    void detach();

private:
    void guard(const char* method) const;
    void record(std::string method, std::vector<std::string> args);
    std::weak_ptr<PanelJournal> journal_;
    ModelNode node_; // spaces are kept live in spaces_, node_.spaces stays empty
    // The position in node_ of each package and class shown, by id.
    std::unordered_map<std::int32_t, std::size_t> packageIndex_;
    std::unordered_map<std::int32_t, std::size_t> classIndex_;
    std::vector<std::shared_ptr<EspacioPanel>> spaces_;
};

} // namespace orvex::panelctl
