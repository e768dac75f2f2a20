/*
 * Builds the records of a class model: packages, classes, associative classes, enumerations,
 * properties, association ends with parsed multiplicities, and node paths. The owning
 * ModeloDeClases holds every class and enumeration in its flat lists, while each package keeps raw
 * pointers to its own. Diagnostics found while building are owned by erroresPendientes, and
 * Errores holds a raw pointer to each, until ModeloDeClases::reportarErrores reports them. Walks
 * over generalizations track visited classes so that cycles end, and the static BuscarPorId
 * lookups find a model through the registry by its root package id, then look the record up in it.
 */
#include "model/records.hpp"

#include "base/walk.hpp"
#include "model/diagnostic_catalogue.hpp"
#include "model/modelo.hpp"
#include "model/unit.hpp"
#include "platform/toolkit/application.hpp"

#include <charconv>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace orvex::model {

namespace {

// Falls back to the built-in list while the registry's list is empty, for example before
// iniciaclase has run.
const std::vector<std::string>& tiposConocidos() {
    static const std::vector<std::string> porDefecto{"int", "string", "boolean", "date", "float", "file"};
    const auto& lista = unidad().TiposConocidos;
    return lista.empty() ? porDefecto : lista;
}

// Only A to Z are folded, so "Int" equals "int", while other bytes must match exactly.
bool igualesAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A whole decimal integer (optional minus sign), nothing else; nullopt-like false otherwise.
bool enteroCompleto(const std::string& texto, std::int32_t& valor) {
    // from_chars skips no spaces and takes no plus sign, so " 1" and "+1" fail, "12a" fails on the
    // trailing text, and a value outside int32 fails with an out-of-range error.
    if (texto.empty()) return false;
    const char* fin = texto.data() + texto.size();
    auto [p, ec] = std::from_chars(texto.data(), fin, valor);
    return ec == std::errc() && p == fin;
}

ModeloDeClases* modeloDe(const Paquete* p) {
    return p ? p->Modelo : nullptr;
}

} // namespace

// ---- Nodo
// --------------------------------------------------------------------------------------------------

std::string Nodo::ArmarRuta(bool soloModelo, ea::IDualRepository* Repositorio) const {
    // The starting package depends on the record: a class or enumeration uses its PaquetePadre, a
    // package starts at itself with no final name, and any other node uses its Padre if that is a
    // package.
    std::string parteFinal = Nombre;
    const Paquete* inicio = dynamic_cast<const Paquete*>(Padre);
    if (auto c = dynamic_cast<const Clase*>(this)) {
        inicio = c->PaquetePadre;
    } else if (auto e = dynamic_cast<const Enumerador*>(this)) {
        inicio = e->PaquetePadre;
    } else if (auto p = dynamic_cast<const Paquete*>(this)) {
        inicio = p;
        parteFinal.clear();
    }

    std::string construido;
    if (soloModelo) {
        // A record chain that loops must not hang the path.
        for (const Paquete* q :
             base::chainUp(inicio, static_cast<const Paquete*>(nullptr),
                           [](const Paquete* p) -> const Paquete* { return p->PaquetePadre; }))
            construido = q->Nombre + "\\" + construido;
    } else if (Repositorio) {
        // Treats IdNodo as a host package id and prepends each package name with a backslash,
        // following ParentID until it reaches 0, a repeated id, a missing package or a HostError.
        // Example: package 7 "B" with parent 3 "A" and grandparent 0 gives "A\B\".
        std::unordered_set<std::int32_t> vistos;
        std::int32_t id = IdNodo;
        while (vistos.insert(id).second) {
            ea::PackagePtr paquete;
            try {
                paquete = Repositorio->GetPackageByID(id);
            } catch (const ea::HostError&) {
                break;
            }
            if (!paquete) break;
            construido = paquete->Name() + "\\" + construido;
            id = paquete->ParentID();
            if (id == 0) break;
        }
    }
    return construido + parteFinal;
}

// ---- Propiedad
// ---------------------------------------------------------------------------------------------

