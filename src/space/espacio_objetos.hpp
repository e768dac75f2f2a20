#pragma once
// Object spaces: the objects, links, attribute slots, sessions and snapshot records of one execution of a
// compiled class model. Pure in-memory bookkeeping; the host mirror and the panel are driven by the
// execution commands, which call the display operations here with a panel IEspacio.
#include "interfaces/panel.hpp"
#include "model/records.hpp"
#include "space/bloques.hpp"
#include "space/indice_numeros.hpp"
#include "space/lista_corta.hpp"
#include "space/nombre_escrito.hpp"
#include "space/nombre_rol.hpp"
#include "space/valores_objeto.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvex::model {
class ModeloDeClases;
}

namespace orvex::space {

class EspacioObjetos;
class TObjeto;
class TinstanciaRelacion;
class TAccion;
class Tactividad;

enum TEstadoObjetos : std::uint8_t { ObjetoCreado = 0, ObjetoEliminado = 1 };
enum TEstadoAtributos : std::uint8_t { Consistente = 0, NoConsistente = 1 };
enum TestadoMultiplicidad : std::uint8_t { COMPLETO = 0, SOBRECOMPLETO = 1, INCOMPLETO = 2 };
enum testadoRelacion : std::int32_t { EnlaceCreado = 0, EnlaceEliminado = 1 };

// The back reference from the link of an association-class instance to that instance.
class Parche {
public:
    TObjeto* objetoAsociativo = nullptr; // not owned
    std::int32_t idConector2 = 0;        // host id of the connector from the instance to the link
};

class TObjeto : public model::Nodo, public EnBloques {
public:
    // A new object of LaClase with its attribute slots; not yet registered in a space (number 0, no name).
    static std::unique_ptr<TObjeto> Crear(model::Clase* LaClase);
    ~TObjeto() override;

    void AgregarRelacion(TinstanciaRelacion* Enlace);
    void eliminarConexion(TinstanciaRelacion* COnexion);
    // State changes; a wrong current state shows a modal message and changes nothing.
    void eliminar();
    void Revivir();
    void Destruir();
    // Associations of the class and, depth first, of its ancestors; each once, the class's own first.
    std::vector<model::Asociacion*> ObtenerRelaciones() const;

    // Attribute slots and consistency.
    void agregarPropiedades(model::Clase* Laclase);
    TInstanciaPropiedad* AgregarPropiedad(const std::string& Valor, model::Propiedad* Propiedad);
    TInstanciaPropiedad* buscarPropiedades(const model::Propiedad* Mipropiedad) const;
    bool ComprobarPropiedad(const TInstanciaPropiedad* Propiedad) const;
    TestadoMultiplicidad ComprobarMultiplicidad(const std::string& Rol,
                                                const model::Asociacion* Relacion) const;
    std::int32_t NumeroConexiones(const model::Asociacion* Relacion, const std::string& rol) const;
    bool esConsistente();
    // Whether linking this object as the part and objeto as the whole through asociacion closes a
    // composition cycle. Callers pass no visited list.
    // The name last written to the host element: note the current one as written, or ask whether the
    // current one is it.
    void anotarNombreEnEA();
    bool nombreEnEAAlDia() const;
    bool Comprobarautocontencion(TObjeto* objeto, const model::Asociacion* asociacion,
                                 std::vector<TObjeto*>* objetosprobados = nullptr);

