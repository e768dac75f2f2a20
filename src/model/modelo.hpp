#pragma once
// A compiled class model and the registry of compiled models.
#include "interfaces/host.hpp"
#include "interfaces/panel.hpp"
#include "model/diagnostic.hpp"
#include "model/indice_por_id.hpp"
#include "model/lista_mensajes.hpp"
#include "model/records.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvex::space {
class EspacioObjetos;
}

namespace orvex::model {

enum TEstadosModelo : std::int32_t { Creado = 0, Compilandose, PendienteEjecucion, Ejecutandose, EnError };

// The message callback: (severity number, text, location text, message number, model id, origin, code).
using MensajeLevantado = std::function<void(
    std::int32_t tipo, const std::string& mensaje, const std::string& ubicacion, std::int32_t idMensaje,
    std::int32_t idModelo, std::int32_t origen, const std::string& codigo)>;

// The same report for a listener that reads only what it needs: the text and the location text of the
// record are made when asked for (TError::texto, TError::textoUbicacion).
using MensajeAvisado = std::function<void(std::int32_t tipo, const TError& mensaje, std::int32_t idMensaje,
                                          std::int32_t idModelo)>;

struct IdDeNodo {
    std::int32_t operator()(const Nodo& n) const { return n.IdNodo; }
};
struct IdDeConector {
    std::int32_t operator()(const Conector& c) const { return c.Id_Conector; }
};

class ModeloDeClases {
public:
    ModeloDeClases();
    ~ModeloDeClases();
    ModeloDeClases(const ModeloDeClases&) = delete;
    ModeloDeClases& operator=(const ModeloDeClases&) = delete;

    // Registry (class-level).
    static ModeloDeClases* BuscarporRaiz(std::int32_t Id);
    static ModeloDeClases* BuscarPorNombre(const std::string& Nombre);
    static ModeloDeClases* Crear(const std::string& Nombre_Paquete_Raiz, std::int32_t Id_Paquete_Raiz,
                                 const std::string& Nombre, ea::RepositoryPtr Repositorio);
    static void Eliminar(std::int32_t Id);
    static void iniciaclase();
    // Destroys every registered model, then releases the registry (until the next iniciaclase there is none).
    static void BorrarModelos();

    // Lookups in this model's flat lists by host id; the last match wins; null when absent.
    Clase* buscarClase(std::int32_t id) const;
    Enumerador* buscarEnumerador(std::int32_t id) const;
    Paquete* buscarPaquete(std::int32_t id) const;
    ObjetoIgnorado* buscarObjetoIgnorado(std::int32_t id) const;
    Asociacion* buscarAsociacion(std::int32_t id) const;
    Herencia* buscarHerencia(std::int32_t id) const;

    // Building.
    void AgregarPaquete(std::unique_ptr<Paquete> paquete);
    Paquete* agregarPaqueteRaiz(std::int32_t idPAquete, const std::string& Nombre);
    // Puts claseAsociativa in clase's place in every list and reference of the model and frees clase.
    void reemplazarClase(Clase* clase, ClaseAsociativa* claseAsociativa);
    std::vector<Clase*> BuscarClases(const Asociacion* LaAsociacion, const Clase* LAClase,
                                     const std::string& rol) const;

    // Compilation.
    void Compilar(const panel::ComunicadorPtr& Fserver);
    void _iniciar_compilacion();
    void _terminar_compilacion(const panel::ComunicadorPtr& Fserver);
    void RecorrerNodos(Paquete* root);
    void CompletarNodos(Paquete* Root);
    void AgregarPropiedadesBasicas(Clase* clase, ea::IDualElement& Elemento);
    void AgregarValores(Enumerador* Enum, ea::IDualElement& Elemento);
    void RecorrerClasesAsociaciones(Paquete* Root);
    void RecorrerAsociaciones(Paquete* Root);
    void RecorrerHerencias();
    void MostrarNodos(const panel::ModeloPtr& ModeloPanel, Paquete* Raiz);

