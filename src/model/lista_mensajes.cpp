/*
 * Numbers messages across two stores: diagnostics in a vector, and execution steps in fixed blocks
 * of 2048. A sorted list of runs (Tramo) maps each number to its store. A new run starts whenever
 * the form changes, and a step also starts one when its location or path differs from the last
 * run's.
 */
#include "model/lista_mensajes.hpp"

#include <algorithm>
#include <stdexcept>

namespace orvex::model {

ListaMensajes::ListaMensajes() = default;
ListaMensajes::~ListaMensajes() = default;

const ListaMensajes::Tramo& ListaMensajes::tramoDe(std::size_t numero) const {
    // Finds the last run whose first number is at or below numero. With runs starting at 0, 3 and
    // 10, numero 5 falls in the run at 3. Callers must pass a number below size().
    auto siguiente = std::upper_bound(tramos_.begin(), tramos_.end(), numero,
                                      [](std::size_t n, const Tramo& t) { return n < t.primero; });
    return *std::prev(siguiente);
}

TError* ListaMensajes::operator[](std::size_t numero) const {
    const Tramo& t = tramoDe(numero);
    const std::size_t i = t.desde + (numero - t.primero);
    if (!t.pasos) return diagnosticos_[i].get();
    auto& leido = leidos_[numero];
    // Built once on first read and cached by number, so the returned pointer stays valid until
    // clear().
    if (!leido) leido = std::make_unique<space::VistaPaso>(paso(i), textos_, t.ubicacion, t.ruta);
    return leido.get();
}

TError* ListaMensajes::at(std::size_t numero) const {
    if (numero >= total_) throw std::out_of_range("ListaMensajes::at");
    return (*this)[numero];
}

void ListaMensajes::push_back(std::unique_ptr<TError> diagnostico) {
    if (tramos_.empty() || tramos_.back().pasos)
        tramos_.push_back({total_, diagnosticos_.size(), false, nullptr, nullptr});
    diagnosticos_.push_back(std::move(diagnostico));
    ++total_;
}

void ListaMensajes::agregarPaso(const space::PasoEjecucion& paso, Nodo* ubicacion, const std::string* ruta) {
    if (tramos_.empty() || !tramos_.back().pasos || tramos_.back().ubicacion != ubicacion ||
        tramos_.back().ruta != ruta)
        tramos_.push_back({total_, pasos_, true, ubicacion, ruta});
    // A block is allocated each time the step count reaches a multiple of 2048; for example, step
    // 2048 opens the second block.
    if (pasos_ % kPasosPorBloque == 0)
        bloques_.push_back(std::make_unique<space::PasoEjecucion[]>(kPasosPorBloque));
    bloques_.back()[pasos_ % kPasosPorBloque] = paso;
    ++pasos_;
    ++total_;
}

void ListaMensajes::clear() {
    leidos_.clear();
    tramos_.clear();
    diagnosticos_.clear();
    bloques_.clear();
    textos_.clear();
    total_ = 0;
    pasos_ = 0;
}

} // namespace orvex::model