std::unique_ptr<Propiedad> Propiedad::crear(const std::string& Nombre, const std::string& Tipo) {
    // A basic-type property stores its type text and is not an enumeration property.
    auto p = std::make_unique<Propiedad>();
    p->Nombre = Nombre;
    p->Tipo = Tipo;
    return p;
}

// An enumeration property refers to its Enumerador and leaves Tipo empty.
std::unique_ptr<Propiedad> Propiedad::crear(Enumerador* Enum, const std::string& Nombre) {
    auto p = std::make_unique<Propiedad>();
    p->EsEnum = true;
    p->Enum = Enum;
    p->Nombre = Nombre;
    return p;
}

// ---- Paquete
// -----------------------------------------------------------------------------------------------

Paquete::Paquete() = default;
Paquete::~Paquete() = default;

std::unique_ptr<Paquete> Paquete::Crear(Paquete* Padre, const std::string& Nombre, std::int32_t IdOrigen) {
    auto p = std::make_unique<Paquete>();
    p->PaquetePadre = Padre;
    p->Nombre = Nombre;
    p->IdNodo = IdOrigen;
    // Takes the parent's model; a root package (null parent) gets none, and its creator must set
    // it.
    p->Modelo = modeloDe(Padre);
    return p;
}

std::unique_ptr<Paquete> Paquete::AgregarPaquete(std::int32_t IdOrigen, const std::string& Nombre) {
    // Hijos keeps only a raw pointer. The returned unique_ptr owns the child, and the caller must
    // keep it alive, for example through ModeloDeClases::AgregarPaquete.
    auto hijo = Crear(this, Nombre, IdOrigen);
    Hijos.push_back(hijo.get());
    return hijo;
}

namespace {
ModeloDeClases& modeloDelPaquete(const Paquete& p) {
    // Throws std::logic_error before anything is created, so a package with no model never
    // half-adds a record.
    if (!p.Modelo) throw std::logic_error("package record without a model: " + p.Nombre);
    return *p.Modelo;
}
} // namespace

Clase* Paquete::AgregarClase(std::int32_t EsAbstracta, std::int32_t IdOrigen, const std::string& Nombre) {
    auto& modelo = modeloDelPaquete(*this);
    auto c = Clase::Crear(EsAbstracta, Nombre, IdOrigen, this);
    Clase* r = c.get();
    // The package lists the class, while the model's Clases list owns it.
    Clases.push_back(r);
    modelo.Clases.push_back(std::move(c));
    return r;
}

ClaseAsociativa* Paquete::AgregarClaseAsociativa(std::int32_t EsAbstracta, std::int32_t IdOrigen,
                                                 const std::string& Nombre) {
    auto& modelo = modeloDelPaquete(*this);
    auto c = std::make_unique<ClaseAsociativa>();
    c->EsAbstracta = EsAbstracta == 1;
    c->Nombre = Nombre;
    c->IdNodo = IdOrigen;
    c->PaquetePadre = this;
    // An empty name records a claseSinNombre diagnostic, pending until reported, just as
    // Clase::Crear does.
    if (Nombre.empty()) {
        auto e = diag::claseSinNombre(this);
        c->Errores.push_back(e.get());
        c->erroresPendientes.push_back(std::move(e));
    }
    ClaseAsociativa* r = c.get();
    Clases.push_back(r);
    ClasesAsociativas.push_back(r);
    modelo.Clases.push_back(std::move(c));
    return r;
}

