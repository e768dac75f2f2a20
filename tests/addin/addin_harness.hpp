#pragma once
// The host, the panel component and a scripted user around one TOrvex, wired as the front end wires them.
#include "addin/controller/orvex.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/com/registry.hpp"
#include "platform/host/repository.hpp"
#include "platform/host/repository_builder.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "platform/toolkit/scripted_driver.hpp"

#include <memory>
#include <string>
#include <vector>

namespace orvex::test {

class AddinHarness {
    // First, so that they end last: the class factory and the forms of this harness's process.
    com::ScopedClassFactory factory_;
    toolkit::ScopedFormRegistry forms_;

public:
    // Builds an empty in-memory repository; the add-in is created but not connected.
    AddinHarness();
    ~AddinHarness();

    // EA_Connect then EA_FileOpen, both expected to succeed.
    void conectarYAbrir();
    com::HRESULT abrir();

    // The menu level as a list of captions.
    std::vector<std::string> items(const std::string& location, const std::string& menu);
    // EA_GetMenuState with IsEnabled preset to true, as the host does.
    bool habilitado(const std::string& location, const std::string& menu, const std::string& item);
    // Asks the level (as the host does before showing it), then the item's state, then clicks it.
    com::HRESULT click(const std::string& location, const std::string& menu, const std::string& item);

    // The selection: nothing in focus with a tree selection, or a right-clicked item.
    void seleccionarPaquete(std::int32_t id);
    void contexto(ea::ObjectType tipo, std::int32_t id);

    // The communicator the add-in created through the class factory (null before EA_Connect).
    std::shared_ptr<panelctl::objetoEventos> comunicador() const { return panel.communicator(); }
    std::vector<std::string> llamadasPanel() const;
    std::vector<std::string> mensajesPanel() const;

    ea::DispatchPtr repoDispatch() const { return repo; }

    std::shared_ptr<com::MemoryRegistry> registro = std::make_shared<com::MemoryRegistry>();
    host::RepositoryBuilder b;
    std::shared_ptr<host::Repository> repo;
    panelctl::PanelComponent panel;
    toolkit::ScriptedDriver driver;
    std::shared_ptr<addin::TOrvex> orvex;

private:
    std::unique_ptr<toolkit::ScopedDriver> scopedDriver_;
};

} // namespace orvex::test
