#pragma once
// A controller stand-in for the dialog tests: records what the dialogs ask of it and, for Compilar, runs
// whatever the test says the compilation does.
#include "dialogs/model/controlador_dialogos.hpp"
#include "platform/toolkit/scripted_driver.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvex::test {

struct Compilacion {
    std::string paquete;
    std::string modelo;
    std::int32_t idPaquete = 0;
    bool operator==(const Compilacion&) const = default;
};

class ControladorPrueba : public dialogs::IControladorDialogos {
public:
    void IniciarCompilacion(const std::string& strNombrepaquete, const std::string& strNombreModelo,
                            std::int32_t intIdPaquete) override {
        compilaciones.push_back({strNombrepaquete, strNombreModelo, intIdPaquete});
        if (alCompilar) alCompilar();
    }
    void abortarcompilacion() override { ++abortos; }
    void MostrarAyuda(const std::string& pagina) override { ayudas.push_back(pagina); }
    ea::IDualRepository* MiRepositorio() override { return repositorio; }

    std::vector<Compilacion> compilaciones;
    int abortos = 0;
    std::vector<std::string> ayudas;
    ea::IDualRepository* repositorio = nullptr;
    // What the compilation does while the dialog waits (close it, process input, ...).
    std::function<void()> alCompilar;
};

// What every dialog test starts from: the recording controller and a scripted user.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() : scoped_(driver) {}

    ControladorPrueba ctl;
    toolkit::ScriptedDriver driver;

private:
    toolkit::ScopedDriver scoped_;
};

} // namespace orvex::test