ClaseAsociativa* Paquete::AgregarClaseAsociativa(Clase* clase, Asociacion* LaAsociacion) {
    auto& modelo = modeloDelPaquete(*this);
    // Made directly rather than through the building operation: the class's own diagnostics move over
    // and no new one is produced.
    auto c = std::make_unique<ClaseAsociativa>();
    // The old class keeps its node in the model; only its content moves to the new associative
    // class.
    c->EsAbstracta = clase->EsAbstracta;
    c->Nombre = clase->Nombre;
    c->IdNodo = clase->IdNodo;
    c->PaquetePadre = this;
    c->Errores = std::move(clase->Errores);
    // Moved-from vectors are valid but unspecified, so each clear() leaves the old class in a
    // known empty state.
    clase->Errores.clear();
    // Pending diagnostics are appended one by one, so the new record ends up owning each of them.
    for (auto& e : clase->erroresPendientes)
        c->erroresPendientes.push_back(std::move(e));
    clase->erroresPendientes.clear();
    c->Propiedades = std::move(clase->Propiedades);
    clase->Propiedades.clear();
    c->Ancestros = std::move(clase->Ancestros);
    clase->Ancestros.clear();
    c->Conexiones = std::move(clase->Conexiones);
    clase->Conexiones.clear();
    c->HerenciaAsociacion = LaAsociacion;
    c->creadacomoAsociativa = true;
    ClaseAsociativa* r = c.get();
    // The association records its associative class so it can be found from the association's
    // side.
    if (LaAsociacion) LaAsociacion->miclaseAsociativa.push_back(r);
    Clases.push_back(r);
    ClasesAsociativas.push_back(r);
    modelo.Clases.push_back(std::move(c));
    return r;
}

Enumerador* Paquete::AgregarEnumerador(const std::string& Nombre, std::int32_t IdOrigen) {
    auto& modelo = modeloDelPaquete(*this);
    auto e = Enumerador::crear(Nombre, IdOrigen, this);
    Enumerador* r = e.get();
    Enums.push_back(r);
    modelo.Enumeradores.push_back(std::move(e));
    return r;
}

// In a chain that loops, the id returned is that of the parent of the chain's last element.
std::int32_t Paquete::BuscarRaiz() const {
    // The last package of the chain of parents; in a chain that loops, the package met a second time.
    bool vuelve = false;
    const auto cadena = base::chainUp(
        static_cast<const Paquete*>(this), static_cast<const Paquete*>(nullptr),
        [](const Paquete* p) -> const Paquete* { return p->PaquetePadre; }, &vuelve);
    return vuelve ? cadena.back()->PaquetePadre->IdNodo : cadena.back()->IdNodo;
}

// The last match wins. Associative classes are scanned after ordinary ones, so they take
// precedence on equal names.
Clase* Paquete::buscarclase(const std::string& nombre) const {
    Clase* r = nullptr;
    for (auto c : Clases)
        if (c->Nombre == nombre) r = c;
    for (auto c : ClasesAsociativas)
        if (c->Nombre == nombre) r = c;
    return r;
}

// The last enumeration with that exact name wins; null when none.
Enumerador* Paquete::buscarenum(const std::string& nombre) const {
    Enumerador* r = nullptr;
    for (auto e : Enums)
        if (e->Nombre == nombre) r = e;
    return r;
}

// Modelo is the root package id of the model, which the registry uses to find it.
Paquete* Paquete::BuscarPorId(std::int32_t id, std::int32_t Modelo) {
    auto m = ModeloDeClases::BuscarporRaiz(Modelo);
    return m ? m->buscarPaquete(id) : nullptr;
}

// ---- Clase
// -------------------------------------------------------------------------------------------------

Clase::Clase() = default;
Clase::~Clase() = default;

std::unique_ptr<Clase> Clase::Crear(std::int32_t EsAbstracta, const std::string& Nombre,
                                    std::int32_t IdOrigen, Paquete* Padre) {
    auto c = std::make_unique<Clase>();
    // Only the value 1 means abstract; for example, 2 gives a concrete class.
    c->EsAbstracta = EsAbstracta == 1;
    c->Nombre = Nombre;
    c->IdNodo = IdOrigen;
    c->PaquetePadre = Padre;
    if (Nombre.empty()) {
        auto e = diag::claseSinNombre(Padre);
        c->Errores.push_back(e.get());
        c->erroresPendientes.push_back(std::move(e));
    }
    return c;
}

void Clase::AgregarPropiedadBasica(const std::string& Nombre, const std::string& Tipo) {
    std::unique_ptr<TError> e;
    // An empty type gives a sinTipo diagnostic, and no property is added.
    if (Tipo.empty()) {
        e = diag::sinTipo(Nombre, this);
    } else {
        bool conocido = false;
        for (const auto& t : tiposConocidos())
            if (igualesAscii(t, Tipo)) conocido = true;
        // A known type is matched ignoring ASCII case: "String" is accepted and added, while
        // "text" falls through to tipoBasicoDesconocido and is not added.
        if (conocido) {
            Propiedades.push_back(Propiedad::crear(Nombre, Tipo));
            return;
        }
        e = diag::tipoBasicoDesconocido(Nombre, Tipo, this);
    }
    Errores.push_back(e.get());
    erroresPendientes.push_back(std::move(e));
}

