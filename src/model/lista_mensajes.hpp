#pragma once
// The model's message list: every diagnostic and execution step reported, numbered in the order reported.
// Diagnostics are kept as they were made; execution steps, by far the most numerous (one per committed
// action), are kept as compact step records in blocks, with the place they were reported at kept once for
// a run of steps reported there. A step is read as a diagnostic record (its TError fields) only when a
// caller asks for its number; that record is then kept with the list.
#include "model/diagnostic.hpp"
#include "space/paso_ejecucion.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvex::model {

class Nodo;

class ListaMensajes {
public:
    ListaMensajes();
    ~ListaMensajes();
    ListaMensajes(const ListaMensajes&) = delete;
    ListaMensajes& operator=(const ListaMensajes&) = delete;

    std::size_t size() const { return total_; }
    bool empty() const { return total_ == 0; }
    // The message with the number given (below size()): a diagnostic as it is kept, or a step read as a
    // record. The pointer stays valid until clear().
    TError* operator[](std::size_t numero) const;
    // The same, checked (std::out_of_range past the end).
    TError* at(std::size_t numero) const;
    TError* back() const { return (*this)[total_ - 1]; }

    void push_back(std::unique_ptr<TError> diagnostico);
    // Keeps a step reported at ubicacion, whose location text is ruta (owned by the model).
    void agregarPaso(const space::PasoEjecucion& paso, Nodo* ubicacion, const std::string* ruta);
    void clear();

    // The diagnostics alone (no execution step), in the order reported.
    const std::vector<std::unique_ptr<TError>>& diagnosticos() const { return diagnosticos_; }
    // The texts the steps keep of their own (where a step being reported keeps them).
    space::TextosPasos& textosPasos() { return textos_; }

    class const_iterator {
    public:
        using value_type = TError*;
        using difference_type = std::ptrdiff_t;
        const_iterator(const ListaMensajes* lista, std::size_t numero) : lista_(lista), numero_(numero) {}
        TError* operator*() const { return (*lista_)[numero_]; }
        const_iterator& operator++() {
            ++numero_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return numero_ == o.numero_; }
        bool operator!=(const const_iterator& o) const { return numero_ != o.numero_; }

    private:
        const ListaMensajes* lista_;
        std::size_t numero_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, total_}; }

private:
    // Consecutive messages of one form: diagnostics, or steps reported at one place.
    struct Tramo {
        std::size_t primero; // the number of its first message
        std::size_t desde;   // its first message's place among the diagnostics or the steps
        bool pasos;
        Nodo* ubicacion;
        const std::string* ruta;
    };
    static constexpr std::size_t kPasosPorBloque = 2048;

    const Tramo& tramoDe(std::size_t numero) const;
    const space::PasoEjecucion& paso(std::size_t i) const {
        return bloques_[i / kPasosPorBloque][i % kPasosPorBloque];
    }

    std::size_t total_ = 0;
    std::vector<Tramo> tramos_;
    std::vector<std::unique_ptr<TError>> diagnosticos_;
    std::vector<std::unique_ptr<space::PasoEjecucion[]>> bloques_;
    std::size_t pasos_ = 0;
    space::TextosPasos textos_;
    // Steps already read as records, by number.
    mutable std::unordered_map<std::size_t, std::unique_ptr<TError>> leidos_;
};

} // namespace orvex::model