    // Reports one diagnostic: filters, completes, counts, forwards and keeps it. Returns the kept record, or
    // null when the compiler options dropped it.
    TError* levantarMensaje(std::unique_ptr<TError> Mensajeerror, Nodo* ubicacion, std::int32_t idClase1 = 0,
                            std::int32_t IdCLase2 = 0);
    // Reports an execution step at ubicacion the same way, keeping it as a compact step record.
    void levantarPaso(const space::AvisoPaso& aviso, Nodo* ubicacion);
    // Reports the diagnostics a record built (pendientes, referred to by referencias), in order, with the
    // location node given; the references then hold only the diagnostics that were kept.
    void reportarErrores(std::vector<TError*>& referencias, std::vector<std::unique_ptr<TError>>& pendientes,
                         Nodo* ubicacion);

    // Clearing and destruction.
    void Borrartodo();
    void destruir();

    // Object spaces, model side.
    space::EspacioObjetos* agregarEspacio(const std::string& NombreEspacio, std::int32_t idPaqueteRaizEspacio,
                                          const std::string& nombrepaqueteraizespacio, std::int32_t DiagramID,
                                          const std::string& DiagramaNombre);
    void ActivarESpacio(space::EspacioObjetos* Espacio);
    space::EspacioObjetos* BuscarEspacioNombre(const std::string& Nombre) const;
    void EliminarEspacio(const std::string& Nombre);
    void DestruirEspacios();
    void _detener();

    bool abortar = false;
    space::EspacioObjetos* EspacioPredeterminado = nullptr;
    std::string Nombre;
    Paquete* PaqueteRaiz = nullptr;
    ea::RepositoryPtr Repositorio;
    TEstadosModelo EstadoModelo = Creado;
    bool Validado = false;
    std::int32_t rigurosidadValidacion = 0;
    std::int32_t versioncompilacion = 0;
    MensajeLevantado mensajelevantado;
    MensajeAvisado mensajeavisado;
    std::vector<std::unique_ptr<Herencia>> herencias;
    std::vector<std::unique_ptr<Clase>> Clases;
    std::vector<std::unique_ptr<Asociacion>> Asociaciones;
    std::vector<std::unique_ptr<Paquete>> Paquetes;
    std::vector<std::unique_ptr<Enumerador>> Enumeradores;
    std::vector<std::unique_ptr<space::EspacioObjetos>> Espacios;
    space::EspacioObjetos* EspacioActivo = nullptr;
    ListaMensajes errores;
    std::vector<std::unique_ptr<ObjetoIgnorado>> ObjetosIgnorados;
    std::int32_t nroErrores = 0;
    std::int32_t nroavisos = 0;

private:
    void procesarEntrada();
    void reiniciarIndices();
    void pasoGeneralizacion(ea::IDualConnector& conector, std::int32_t idClase, bool& reiniciar);
    std::string nombreElementoHost(std::int32_t id) const;
    // Counts a message being reported (numbered errores.size()) and hands it to the listeners.
    void avisar(const TError& mensaje);

    // Where each class is referred to by association ends, generalizations and diagnostics, so that
    // replacing a class by an association class does not scan the whole model. Follows the lists by their
    // length like the lookups by id.
    struct ReferenciasAClase {
        std::unordered_map<const Nodo*, std::vector<TerminoAsociacion*>> terminos;
        std::unordered_map<const Nodo*, std::vector<Herencia*>> herencias;
        std::unordered_map<const Nodo*, std::vector<TError*>> errores;
        std::size_t asociaciones = 0, herenciasVistas = 0, erroresVistos = 0;
    };
    void ponerAlDiaReferencias();
    // The location text of an execution step, kept once per distinct path for every step reported there.
    const std::string* rutaCompartida(const Nodo* ubicacion);
    std::unordered_set<std::string> rutas_;
    const Nodo* ultimaUbicacion_ = nullptr;
    std::string ultimoNombre_;
    const std::string* ultimaRuta_ = nullptr;

    ReferenciasAClase referencias_;

    IndicePorId<Clase, IdDeNodo> indiceClases_;
    IndicePorId<Enumerador, IdDeNodo> indiceEnumeradores_;
    IndicePorId<Paquete, IdDeNodo> indicePaquetes_;
    IndicePorId<ObjetoIgnorado, IdDeNodo> indiceIgnorados_;
    IndicePorId<Asociacion, IdDeConector> indiceAsociaciones_;
    IndicePorId<Herencia, IdDeConector> indiceHerencias_;
};

} // namespace orvex::model
