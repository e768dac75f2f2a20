// The add-in's lifecycle as the host drives it: connect, open, close, disconnect, and the guard that keeps
// every error inside the add-in.
#include "addin/addin_harness.hpp"
#include "messages/resource_strings.hpp"
#include "model/modelo.hpp"
#include "platform/com/error_info.hpp"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

using addin::TOrvex;

// Connecting must clear the out-string even when it arrives holding text, create one panel
// communicator that the add-in holds, subscribe one sink to it, set the connected counter to 1 and
// build the event synchroniser.
TEST(CicloVida, ConectarCreaElComunicadorYConectaElSumidero) {
    AddinHarness e;
    std::string valor = "sin limpiar";
    // ASSERT rather than EXPECT, so the checks below never run against an add-in whose connect
    // failed.
    ASSERT_EQ(e.orvex->EA_Connect(e.repo, valor), com::S_OK);
    EXPECT_EQ(valor, "");
    ASSERT_NE(e.comunicador(), nullptr);
    EXPECT_EQ(e.orvex->IobjComunicadorPanel, e.comunicador());
    EXPECT_EQ(e.comunicador()->connectionPoint().sinkCount(), 1u);
    EXPECT_EQ(e.orvex->intEstaConectado, 1u);
    EXPECT_NE(e.orvex->objSincronizadorEventos, nullptr);
    // The repository is not kept by the connection.
    EXPECT_EQ(e.orvex->connections().IobjRepositorio, nullptr);
}

// FileClose releases the models collection and the repository; the later EA_Disconnect must find
// the collection already null and must not ask the panel to delete models a second time.
TEST(CicloVida, CerrarYDesconectarLiberaLosModelosUnaSolaVez) {
    AddinHarness e;
    e.conectarYAbrir();
    EXPECT_NE(e.orvex->unit().colModelosCreados, nullptr);
    ASSERT_EQ(e.orvex->EA_FileClose(e.repo), com::S_OK);
    EXPECT_EQ(e.orvex->unit().colModelosCreados, nullptr);
    EXPECT_EQ(e.orvex->connections().IobjRepositorio, nullptr);
    // The pointer is copied before EA_Disconnect because disconnect nulls IobjComunicadorPanel,
    // while the sink count and the call journal are still read from this object afterwards.
    auto comunicador = e.comunicador();
    ASSERT_EQ(e.orvex->EA_Disconnect(), com::S_OK);
    EXPECT_EQ(e.orvex->unit().colModelosCreados, nullptr);
    EXPECT_EQ(comunicador->connectionPoint().sinkCount(), 0u);
    EXPECT_EQ(e.orvex->objSincronizadorEventos, nullptr);
    EXPECT_EQ(e.orvex->IobjComunicadorPanel, nullptr);
    EXPECT_EQ(e.orvex->intEstaConectado, 0u);
    // borrarmodelos reached the panel once, from the close.
    int borrados = 0;
    // Each journal entry that matches the text exactly adds one; a second borrarmodelos sent by
    // disconnect would make the count 2 and fail.
    for (const auto& c : comunicador->journal().callTexts())
        borrados += c == "IobjetoEventos.borrarmodelos()";
    EXPECT_EQ(borrados, 1);
}

// Builds each kind of state that disconnect must tear down: a held options dialog, a model popup,
// a last compiled model and the panel's tab.
TEST(CicloVida, DesconectarLiberaPopupsDialogosYPestana) {
    AddinHarness e;
    auto paquete = e.b.addPackage("Ventas");
    e.b.addClass(paquete, "Cliente");
    e.conectarYAbrir();
    // Queued before the click that opens the options dialog, so that dialog ends with Cancelar yet
    // stays held in windows().
    e.driver.click("Cancelar");
    ASSERT_EQ(e.click("MainMenu", "-&Compilación", "Opciones..."), com::S_OK);
    {
        // IniciarCompilacion runs while the value returned by activar is held; it is released at
        // the closing brace, before the popup is raised.
        auto activo = e.orvex->activar();
        e.orvex->IniciarCompilacion("Ventas", "Ventas", paquete);
    }
    // Answers the popup the next right click raises with no item chosen; the popup object is still
    // expected to be held afterwards.
    e.driver.popupNone();
    e.comunicador()->events().rightClickModel(paquete, "Ventas", 1, 1);
    // References, not copies, so the same objects can be read again after disconnect to see that
    // their members were nulled.
    addin::OpenWindows& ventanas = e.orvex->windows();
    addin::SelectionContext& contexto = e.orvex->context();
    EXPECT_NE(ventanas.frmopcionescompilacion, nullptr);
    EXPECT_NE(ventanas.popupModelo, nullptr);
    EXPECT_NE(contexto.objUltimoModeloCompilado, nullptr);
    // Without this ASSERT an empty tab list after disconnect would not prove the tab was removed,
    // only that it never existed.
    ASSERT_EQ(e.repo->tabs().size(), 1u);
    ASSERT_EQ(e.orvex->EA_Disconnect(), com::S_OK);
    EXPECT_EQ(ventanas.frmopcionescompilacion, nullptr);
    EXPECT_EQ(ventanas.popupModelo, nullptr);
    EXPECT_EQ(contexto.objUltimoModeloCompilado, nullptr);
    EXPECT_EQ(e.orvex->connections().IobjInterfazPanel, nullptr);
    EXPECT_TRUE(e.repo->tabs().empty());
    EXPECT_EQ(e.orvex->unit().colModelosCreados, nullptr);
}

