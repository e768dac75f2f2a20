/*
 * Computes what the resolution dialogs offer for a link problem. EnlacesConRol lists the links a
 * surplus may drop. CandidatosEnlace picks objects for a shortage from the classes ClasesParaRol
 * gives, and it uses ExtremosDe to find which end is a composition. MarcaActividad counts an
 * activity's root actions, meaning actions with no Causa. Restaurar undoes the ones added after
 * the mark.
 */
#include "analysis/resolucion.hpp"

#include "analysis/diagnostico.hpp"
#include "model/modelo.hpp"

#include <algorithm>

namespace orvex::analysis {

std::vector<EnlaceSobrante> EnlacesConRol(const space::TObjeto& objeto, const model::Asociacion& asociacion,
                                          const std::string& rol) {
    std::vector<EnlaceSobrante> filas;
    for (space::TinstanciaRelacion* enlace : objeto.relaciones) {
        // Only links of this very association that are in the EnlaceCreado state count.
        if (enlace == nullptr || enlace->MiRelacion != &asociacion || enlace->estado != space::EnlaceCreado)
            continue;
        // The object at the other end must play rol. If a link matches both tests, the first one
        // wins and the origin is listed.
        if (enlace->Rolorigen == rol && enlace->Destino == &objeto && enlace->Origen != nullptr)
            filas.push_back({enlace->Origen, enlace});
        else if (enlace->roldestino == rol && enlace->Origen == &objeto && enlace->Destino != nullptr)
            filas.push_back({enlace->Destino, enlace});
    }
    return filas;
}

std::vector<model::Clase*> ClasesParaRol(const space::EspacioObjetos& espacio,
                                         const model::Asociacion& asociacion, const std::string& rol) {
    // A space with no model offers no classes.
    if (espacio.Modelo == nullptr) return {};
    return espacio.Modelo->BuscarClases(&asociacion, nullptr, rol);
}

std::vector<space::TObjeto*> CandidatosEnlace(space::EspacioObjetos& espacio, space::TObjeto& objeto,
                                              const model::Asociacion& asociacion, const std::string& rol) {
    std::vector<space::TObjeto*> candidatos;
    // With no ends, there are no candidates.
    if (!asociacion.tieneTerminos()) return candidatos;
    const Extremos extremos = ExtremosDe(asociacion, rol);
    const bool composicionLejana = extremos.lejano->EsComposicion;
    const bool composicionCercana = extremos.cercano->EsComposicion;
    for (model::Clase* clase : ClasesParaRol(espacio, asociacion, rol)) {
        for (space::TObjeto* candidato : espacio.BuscarObjetosPorClase(clase)) {
            if (candidato->Eseliminado) continue;
            // Objects already linked to objeto through this connector in this role are skipped.
            if (espacio.estanrelacionados(&objeto, candidato, asociacion.Id_Conector, rol) != nullptr)
                continue;
            // With no composition end, every remaining candidate is offered. Otherwise a candidate
            // is offered only when the containment check for a composition end returns false.
            bool ofrecer = !composicionLejana && !composicionCercana;
            // The candidate plays the far end: when that end is the whole, the object becomes its part.
            if (composicionLejana && !objeto.Comprobarautocontencion(candidato, &asociacion)) ofrecer = true;
            if (!ofrecer && composicionCercana && !candidato->Comprobarautocontencion(&objeto, &asociacion))
                ofrecer = true;
            // The first occurrence is kept, so an object returned for more than one class is
            // listed once.
            if (ofrecer && std::find(candidatos.begin(), candidatos.end(), candidato) == candidatos.end())
                candidatos.push_back(candidato);
        }
    }
    return candidatos;
}

std::size_t AccionesRaiz(const space::Tactividad& actividad) {
    // Null actions are not counted.
    return static_cast<std::size_t>(std::count_if(actividad.acciones.begin(), actividad.acciones.end(),
                                                  [](const auto& a) { return a && a->Causa == nullptr; }));
}

MarcaActividad::MarcaActividad(space::Tactividad* actividad)
    : actividad_(actividad), raices_(actividad != nullptr ? AccionesRaiz(*actividad) : 0) {}

std::size_t MarcaActividad::Agregadas() const {
    if (actividad_ == nullptr) return 0;
    const std::size_t ahora = AccionesRaiz(*actividad_);
    // The result never goes below 0. If there are fewer roots now than at the mark, it gives 0.
    return ahora > raices_ ? ahora - raices_ : 0;
}

void MarcaActividad::Restaurar() {
    // It undoes once per added root and stops early if Ultima becomes null. Example: 3 roots at
    // the mark and 5 now give two undos.
    for (std::size_t n = Agregadas(); n > 0 && actividad_->Ultima != nullptr; --n)
        actividad_->DeshacerUltimaAccion();
}

} // namespace orvex::analysis
