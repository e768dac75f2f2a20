// The session of e2e_scenario.hpp played through the controller, as Orvex_Addin.dll plays it (each event's
// Repository through EventHost, the host seen only through its automation names, the dialogs through the
// scripted driver, the panel the module serves itself). Its record is expected/compile_session.txt, which the
// Windows program compares with the record it gets through the real DLL under Wine. ORVEX_UPDATE_EXPECTED=1
// rewrites the file from this run.
#include "addin/controller/orvex.hpp"
#include "e2e_scenario.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/com/error_info.hpp"
#include "platform/host_dispatch/exposer.hpp"
#include "platform/host_memory/window_host.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "platform/toolkit/driver.hpp"
#include "platform/win32/addin/event_host.hpp"
#include "platform/win32/addin/runner_script.hpp"
#include "support/paths.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace orvex {
namespace {

// Resolved from the source tree, so a run with ORVEX_UPDATE_EXPECTED=1 overwrites the checked-in
// record that the Windows program compares against.
std::filesystem::path expectedFile() {
    return test::sourceDir() / "tests/platform/win32/expected/compile_session.txt";
}

// Plays every event of e2e::events() in order and returns the record. Each event adds its own
// answer line, then the host journal lines and the panel calls that this event produced.
std::vector<std::string> playSession() {
    const host::memoria::Tablas tablas = e2e::tables();
    auto host = std::make_shared<host::memoria::RepositorioConVentanas>(tablas);
    // The package is selected before the host is exposed, so every Repository handed to the add-in
    // already reports that selection.
    host->seleccionarPaquete(e2e::kSelectedPackage);
    const ea::DispatchPtr published = host_dispatch::expose(host);

    // The panel registers in this scoped factory, so a prog id created during the session, such as
    // the AddTab in EA_Connect or a menu click, reaches this panel component.
    com::ScopedClassFactory factory;
    panelctl::PanelComponent panel;
    panel.registerIn(factory.factory());
    toolkit::ScriptedDriver driver;
    // Dialogs shown while this scope lives play the gestures queued on the next line. The
    // pendingSteps check after the loop requires the compile dialog to consume all of them.
    toolkit::ScopedDriver scoped(driver);
    win32::queueGestures(driver, e2e::gestures());
    // A single EventHost serves every event, so its names cache is shared across the whole
    // session.
    const win32::EventHost events;
    auto controller = std::make_shared<addin::TOrvex>();

    std::vector<std::string> record;
    // Counts the host journal lines already copied, so each event appends only the lines it
    // caused.
    std::size_t seen = 0;
    for (const e2e::Event& e : e2e::events()) {
        const std::string name = e.name;
        // Cleared before each call, so a failure reports only error info set by this event, never
        // info left by an earlier one.
        com::clearErrorInfo();
        // An event name that matches no branch keeps S_OK and an empty answer.
        com::HRESULT hr = com::S_OK;
        std::string answer;
        if (name == "EA_Connect") {
            std::string value;
            hr = controller->EA_Connect(events.repository(published), value);
            answer = "\"" + value + "\"";
        } else if (name == "EA_FileOpen") {
            // openedRepository returns null for a dispatch that does not know the repository's
            // names.
            hr = controller->EA_FileOpen(events.openedRepository(published));
        } else if (name == "EA_GetMenuItems") {
            com::Variant items;
            hr = controller->EA_GetMenuItems(events.repository(published), e.location, e.menu, items);
            answer = e2e::join(items.asStringList());
        } else if (name == "EA_GetMenuState") {
            // These start as enabled and unchecked, so a controller that leaves them untouched
            // records "enabled unchecked".
            com::VariantBool enabled = com::VARIANT_TRUE, checked = com::VARIANT_FALSE;
            hr = controller->EA_GetMenuState(events.repository(published), e.location, e.menu, e.item,
                                             enabled, checked);
            answer = std::string(enabled ? "enabled" : "disabled") + (checked ? " checked" : " unchecked");
        } else if (name == "EA_MenuClick") {
            hr = controller->EA_MenuClick(events.repository(published), e.location, e.menu, e.item);
        } else if (name == "EA_FileClose") {
            hr = controller->EA_FileClose(events.repository(published));
        } else if (name == "EA_Disconnect") {
            hr = controller->EA_Disconnect();
            // Called right after EA_Disconnect. The use_count checks after the loop depend on the
            // controller keeping nothing of the host.
            win32::EventHost::releaseHost(*controller);
        }
        // A failed call replaces the branch's answer only when error info was set; otherwise the
        // branch's answer stays.
        if (com::Failed(hr))
            if (auto info = com::takeErrorInfo()) answer = info->description;
        record.push_back(e2e::eventLine(e, hr, answer));
        for (; seen < host->diario().size(); ++seen)
            record.push_back("host " + host->diario()[seen]);
        // The communicator is null until the panel exists, and then no panel lines are written.
        // The calls are cleared after copying so the next event shows only its own.
        if (auto communicator = panel.communicator()) {
            for (const std::string& call : communicator->journal().callTexts())
                record.push_back("panel " + call);
            communicator->journal().clearCalls();
        }
    }
    EXPECT_EQ(driver.pendingSteps(), 0u) << "the compile dialog took every gesture";
    // The message is streamed only when the check fails, which happens only when at least one
    // refusal exists.
    EXPECT_TRUE(driver.refusals().empty()) << driver.refusals().front();
    // Nothing of the host is held once the add-in has disconnected.
    controller.reset();
    // One use left means only this function's copy of the dispatch remains.
    EXPECT_EQ(published.use_count(), 1);
    EXPECT_EQ(host.use_count(), 2); // this test and the published object
    return record;
}

TEST(CompileSession, ThroughTheControllerAsTheDllPlaysIt) {
    const std::vector<std::string> record = playSession();
    std::ostringstream text;
    // Every line ends in "\n", the last one included. Both the rewrite and the comparison use
    // binary mode, so the file matches byte for byte.
    for (const std::string& line : record)
        text << line << "\n";
    // The session compiled the model and told the panel what the compiler found.
    EXPECT_NE(text.str().find("panel IobjetoEventos.CrearModelo(\"Ventas 1\""), std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("panel IobjetoEventos.nuevomensaje("), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("host AddTab("), std::string::npos) << text.str();

    // In update mode the test writes the record and skips, so the file it just wrote is never
    // compared with itself.
    if (const char* update = std::getenv("ORVEX_UPDATE_EXPECTED"); update && std::string(update) == "1") {
        std::ofstream(expectedFile(), std::ios::binary) << text.str();
        GTEST_SKIP() << "rewrote " << expectedFile();
    }
    std::ifstream in(expectedFile(), std::ios::binary);
    // Stops the test here when the record file is absent.
    ASSERT_TRUE(in) << "missing " << expectedFile() << " (run with ORVEX_UPDATE_EXPECTED=1)";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(text.str(), expected.str()) << "the record differs from " << expectedFile();
}

} // namespace
} // namespace orvex
