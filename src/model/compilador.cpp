// The compilation driver and its four passes over the host package tree.
#include "base/shorten.hpp"
#include "base/walk.hpp"
#include "messages/tmensaje.hpp"
#include "model/diagnostic_catalogue.hpp"
#include "model/modelo.hpp"
#include "model/unit.hpp"

#include <charconv>
#include <unordered_set>

namespace orvex::model {

namespace {

// The host's Abstract text as an integer; a text that is not a number counts as 0.
std::int32_t enteroDe(const std::string& texto) {
    std::int32_t v = 0;
    const char* fin = texto.data() + texto.size();
    auto [p, ec] = std::from_chars(texto.data(), fin, v);
    // The whole text must be consumed, so "1" gives 1, while "1x", an empty text, a leading space
    // or a value beyond the int32 range all give 0.
    return (ec == std::errc() && p == fin) ? v : 0;
}

// Elements of these types are recorded as ignored objects rather than warned about as unknown, and
// connectors that touch them are skipped later.
bool esIgnoradoPorTipo(const std::string& tipo) {
    return tipo == "Note" || tipo == "Text" || tipo == "Boundary" || tipo == "DiagramFrame";
}

// Both flags are written on every call, so they never hold together: 1 gives aggregation only, 2
// gives composition only.
void agregacionDe(std::int32_t valor, bool& agregacion, bool& composicion) {
    // Values other than 1 and 2 carry no aggregation.
    agregacion = valor == 1;
    composicion = valor == 2;
}

// A host connector read as an association.
AssociationData leerArgumentos(ea::IDualConnector& c) {
    AssociationData a;
    auto cliente = c.ClientEnd();
    auto proveedor = c.SupplierEnd();
    // An end the connector does not have leaves that side's fields at their AssociationData
    // defaults.
    if (cliente) {
        agregacionDe(cliente->Aggregation(), a.sourceAggregation, a.sourceComposition);
        a.sourceMultiplicity = cliente->Cardinality();
        a.sourceRole = cliente->Role();
    }
    if (proveedor) {
        agregacionDe(proveedor->Aggregation(), a.targetAggregation, a.targetComposition);
        a.targetMultiplicity = proveedor->Cardinality();
        a.targetRole = proveedor->Role();
    }
    // "Unspecified" clears both flags, and each one-way text sets only the flag of its arrow's
    // target. Any other text makes both ends navigable. crearEn later treats two non-navigable
    // ends as bidirectional.
    const std::string direccion = c.Direction();
    if (direccion == "Unspecified") {
        a.sourceNavigable = a.targetNavigable = false;
    } else if (direccion == "Source -> Destination") {
        a.targetNavigable = true;
    } else if (direccion == "Destination -> Source") {
        a.sourceNavigable = true;
    } else {
        a.sourceNavigable = a.targetNavigable = true;
    }
    // The client is read as the source and the supplier as the target; crearEn looks both ids up
    // among classes, then enumerations.
    a.sourceClassId = c.ClientID();
    a.targetClassId = c.SupplierID();
    a.connectorId = c.ConnectorID();
    a.name = c.Name();
    return a;
}

} // namespace

void ModeloDeClases::procesarEntrada() {
    // Gives the unit's message callback, when one is set, a turn. The passes call this between
    // elements and check abortar right after, so those are the points where a compilation stops.
    const auto& f = unidad().procesarMensajes;
    if (f) f();
}

// ---- Driver
// ------------------------------------------------------------------------------------------------

void ModeloDeClases::Compilar(const panel::ComunicadorPtr& Fserver) {
    // Reset on every run; the closing message reports these counts.
    abortar = false;
    nroavisos = 0;
    nroErrores = 0;
    levantarMensaje(diag::inicioCompilacion(Nombre, PaqueteRaiz), nullptr);
    // A HostError from the package walk, for example a parent loop, passes through here. The
    // closing messages and _terminar_compilacion are then skipped.
    try {
        _iniciar_compilacion();
    } catch (...) {
        // A host failure ends the compilation; the model must not look compiled or still compiling.
        EstadoModelo = EnError;
        throw;
    }
    // One last turn after the passes, so an abort raised after the final element still marks the
    // model as erroneous.
    procesarEntrada();
    // With EnError set here, _terminar_compilacion takes its failure branch and reports ERRONEO.
    if (abortar) {
        EstadoModelo = EnError;
        levantarMensaje(diag::compilacionAbortada(Nombre), nullptr);
    }
    levantarMensaje(diag::finCompilacion(Nombre, nroErrores, nroavisos, PaqueteRaiz), nullptr);
    _terminar_compilacion(Fserver);
    levantarMensaje(diag::separador(), nullptr);
}

void ModeloDeClases::_iniciar_compilacion() {
    // Any other state returns at once, skipping the passes, the Validado reset and the version
    // bump. The state is not Compilandose, so _terminar_compilacion then sets EnError; a model in
    // PendienteEjecucion compiled again ends in EnError.
    if (EstadoModelo != Creado && EstadoModelo != EnError) return;
    EstadoModelo = Compilandose;
    // The order matters. Pass 1 creates every class before connectors, which cross packages, are
    // read. Pass 2 binds association classes before pass 3, so Herencia::Crear sees them as
    // associative. Pass 4 needs every generalization.
    if (PaqueteRaiz && Repositorio) {
        RecorrerNodos(PaqueteRaiz);
        RecorrerClasesAsociaciones(PaqueteRaiz);
        RecorrerAsociaciones(PaqueteRaiz);
        RecorrerHerencias();
    }
    Validado = false;
    ++versioncompilacion;
}

void ModeloDeClases::_terminar_compilacion(const panel::ComunicadorPtr& Fserver) {
    panel::ModeloPtr entrada;
    // The panel entry is found by model name and root package id, or 0 without a root.
    if (Fserver) entrada = Fserver->BuscarModelo(Nombre, PaqueteRaiz ? PaqueteRaiz->IdNodo : 0);
    // Only a run that kept Compilandose through the passes and was not aborted counts as compiled.
    if (EstadoModelo == Compilandose) {
        EstadoModelo = PendienteEjecucion;
        if (entrada) {
            entrada->CambiarEstado("COMPILADO");
            if (PaqueteRaiz) MostrarNodos(entrada, PaqueteRaiz);
        }
    } else {
        EstadoModelo = EnError;
        if (entrada) entrada->CambiarEstado("ERRONEO");
    }
}

void ModeloDeClases::MostrarNodos(const panel::ModeloPtr& ModeloPanel, Paquete* Raiz) {
    if (!ModeloPanel || !Raiz) return;
    base::walkOnce(
        std::vector<Paquete*>{Raiz}, [](Paquete* p) { return p; },
        [&](Paquete* p, std::vector<Paquete*>& hijos) {
            // The root is added with parent id 0.
            ModeloPanel->AgregarPaquete(p->Nombre, p->IdNodo, p->PaquetePadre ? p->PaquetePadre->IdNodo : 0);
            for (auto c : p->Clases) {
                std::string etiqueta = c->Nombre;
                // A class with generalizations gets HeredaA's suffix built from its parents'
                // names, with an empty name for a missing record.
                if (!c->Ancestros.empty()) {
                    std::vector<std::string> padres;
                    for (auto h : c->Ancestros)
                        padres.push_back(h && h->ClasePadre ? h->ClasePadre->Nombre : "");
                    etiqueta += messages::TMensaje::HeredaA(padres);
                }
                // Enumerations go through the same call with an "<enum> " prefix, as never
                // abstract and never associative.
                ModeloPanel->AgregarClase(etiqueta, c->EsAbstracta, c->IdNodo, p->IdNodo, c->esasociativa());
            }
            for (auto e : p->Enums)
                ModeloPanel->AgregarClase("<enum> " + e->Nombre, false, e->IdNodo, p->IdNodo, false);
            hijos.assign(p->Hijos.begin(), p->Hijos.end());
        },
        [](Paquete*) { return true; });
}

// ---- Pass 1: packages, classes, enumerations, attributes
// ---------------------------------------------------

void ModeloDeClases::RecorrerNodos(Paquete* root) {
    // The package tree as the host gives it, in host order; a package met a second time (the parents in
    // the file form a loop) ends the compilation with a host error instead of walking on for ever.
    struct Entrada {
        Paquete* padre = nullptr; // null for the root, whose record exists already
        std::int32_t id = 0;
        std::string nombre;
    };
    // The walk starts from the root's own entry with a null parent, and packages are keyed by
    // their host id.
    base::walkOnce(
        std::vector<Entrada>{{nullptr, root->IdNodo, root->Nombre}}, [](const Entrada& e) { return e.id; },
        [&](const Entrada& e, std::vector<Entrada>& hijos) {
            if (abortar) return;
            Paquete* actual = root;
            if (e.padre != nullptr) {
                // Only non-root entries create a record; the root's already exists.
                procesarEntrada();
                if (abortar) return;
                auto hijo = e.padre->AgregarPaquete(e.id, e.nombre);
                // The raw pointer is kept before ownership moves to the model's list.
                actual = hijo.get();
                AgregarPaquete(std::move(hijo));
            }
            // Every package's elements are read before its host children are listed as entries
            // with this package as their parent.
            CompletarNodos(actual);
            if (abortar) return;
            auto hostPaquete = Repositorio->GetPackageByID(actual->IdNodo);
            if (!hostPaquete) return;
            auto paquetes = hostPaquete->Packages();
            if (!paquetes) return;
            for (std::int32_t i = 0; i < paquetes->Count(); ++i) {
                auto p = com::queryInterface<ea::IDualPackage>(paquetes->GetAt(i));
                if (p) hijos.push_back({actual, p->PackageID(), p->Name()});
            }
        },
        [&](const Entrada& e) -> bool {
            throw ea::HostError(
                "package " + std::to_string(e.id) + " (\"" + base::shownName(e.nombre) +
                "\") is reached again inside itself: the packages of the repository form a loop");
        });
}

void ModeloDeClases::CompletarNodos(Paquete* Root) {
    auto hostPaquete = Repositorio->GetPackageByID(Root->IdNodo);
    if (!hostPaquete) return;
    auto elementos = hostPaquete->Elements();
    if (!elementos) return;
    const auto& op = unidad().opcionesCompilador();
    // Names of the classes and enumerations of this package, for the repeated-name check.
    std::unordered_set<std::string> nombres;
    for (auto c : Root->Clases)
        nombres.insert(c->Nombre);
    for (auto c : Root->ClasesAsociativas)
        nombres.insert(c->Nombre);
    for (auto e : Root->Enums)
        nombres.insert(e->Nombre);

    for (std::int32_t i = 0; i < elementos->Count(); ++i) {
        procesarEntrada();
        if (abortar) return;
        auto el = com::queryInterface<ea::IDualElement>(elementos->GetAt(i));
        if (!el) continue;
        const std::string tipo = el->Type();
        const bool anidado = el->ParentID() != 0;
        // A Class is accepted when top-level, or when nested with elementos_internos_Clase on.
        // Otherwise the element is ignored if its type is listed or it is nested with the option
        // off; anything else is warned about when elementos_Desconocidos is on, and skipped
        // silently otherwise. A nested Note is ignored either way.
        if (!(tipo == "Class" && (!anidado || op.elementos_internos_Clase))) {
            if (esIgnoradoPorTipo(tipo) || (anidado && !op.elementos_internos_Clase)) {
                ObjetosIgnorados.push_back(ObjetoIgnorado::crear(el->ElementID()));
            } else if (op.elementos_Desconocidos) {
                levantarMensaje(diag::elementoDesconocido(el->Name(), Root), Root);
            }
            continue;
        }

        const std::string nombre = el->Name();
        const std::int32_t id = el->ElementID();
        // A repeated name is only reported; the element is still added.
        if (!nombres.insert(nombre).second) levantarMensaje(diag::claseNombreRepetido(nombre, id), Root);
        const std::string estereotipo = el->Stereotype();
        // The enumeration stereotype wins over subtype 17, which the next branch builds
        // association classes from; such an enumeration is reported instead.
        if (estereotipo == op.Estereotipo_Enum) {
            Enumerador* en = Root->AgregarEnumerador(nombre, id);
            if (el->Subtype() == 17) levantarMensaje(diag::enumeradorAsociativo(nombre, en), Root);
            // Unlike classes, which go through enteroDe, an enumeration's Abstract is compared as
            // text.
            if (el->Abstract() == "1") levantarMensaje(diag::enumeradorAbstracto(nombre, en), Root);
            AgregarValores(en, *el);
            reportarErrores(en->Errores, en->erroresPendientes, Root);
        } else if (el->Subtype() == 17) {
            // An Abstract text that is not a number leaves the association class concrete, as for a class.
            ClaseAsociativa* ca = Root->AgregarClaseAsociativa(enteroDe(el->Abstract()), id, nombre);
            AgregarPropiedadesBasicas(ca, *el);
            reportarErrores(ca->Errores, ca->erroresPendientes, Root);
        } else {
            Clase* c = Root->AgregarClase(enteroDe(el->Abstract()), id, nombre);
            AgregarPropiedadesBasicas(c, *el);
            // Only plain classes are warned about for an unknown stereotype.
            if (!estereotipo.empty() && op.estereotipos_Desconocidos)
                levantarMensaje(diag::estereotipoDesconocidoElemento(estereotipo, nombre, id), c);
            // Unlike the enumeration and association-class branches, this passes the class itself
            // rather than the package.
            reportarErrores(c->Errores, c->erroresPendientes, c);
        }
    }
}

void ModeloDeClases::AgregarPropiedadesBasicas(Clase* clase, ea::IDualElement& Elemento) {
    auto atributos = Elemento.Attributes();
    if (!atributos) return;
    for (std::int32_t i = 0; i < atributos->Count(); ++i) {
        auto a = com::queryInterface<ea::IDualAttribute>(atributos->GetAt(i));
        if (!a) continue;
        clase->AgregarPropiedadBasica(a->Name(), a->Type());
    }
}

void ModeloDeClases::AgregarValores(Enumerador* Enum, ea::IDualElement& Elemento) {
    auto atributos = Elemento.Attributes();
    if (!atributos) return;
    for (std::int32_t i = 0; i < atributos->Count(); ++i) {
        auto a = com::queryInterface<ea::IDualAttribute>(atributos->GetAt(i));
        if (!a) continue;
        const std::string nombre = a->Name();
        // A typed value is reported but still added as a value.
        if (!a->Type().empty()) {
            auto e = diag::terminoErroneo(nombre, Enum);
            Enum->Errores.push_back(e.get());
            Enum->erroresPendientes.push_back(std::move(e));
        }
        Enum->AgregarValor(nombre);
    }
}

// ---- Pass 2: the associations of association classes ------------------------------------------------------

void ModeloDeClases::RecorrerClasesAsociaciones(Paquete* Root) {
    for (std::size_t i = 0; i < Root->ClasesAsociativas.size(); ++i) {
        procesarEntrada();
        if (abortar) return;
        ClaseAsociativa* ca = Root->ClasesAsociativas[i];
        ea::ConnectorPtr conector;
        try {
            auto el = Repositorio->GetElementByID(ca->IdNodo);
            if (!el) continue;
            // The host keeps the association's ConnectorID in the class's fourth misc field.
            conector = Repositorio->GetConnectorByID(enteroDe(el->MiscData(3)));
        } catch (const ea::HostError&) {
            continue; // no association linked (or it is gone): the class stays unbound
        }
        if (!conector) continue;
        // Connectors touching an element ignored in pass 1 are skipped.
        if (buscarObjetoIgnorado(conector->ClientID()) || buscarObjetoIgnorado(conector->SupplierID()))
            continue;
        // A null result (connector already registered, an end outside the model, or an enumeration
        // end) leaves the class unbound.
        Asociacion* r = Root->AgregarAsociacion(leerArgumentos(*conector));
        if (r) {
            // The binding is recorded both ways. creadacomoAsociativa keeps Herencia::Crear from
            // converting this class again through its parent.
            r->esclaseAsociativa = true;
            ca->creadacomoAsociativa = true;
            r->miclaseAsociativa.push_back(ca);
            ca->HerenciaAsociacion = r;
        }
    }
    for (std::size_t i = 0; i < Root->Hijos.size(); ++i) {
        if (abortar) return;
        RecorrerClasesAsociaciones(Root->Hijos[i]);
    }
}

// ---- Pass 3: associations, generalizations, other connectors
// -----------------------------------------------

void ModeloDeClases::pasoGeneralizacion(ea::IDualConnector& conector, std::int32_t idClase, bool& reiniciar) {
    // Each generalization shows up in the connectors of both its ends. It is created only when
    // scanned from the child, and the outside-model warning fires on whichever side exists. With
    // the child outside the model, only the parent's scan sees it, giving one warning.
    const std::int32_t cliente = conector.ClientID();
    const std::int32_t proveedor = conector.SupplierID();
    Clase* hijo = buscarClase(cliente);
    Clase* padre = buscarClase(proveedor);
    auto fuera = [&] {
        levantarMensaje(diag::relacionFueraHerencia(conector.Name(), PaqueteRaiz), PaqueteRaiz, cliente,
                        proveedor);
    };
    if (idClase == proveedor && (!hijo || !padre)) fuera();
    if (idClase == cliente) {
        if (hijo && padre) {
            // Crear returns null for a connector id already met or a child with no package or
            // model.
            if (auto h = Herencia::Crear(conector.ConnectorID(), hijo, padre)) {
                const bool cambio = h->cambioClase;
                herencias.push_back(std::move(h));
                // A conversion has replaced the child record in the package's Clases list, so the
                // caller restarts its scan.
                if (cambio) reiniciar = true;
            }
        } else {
            fuera();
        }
    }
}

void ModeloDeClases::RecorrerAsociaciones(Paquete* Root) {
    const auto& op = unidad().opcionesCompilador();
    // Classes whose connectors were all read in this scan of the package. After a conversion the scan starts
    // over; these are not read again, which would only repeat what is not recorded by connector id
    // (attributes typed by an enumeration, warnings about relations outside the model).
    std::unordered_set<std::int32_t> leidas;
    for (std::size_t i = 0; i < Root->Clases.size(); ++i) {
        procesarEntrada();
        if (abortar) return;
        // The id is copied because a conversion can free the record this loop reads.
        const std::int32_t idClase = Root->Clases[i]->IdNodo;
        if (leidas.count(idClase)) continue;
        ea::CollectionPtr conectores;
        // A host failure leaves the class with no connectors; it is still marked read.
        try {
            auto el = Repositorio->GetElementByID(idClase);
            if (el) conectores = el->Connectors();
        } catch (const ea::HostError&) {
            conectores.reset();
        }
        bool reiniciar = false;
        for (std::int32_t j = 0; conectores && j < conectores->Count(); ++j) {
            procesarEntrada();
            if (abortar) return;
            auto conector = com::queryInterface<ea::IDualConnector>(conectores->GetAt(j));
            if (!conector) continue;
            const std::int32_t cliente = conector->ClientID();
            const std::int32_t proveedor = conector->SupplierID();
            if (buscarObjetoIgnorado(cliente) || buscarObjetoIgnorado(proveedor)) continue;
            const std::string tipo = conector->Type();
            if (tipo == "Generalization") {
                pasoGeneralizacion(*conector, idClase, reiniciar);
            } else if (tipo == "Association" || tipo == "Aggregation") {
                auto args = leerArgumentos(*conector);
                const std::string estereotipo = conector->Stereotype();
                // The stereotype warning is raised only when the connector id is not yet
                // registered. A connector A–B scanned from A warns and registers; scanned again
                // from B it finds the record and stays quiet.
                if (!estereotipo.empty() && !buscarAsociacion(args.connectorId) &&
                    op.estereotipos_Desconocidos)
                    levantarMensaje(diag::estereotipoDesconocido(estereotipo, args.name, Root), Root);
                // A connector bound in pass 2 is already registered and comes back null, so the
                // esclaseAsociativa set there is kept.
                if (Asociacion* r = Root->AgregarAsociacion(args)) r->esclaseAsociativa = false;
            } else {
                const std::int32_t id = conector->ConnectorID();
                if (buscarAsociacion(id)) continue;
                // A marker holding only the id registers the connector, so the warning is raised
                // once even though both ends scan it.
                auto marcador = std::make_unique<Asociacion>();
                marcador->Id_Conector = id;
                Asociaciones.push_back(std::move(marcador));
                levantarMensaje(diag::relacionDesconocida(nombreElementoHost(cliente),
                                                          nombreElementoHost(proveedor), PaqueteRaiz),
                                PaqueteRaiz);
            }
        }
        leidas.insert(idClase);
        // Unsigned wrap-around: SIZE_MAX plus one is 0.
        if (reiniciar) i = static_cast<std::size_t>(-1); // ++i brings it back to the first class
    }
    for (std::size_t i = 0; i < Root->Hijos.size(); ++i) {
        if (abortar) return;
        RecorrerAsociaciones(Root->Hijos[i]);
    }
}

// ---- Pass 4: cyclic generalizations
// ------------------------------------------------------------------------

void ModeloDeClases::RecorrerHerencias() {
    // Ids are kept as text because verificarHerencias fills them that way.
    std::unordered_set<std::string> enCiclo;
    for (std::size_t i = 0; i < Clases.size(); ++i) {
        Clase* c = Clases[i].get();
        // Classes already listed in a reported cycle are skipped, so each cycle is reported once
        // rather than once per member.
        if (enCiclo.count(std::to_string(c->IdNodo))) continue;
        std::vector<std::string> ids, nombres;
        // A true result skips the class; otherwise the ids and names it filled are reported.
        if (c->verificarHerencias(c->Nombre, ids, nombres)) continue;
        procesarEntrada();
        if (abortar) return;
        levantarMensaje(diag::herenciaCiclica(nombres, c), c->PaquetePadre);
        enCiclo.insert(ids.begin(), ids.end());
    }
}

} // namespace orvex::model