    // IdNodo (inherited) is the object number and Nombre (inherited) its name. The small fields sit
    // together at the end, so that an object carries no padding.
    model::Clase* MiClase = nullptr;
    NombreEscrito NombreEnEA; // the name last written to its host element
    ValoresObjeto Propiedades;
    TinstanciaRelacion* RelacionAsociativa = nullptr; // owned by the space's asociaciones
    ListaCorta<TinstanciaRelacion> relaciones;        // not owned; a self-link is listed once
    std::int32_t IdEA = 0;
    // The verdict of the activity verification pass numbered pasadaVerificada (see Tactividad::Verificar).
    std::uint32_t pasadaVerificada = 0;
    TEstadoObjetos Estado = ObjetoCreado;
    TEstadoAtributos EstADOaTRIBUTOS = Consistente;
    TestadoMultiplicidad EstadoMutiplicidad = COMPLETO;
    bool EsInstanciaAsociativa = false;
    bool Eseliminado = false;
    bool consistenteEnPasada = false;
};

// A link. It stands apart from the model's connectors: the name and connector id it would inherit from one
// are never used, and a link is the engine's most numerous record (kept in a block of its size).
class TinstanciaRelacion : public EnBloques {
public:
    // Adds itself to the relaciones of both ends (once when they are the same object).
    static std::unique_ptr<TinstanciaRelacion> Crear(TObjeto* Origen, const std::string& RolOrigen,
                                                     const std::string& RolDestino, TObjeto* Destino,
                                                     model::Asociacion* LaAsociacion);
    TinstanciaRelacion() = default;
    ~TinstanciaRelacion();
    TinstanciaRelacion(const TinstanciaRelacion&) = delete;
    TinstanciaRelacion& operator=(const TinstanciaRelacion&) = delete;

    void Eliminar() { estado = EnlaceEliminado; }
    void Revivir() { estado = EnlaceCreado; }
    void Destruir();
    // Whether Origen plays the association's Origen end.
    bool estaenorden() const;

    // The words first and the numbers together at the end, so that a link carries no padding.
    model::Asociacion* MiRelacion = nullptr;
    std::unique_ptr<Parche> ParcheAsociativo;
    TObjeto* Origen = nullptr;
    NombreRol Rolorigen;
    TObjeto* Destino = nullptr;
    NombreRol roldestino;
    testadoRelacion estado = EnlaceCreado;
    std::int32_t IdEA = 0;
    std::int32_t IdOrvex = 0;
};

// One execution session: the committed actions in commit order. The session keeps the actions that an
// activity committed into it alive until it is closed.
class Tsesion {
public:
    Tsesion();
    ~Tsesion();
    Tsesion(const Tsesion&) = delete;
    Tsesion& operator=(const Tsesion&) = delete;

    // Appends a committed action and takes it over.
    void agregarAccion(std::unique_ptr<TAccion> accion);
    // Room for mas more actions (a commit of that many takes no more room than it needs).
    void reservar(std::size_t mas);
    // Empties the action list (and frees the actions taken over).
    void vaciarAcciones();

    std::vector<TAccion*> acciones; // owned: taken over by agregarAccion, freed by vaciarAcciones
    std::int32_t iddiagrama = 0;
    std::int32_t idobjetoactor = 0;
};

// One linked object shown on the panel under an owner's role.
struct EntradaEnlace {
    const TObjeto* dueno;
    const TObjeto* enlazado;
    std::string rol; // "rol (Clase)", as the panel lists the role
};
// The entries a link shows while it lives: under the object playing one end, the object playing the other
// end, for each end whose role is named and navigable (none for a link missing an end or its association's
// ends); the far end's entry first.
std::vector<EntradaEnlace> entradasEnlace(const TinstanciaRelacion& enlace);

class TinfoFoto {
public:
    std::int32_t iddiagrama = 0;
    std::vector<std::int32_t> enlacesvisibles;
};

class EspacioObjetos {
public:
    static std::unique_ptr<EspacioObjetos> crear(model::ModeloDeClases* Modelo, const std::string& Nombre,
                                                 std::int32_t idPAquete, const std::string& NombrePaquete,
                                                 const std::string& Descripcion);
    ~EspacioObjetos();
    EspacioObjetos(const EspacioObjetos&) = delete;
    EspacioObjetos& operator=(const EspacioObjetos&) = delete;

    void IniciarEjecucion(std::int32_t DiagramaID, const std::string& NombreDiagrama);
    void cambiardiagramaObjetos(std::unique_ptr<model::Nodo> diagrama);

