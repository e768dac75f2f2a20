/*
 * Test harness that stands in for the host around one TOrvex. The constructor installs the
 * in-memory registry, clears string overrides, registers the panel component in the class factory,
 * routes the repository's control creation through the harness's factory, installs the scripted
 * driver and only then creates the add-in, unconnected. The destructor undoes these steps in
 * reverse. The helpers call the add-in's EA_ entry points with the arguments the host would pass
 * and check their results with gtest.
 */
#include "addin/addin_harness.hpp"

#include "messages/resource_strings.hpp"
#include "platform/com/class_factory.hpp"

#include <gtest/gtest.h>

namespace orvex::test {

AddinHarness::AddinHarness() : repo(b.repository()) {
    com::setRegistry(registro);
    messages::clearOverrides();
    panel.registerIn(com::classFactory());
    // The lambda holds a pointer to this harness's factory, so every control the repository
    // creates comes from it while the harness lives.
    repo->setControlFactory(
        [f = &factory_.factory()](const std::string& progId) { return f->create(progId); });
    scopedDriver_ = std::make_unique<toolkit::ScopedDriver>(driver);
    orvex = std::make_shared<addin::TOrvex>();
}

AddinHarness::~AddinHarness() {
    // The add-in is released first, so its teardown still finds the driver, the panel registration
    // and the registry in place.
    orvex.reset();
    scopedDriver_.reset();
    panel.unregisterFrom(com::classFactory());
    com::setRegistry(nullptr);
    messages::clearOverrides();
}

void AddinHarness::conectarYAbrir() {
    // The value starts as "x", so the check after the call shows that EA_Connect wrote the empty
    // string into it.
    std::string valor = "x";
    ASSERT_EQ(orvex->EA_Connect(repo, valor), com::S_OK);
    EXPECT_EQ(valor, "");
    ASSERT_EQ(abrir(), com::S_OK);
}

com::HRESULT AddinHarness::abrir() {
    return orvex->EA_FileOpen(repo);
}

std::vector<std::string> AddinHarness::items(const std::string& location, const std::string& menu) {
    com::Variant v;
    EXPECT_EQ(orvex->EA_GetMenuItems(repo, location, menu, v), com::S_OK);
    return v.asStringList();
}

bool AddinHarness::habilitado(const std::string& location, const std::string& menu, const std::string& item) {
    com::VariantBool enabled = com::VARIANT_TRUE;
    com::VariantBool checked = com::VARIANT_FALSE;
    EXPECT_EQ(orvex->EA_GetMenuState(repo, location, menu, item, enabled, checked), com::S_OK);
    EXPECT_EQ(checked, com::VARIANT_FALSE);
    return enabled != 0;
}

com::HRESULT AddinHarness::click(const std::string& location, const std::string& menu,
                                 const std::string& item) {
    // The level and the item's state are asked first, as the host asks them, and each of those
    // helpers checks its own call.
    items(location, menu);
    habilitado(location, menu, item);
    return orvex->EA_MenuClick(repo, location, menu, item);
}

void AddinHarness::seleccionarPaquete(std::int32_t id) {
    // The context item is cleared first, so the tree selection is what the add-in sees.
    repo->setContextItem(ea::otNone, 0);
    repo->setTreeSelection(ea::otPackage, id);
}

void AddinHarness::contexto(ea::ObjectType tipo, std::int32_t id) {
    repo->setContextItem(tipo, id);
}

std::vector<std::string> AddinHarness::llamadasPanel() const {
    auto c = comunicador();
    // Before EA_Connect there is no communicator and the list is empty.
    return c ? c->journal().callTexts() : std::vector<std::string>{};
}

std::vector<std::string> AddinHarness::mensajesPanel() const {
    std::vector<std::string> out;
    if (auto c = comunicador())
        for (const auto& m : c->messages())
            out.push_back(m.code + " " + m.text);
    return out;
}

} // namespace orvex::test