// Disconnect must undo a connect even when no file was ever opened: the sink is unsubscribed, the
// synchroniser and communicator are released and no tab is left.
TEST(CicloVida, DesconectarSinAbrirDesconectaElSumidero) {
    AddinHarness e;
    std::string valor;
    ASSERT_EQ(e.orvex->EA_Connect(e.repo, valor), com::S_OK);
    auto comunicador = e.comunicador();
    ASSERT_EQ(e.orvex->EA_Disconnect(), com::S_OK);
    EXPECT_EQ(comunicador->connectionPoint().sinkCount(), 0u);
    EXPECT_EQ(e.orvex->objSincronizadorEventos, nullptr);
    EXPECT_EQ(e.orvex->IobjComunicadorPanel, nullptr);
    EXPECT_TRUE(e.repo->tabs().empty());
}

// A second EA_FileOpen with another repository must switch to it and reset the per-file state: the
// models collection becomes empty but stays non-null, and the last compiled model and last
// executed id are cleared.
TEST(CicloVida, AbrirDosVecesEmpiezaUnRegistroNuevo) {
    AddinHarness e;
    e.conectarYAbrir();
    auto& unidad = e.orvex->unit();
    {
        auto activo = e.orvex->activar();
        // Crear, run inside the activar scope, registers the model in colModelosCreados, which is
        // why the size is 1 just below.
        model::ModeloDeClases::Crear("Raiz", 7, "M", e.repo);
    }
    ASSERT_EQ(unidad.colModelosCreados->size(), 1u);
    // Points the context at a model that the reopen releases, so clearing the pointer is what
    // keeps it from dangling.
    e.orvex->context().objUltimoModeloCompilado = unidad.colModelosCreados->front().get();
    e.orvex->context().intIdultimoejecutado = 7;

    host::RepositoryBuilder otro;
    ASSERT_EQ(e.orvex->EA_FileOpen(otro.repository()), com::S_OK);
    EXPECT_EQ(e.orvex->connections().IobjRepositorio, otro.repository());
    ASSERT_NE(unidad.colModelosCreados, nullptr);
    EXPECT_TRUE(unidad.colModelosCreados->empty());
    EXPECT_EQ(e.orvex->context().objUltimoModeloCompilado, nullptr);
    EXPECT_EQ(e.orvex->context().intIdultimoejecutado, 0);
}

TEST(CicloVida, OnPreNewElementSiemprePermite) {
    AddinHarness e;
    e.conectarYAbrir();
    // Tried with a null dispatch and with a non-null one; both must come back allowed with S_OK.
    for (ea::DispatchPtr info : {ea::DispatchPtr(), ea::DispatchPtr(e.repo)}) {
        // Starts from false so the test proves the add-in writes true rather than leaving the
        // value as it was.
        com::VariantBool permitido = com::VARIANT_FALSE;
        EXPECT_EQ(e.orvex->EA_OnPreNewElement(e.repo, info, permitido), com::S_OK);
        EXPECT_EQ(permitido, com::VARIANT_TRUE);
    }
}

