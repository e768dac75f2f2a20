// The sequence diagram of an execution session: one lifeline for the analyst and one for every object the
// session touched, one numbered message per committed action, and a note for each snapshot taken.
#include "addin/controller/orvex.hpp"
#include "dialogs/outputs/datos_diagrama.hpp"
#include "messages/resource_strings.hpp"
#include "model/modelo.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"

#include <cmath>
#include <stdexcept>

namespace orvex::addin {

using messages::Recurso;
using messages::resourceString;

namespace {

// Never returns null: an item that does not offer interface T throws HostError, so callers
// dereference the result without checking.
template <class T> std::shared_ptr<T> como(const ea::DispatchPtr& item) {
    auto r = com::queryInterface<T>(item);
    if (!r) throw ea::HostError("The host returned an item of an unexpected kind");
    return r;
}

std::string r(Recurso clave) {
    return resourceString(clave);
}

// The objects whose lifelines an action needs, in the order they are placed.
std::vector<space::TObjeto*> objetosDe(space::TAccion* a) {
    using namespace space;
    // A link needs its destination first, then its origin. A null link gives no objects.
    auto deEnlace = [](TinstanciaRelacion* l) {
        return l ? std::vector<TObjeto*>{l->Destino, l->Origen} : std::vector<TObjeto*>{};
    };
    // Returns the instance followed by the destination and origin of its associative relation. A
    // null object still yields one null entry, which creardiagramaSecuencia skips.
    auto deInstancia = [](TObjeto* o) {
        std::vector<TObjeto*> r{o};
        if (o && o->RelacionAsociativa) {
            r.push_back(o->RelacionAsociativa->Destino);
            r.push_back(o->RelacionAsociativa->Origen);
        }
        return r;
    };
    // The first matching cast decides. An action of none of these kinds needs no lifelines.
    if (auto x = dynamic_cast<TcreacionEnlace*>(a)) return deEnlace(x->EnLace);
    if (auto x = dynamic_cast<TeliminacionEnlace*>(a)) return deEnlace(x->Enlace);
    if (auto x = dynamic_cast<TCreacionObjeto*>(a)) return {x->ObjetoCreado};
    if (auto x = dynamic_cast<TeliminarObjeto*>(a)) return {x->ObjetoEliminado};
    if (auto x = dynamic_cast<TModificacionPropiedad*>(a)) return {x->Objeto};
    if (auto x = dynamic_cast<TinstanciacionClaseAsociativa*>(a)) return deInstancia(x->Objeto);
    if (auto x = dynamic_cast<TeliminacionInstanciaAsociativa*>(a)) return deInstancia(x->Objeto);
    return {};
}

// Whether the association end played by the link's origin (or destination) object is navigable.
bool navegable(const space::TinstanciaRelacion& l, bool ladoOrigen) {
    const model::Asociacion* a = l.MiRelacion;
    // A link with no association, or an association missing either end, counts as not navigable.
    if (!a || !a->tieneTerminos()) return false;
    const bool enOrden = l.estaenorden();
    // When estaenorden is true, the link's origin side reads the association's Origen term. When
    // it is false the terms swap, so ladoOrigen true reads Destino.
    const model::TerminoAsociacion& t = (ladoOrigen == enOrden) ? *a->Origen : *a->Destino;
    return t.EsNavegable;
}

// A missing object gives an empty name and id 0, so a message with a missing end can still be
// built.
std::string nombreDe(const space::TObjeto* o) {
    return o ? o->Nombre : std::string();
}
std::int32_t idDe(const space::TObjeto* o) {
    return o ? o->IdEA : 0;
}

// Appends a, a comma, b and a closing parenthesis to the resource text. No opening parenthesis is
// added here.
std::string llamada(Recurso palabra, const std::string& a, const std::string& b) {
    return r(palabra) + a + "," + b + ")";
}

// What one action's message carries.
struct Mensaje {
    std::string nombre;
    // ElementID of the lifeline that receives the message; 0 when there is none.
    std::int32_t receptor = 0;
    std::string subtipo;         // empty: not set
    std::string herenciaVirtual; // empty: not set
    bool conDiagrama = true;     // DiagramID set
    bool conEnlace = true;       // a diagram link
};

// Picks the message by action kind. An unknown kind returns the defaults: empty name, receptor 0,
// with diagram id and link.
Mensaje mensajeDe(space::TAccion* a) {
    using namespace space;
    Mensaje m;
    if (auto x = dynamic_cast<TcreacionEnlace*>(a)) {
        const TinstanciaRelacion& l = *x->EnLace;
        // If the origin end is navigable, the destination receives a vincular call naming the
        // origin and its role. Otherwise the origin receives one naming the destination and its
        // role.
        if (navegable(l, true)) {
            m.receptor = idDe(l.Destino);
            m.nombre = llamada(Recurso::Secuencia_vincular, nombreDe(l.Origen), l.Rolorigen);
        } else {
            m.receptor = idDe(l.Origen);
            m.nombre = llamada(Recurso::Secuencia_vincular, nombreDe(l.Destino), l.roldestino);
        }
        m.herenciaVirtual = "True";
        return m;
    }
    if (auto x = dynamic_cast<TeliminacionEnlace*>(a)) {
        const TinstanciaRelacion& l = *x->Enlace;
        const auto* causa = dynamic_cast<const TeliminarObjeto*>(a->Causa);
        // True when this unlink was caused by deleting the link's own origin object, compared by
        // IdNodo.
        const bool porOrigen =
            causa && causa->ObjetoEliminado && l.Origen && causa->ObjetoEliminado->IdNodo == l.Origen->IdNodo;
        const bool origen = navegable(l, true);
        const bool destino = navegable(l, false);
        if (origen) {
            m.receptor = idDe(l.Destino);
            m.nombre = llamada(Recurso::Secuencia_desvincular, nombreDe(l.Origen), l.Rolorigen);
        }
        // With neither end navigable the message reads as the link was made: to the origin object.
        if ((destino && (!origen || porOrigen)) || (!origen && !destino)) {
            m.receptor = idDe(l.Origen);
            m.nombre = llamada(Recurso::Secuencia_desvincular, nombreDe(l.Destino), l.roldestino);
        }
        m.herenciaVirtual = "0";
        return m;
    }
    if (auto x = dynamic_cast<TCreacionObjeto*>(a)) {
        m.nombre = r(Recurso::Secuencia_crear);
        m.receptor = idDe(x->ObjetoCreado);
        m.subtipo = "New";
        return m;
    }
    if (auto x = dynamic_cast<TinstanciacionClaseAsociativa*>(a)) {
        // Names both end objects in parentheses. conDiagrama false leaves the connector without a
        // DiagramID.
        m.nombre = r(Recurso::Secuencia_crear) + "(" + nombreDe(x->Origen) + "," + nombreDe(x->Destino) + ")";
        m.receptor = idDe(x->Objeto);
        m.subtipo = "New";
        m.conDiagrama = false;
        return m;
    }
    if (auto x = dynamic_cast<TModificacionPropiedad*>(a)) {
        // Falls back to a resource text when the modified property or its definition is missing.
        const std::string atributo = x->Propiedad && x->Propiedad->miPropiedad
                                         ? x->Propiedad->miPropiedad->Nombre
                                         : r(Recurso::Secuencia_nombre);
        m.nombre = llamada(Recurso::Secuencia_modificar, atributo, x->ValorModificado);
        m.receptor = idDe(x->Objeto);
        // A property change gets a connector but no diagram link.
        m.conEnlace = false;
        return m;
    }
    // An object deletion and an association-class instance deletion read alike.
    TObjeto* eliminado = nullptr;
    if (auto x = dynamic_cast<TeliminarObjeto*>(a))
        eliminado = x->ObjetoEliminado;
    else if (auto y = dynamic_cast<TeliminacionInstanciaAsociativa*>(a))
        eliminado = y->Objeto;
    else
        return m;
    m.nombre = r(Recurso::Secuencia_eliminar);
    m.receptor = idDe(eliminado);
    m.subtipo = "Delete";
    m.herenciaVirtual = "0";
    return m;
}

std::int32_t redondearPar(double x) {
    // Under the default rounding mode, halves round to even: 42.5 gives 42 and 43.5 gives 44.
    return static_cast<std::int32_t>(std::nearbyint(x));
}

space::Tsesion& sesionDe(space::EspacioObjetos& espacio) {
    // Both callers dereference the session and the sequence package right after this, so a missing
    // one throws logic_error instead.
    if (!espacio.sesionactiva) throw std::logic_error("El espacio no tiene una sesión de ejecución");
    if (!espacio.PaqueteSecuencias) throw std::logic_error("El espacio no tiene paquete de secuencias");
    return *espacio.sesionactiva;
}

} // namespace

// Scans every box of the diagram and returns the last one showing element id. The result is null
// when none does.
ea::DiagramObjectPtr TOrvex::Representacionparafoto(std::int32_t id, ea::IDualDiagram& diagrama) {
    ea::DiagramObjectPtr encontrado;
    ea::CollectionPtr objetos = diagrama.DiagramObjects();
    for (std::int32_t i = 0; i < objetos->Count(); ++i)
        if (auto d = com::queryInterface<ea::IDualDiagramObject>(objetos->GetAt(i));
            d && d->ElementID() == id)
            encontrado = d;
    return encontrado;
}

void TOrvex::creardiagramaSecuencia(const std::string& nombre, const std::string& descripcion,
                                    space::EspacioObjetos* espacio) {
    // A missing space or repository returns quietly. A missing session or sequence package throws,
    // through sesionDe.
    if (!espacio || !connections_.IobjRepositorio) return;
    space::Tsesion& sesion = sesionDe(*espacio);
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    ea::PackagePtr paquete = repo.GetPackageByID(espacio->PaqueteSecuencias->IdNodo);

    auto diagrama = como<ea::IDualDiagram>(paquete->Diagrams()->AddNew(nombre, "Sequence"));
    diagrama->SetNotes(descripcion);
    diagrama->Update();
    paquete->Update();

    auto analista = como<ea::IDualElement>(paquete->Elements()->AddNew("", "Sequence"));
    // The analyst's lifeline is classified by the Analista record's id, or 0 when the space has
    // none.
    analista->SetClassfierID(espacio->Analista ? espacio->Analista->IdNodo : 0);
    analista->Update();
    // This element sends every message not caused by an object deletion, so its id is kept in the
    // session.
    sesion.idobjetoactor = analista->ElementID();

    ea::CollectionPtr objetos = diagrama->DiagramObjects();
    auto caja = como<ea::IDualDiagramObject>(objetos->AddNew("", ""));
    caja->SetElementID(sesion.idobjetoactor);
    // The analyst's box spans x 30 to 80. Only left and right are set here.
    caja->Setleft(30);
    caja->Setright(80);
    caja->Update();
    objetos->Refresh();
    diagrama->Update();
    // crearenlacessecuencia finds this diagram again through the session's iddiagrama.
    sesion.iddiagrama = diagrama->DiagramID();

    // Objects go to Representacion in action order, once for each action that names them. Null
    // entries are skipped.
    for (space::TAccion* accion : sesion.acciones)
        for (space::TObjeto* objeto : objetosDe(accion))
            if (objeto) Representacion(*objeto, *diagrama, true, true);

    // Messages are added only after every lifeline is on the diagram.
    crearenlacessecuencia(nombre, descripcion, espacio);
}

void TOrvex::crearenlacessecuencia(const std::string&, const std::string&, space::EspacioObjetos* espacio) {
    if (!espacio || !connections_.IobjRepositorio) return;
    space::Tsesion& sesion = sesionDe(*espacio);
    ea::IDualRepository& repo = *connections_.IobjRepositorio;
    ea::PackagePtr paquete = repo.GetPackageByID(espacio->PaqueteSecuencias->IdNodo);
    paquete->Update();
    ea::DiagramPtr diagrama = repo.GetDiagramByID(sesion.iddiagrama);

    // Sequence numbers come from espacio->contadorsecuencia. It rises by one per action and is not
    // reset here, so numbering carries on from earlier diagrams of the space.
    for (space::TAccion* accion : sesion.acciones) {
        const auto* causa = dynamic_cast<const space::TeliminarObjeto*>(accion->Causa);
        // When the action was caused by deleting an object, that object sends the message;
        // otherwise the analyst does.
        const std::int32_t emisor = causa ? idDe(causa->ObjetoEliminado) : sesion.idobjetoactor;
        const Mensaje m = mensajeDe(accion);

        auto conector = como<ea::IDualConnector>(paquete->Connectors()->AddNew("", "Sequence"));
        conector->SetClientID(emisor);
        conector->SetSupplierID(m.receptor);
        conector->SetName(m.nombre);
        if (!m.subtipo.empty()) conector->SetSubtype(m.subtipo);
        if (!m.herenciaVirtual.empty()) conector->SetVirtualInheritance(m.herenciaVirtual);
        if (m.conDiagrama) conector->SetDiagramID(diagrama->DiagramID());
        conector->SetSequenceNo(espacio->contadorsecuencia);
        conector->Update();

        if (m.conEnlace) {
            ea::CollectionPtr enlaces = diagrama->DiagramLinks();
            auto enlace = como<ea::IDualDiagramLink>(enlaces->AddNew("", ""));
            enlace->SetConnectorID(conector->ConnectorID());
            enlace->Update();
            enlaces->Refresh();
        }

        // A snapshot taken at this action gets a note quoting that diagram's name. The note sits
        // by sequence number: for s = 3, top -207 and bottom -237. It is placed 5 to 75 right of
        // the sender's lifeline centre; a lifeline at 30 to 80 has centre 55, giving 60 to 130.
        // With no box for the sender the centre is 0.
        if (accion->idDiagramaFoto != 0) {
            ea::DiagramPtr foto = repo.GetDiagramByID(accion->idDiagramaFoto);
            ea::CollectionPtr elementos = paquete->Elements();
            auto nota = como<ea::IDualElement>(elementos->AddNew("Note", "Note"));
            elementos->Refresh();
            nota->SetNotes(r(Recurso::Secuencia_Diagrama) + "\"" + foto->Name() + "\"");
            nota->Update();
            auto caja = como<ea::IDualDiagramObject>(diagrama->DiagramObjects()->AddNew("", ""));
            caja->SetElementID(nota->ElementID());
            const std::int32_t s = conector->SequenceNo();
            caja->Settop(-35 * s - 102);
            caja->Setbottom(-35 * s - 102 - 30);
            double centro = 0;
            if (ea::DiagramObjectPtr linea = Representacionparafoto(emisor, *diagrama))
                centro = (linea->left() + linea->right()) / 2.0;
            caja->Setleft(redondearPar(centro + 5));
            caja->Setright(redondearPar(centro + 75));
            caja->Update();
        }
        ++espacio->contadorsecuencia;
    }
    // Locked against editing; written at once, so that the lock does not depend on a later save.
    diagrama->SetIsLocked(true);
    diagrama->Update();
    repo.ReloadDiagram(diagrama->DiagramID());
}

// Returns false only when the confirmation dialog ends with neither Ok nor No. Ok returns true
// even if the data dialog is then cancelled and no diagram is made.
bool TOrvex::preguntarDiagramaSecuencia(space::EspacioObjetos& espacio) {
    dialogs::TconfirmarSecuencia confirmar(*this);
    switch (confirmar.ShowModal()) {
    case toolkit::ModalResult::Ok: {
        dialogs::TGenerarDiagramaSecuencia datos(*this);
        if (datos.ShowModal() == toolkit::ModalResult::Ok)
            creardiagramaSecuencia(datos.Nombre(), datos.descripcion(), &espacio);
        return true;
    }
    case toolkit::ModalResult::No:
        return true;
    default:
        return false;
    }
}

} // namespace orvex::addin
