/*
 * Test double for the panel's space interface: every overridden call appends one formatted line to
 * the public llamadas vector. A test can then compare the exact order and arguments of what the
 * code under test told the panel.
 */
#pragma once
// A panel view of a space that records what it is told, one line per call.
#include "interfaces/panel.hpp"

#include <string>
#include <vector>

namespace orvex::space::prueba {

class PanelEspacioFalso : public panel::IEspacio {
public:
    void AgregarObjeto(const std::string& texto, std::int32_t idObjeto) override {
        llamadas.push_back("objeto " + std::to_string(idObjeto) + " " + texto);
    }
    void AgregarRol(std::int32_t idObjeto, std::int32_t idAsociacion, const std::string& texto,
                    const std::string& rol) override {
        // Texts and roles are wrapped in brackets so empty or spaced values stay visible, e.g.
        // AgregarRol(1, 4, "a b", "") records "rol 1 4 [a b] []".
        llamadas.push_back("rol " + std::to_string(idObjeto) + " " + std::to_string(idAsociacion) + " [" +
                           texto + "] [" + rol + "]");
    }
    void AgregarEnlace(std::int32_t idObjeto, const std::string& textoObjetoEnlazado,
                       std::int32_t idAsociacion, std::int32_t idObjetoEnlazado,
                       const std::string& rol) override {
        llamadas.push_back("enlace " + std::to_string(idObjeto) + " [" + textoObjetoEnlazado + "] " +
                           std::to_string(idAsociacion) + " " + std::to_string(idObjetoEnlazado) + " [" +
                           rol + "]");
    }
    // Clearing the space is recorded as the line "borrar"; the recorded lines themselves are kept.
    void BorrarTodo() override { llamadas.push_back("borrar"); }
    void CambiarNombre(const std::string& nombre) override { llamadas.push_back("nombre " + nombre); }
    void detener() override { llamadas.push_back("detener"); }

    // Filled in call order and never emptied by the class, so it holds every call since
    // construction.
    std::vector<std::string> llamadas;
};

} // namespace orvex::space::prueba
