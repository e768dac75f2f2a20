// The server's self-registration: DllRegisterServer and DllUnregisterServer in the registry, the module path
// they register, and a registry that refuses a write.
#include "addin/controller/orvex.hpp"
#include "addin/controller/registro.hpp"
#include "addin/controller/servidor_com.hpp"
#include "platform/com/error_info.hpp"
#include "platform/com/registry.hpp"
#include "platform/help/help_viewer.hpp"
#include "platform/help/language_module.hpp"
#include "support/paths.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace orvex::test {
namespace {

// A registry that refuses every write after the first `permitidas`.
class RegistroQueFalla : public com::MemoryRegistry {
public:
    // The count is how many writes succeed before the first refusal; 0 refuses the very first
    // write.
    explicit RegistroQueFalla(int permitidas) : permitidas_(permitidas) {}
    void writeValue(const std::string& key, const std::string& name, const std::string& value) override {
        // The post-decrement compares the old count. With 1, the first write sees 1 and passes,
        // leaving 0, so the second write sees 0 and throws before anything is stored.
        if (permitidas_-- <= 0) throw com::RegistryError("the registry file cannot be written");
        MemoryRegistry::writeValue(key, name, value);
    }

private:
    int permitidas_;
};

// Each test gets a fresh fixture, so every test starts with an empty in-memory registry. Tests
// change the global module path, so SetUp saves it and TearDown restores it. TearDown also
// uninstalls the registry so that no later test writes into it.
class RegistroServidor : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = help::modulePath();
        com::setRegistry(registro);
    }
    void TearDown() override {
        com::setRegistry(nullptr);
        help::setModulePath(anterior);
    }
    // This is the class's key under the CLSID root, and the prefix of every per-class key the
    // tests read.
    std::string clsid() const { return "CLSID\\" + addin::CLSID_Orvex.toString(); }
    std::filesystem::path anterior;
    std::shared_ptr<com::MemoryRegistry> registro = std::make_shared<com::MemoryRegistry>();
};

