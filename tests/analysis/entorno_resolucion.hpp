#pragma once
// A small sales model for the diagnosis tests, with a running space, helpers that put objects and links in
// the space outside the activity under test, and a controller stand-in that records help topics.
#include "dialogs/analysis/controlador_resolucion.hpp"
#include "modelo_prueba.hpp"

#include <string>
#include <vector>

namespace orvex::analysis::prueba {

class ControladorResolucionPrueba : public dialogs::IControladorResolucion {
public:
    void MostrarAyuda(const std::string& pagina) override { ayudas.push_back(pagina); }
    bool PuedeInstanciar(const model::Clase& clase) override {
        consultadas.push_back(clase.Nombre);
        return puedeInstanciar;
    }

    std::vector<std::string> ayudas;
    std::vector<std::string> consultadas;
    bool puedeInstanciar = true;
};

// Cliente (nombre, edad:int, alta:date) 1 —Realiza— 0..* Pedido (total:float); Cliente 0..1 titular —Tiene—
// 0..* Tarjeta; Carpeta 1 padre (whole) —Contiene— 0..* hijas Carpeta.
class Ventas : public space::prueba::ModeloPrueba {
public:
    Ventas() {
        cliente = clase("Cliente", {{"nombre", "string"}, {"edad", "int"}, {"alta", "date"}});
        pedido = clase("Pedido", {{"total", "float"}});
        tarjeta = clase("Tarjeta");
        carpeta = clase("Carpeta");
        realiza = asociacion("Realiza", {cliente, "cliente", "1"}, {pedido, "pedidos", "0..*"});
        tiene = asociacion("Tiene", {cliente, "titular", "0..1"}, {tarjeta, "tarjetas", "0..*"});
        contiene = asociacion("Contiene", {carpeta, "padre", "1", true}, {carpeta, "hijas", "0..*"});
        esp = &espacio();
        previa = esp->AgregarActividad();
        actividad = esp->AgregarActividad();
    }

    // Objects and links made before the activity under test (as if committed earlier).
    space::TObjeto* previo(model::Clase* c) { return previa->AgregarCreacionObjeto(c)->ObjetoCreado; }
    void enlazarPrevio(space::TObjeto* origen, const std::string& rolOrigen, space::TObjeto* destino,
                       const std::string& rolDestino, model::Asociacion* a) {
        previa->AgregarCreacionEnlace(origen, rolOrigen, destino, rolDestino, a);
    }
    // Objects made by the activity under test.
    space::TObjeto* crear(model::Clase* c) { return actividad->AgregarCreacionObjeto(c)->ObjetoCreado; }

    model::Clase* cliente = nullptr;
    model::Clase* pedido = nullptr;
    model::Clase* tarjeta = nullptr;
    model::Clase* carpeta = nullptr;
    model::Asociacion* realiza = nullptr;
    model::Asociacion* tiene = nullptr;
    model::Asociacion* contiene = nullptr;
    space::EspacioObjetos* esp = nullptr;
    std::unique_ptr<space::Tactividad> previa;
    std::unique_ptr<space::Tactividad> actividad;
    ControladorResolucionPrueba ctl;
};

} // namespace orvex::analysis::prueba