void Clase::AgregarEnum(Enumerador* Enum, const std::string& nombre) {
    Propiedades.push_back(Propiedad::crear(Enum, nombre));
}

namespace {
// Depth-first walk over a class and its ancestors, each class once (generalization cycles are possible
// until pass 4 reports them); stops when visitar answers true.
template <class F> bool algunAncestro(const Clase* inicio, bool incluirInicio, F visitar) {
    bool hallado = false;
    base::walkOnce(
        std::vector<const Clase*>{inicio}, [](const Clase* c) { return c; },
        [&](const Clase* c, std::vector<const Clase*>& padres) {
            // Once something is found, every later visit returns at once and adds no parents. With
            // incluirInicio false, the start class is walked but not tested.
            if (hallado || ((c != inicio || incluirInicio) && visitar(c))) {
                hallado = true;
                return;
            }
            for (auto h : c->Ancestros)
                if (h && h->ClasePadre) padres.push_back(h->ClasePadre);
        },
        [&](const Clase*) { return !hallado; });
    return hallado;
}
} // namespace

bool Clase::esasociativa() const {
    // True when the class itself or any ancestor was created as associative.
    return algunAncestro(this, true, [](const Clase* c) { return c->creadacomoAsociativa; });
}

// True when the association is among the connections of this class or of any ancestor.
bool Clase::perteneceAsociacion(const Asociacion* LaAsociacion) const {
    return algunAncestro(this, true, [LaAsociacion](const Clase* c) {
        for (auto a : c->Conexiones)
            if (a == LaAsociacion) return true;
        return false;
    });
}

Asociacion* Clase::asociacionHeredada() const {
    Asociacion* r = nullptr;
    // Gives the association of the first associative class met in walk order, or null when there
    // is none.
    algunAncestro(this, true, [&r](const Clase* c) {
        auto ca = dynamic_cast<const ClaseAsociativa*>(c);
        if (ca && ca->creadacomoAsociativa && ca->HerenciaAsociacion) {
            r = ca->HerenciaAsociacion;
            return true;
        }
        return false;
    });
    return r;
}

// Returns the ids, as text, of every descendant in depth-first preorder. Example: A with children
// B and C, where B has child D, gives B, D, C. A class reached along two different paths is listed
// once per path.
std::vector<std::string> Clase::BuscarHijos(std::int32_t intIdModelo) const {
    std::vector<std::string> r;
    auto modelo = ModeloDeClases::BuscarporRaiz(intIdModelo);
    if (!modelo) return r;
    // For each class, its children in model order: a class is a child of X when one of its generalizations
    // (the first one whose parent is X) has parent X.
    std::unordered_map<std::int32_t, std::vector<const Clase*>> hijos;
    for (const auto& c : modelo->Clases) {
        std::unordered_set<std::int32_t> padres;
        // padres ignores a second generalization to the same parent, so a child is listed under
        // each parent only once.
        for (auto h : c->Ancestros)
            if (h && h->ClasePadre && padres.insert(h->ClasePadre->IdNodo).second)
                hijos[h->ClasePadre->IdNodo].push_back(c.get());
    }
    // Depth first, without recursion (a deep hierarchy must not exhaust the stack); a class already on the
    // current path is not entered again (generalization cycle).
    struct Marco {
        std::int32_t id;
        const std::vector<const Clase*>* hijos;
        std::size_t siguiente;
    };
    std::vector<Marco> camino;
    std::unordered_set<std::int32_t> enCamino;
    auto entrar = [&](std::int32_t id) {
        auto it = hijos.find(id);
        if (it == hijos.end()) return;
        camino.push_back({id, &it->second, 0});
        enCamino.insert(id);
    };
    entrar(IdNodo);
    while (!camino.empty()) {
        Marco& marco = camino.back();
        if (marco.siguiente >= marco.hijos->size()) {
            enCamino.erase(marco.id);
            camino.pop_back();
            continue;
        }
        const Clase* hijo = (*marco.hijos)[marco.siguiente++];
        // Skips a child already on the current path, so a generalization cycle does not loop
        // forever.
        if (enCamino.count(hijo->IdNodo)) continue;
        r.push_back(std::to_string(hijo->IdNodo));
        entrar(hijo->IdNodo);
    }
    return r;
}

