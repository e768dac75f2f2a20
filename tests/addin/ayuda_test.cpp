// Help through the registry, the about box, the language module, registration, and IOrvex by DISPID.
#include "addin/addin_harness.hpp"
#include "addin/controller/registro.hpp"
#include "messages/resource_strings.hpp"
#include "model/modelo.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/help/help_viewer.hpp"
#include "platform/help/language_module.hpp"
#include "support/paths.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace orvex::test {
namespace {

// Each test gets a harness that is connected and opened, with a recording help viewer installed
// before connecting and removed in TearDown.
class Ayuda : public ::testing::Test {
protected:
    void SetUp() override {
        help::setHelpViewer(visor);
        e.conectarYAbrir();
    }
    void TearDown() override { help::setHelpViewer(nullptr); }

    void mostrar(const std::string& pagina) {
        // The object activar returns is held in activo until mostrar returns, so MostrarAyuda runs
        // while it exists.
        auto activo = e.orvex->activar();
        e.orvex->MostrarAyuda(pagina);
    }

    AddinHarness e;
    std::shared_ptr<help::RecordingHelpViewer> visor = std::make_shared<help::RecordingHelpViewer>();
};

// The help file is Orvex.chm in the folder of the registered server, with the page after "::/".
// For example, "/opt/orvex/Orvex_Addin.dll" with "/inicio.htm" gives
// "/opt/orvex/Orvex.chm::/inicio.htm", without a doubled slash. An empty page gives the file
// alone. Dots in folder names and backslashed paths pass through unchanged.
TEST_F(Ayuda, ElArchivoDeAyudaEstaJuntoAlServidorRegistrado) {
    struct Caso {
        std::string ruta;
        std::string pagina;
        std::string esperado;
    };
    const std::vector<Caso> casos = {
        {"/opt/orv.ex/v1.2/Orvex_Addin.dll", "compilación.htm",
         "/opt/orv.ex/v1.2/Orvex.chm::/compilación.htm"},
        {"C:\\Archivos\\Orvex.v2\\Orvex_Addin.dll", "propiedadesdeclases.htm#Propiedadesdeclase",
         "C:\\Archivos\\Orvex.v2\\Orvex.chm::/propiedadesdeclases.htm#Propiedadesdeclase"},
        {"/opt/orvex/Orvex_Addin.dll", "/inicio.htm", "/opt/orvex/Orvex.chm::/inicio.htm"},
        {"/opt/orvex/Orvex_Addin.dll", "", "/opt/orvex/Orvex.chm"},
    };
    for (const Caso& c : casos) {
        // Each case registers its own path over the previous one, and the viewer is cleared so
        // that each case must add exactly one request.
        addin::registrarServidor(c.ruta);
        visor->clear();
        mostrar(c.pagina);
        ASSERT_EQ(visor->requests().size(), 1u) << c.ruta;
        EXPECT_EQ(visor->requests()[0].text, c.esperado);
    }
    EXPECT_TRUE(e.driver.messageBoxes().empty());
}

// Three registry states are tried in turn: nothing registered, only a local server, and no server
// key at all.
TEST_F(Ayuda, ClavesQueFaltan) {
    // Nothing registered: nothing happens.
    mostrar("compilación.htm");
    EXPECT_TRUE(visor->requests().empty());
    EXPECT_TRUE(e.driver.messageBoxes().empty());
    // A local server instead of an in-process one.
    addin::registrarServidor("/opt/orvex/Orvex_Addin.dll");
    const std::string clsid = "CLSID\\" + addin::CLSID_Orvex.toString();
    // With only LocalServer32, the help file is looked for next to the executable:
    // "/srv/orvex/orvex.exe" gives "/srv/orvex/Orvex.chm::/x.htm".
    e.registro->deleteKey(clsid + "\\InprocServer32");
    e.registro->writeValue(clsid + "\\LocalServer32", "", "/srv/orvex/orvex.exe");
    mostrar("x.htm");
    ASSERT_EQ(visor->requests().size(), 1u);
    EXPECT_EQ(visor->requests()[0].text, "/srv/orvex/Orvex.chm::/x.htm");
    // Neither server key: the message.
    e.registro->deleteKey(clsid + "\\LocalServer32");
    mostrar("x.htm");
    // The count stays at one: with no server key no request is made, and the message box shows
    // instead.
    EXPECT_EQ(visor->requests().size(), 1u);
    ASSERT_EQ(e.driver.messageBoxes().size(), 1u);
    EXPECT_EQ(e.driver.messageBoxes()[0].text, "clave no encontrada");
}

// Registration writes the ProgID's CLSID, the CLSID's InprocServer32 path with the Apartment
// threading model, its ProgID and the TypeLib key. Unregistering removes all three trees, after
// which help does nothing, as with nothing registered.
TEST_F(Ayuda, RegistroYBorradoDelServidor) {
    addin::registrarServidor("/opt/orvex/Orvex_Addin.dll");
    const std::string clsid = addin::CLSID_Orvex.toString();
    EXPECT_EQ(e.registro->readValue("Orvex_Addin.Orvex\\CLSID"), clsid);
    EXPECT_EQ(e.registro->readValue("CLSID\\" + clsid + "\\InprocServer32"), "/opt/orvex/Orvex_Addin.dll");
    EXPECT_EQ(e.registro->readValue("CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(e.registro->readValue("CLSID\\" + clsid + "\\ProgID"), "Orvex_Addin.Orvex");
    EXPECT_TRUE(e.registro->keyExists("TypeLib\\" + addin::LIBID_Orvex_Addin.toString()));
    addin::desregistrarServidor();
    EXPECT_FALSE(e.registro->keyExists("Orvex_Addin.Orvex"));
    EXPECT_FALSE(e.registro->keyExists("CLSID\\" + clsid));
    EXPECT_FALSE(e.registro->keyExists("TypeLib\\" + addin::LIBID_Orvex_Addin.toString()));
    mostrar("x.htm");
    EXPECT_TRUE(visor->requests().empty());
}

TEST_F(Ayuda, MenuDeAyudaYAcercaDe) {
    addin::registrarServidor("/opt/orvex/Orvex_Addin.dll");
    ASSERT_EQ(e.click("MainMenu", "-&Ayuda", "Ayuda..."), com::S_OK);
    ASSERT_EQ(visor->requests().size(), 1u);
    EXPECT_EQ(visor->requests()[0].text, "/opt/orvex/Orvex.chm");
    // The dialog's step is queued before the click because the dialog runs during the click; the
    // checks after it show the dialog ran once and nothing was left pending or refused.
    e.driver.in("Acerca de Orvexia").click("Cerrar");
    ASSERT_EQ(e.click("Diagram", "-&Ayuda", "Acerca de Orvex..."), com::S_OK);
    EXPECT_EQ(e.driver.dialogsRun(), std::vector<std::string>{"Acerca de Orvexia"});
    EXPECT_TRUE(e.driver.refusals().empty());
    EXPECT_EQ(e.driver.pendingSteps(), 0u);
}

// Each test gets a fresh folder named "Orvex.v1" with the module path pointing at a DLL name in
// it. Language files sit beside it as "Orvex_Addin.<extension>", and TearDown clears the path.
class Idioma : public ::testing::Test {
protected:
    void SetUp() override {
        dir = freshTempDir() / "Orvex.v1";
        std::filesystem::create_directories(dir);
        help::setModulePath(dir / "Orvex_Addin.dll");
    }
    void TearDown() override { help::setModulePath({}); }
    void escribir(const std::string& extension, const std::string& texto) {
        // The stream is a temporary, so the file is written and closed before the statement ends.
        std::ofstream(dir / ("Orvex_Addin." + extension)) << texto;
    }
    std::filesystem::path dir;
};

TEST_F(Idioma, SinModuloQuedanLosTextosPropios) {
    AddinHarness e;
    e.conectarYAbrir();
    EXPECT_EQ(e.items("MainMenu", ""), std::vector<std::string>{"-&Orvexia"});
}

// The first harness lives in its own block and is gone before the ENU file is written. Once both
// files exist, ENU's texts are used. Keys the module leaves out keep the built-in captions, while
// menuAyuda becomes "-&Help".
TEST_F(Idioma, ModuloEnuYLuegoEn) {
    escribir("EN", "menuOrvexia=-&Orvexia EN\n");
    {
        AddinHarness e;
        e.conectarYAbrir();
        EXPECT_EQ(e.items("MainMenu", ""), std::vector<std::string>{"-&Orvexia EN"});
        // The captions that come back from the host are compared with the module's texts.
        EXPECT_EQ(e.items("MainMenu", "-&Orvexia EN").size(), 4u);
    }
    escribir("ENU", "menuOrvexia=-&Orvexia ENU\nmenuAyuda=-&Help\n");
    AddinHarness e;
    e.conectarYAbrir();
    EXPECT_EQ(e.items("MainMenu", ""), std::vector<std::string>{"-&Orvexia ENU"});
    EXPECT_EQ(e.items("MainMenu", "-&Orvexia ENU"),
              (std::vector<std::string>{"-&Compilación", "-&Ejecución", "-&Documentación", "-&Help"}));
}

// The EN file is removed after the first controller connects and before the second one connects,
// so each keeps the texts it loaded. The string table outside both controllers gives the built-in
// text. Compilation options and created models also stay per controller.
TEST_F(Idioma, DosControladoresNoCompartenTextosModelosNiOpciones) {
    escribir("EN", "menuOrvexia=-&Orvexia EN\n");
    AddinHarness ingles;
    ingles.conectarYAbrir();
    std::filesystem::remove(dir / "Orvex_Addin.EN");
    AddinHarness espanol;
    espanol.conectarYAbrir();
    EXPECT_EQ(ingles.items("MainMenu", ""), std::vector<std::string>{"-&Orvexia EN"});
    EXPECT_EQ(espanol.items("MainMenu", ""), std::vector<std::string>{"-&Orvexia"});
    EXPECT_EQ(messages::resourceString(messages::Recurso::menuOrvexia), "-&Orvexia") << "outside both";

    ingles.orvex->unit().opcionesCompilacion->multi_pre = "1..*";
    EXPECT_NE(espanol.orvex->unit().opcionesCompilacion->multi_pre, "1..*");
    {
        // The model is created while the English controller is active, so only that controller's
        // list of created models grows.
        auto activo = ingles.orvex->activar();
        model::ModeloDeClases::Crear("Raiz", 7, "M", ingles.repo);
    }
    EXPECT_EQ(ingles.orvex->unit().colModelosCreados->size(), 1u);
    EXPECT_TRUE(espanol.orvex->unit().colModelosCreados->empty());
}

TEST(Invoke, MetodosPorDispId) {
    AddinHarness e;
    // Created as the host creates it: by ProgID through the class factory.
    addin::registrarFabrica(com::classFactory());
    // The add-in is created by ProgID through the class factory. The factory registration is then
    // removed, and the created object stays usable.
    auto orvex = com::queryInterface<addin::TOrvex>(com::classFactory().create("Orvex_Addin.Orvex"));
    addin::desregistrarFabrica(com::classFactory());
    ASSERT_NE(orvex, nullptr);
    EXPECT_EQ(com::classFactory().clsidOf("Orvex_Addin.Orvex"), std::nullopt);
    // The result is preset to an integer, so the checks show that EA_Connect replaced it with an
    // empty string.
    com::Variant resultado = com::Variant::fromInt(3);
    ASSERT_EQ(orvex->Invoke(addin::kDispEA_Connect,
                            com::DispParams::positional({com::Variant::fromDispatch(e.repo)}), &resultado,
                            nullptr),
              com::S_OK);
    EXPECT_EQ(resultado.asString(), "");
    EXPECT_TRUE(resultado.isString());
    ASSERT_EQ(orvex->Invoke(addin::kDispEA_FileOpen,
                            com::DispParams::positional({com::Variant::fromDispatch(e.repo)}), nullptr,
                            nullptr),
              com::S_OK);
    auto paquete = e.b.addPackage("P");
    e.contexto(ea::otPackage, paquete);

    // Items with the location given by name.
    ASSERT_EQ(orvex->Invoke(addin::kDispEA_GetMenuItems,
                            com::DispParams::withNamed({com::Variant::fromDispatch(e.repo)},
                                                       {{2, com::Variant::fromString("-&Compilación")},
                                                        {1, com::Variant::fromString("TreeView")}}),
                            &resultado, nullptr),
              com::S_OK);
    EXPECT_EQ(resultado.asStringList().size(), 4u);

    // The state comes back through the by-reference IsEnabled; IsChecked stays as the host set it.
    for (const auto& [item, esperado] : std::vector<std::pair<std::string, bool>>{
             {"Nueva Compilacion...", true}, {"Recompilar...", false}}) {
        // IsEnabled is preset to the opposite of the expected state, so the check shows Invoke
        // wrote it through the reference. With a package in context, "Nueva Compilacion..." is
        // enabled and "Recompilar..." is not.
        com::VariantBool habilitado = esperado ? com::VARIANT_FALSE : com::VARIANT_TRUE;
        com::VariantBool marcado = com::VARIANT_TRUE;
        ASSERT_EQ(
            orvex->Invoke(addin::kDispEA_GetMenuState,
                          com::DispParams::positional(
                              {com::Variant::fromDispatch(e.repo), com::Variant::fromString("TreeView"),
                               com::Variant::fromString("-&Compilación"), com::Variant::fromString(item),
                               com::Variant::byRefBool(&habilitado), com::Variant::byRefBool(&marcado)}),
                          nullptr, nullptr),
            com::S_OK);
        EXPECT_EQ(habilitado, com::toVariantBool(esperado)) << item;
        EXPECT_EQ(marcado, com::VARIANT_TRUE);
    }

    ASSERT_EQ(orvex->Invoke(addin::kDispEA_OnPreNewElement,
                            com::DispParams::positional({com::Variant::fromDispatch(e.repo), com::Variant()}),
                            &resultado, nullptr),
              com::S_OK);
    EXPECT_EQ(resultado.asVariantBool(), com::VARIANT_TRUE);
    // DISPID 4 names no member.
    EXPECT_EQ(orvex->Invoke(4, com::DispParams{}, nullptr, nullptr), com::DISP_E_MEMBERNOTFOUND);

    // A failure reaches a late-bound caller as the HRESULT and the exception info.
    com::ExcepInfo excepcion;
    // An empty variant in place of the repository fails with E_INVALIDARG. The exception info
    // carries the ProgID as source, the same code and a description.
    EXPECT_EQ(orvex->Invoke(addin::kDispEA_FileOpen, com::DispParams::positional({com::Variant()}), nullptr,
                            &excepcion),
              com::E_INVALIDARG);
    EXPECT_EQ(excepcion.source, "Orvex_Addin.Orvex");
    EXPECT_EQ(excepcion.scode, com::E_INVALIDARG);
    EXPECT_FALSE(excepcion.description.empty());

    com::DispId id = 0;
    // Names map to DISPIDs: EA_FileClose is 201, and an unknown name gives DISP_E_UNKNOWNNAME.
    EXPECT_EQ(orvex->GetIDsOfNames("EA_FileClose", id), com::S_OK);
    EXPECT_EQ(id, 201);
    EXPECT_EQ(orvex->GetIDsOfNames("EA_Otra", id), com::DISP_E_UNKNOWNNAME);
    std::shared_ptr<com::IUnknown> out;
    // Asking for IID_IOrvex returns the same object.
    EXPECT_EQ(orvex->QueryInterface(addin::IID_IOrvex, out), com::S_OK);
    EXPECT_EQ(out, orvex);
    EXPECT_EQ(orvex->Invoke(addin::kDispEA_Disconnect, com::DispParams{}, nullptr, nullptr), com::S_OK);
}

} // namespace
} // namespace orvex::test
