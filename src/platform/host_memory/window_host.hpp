#pragma once
// The in-memory host with the window state an add-in's events touch: the tree selection and the context
// item, the library version, the tabs (AddTab gives the control its factory makes for the ProgID, or none)
// and a journal of these calls in the order they came, one line each, e.g.
//   AddTab("Panel de Control", "Orvex_Panel.OrvexPanel") -> none
// The model's tables stay read-only (memory_host.hpp).
#include "platform/host_memory/memory_host.hpp"

#include <functional>
#include <map>

namespace orvex::host::memoria {

class RepositorioConVentanas : public RepositorioMem {
public:
    using FabricaControles = std::function<std::shared_ptr<com::IUnknown>(const std::string& progId)>;

    explicit RepositorioConVentanas(const Tablas& t) : RepositorioMem(t) {}

    // The package selected in the project tree (0: nothing); the context item stays none, so that the
    // selection is what a menu reads.
    void seleccionarPaquete(std::int32_t id) { seleccion_ = id; }
    void setVersion(std::int32_t version) { version_ = version; }
    // Makes the control of a tab; without one (or when it gives nothing) AddTab answers none.
    void setFabricaControles(FabricaControles fabrica) { fabrica_ = std::move(fabrica); }
    const std::vector<std::string>& diario() const { return diario_; }

    ea::ObjectType GetTreeSelectedItemType() override {
        return anotar("GetTreeSelectedItemType()", tipoSeleccion());
    }
    ea::ObjectType GetTreeSelectedItem(ea::DispatchPtr& item) override {
        item = seleccion_ != 0 ? GetPackageByID(seleccion_) : nullptr;
        return anotar("GetTreeSelectedItem(item)", tipoSeleccion());
    }
    ea::ObjectType GetContextItemType() override { return anotar("GetContextItemType()", ea::otNone); }
    ea::ObjectType GetContextItem(ea::DispatchPtr& item) override {
        item = nullptr;
        return anotar("GetContextItem(item)", ea::otNone);
    }
    std::shared_ptr<com::IUnknown> AddTab(const std::string& nombre, const std::string& progId) override {
        std::shared_ptr<com::IUnknown> control = fabrica_ ? fabrica_(progId) : nullptr;
        pestanas_[nombre] = true;
        diario_.push_back("AddTab(" + texto(nombre) + ", " + texto(progId) + ") -> " +
                          (control ? "control" : "none"));
        return control;
    }
    std::int32_t IsTabOpen(const std::string& nombre) override {
        return anotar("IsTabOpen(" + texto(nombre) + ")", pestanas_.count(nombre) ? 1 : 0);
    }
    bool ActivateTab(const std::string& nombre) override {
        return anotar("ActivateTab(" + texto(nombre) + ")", pestanas_.count(nombre) > 0);
    }
    bool RemoveTab(const std::string& nombre) override {
        return anotar("RemoveTab(" + texto(nombre) + ")", pestanas_.erase(nombre) > 0);
    }
    std::int32_t LibraryVersion() override { return anotar("LibraryVersion()", version_); }
    void CloseAddins() override { diario_.push_back("CloseAddins()"); }

private:
    ea::ObjectType tipoSeleccion() const { return seleccion_ != 0 ? ea::otPackage : ea::otNone; }
    static std::string texto(const std::string& s) { return "\"" + s + "\""; }
    template <class T> T anotar(const std::string& llamada, T resultado) {
        diario_.push_back(llamada + " -> " + std::to_string(static_cast<std::int64_t>(resultado)));
        return resultado;
    }

    std::int32_t seleccion_ = 0;
    std::int32_t version_ = 1000;
    FabricaControles fabrica_;
    std::map<std::string, bool> pestanas_;
    std::vector<std::string> diario_;
};

} // namespace orvex::host::memoria