// Returns the id of the last connection where this class, compared by id, is at one end and the
// other end has role rolAsociado; 0 when the role is empty or nothing matches.
std::int32_t Clase::estaRolAsociado(const std::string& rolAsociado, std::int32_t Modelo) const {
    (void)Modelo;
    if (rolAsociado.empty()) return 0;
    std::int32_t r = 0;
    for (auto a : Conexiones) {
        if (!a || !a->tieneTerminos()) continue;
        if (a->Origen->clase && a->Origen->clase->IdNodo == IdNodo && a->Destino->Rol == rolAsociado)
            r = a->Id_Conector;
        if (a->Destino->clase && a->Destino->clase->IdNodo == IdNodo && a->Origen->Rol == rolAsociado)
            r = a->Id_Conector;
    }
    return r;
}

bool Clase::verificarHerencias(const std::string& NombreCLase, std::vector<std::string>& idsprobados,
                               std::vector<std::string>& nombresprobados) const {
    // Iterative depth-first walk (deep hierarchies must not exhaust the stack).
    std::unordered_set<std::int32_t> visitados;
    // Ids already in idsprobados count as visited; entries that are not whole integers are
    // ignored.
    for (const auto& s : idsprobados) {
        std::int32_t v = 0;
        if (enteroCompleto(s, v)) visitados.insert(v);
    }
    struct Marco {
        const Clase* clase;
        std::size_t siguiente;
    };
    auto visitar = [&](const Clase* c) {
        idsprobados.push_back(std::to_string(c->IdNodo));
        nombresprobados.push_back(c->Nombre);
        visitados.insert(c->IdNodo);
    };
    std::vector<Marco> pila;
    // This class is always recorded and walked, even when its id is already listed.
    visitar(this);
    pila.push_back({this, 0});
    while (!pila.empty()) {
        auto& marco = pila.back();
        if (marco.siguiente >= marco.clase->Ancestros.size()) {
            pila.pop_back();
            continue;
        }
        const Herencia* h = marco.clase->Ancestros[marco.siguiente++];
        if (!h || !h->ClasePadre) continue;
        const Clase* padre = h->ClasePadre;
        // The name is checked before the visited test, so an ancestor with that name fails the
        // check even when it was seen before.
        if (padre->Nombre == NombreCLase) return false;
        if (visitados.count(padre->IdNodo)) continue;
        visitar(padre);
        pila.push_back({padre, 0});
    }
    return true;
}

Clase* Clase::BuscarPorId(std::int32_t id, std::int32_t Modelo) {
    auto m = ModeloDeClases::BuscarporRaiz(Modelo);
    if (!m) {
        // Besides returning null, a missing model shows a message box.
        toolkit::ShowMessage("id no encontrado");
        return nullptr;
    }
    return m->buscarClase(id);
}

// ---- Enumerador
// --------------------------------------------------------------------------------------------

Enumerador::Enumerador() = default;
Enumerador::~Enumerador() = default;

std::unique_ptr<Enumerador> Enumerador::crear(const std::string& Nombre, std::int32_t IdOrigen,
                                              Paquete* PaquetePadre) {
    auto e = std::make_unique<Enumerador>();
    e->Nombre = Nombre;
    e->IdNodo = IdOrigen;
    e->PaquetePadre = PaquetePadre;
    return e;
}

Enumerador* Enumerador::BuscarPorId(std::int32_t id, std::int32_t Modelo) {
    auto m = ModeloDeClases::BuscarporRaiz(Modelo);
    return m ? m->buscarEnumerador(id) : nullptr;
}

