#pragma once
// The records of a compiled class model. The model (ModeloDeClases) owns every record through its flat
// lists; the lists of packages and classes refer to records owned there.
#include "interfaces/host.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvex::model {

// An association as the host describes it: the connector, and at each end the element, the role, the
// multiplicity text, whether the end is navigable and its kind of aggregation. Source is the connector's
// client end (the association's Origen), target its supplier end (Destino).
struct AssociationData {
    std::int32_t connectorId = 0;
    std::string name;
    std::int32_t sourceClassId = 0;
    std::string sourceRole;
    std::string sourceMultiplicity;
    bool sourceNavigable = false;
    bool sourceAggregation = false;
    bool sourceComposition = false;
    std::int32_t targetClassId = 0;
    std::string targetRole;
    std::string targetMultiplicity;
    bool targetNavigable = false;
    bool targetAggregation = false;
    bool targetComposition = false;
};

class ModeloDeClases;
class Paquete;
class Clase;
class ClaseAsociativa;
class Enumerador;
class Asociacion;
class Herencia;
class TError;

class Nodo {
public:
    virtual ~Nodo() = default;
    std::string Nombre;
    std::int32_t IdNodo = 0;
    Nodo* Padre = nullptr; // general parent; class model records keep their package in a typed field

    // The location path: package names each followed by "\", then the node's own name. soloModelo true
    // walks the records; false walks the host packages from the node's id (used for package records).
    std::string ArmarRuta(bool soloModelo, ea::IDualRepository* Repositorio) const;
};

class Conector {
public:
    virtual ~Conector() = default;
    std::string Nombre;
    std::int32_t Id_Conector = 0;
};

class Propiedad {
public:
    static std::unique_ptr<Propiedad> crear(const std::string& Nombre, const std::string& Tipo);
    static std::unique_ptr<Propiedad> crear(Enumerador* Enum, const std::string& Nombre);

    bool EsEnum = false;
    std::string Nombre;
    std::string Tipo; // empty for an enumeration-typed attribute
    Enumerador* Enum = nullptr;
};

class Paquete : public Nodo {
public:
    static std::unique_ptr<Paquete> Crear(Paquete* Padre, const std::string& Nombre, std::int32_t IdOrigen);
    Paquete();
    ~Paquete() override;

    // Child package appended to Hijos; the caller appends it to the model's Paquetes.
    std::unique_ptr<Paquete> AgregarPaquete(std::int32_t IdOrigen, const std::string& Nombre);
    // These append to this package's lists and to the model's (which owns the record).
    Clase* AgregarClase(std::int32_t EsAbstracta, std::int32_t IdOrigen, const std::string& Nombre);
    ClaseAsociativa* AgregarClaseAsociativa(std::int32_t EsAbstracta, std::int32_t IdOrigen,
                                            const std::string& Nombre);
    // Converts clase into an association class of LaAsociacion (the model replaces every reference).
    ClaseAsociativa* AgregarClaseAsociativa(Clase* clase, Asociacion* LaAsociacion);
    Enumerador* AgregarEnumerador(const std::string& Nombre, std::int32_t IdOrigen);
    Asociacion* AgregarAsociacion(const AssociationData& datos);
    // The model id: the IdNodo of the root package above this package (its own for the root).
    std::int32_t BuscarRaiz() const;
    // Exact, case-sensitive; Clases first, then ClasesAsociativas; the last match wins.
    Clase* buscarclase(const std::string& nombre) const;
    Enumerador* buscarenum(const std::string& nombre) const;
    static Paquete* BuscarPorId(std::int32_t id, std::int32_t Modelo);

    std::vector<Paquete*> Hijos;
    std::vector<Clase*> Clases;
    std::vector<ClaseAsociativa*> ClasesAsociativas;
    std::vector<Enumerador*> Enums;
    std::vector<Asociacion*> Asociaciones;
    Paquete* PaquetePadre = nullptr; // the parent package ("Padre"); null for the root
    ModeloDeClases* Modelo = nullptr;
};

class Clase : public Nodo {
public:
    // EsAbstracta 1 makes the class abstract; an empty name puts CM0024 into Errores.
    static std::unique_ptr<Clase> Crear(std::int32_t EsAbstracta, const std::string& Nombre,
                                        std::int32_t IdOrigen, Paquete* Padre);
    Clase();
    ~Clase() override;