// Registration writes four roots (ProgID, CLSID, TypeLib, Interface); unregistration must remove
// all of them, and repeating it must still return S_OK.
TEST_F(RegistroServidor, RegistraLaRutaDelModuloYLaBorra) {
    // The directory names contain dots, so anything that cut the path at its first dot would point
    // somewhere else.
    help::setModulePath("/opt/orv.ex/v1.2/Orvex_Addin.dll");
    ASSERT_EQ(addin::DllRegisterServer(), com::S_OK);
    const std::string libid = addin::LIBID_Orvex_Addin.toString();
    // The ProgID's CLSID subkey maps the name back to the class.
    EXPECT_EQ(registro->readValue("Orvex_Addin.Orvex\\CLSID"), addin::CLSID_Orvex.toString());
    EXPECT_EQ(registro->readValue(clsid() + "\\InprocServer32"), "/opt/orv.ex/v1.2/Orvex_Addin.dll");
    // The two-argument read gets a named value; the one-argument reads get the key's default
    // value.
    EXPECT_EQ(registro->readValue(clsid() + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(registro->readValue(clsid() + "\\ProgID"), "Orvex_Addin.Orvex");
    EXPECT_EQ(registro->readValue(clsid() + "\\TypeLib"), libid);
    EXPECT_EQ(registro->readValue("TypeLib\\" + libid + "\\1.0"), "Orvex_Addin Library");
    EXPECT_EQ(registro->readValue("TypeLib\\" + libid + "\\1.0\\0\\win32"),
              "/opt/orv.ex/v1.2/Orvex_Addin.dll");
    EXPECT_EQ(registro->readValue("Interface\\" + addin::IID_IOrvex.toString() + "\\TypeLib"), libid);
    // Help finds the server where it was registered, dots in the directory names included.
    EXPECT_EQ(addin::ubicarServidor().ruta, "/opt/orv.ex/v1.2/Orvex_Addin.dll");

    ASSERT_EQ(addin::DllUnregisterServer(), com::S_OK);
    // This checks whole keys, not just values, so a root left behind empty counts as a failure.
    for (const std::string& clave : {std::string("Orvex_Addin.Orvex"), clsid(), "TypeLib\\" + libid,
                                     "Interface\\" + addin::IID_IOrvex.toString()})
        EXPECT_FALSE(registro->keyExists(clave)) << clave;
    EXPECT_FALSE(addin::ubicarServidor().progIdRegistrado);
    // Unregistering what is not registered is no failure.
    EXPECT_EQ(addin::DllUnregisterServer(), com::S_OK);
}

// A relative module path must be stored joined to the current directory; otherwise the registered
// path would depend on the caller's working directory.
TEST_F(RegistroServidor, UnaRutaRelativaSeRegistraCompleta) {
    help::setModulePath("bin.v2/Orvex_Addin.dll");
    ASSERT_EQ(addin::DllRegisterServer(), com::S_OK);
    const auto ruta = registro->readValue(clsid() + "\\InprocServer32");
    ASSERT_TRUE(ruta.has_value());
    EXPECT_TRUE(std::filesystem::path(*ruta).is_absolute()) << *ruta;
    // The comparison is between paths rather than strings. For example, "bin.v2/Orvex_Addin.dll"
    // run from /w must read back as /w/bin.v2/Orvex_Addin.dll.
    EXPECT_EQ(std::filesystem::path(*ruta), std::filesystem::current_path() / "bin.v2" / "Orvex_Addin.dll");
}

TEST_F(RegistroServidor, ElServidorEnUnaCarpetaConPuntosLlevaSuAyudaYSuIdioma) {
    // What the front end's --server PATH does: the module path moves there and the server is registered.
    const auto carpeta = freshTempDir() / "Orvex.v1.2";
    std::filesystem::create_directories(carpeta);
    // The language file carries the server module's base name plus the ENU suffix, with one menu
    // entry, so the lookup below has something to find.
    std::ofstream(carpeta / "Orvex_Addin.ENU") << "menuOrvexia=-&Orvexia EN\n";
    // registrarServidorEn both moves the module path and registers, as the two checks after it
    // show.
    ASSERT_EQ(addin::registrarServidorEn((carpeta / "Orvex_Addin.dll").string()), com::S_OK);
    EXPECT_EQ(help::modulePath(), carpeta / "Orvex_Addin.dll");
    EXPECT_EQ(registro->readValue(clsid() + "\\InprocServer32"), (carpeta / "Orvex_Addin.dll").string());
    // The help file beside it, and the language module named after the server, not after the folder.
    EXPECT_EQ(addin::directorioDe(*addin::ubicarServidor().ruta) + "Orvex.chm",
              (carpeta / "Orvex.chm").string());
    // 1033 is the Windows locale ID for English (United States), which selects the ENU file.
    const auto modulo = help::loadLanguageModuleFor(1033);
    ASSERT_TRUE(modulo.has_value());
    EXPECT_EQ(modulo->file, carpeta / "Orvex_Addin.ENU");
}

TEST_F(RegistroServidor, UnRegistroQueRechazaLaEscrituraNoDejaNadaAMedias) {
    // An allowance of 0 fails the first write, while 1 and 5 fail partway through. In every case
    // the call must return SELFREG_E_CLASS and leave neither the ProgID nor the CLSID key.
    for (int permitidas : {0, 1, 5}) {
        SCOPED_TRACE(permitidas);
        auto falla = std::make_shared<RegistroQueFalla>(permitidas);
        // Installing the registry replaces the fixture's registry for this iteration; TearDown
        // still uninstalls whichever one is installed.
        com::setRegistry(falla);
        help::setModulePath("/opt/orvex/Orvex_Addin.dll");
        EXPECT_EQ(addin::DllRegisterServer(), addin::SELFREG_E_CLASS);
        // The RegistryError's message must reach the COM error info, not just the HRESULT.
        const auto info = com::takeErrorInfo();
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->description, "the registry file cannot be written");
        EXPECT_FALSE(falla->keyExists("Orvex_Addin.Orvex"));
        EXPECT_FALSE(falla->keyExists(clsid()));
        EXPECT_FALSE(addin::ubicarServidor().progIdRegistrado);
    }
}

} // namespace
} // namespace orvex::test
