/*
 * Diagnoses one object of the space and turns each finding into text and solution options.
 * Diagnosticar walks the object's associations and attribute values and returns Problema rows.
 * DescripcionProblema and Soluciones each take one row plus the object. DescripcionSolucion then
 * takes one of the resulting TOpcion values. Link counts come from NumeroConexiones. Bounds come
 * from the far end's multiplicity, chosen by ExtremosDe from the row's role, and an unbounded
 * maximum is carried as -1.
 */
#include "analysis/diagnostico.hpp"

#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"

namespace orvex::analysis {

using messages::TMensaje;

namespace {

// A null class gives an empty name, so the object texts still build.
std::string nombreClase(const model::Clase* clase) {
    return clase != nullptr ? clase->Nombre : "";
}

// Gives 0 when there is no end or the end has no multiplicity.
std::int32_t minimo(const model::TerminoAsociacion* extremo) {
    return extremo != nullptr && extremo->Multi ? extremo->Multi->Min : 0;
}

// Gives -1 for an unbounded maximum, and 0 when there is no end or no multiplicity.
std::int32_t maximo(const model::TerminoAsociacion* extremo) {
    if (extremo == nullptr || !extremo->Multi) return 0;
    return extremo->Multi->EsMaxInfinito ? -1 : extremo->Multi->Max;
}

// Example: texto "A" and nombre "B" give "A (B)".
std::string conAsociacion(const std::string& texto, const std::string& nombre) {
    return texto + " (" + nombre + ")";
}

} // namespace

std::string ObjetoEnDiagnostico(const space::TObjeto& objeto) {
    // These two forms differ only in where the space sits around the colon.
    return objeto.Nombre + " :" + nombreClase(objeto.MiClase);
}

std::string ObjetoEnResolucion(const space::TObjeto& objeto) {
    return objeto.Nombre + ": " + nombreClase(objeto.MiClase);
}

Extremos ExtremosDe(const model::Asociacion& asociacion, const std::string& rol) {
    // Without both ends, both pointers are null.
    if (!asociacion.tieneTerminos()) return {};
    // When the origin's role is rol, the origin is the far end. In every other case the
    // destination is the far end, including when neither role matches.
    if (asociacion.Origen->Rol == rol) return {asociacion.Destino.get(), asociacion.Origen.get()};
    return {asociacion.Origen.get(), asociacion.Destino.get()};
}

const model::Clase* ClaseLejana(const model::Asociacion& asociacion, const space::TObjeto& objeto) {
    // Gives null without ends. When Buscaridclaseorigen accepts the object's class, the far class
    // is the destination's.
    if (!asociacion.tieneTerminos()) return nullptr;
    if (model::Asociacion::Buscaridclaseorigen(asociacion.Origen->clase, objeto.MiClase))
        return asociacion.Destino->clase;
    return asociacion.Origen->clase;
}

std::vector<Problema> Diagnosticar(const space::TObjeto& objeto) {
    std::vector<Problema> problemas;
    // A deleted object yields an empty list.
    if (objeto.Estado == space::ObjetoEliminado) return problemas;
    for (model::Asociacion* asociacion : objeto.ObtenerRelaciones()) {
        // Null associations and associations without both ends give no rows.
        if (asociacion == nullptr || !asociacion->tieneTerminos()) continue;
        // Each association is checked under its origin role and then its destination role. Each
        // check yields at most one row.
        for (const std::string& rol : {asociacion->Origen->Rol, asociacion->Destino->Rol}) {
            const space::TestadoMultiplicidad veredicto = objeto.ComprobarMultiplicidad(rol, asociacion);
            // A surplus gets icon 1 and a shortage icon 0. Any other verdict adds nothing.
            if (veredicto == space::SOBRECOMPLETO)
                problemas.push_back({TipoProblema::EnlaceSobrante,
                                     1,
                                     conAsociacion(messages::resourceString(
                                                       messages::Recurso::TresolverProblema_EnlaceSobrante),
                                                   asociacion->Nombre),
                                     {asociacion, rol},
                                     nullptr});
            if (veredicto == space::INCOMPLETO)
                problemas.push_back({TipoProblema::EnlaceFaltante,
                                     0,
                                     conAsociacion(messages::resourceString(
                                                       messages::Recurso::TresolverProblema_EnlaceFaltante),
                                                   asociacion->Nombre),
                                     {asociacion, rol},
                                     nullptr});
        }
    }
    for (const auto& slot : objeto.Propiedades) {
        // Only the first value that fails ComprobarPropiedad makes a row, with icon 2, and
        // propiedad points at that slot.
        if (objeto.ComprobarPropiedad(slot.get())) continue;
        // A slot without a property gives an empty attribute name.
        const std::string atributo = slot->miPropiedad != nullptr ? slot->miPropiedad->Nombre : "";
        problemas.push_back({TipoProblema::AtributoInconsistente,
                             2,
                             conAsociacion(TMensaje::InconsistenciaAtributoInconsistente(), atributo),
                             {},
                             slot.get()});
        break; // one row stands for every inconsistent attribute
    }
    return problemas;
}

std::string DescripcionProblema(const Problema& problema, const space::TObjeto& objeto) {
    if (problema.tipo == TipoProblema::AtributoInconsistente)
        return TMensaje::ProblemaAtributoInconsistente(objeto.Nombre);
    const model::Asociacion* a = problema.pack.relacion;
    // A link row with no association, or one lacking ends, gets an empty text.
    if (a == nullptr || !a->tieneTerminos()) return "";
    const std::string& rol = problema.pack.rol;
    const model::TerminoAsociacion* extremo = ExtremosDe(*a, rol).lejano;
    const std::int32_t cuenta = objeto.NumeroConexiones(a, rol);
    const std::int32_t min = minimo(extremo);
    const std::int32_t max = maximo(extremo);
    // The amount to change is cuenta - max for a surplus. Example: max 2 and count 5 give 3.
    if (problema.tipo == TipoProblema::EnlaceSobrante)
        return TMensaje::ProblemaEnlaceSobrante(ObjetoEnDiagnostico(objeto), cuenta, a->Nombre,
                                                nombreClase(a->Origen->clase), nombreClase(a->Destino->clase),
                                                a->Origen->Rol, a->Destino->Rol, min, max, cuenta - max, rol);
    // For a shortage the amount is min - cuenta. Example: min 2 and count 0 give 2.
    return TMensaje::ProblemaEnlaceFaltante(ObjetoEnDiagnostico(objeto), cuenta, a->Nombre,
                                            nombreClase(a->Origen->clase), nombreClase(a->Destino->clase),
                                            a->Origen->Rol, a->Destino->Rol, min, max, min - cuenta, rol);
}

std::vector<TOpcion> Soluciones(const Problema& problema, const space::TObjeto& objeto,
                                const space::Tactividad* actividad) {
    std::vector<TOpcion> opciones;
    // An attribute problem offers Modify first, then Delete Object.
    if (problema.tipo == TipoProblema::AtributoInconsistente) {
        opciones.push_back({ModificarAtributo, nullptr, 0, "", "", TMensaje::ModificarAtributo()});
        opciones.push_back({eliminarObjeto, nullptr, 0, TMensaje::InconsistenciaAtributoInconsistente(), "",
                            TMensaje::eliminarObjeto()});
    } else if (problema.pack.relacion != nullptr && problema.pack.relacion->tieneTerminos()) {
        model::Asociacion* a = problema.pack.relacion;
        const std::string& rol = problema.pack.rol;
        const model::TerminoAsociacion* extremo = ExtremosDe(*a, rol).lejano;
        const std::int32_t cuenta = objeto.NumeroConexiones(a, rol);
        // A surplus offers only link removal, bounded by cuenta - maximo. A shortage offers link
        // creation for minimo - cuenta links, then Delete Object.
        if (problema.tipo == TipoProblema::EnlaceSobrante) {
            opciones.push_back({eliminarenlace, a, cuenta - maximo(extremo),
                                TMensaje::InconsistenciaEnlaceSobrante(), rol, TMensaje::EliminarEnlace()});
        } else {
            opciones.push_back({crearEnlace, a, minimo(extremo) - cuenta, "", rol, TMensaje::CrearEnlace()});
            opciones.push_back({eliminarObjeto, a, 0, TMensaje::InconsistenciaEnlacefaltante(), "",
                                TMensaje::eliminarObjeto()});
        }
    }
    // Undo goes last, and only when the activity's last action touched the object. A link row with
    // no association can still get it.
    if (actividad != nullptr && actividad->Ultima != nullptr &&
        actividad->Ultima->estaobjetoAfectado(&objeto))
        opciones.push_back({deshacer, nullptr, 0, "", "", TMensaje::DeshacerUltima()});
    return opciones;
}

std::string DescripcionSolucion(const TOpcion& opcion, const space::TObjeto& objeto) {
    // The far class comes from the object's class, not from the option's role.
    const model::Clase* lejana = opcion.Relacion != nullptr ? ClaseLejana(*opcion.Relacion, objeto) : nullptr;
    const std::string asociacion = opcion.Relacion != nullptr ? opcion.Relacion->Nombre : "";
    switch (opcion.accion) {
    case eliminarenlace:
        return TMensaje::solucionEliminarEnlaceSobrante(opcion.MaximosCambios, asociacion, objeto.Nombre,
                                                        nombreClase(lejana));
    case eliminarObjeto:
        return TMensaje::solucionEliminarObjeto(objeto.Nombre);
    case crearEnlace:
        return TMensaje::SolucionCrearEnlaceFaltante(opcion.MaximosCambios, asociacion, objeto.Nombre,
                                                     nombreClase(lejana));
    case deshacer:
        return TMensaje::DeshacerUltima();
    case ModificarAtributo:
        // Attribute modification has no text to show.
        return "";
    }
    // Reached only for a value outside the enum.
    return "";
}

} // namespace orvex::analysis