    // Adds a basic-typed attribute; an empty or unknown type puts CM0003 / CM0004 into Errores instead.
    void AgregarPropiedadBasica(const std::string& Nombre, const std::string& Tipo);
    void AgregarEnum(Enumerador* Enum, const std::string& nombre);
    // The class or any of its ancestors was made an association class.
    bool esasociativa() const;
    // LaAsociacion is among the Conexiones of the class or of any of its ancestors.
    bool perteneceAsociacion(const Asociacion* LaAsociacion) const;
    // The ElementIDs (decimal text) of the descendants, depth first in model order; a class reachable along
    // two paths is listed twice. A generalization cycle is not followed round again.
    std::vector<std::string> BuscarHijos(std::int32_t intIdModelo) const;
    // The Id_Conector of the last attached association in which the other end has role rolAsociado; 0 if
    // none.
    std::int32_t estaRolAsociado(const std::string& rolAsociado, std::int32_t Modelo = 0) const;
    // The cycle check of pass 4: false when a chain of generalizations leads back to a class named
    // NombreCLase. Appends every class visited (ids as text, names) in depth-first order; a class already
    // visited is not walked again, so loops that do not return to the start end.
    bool verificarHerencias(const std::string& NombreCLase, std::vector<std::string>& idsprobados,
                            std::vector<std::string>& nombresprobados) const;
    // The association an association class reached through this class belongs to: the class's own when it
    // is a bound association class, otherwise that of the nearest bound association class among its
    // ancestors (depth first, in Ancestros order); null when there is none.
    Asociacion* asociacionHeredada() const;
    // Shows "id no encontrado" when no model has the id Modelo.
    static Clase* BuscarPorId(std::int32_t id, std::int32_t Modelo);

    bool creadacomoAsociativa = false;
    bool EsAbstracta = false;
    Paquete* PaquetePadre = nullptr; // the package that holds the class ("Padre")
    std::vector<TError*> Errores;    // owned by whoever reports them (the model once reported)
    std::vector<std::unique_ptr<TError>> erroresPendientes; // built here, handed to the model when reported
    std::vector<std::unique_ptr<Propiedad>> Propiedades;
    std::vector<Herencia*> Ancestros;
    std::vector<Asociacion*> Conexiones;
};

class ClaseAsociativa : public Clase {
public:
    Asociacion* HerenciaAsociacion = nullptr;
};

class Enumerador : public Nodo {
public:
    static std::unique_ptr<Enumerador> crear(const std::string& Nombre, std::int32_t IdOrigen,
                                             Paquete* PaquetePadre);
    Enumerador();
    ~Enumerador() override;
    void AgregarValor(const std::string& Valor) { valores.push_back(Valor); }
    std::vector<std::string> nombres() const { return valores; }
    static Enumerador* BuscarPorId(std::int32_t id, std::int32_t Modelo);

    std::vector<TError*> Errores;
    std::vector<std::unique_ptr<TError>> erroresPendientes;
    std::vector<std::string> valores;
    Paquete* PaquetePadre = nullptr;
};

class ObjetoIgnorado : public Nodo {
public:
    static std::unique_ptr<ObjetoIgnorado> crear(std::int32_t IdOrigen);
    static ObjetoIgnorado* BuscarPorId(std::int32_t id, std::int32_t Modelo);
};

class Multiplicidad {
public:
    static std::unique_ptr<Multiplicidad> crear(std::int32_t Min, bool EsMaxInfinito, std::int32_t Max);
    std::int32_t Min = 0;
    std::int32_t Max = 0; // -1 when unbounded
    bool EsMaxInfinito = false;
};

class TerminoAsociacion {
public:
    // Multi is the multiplicity text; a malformed text leaves Multi empty.
    static std::unique_ptr<TerminoAsociacion> crear(Clase* Clase, const std::string& Rol, bool EsNavegable,
                                                    bool EsAgregacion, bool EsComposicion,
                                                    const std::string& Multi);
    // Parses a multiplicity text by the compiler's grammar; null when malformed.
    static std::unique_ptr<Multiplicidad> parsearMultiplicidad(const std::string& texto);

    std::string Rol;
    std::unique_ptr<Multiplicidad> Multi;
    Clase* clase = nullptr; // the class at this end ("Clase")
    bool EsNavegable = false;
    bool EsAgregacion = false;
    bool EsComposicion = false;
};

class Asociacion : public Conector {
public:
    // Builds an association read from the host (see Paquete::AgregarAsociacion); the result is carried in
    // Id_Conector: the connector id when built, -1 when nothing is to be recorded, -2 when an end is neither
    // a class nor an enumeration of the model. Modelo is the model id.
    static std::unique_ptr<Asociacion> crear(const AssociationData& datos, std::int32_t Modelo);
    Asociacion();
    ~Asociacion() override;
    static bool Buscaridclaseorigen(const Clase* claseOrigen, const Clase* Claseabuscar);
    static Asociacion* BuscarPorId(std::int32_t id, std::int32_t Modelo);
    bool tieneTerminos() const { return Origen && Destino; }

    std::unique_ptr<TerminoAsociacion> Origen;
    std::unique_ptr<TerminoAsociacion> Destino;
    std::vector<TError*> errores;
    std::vector<std::unique_ptr<TError>> erroresPendientes;
    bool esclaseAsociativa = false;
    std::vector<ClaseAsociativa*> miclaseAsociativa;
};

class Herencia : public Conector {
public:
    // Records a generalization in the model of ClaseHijo: null when one with IdConector exists already.
    // A child of an associative parent is converted into an association class first (cambioClase).
    static std::unique_ptr<Herencia> Crear(std::int32_t IdConector, Clase* ClaseHijo, Clase* ClasePAdre);
    static Herencia* BuscarPorId(std::int32_t id, std::int32_t Modelo);
    Clase* ClaseHijo = nullptr;
    Clase* ClasePadre = nullptr;
    bool cambioClase = false;
};

} // namespace orvex::model