// ---- ObjetoIgnorado
// ----------------------------------------------------------------------------------------

std::unique_ptr<ObjetoIgnorado> ObjetoIgnorado::crear(std::int32_t IdOrigen) {
    auto o = std::make_unique<ObjetoIgnorado>();
    o->IdNodo = IdOrigen;
    return o;
}

ObjetoIgnorado* ObjetoIgnorado::BuscarPorId(std::int32_t id, std::int32_t Modelo) {
    auto m = ModeloDeClases::BuscarporRaiz(Modelo);
    return m ? m->buscarObjetoIgnorado(id) : nullptr;
}

// ---- Multiplicidad, TerminoAsociacion
// ----------------------------------------------------------------------

std::unique_ptr<Multiplicidad> Multiplicidad::crear(std::int32_t Min, bool EsMaxInfinito, std::int32_t Max) {
    auto m = std::make_unique<Multiplicidad>();
    m->Min = Min;
    m->EsMaxInfinito = EsMaxInfinito;
    // An infinite maximum is always stored as -1, whatever Max was passed.
    m->Max = EsMaxInfinito ? -1 : Max;
    return m;
}

// Returns null for text that cannot be parsed, and crear then stores that null as Multi. Examples:
// "1" gives 1..1, "0..*" gives 0 to infinite, "2..5" is accepted, while "0", "3..2", "-1" and
// "..3" are rejected.
std::unique_ptr<Multiplicidad> TerminoAsociacion::parsearMultiplicidad(const std::string& texto) {
    std::int32_t minimo = 0, maximo = 0;
    bool infinito = false;
    if (enteroCompleto(texto, minimo)) {
        maximo = minimo;
    } else {
        auto puntos = texto.find("..");
        // Rejects text with no "..", with nothing before it, or with more than seven characters
        // before it.
        if (puntos == std::string::npos || puntos == 0 || puntos > 7) return nullptr;
        if (!enteroCompleto(texto.substr(0, puntos), minimo)) return nullptr;
        std::string superior = texto.substr(puntos + 2);
        if (superior == "*")
            infinito = true;
        else if (!enteroCompleto(superior, maximo))
            return nullptr;
    }
    if (minimo < 0) return nullptr;
    // A finite maximum must be at least 1 and not below the minimum, so "0..0" is rejected.
    if (!infinito && (maximo < 1 || maximo < minimo)) return nullptr;
    return Multiplicidad::crear(minimo, infinito, maximo);
}

std::unique_ptr<TerminoAsociacion> TerminoAsociacion::crear(Clase* Clase, const std::string& Rol,
                                                            bool EsNavegable, bool EsAgregacion,
                                                            bool EsComposicion, const std::string& Multi) {
    auto t = std::make_unique<TerminoAsociacion>();
    t->clase = Clase;
    t->Rol = Rol;
    t->EsNavegable = EsNavegable;
    t->EsAgregacion = EsAgregacion;
    t->EsComposicion = EsComposicion;
    t->Multi = parsearMultiplicidad(Multi);
    return t;
}

// ---- Asociacion, Herencia lookups
// --------------------------------------------------------------------------

Asociacion::Asociacion() = default;
Asociacion::~Asociacion() = default;

bool Asociacion::Buscaridclaseorigen(const Clase* claseOrigen, const Clase* Claseabuscar) {
    if (!claseOrigen || !Claseabuscar) return false;
    const auto id = claseOrigen->IdNodo;
    // Compares ids, not pointers: true when Claseabuscar has claseOrigen's id or descends from a
    // class that has it.
    return algunAncestro(Claseabuscar, true, [id](const Clase* c) { return c->IdNodo == id; });
}

Asociacion* Asociacion::BuscarPorId(std::int32_t id, std::int32_t Modelo) {
    auto m = ModeloDeClases::BuscarporRaiz(Modelo);
    return m ? m->buscarAsociacion(id) : nullptr;
}

Herencia* Herencia::BuscarPorId(std::int32_t id, std::int32_t Modelo) {
    auto m = ModeloDeClases::BuscarporRaiz(Modelo);
    return m ? m->buscarHerencia(id) : nullptr;
}

} // namespace orvex::model