// Each case gets a fresh harness; mensaje says whether that host library version is expected to be
// refused with the message box and a call that closes the add-ins. Of 789, 788 and 1200, only 788
// is expected to be refused.
TEST(CicloVida, VersionDeLaBibliotecaDelHost) {
    struct Caso {
        std::int32_t version;
        bool mensaje;
    };
    for (const Caso& caso : {Caso{789, false}, Caso{788, true}, Caso{1200, false}}) {
        AddinHarness e;
        e.repo->setLibraryVersion(caso.version);
        std::string valor;
        ASSERT_EQ(e.orvex->EA_Connect(e.repo, valor), com::S_OK);
        // The version is streamed into the failure output so a failing case names itself.
        EXPECT_EQ(e.abrir(), com::S_OK) << caso.version;
        EXPECT_EQ(e.repo->closeAddinsCalled(), caso.mensaje) << caso.version;
        if (caso.mensaje) {
            ASSERT_EQ(e.driver.messageBoxes().size(), 1u);
            EXPECT_EQ(e.driver.messageBoxes()[0].text,
                      "Estimado Usuario Lamentamos informarle que su version de EA No Funciona con Orvex");
        } else {
            EXPECT_TRUE(e.driver.messageBoxes().empty()) << caso.version;
        }
        // The repository is kept either way.
        EXPECT_EQ(e.orvex->connections().IobjRepositorio, e.repo);
    }
}

// Three failure paths: an error inside EA_Connect comes back as its own HRESULT with error info
// whose source is the add-in; a plain exception from the host maps to E_UNEXPECTED; a null
// repository on FileOpen gives E_INVALIDARG and leaves no repository held.
TEST(CicloVida, UnErrorSeDevuelveComoResultadoConInformacion) {
    AddinHarness e;
    // No communicator class registered: EA_Connect fails inside and reports it.
    e.panel.unregisterFrom(com::classFactory());
    // Cleared first, so the error info taken afterwards can only come from this call.
    com::clearErrorInfo();
    std::string valor = "x";
    const com::HRESULT hr = e.orvex->EA_Connect(e.repo, valor);
    EXPECT_TRUE(com::Failed(hr));
    EXPECT_EQ(hr, com::REGDB_E_CLASSNOTREG); // the code the class factory's error carries
    // The out-string is cleared even when the connect fails.
    EXPECT_EQ(valor, "");
    auto info = com::takeErrorInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->source, "Orvex_Addin.Orvex");
    EXPECT_FALSE(info->description.empty());

    // A host error (a plain exception) becomes E_UNEXPECTED with its text: the host's file is gone.
    e.panel.registerIn(com::classFactory());
    e.conectarYAbrir();
    // A package selection makes GetMenuState reach the host, which then fails because the
    // repository was closed on the next line.
    e.contexto(ea::otPackage, e.b.addPackage("P"));
    e.repo->close();
    // Cleared again so the info checked below belongs to the GetMenuState failure and not to the
    // earlier connect.
    com::clearErrorInfo();
    com::VariantBool habilitado = com::VARIANT_TRUE, marcado = com::VARIANT_FALSE;
    EXPECT_EQ(e.orvex->EA_GetMenuState(e.repo, "TreeView", "-&Compilación", "Nueva Compilacion...",
                                       habilitado, marcado),
              com::E_UNEXPECTED);
    info = com::takeErrorInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->source, "Orvex_Addin.Orvex");
    EXPECT_FALSE(info->description.empty());

    // A file open with something that is no repository.
    EXPECT_EQ(e.orvex->EA_FileOpen(nullptr), com::E_INVALIDARG);
    EXPECT_EQ(e.orvex->connections().IobjRepositorio, nullptr);
}

// Neither connect nor open makes the tab; the first menu click does, even for an item ("nada")
// that does nothing else, and FileClose removes it again.
TEST(CicloVida, LaPestanaSeCreaConElPrimerClicYSeQuitaAlCerrar) {
    AddinHarness e;
    e.conectarYAbrir();
    EXPECT_TRUE(e.repo->tabs().empty());
    ASSERT_EQ(e.orvex->EA_MenuClick(e.repo, "MainMenu", "-&Compilación", "nada"), com::S_OK);
    ASSERT_EQ(e.repo->tabs(), std::vector<std::string>{"Panel de Control de ORVEX"});
    auto control =
        std::dynamic_pointer_cast<panelctl::OrvexPanel>(e.repo->tabControl("Panel de Control de ORVEX"));
    ASSERT_NE(control, nullptr);
    // The control in the tab shares the communicator the add-in holds, and the add-in keeps the
    // control as IobjInterfazPanel until FileClose drops it.
    EXPECT_EQ(control->comunicador(), e.orvex->IobjComunicadorPanel);
    EXPECT_EQ(e.orvex->connections().IobjInterfazPanel, control);
    ASSERT_EQ(e.orvex->EA_FileClose(e.repo), com::S_OK);
    EXPECT_TRUE(e.repo->tabs().empty());
    EXPECT_EQ(e.orvex->connections().IobjInterfazPanel, nullptr);
}

} // namespace
} // namespace orvex::test