    // Registration and numbering (the name argument is not used; names are generated).
    void AgregarObjeto(const std::string& nombre, std::unique_ptr<TObjeto> Origen);
    // Registers an association-class instance together with its link (the object's RelacionAsociativa).
    void AgregarObjetoAsociativo(const std::string& nombre, std::unique_ptr<TObjeto> Origen,
                                 std::unique_ptr<TinstanciaRelacion> RelacionAsociativa);
    void AgregarEnlace(std::unique_ptr<TinstanciaRelacion> Enlace);
    bool SepuedeAgregarIdEnlace(std::int32_t Id) const;

    // Lookups: none when absent; the last match wins unless said otherwise.
    TObjeto* BuscarObjeto(std::int32_t idObjeto) const;
    TObjeto* BuscarObjetoporIdEA(std::int32_t idEA) const;
    std::vector<TObjeto*> BuscarObjetosPorClase(const model::Clase* LaClase) const;
    TinstanciaRelacion* estanrelacionados(const TObjeto* objeto1, const TObjeto* Objeto2,
                                          std::int32_t idconexion, const std::string& rolDestino) const;
    TinstanciaRelacion* estanrelacionadosporEA(const TObjeto* objeto1, const TObjeto* Objeto2,
                                               std::int32_t idconexion) const;
    TinstanciaRelacion* BuscarRelacion(std::int32_t id) const; // the first match

    // Physical removal; nothing happens for an element not in the space.
    void DestruirObjeto(TObjeto* Objeto);
    void DestruirRelacion(TinstanciaRelacion* Relacion);

    // Panel views.
    void MostrarObjetos(panel::IEspacio& Representacion) const;
    // One object or link of the lists above (nothing for one those lists skip).
    void MostrarObjeto(panel::IEspacio& Representacion, const TObjeto& objeto) const;
    void MostrarAsociacion(panel::IEspacio& Representacion, const TinstanciaRelacion& enlace) const;
    void Mostrarroles(panel::IEspacio& Representacion, const TObjeto& Objeto) const;
    void mostrarroles(panel::IEspacio& Representacion) const;
    void MostrarAsociaciones(panel::IEspacio& Representacion) const;

    // Lifecycle.
    void borrarsesion();
    void borrarTodo();
    // Releases everything the space owns; the owner then frees the space itself. Idempotent.
    void destruir();

    // A new activity on this space; the caller owns it.
    std::unique_ptr<Tactividad> AgregarActividad();

    std::int32_t contadorobjetos = 0;
    std::int32_t contadorEnlaces = 0;
    std::int32_t contadorsecuencia = 1;
    std::unique_ptr<model::Nodo> Analista;
    std::vector<std::unique_ptr<Tsesion>> historialsesiones;
    std::vector<std::unique_ptr<TinfoFoto>> historialfotos;
    std::unique_ptr<Tsesion> sesionactiva;
    model::ModeloDeClases* Modelo = nullptr;
    bool Validado = false;
    std::int32_t rigurosidadValidacion = 0;
    std::string Nombre;
    std::string Descripcion;
    std::unique_ptr<model::Paquete> PaqueteRaiz;
    std::unique_ptr<model::Paquete> PaqueteSecuencias;
    std::vector<std::unique_ptr<model::Nodo>> historialDiagramas;
    std::unique_ptr<model::Nodo> Diagramaactivo;
    bool EstaEjecutandose = false;
    std::vector<std::unique_ptr<TObjeto>> Objetos;
    std::vector<std::unique_ptr<TinstanciaRelacion>> asociaciones;
    // The diagrams (active, earlier, snapshots) the host mirror last drew this space on.
    std::vector<std::int32_t> diagramasEspejados;

private:
    EspacioObjetos() = default;
    void indexarObjeto(TObjeto* objeto);
    void desindexarObjeto(TObjeto* objeto);
    void indexarEnlace(TinstanciaRelacion* enlace);
    void desindexarEnlace(TinstanciaRelacion* enlace);

    // Lookups by number, each number's elements in list order (so the last/first match rules hold).
    IndicePorNumero<TObjeto> objetosPorNumero_;
    IndicePorNumero<TinstanciaRelacion> enlacesPorNumero_;
    bool destruido_ = false;
};

} // namespace orvex::space
