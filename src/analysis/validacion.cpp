/*
 * Lists the repository items of a model or of an object space whose notes are empty. Each row
 * records the item's name, its kind, its location path and the repository object. The rigour
 * levels add up through >= tests. For a model: low checks packages and the root package's
 * diagrams, medium adds classes, enumerators and associations, and high adds attributes. For a
 * space: low checks the diagrams of its snapshots, sessions and root package, high its links, and
 * medium its objects, with links listed before objects. An empty list marks the model or space as
 * validated at that rigour.
 */
#include "analysis/validacion.hpp"

#include "messages/tmensaje.hpp"
#include "model/modelo.hpp"
#include "space/espacio_objetos.hpp"

namespace orvex::analysis {

namespace {

using messages::TMensaje;

// Builds one row and appends it. The string arguments are moved into it.
void agregar(ListaFaltantes& lista, std::string elemento, std::string tipo, std::string ubicacion,
             ea::DispatchPtr objeto) {
    auto m = std::make_unique<tmensajefaltanota>();
    m->elemento = std::move(elemento);
    m->tipo = std::move(tipo);
    m->ubicacion = std::move(ubicacion);
    m->objeto = std::move(objeto);
    lista.push_back(std::move(m));
}

std::string ruta(const model::Nodo* nodo) {
    // A null node gives an empty path.
    return nodo ? nodo->ArmarRuta(true, nullptr) : std::string();
}

template <class Registro>
void registrarResultado(Registro& validado, const ListaFaltantes& lista, std::int32_t rigurosidad) {
    if (lista.empty()) {
        validado.Validado = true;
        validado.rigurosidadValidacion = rigurosidad;
    } else {
        validado.Validado = false;
    }
}

// A diagram of a space, listed when its notes are empty.
void comprobarDiagrama(ListaFaltantes& lista, ea::IDualDiagram& diagrama, const std::string& ubicacion,
                       const ea::DiagramPtr& objeto) {
    if (diagrama.Notes().empty())
        agregar(lista, diagrama.Name(), TMensaje::NombreDiagrama(), ubicacion, objeto);
}

} // namespace

ListaFaltantes comprobarDocumentacion(ea::IDualRepository& repo, model::ModeloDeClases& modelo,
                                      std::int32_t rigurosidad) {
    ListaFaltantes lista;
    // With no root package, idRaiz is 0.
    const std::int32_t idRaiz = modelo.PaqueteRaiz ? modelo.PaqueteRaiz->IdNodo : 0;
    if (rigurosidad >= RgBaja) {
        for (const auto& paquete : modelo.Paquetes) {
            ea::PackagePtr p = repo.GetPackageByID(paquete->IdNodo);
            if (!p->Notes().empty()) continue;
            agregar(lista, p->Name(), TMensaje::NombrePAquete(),
                    p->PackageID() == idRaiz ? "-" : ruta(paquete->PaquetePadre), p);
        }
        if (modelo.PaqueteRaiz) {
            ea::PackagePtr raiz = repo.GetPackageByID(idRaiz);
            // Only diagrams of the root package are checked at this level.
            ea::CollectionPtr diagramas = raiz->Diagrams();
            for (std::int32_t i = 0; i < diagramas->Count(); ++i) {
                auto d = com::queryInterface<ea::IDualDiagram>(diagramas->GetAt(i));
                if (d && d->Notes().empty())
                    agregar(lista, d->Name(), TMensaje::NombreDiagrama(), ruta(modelo.PaqueteRaiz), d);
            }
        }
    }
    if (rigurosidad >= Rgmedia) {
        for (const auto& clase : modelo.Clases) {
            ea::ElementPtr e = repo.GetElementByID(clase->IdNodo);
            if (e->Notes().empty())
                agregar(lista, e->Name(), TMensaje::NombreClase(), ruta(clase->PaquetePadre), e);
        }
        for (const auto& enumerador : modelo.Enumeradores) {
            ea::ElementPtr e = repo.GetElementByID(enumerador->IdNodo);
            if (e->Notes().empty())
                agregar(lista, e->Name(), TMensaje::NombreEnumerador(), ruta(enumerador->PaquetePadre), e);
        }
        for (const auto& asociacion : modelo.Asociaciones) {
            ea::ConnectorPtr c = repo.GetConnectorByID(asociacion->Id_Conector);
            if (!c->Notes().empty()) continue;
            const model::Clase* origen = asociacion->Origen ? asociacion->Origen->clase : nullptr;
            // An association's location is its origin class's path. The row's object is the
            // element at the connector's client end, not the connector.
            agregar(lista, c->Name(), TMensaje::NombreAsociacion(), ruta(origen),
                    repo.GetElementByID(c->ClientID()));
        }
    }
    if (rigurosidad >= Rgalta) {
        for (const auto& clase : modelo.Clases) {
            ea::ElementPtr e = repo.GetElementByID(clase->IdNodo);
            ea::CollectionPtr atributos = e->Attributes();
            for (std::int32_t i = 0; i < atributos->Count(); ++i) {
                auto a = com::queryInterface<ea::IDualAttribute>(atributos->GetAt(i));
                if (a && a->Notes().empty())
                    agregar(lista, a->Name(), TMensaje::NombreAtributo(), ruta(clase.get()), a);
            }
        }
    }
    registrarResultado(modelo, lista, rigurosidad);
    return lista;
}

ListaFaltantes comprobarDocumentacion(ea::IDualRepository& repo, space::EspacioObjetos& espacio,
                                      std::int32_t rigurosidad) {
    ListaFaltantes lista;
    // Every row for a space shares the space's root package path.
    const std::string ubicacion = ruta(espacio.PaqueteRaiz.get());
    if (rigurosidad >= RgBaja) {
        for (const auto& foto : espacio.historialfotos) {
            ea::DiagramPtr d = repo.GetDiagramByID(foto->iddiagrama);
            comprobarDiagrama(lista, *d, ubicacion, d);
        }
        for (const auto& sesion : espacio.historialsesiones) {
            // A session with diagram id 0 has no diagram and is skipped.
            if (sesion->iddiagrama == 0) continue;
            ea::DiagramPtr d = repo.GetDiagramByID(sesion->iddiagrama);
            comprobarDiagrama(lista, *d, ubicacion, d);
        }
        if (espacio.PaqueteRaiz) {
            ea::PackagePtr paquete = repo.GetPackageByID(espacio.PaqueteRaiz->IdNodo);
            ea::CollectionPtr diagramas = paquete->Diagrams();
            for (std::int32_t i = 0; i < diagramas->Count(); ++i) {
                // The collection is refreshed before each read. The loop stops if the collection
                // has shrunk to i or fewer items.
                diagramas->Refresh();
                if (i >= diagramas->Count()) break;
                auto d = com::queryInterface<ea::IDualDiagram>(diagramas->GetAt(i));
                if (!d) continue;
                // An open diagram may hold edits the repository has not seen yet: save it, read it again.
                d->Update();
                repo.SaveDiagram(d->DiagramID());
                // The diagram is read again by id after saving, and that copy is the one checked.
                ea::DiagramPtr guardado = repo.GetDiagramByID(d->DiagramID());
                comprobarDiagrama(lista, *guardado, ubicacion, guardado);
            }
        }
    }
    if (rigurosidad >= Rgalta) {
        for (const auto& enlace : espacio.asociaciones) {
            ea::ConnectorPtr c = repo.GetConnectorByID(enlace->IdEA);
            // A link row points at the element at its connector's client end.
            if (c->Notes().empty())
                agregar(lista, c->Name(), TMensaje::NombreEnlace(), ubicacion,
                        repo.GetElementByID(c->ClientID()));
        }
    }
    // Objects are checked after links, so in a space's list they come last.
    if (rigurosidad >= Rgmedia) {
        for (const auto& objeto : espacio.Objetos) {
            ea::ElementPtr e = repo.GetElementByID(objeto->IdEA);
            if (e->Notes().empty()) agregar(lista, e->Name(), TMensaje::NombreObjeto(), ubicacion, e);
        }
    }
    registrarResultado(espacio, lista, rigurosidad);
    return lista;
}

} // namespace orvex::analysis
