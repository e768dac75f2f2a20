/*
 * Builds small class models for the space tests. The constructor fixes today's date, calls
 * iniciaclase before creating the model, and sets a message callback that stores each message it
 * gets in mensajes; the destructor calls BorrarModelos. The helpers put classes, associations,
 * association classes and generalizations straight into the model's root package. Every id they
 * use comes from one counter that starts at 100, so ids follow the order of the calls. espacio
 * adds a space to that model, already running and with an open session.
 */
#include "modelo_prueba.hpp"

#include <memory>

namespace orvex::space::prueba {

ModeloPrueba::ModeloPrueba() {
    // A fixed date means parsing that depends on today gives the same result on every run.
    regional.today = Date{2024, 3, 5};
    model::ModeloDeClases::iniciaclase();
    modelo = model::ModeloDeClases::Crear("Raiz", 1, "Modelo", nullptr);
    modelo->mensajelevantado = [this](std::int32_t tipo, const std::string& texto, const std::string&,
                                      std::int32_t, std::int32_t, std::int32_t origen,
                                      const std::string& codigo) {
        // Only type, text, origin and code are kept; the other arguments are ignored. codigos
        // later reads the codes back from here.
        mensajes.push_back({tipo, texto, origen, codigo});
    };
}

ModeloPrueba::~ModeloPrueba() {
    model::ModeloDeClases::BorrarModelos();
}

model::Clase* ModeloPrueba::clase(const std::string& nombre, const std::vector<Atributo>& atributos,
                                  bool abstracta) {
    // The abstract flag is passed as 1 or 0. The id comes from the shared counter, so the first
    // class made takes 100.
    model::Clase* c = modelo->PaqueteRaiz->AgregarClase(abstracta ? 1 : 0, siguienteId_++, nombre);
    for (const auto& a : atributos)
        c->Propiedades.push_back(model::Propiedad::crear(a.nombre, a.tipo));
    return c;
}

model::Asociacion* ModeloPrueba::asociacion(const std::string& nombre, const Extremo& origen,
                                            const Extremo& destino) {
    auto a = std::make_unique<model::Asociacion>();
    a->Nombre = nombre;
    a->Id_Conector = siguienteId_++;
    a->Origen = model::TerminoAsociacion::crear(origen.clase, origen.rol, origen.navegable, false,
                                                origen.composicion, origen.multi);
    a->Destino = model::TerminoAsociacion::crear(destino.clase, destino.rol, destino.navegable, false,
                                                 destino.composicion, destino.multi);
    // The pointer is taken before a is moved into the model, which owns it; the class and the root
    // package keep only the pointer.
    model::Asociacion* r = a.get();
    origen.clase->Conexiones.push_back(r);
    // A self-association is added once to its class, so Conexiones never lists it twice.
    if (destino.clase != origen.clase) destino.clase->Conexiones.push_back(r);
    modelo->PaqueteRaiz->Asociaciones.push_back(r);
    modelo->Asociaciones.push_back(std::move(a));
    return r;
}

model::ClaseAsociativa* ModeloPrueba::claseAsociativa(const std::string& nombre, model::Asociacion* a,
                                                      const std::vector<Atributo>& atributos) {
    model::ClaseAsociativa* c = modelo->PaqueteRaiz->AgregarClaseAsociativa(0, siguienteId_++, nombre);
    c->creadacomoAsociativa = true;
    c->HerenciaAsociacion = a;
    a->esclaseAsociativa = true;
    a->miclaseAsociativa.push_back(c);
    for (const auto& at : atributos)
        c->Propiedades.push_back(model::Propiedad::crear(at.nombre, at.tipo));
    return c;
}

void ModeloPrueba::herencia(model::Clase* hijo, model::Clase* padre) {
    auto h = std::make_unique<model::Herencia>();
    h->Id_Conector = siguienteId_++;
    h->ClaseHijo = hijo;
    h->ClasePadre = padre;
    // Ancestros keeps the order of the herencia calls, and that order decides how ancestors are
    // walked later.
    hijo->Ancestros.push_back(h.get());
    modelo->herencias.push_back(std::move(h));
}

EspacioObjetos& ModeloPrueba::espacio(const std::string& nombre) {
    // The package and diagram ids 500 and 600 are fixed and do not take numbers from the counter.
    EspacioObjetos* e = modelo->agregarEspacio(nombre, 500, "Paquete " + nombre, 600, "Diagrama " + nombre);
    // Because the space is marked running and given a session here, tests can ask it for an
    // activity at once.
    e->EstaEjecutandose = true;
    e->sesionactiva = std::make_unique<Tsesion>();
    return *e;
}

std::vector<std::string> ModeloPrueba::codigos() const {
    std::vector<std::string> r;
    for (const auto& m : mensajes)
        r.push_back(m.codigo);
    return r;
}

std::vector<std::string> ModeloPrueba::cajas() const {
    std::vector<std::string> r;
    for (const auto& b : driver.messageBoxes())
        r.push_back(b.text);
    return r;
}

} // namespace orvex::space::prueba
