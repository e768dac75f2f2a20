#pragma once
// The attribute values of an object. The values an object is created with sit in one block sized for its
// class; a value added later goes into a further block, so that no value ever moves (actions and dialogs
// keep pointers to them) and an object costs one allocation for all its values.
#include "model/records.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orvex::space {

// One attribute value of an object, kept as text.
class TInstanciaPropiedad {
public:
    std::string valor;
    model::Propiedad* miPropiedad = nullptr; // not owned
};

class ValoresObjeto {
    struct Tramo {
        std::unique_ptr<TInstanciaPropiedad[]> valores;
        std::uint32_t usados = 0;
        std::uint32_t capacidad = 0;
        std::unique_ptr<Tramo> siguiente;
    };

public:
    // A value's place, used like a pointer to it.
    class Ranura {
    public:
        explicit Ranura(TInstanciaPropiedad* valor) : valor_(valor) {}
        TInstanciaPropiedad* get() const { return valor_; }
        TInstanciaPropiedad* operator->() const { return valor_; }
        TInstanciaPropiedad& operator*() const { return *valor_; }
        explicit operator bool() const { return valor_ != nullptr; }

    private:
        TInstanciaPropiedad* valor_;
    };

    class const_iterator {
    public:
        using value_type = Ranura;
        using difference_type = std::ptrdiff_t;

        const_iterator() = default;
        const_iterator(const Tramo* tramo, std::uint32_t indice) : tramo_(tramo), indice_(indice) {
            saltar();
        }
        Ranura operator*() const { return Ranura(&tramo_->valores[indice_]); }
        const_iterator& operator++() {
            ++indice_;
            saltar();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator antes = *this;
            ++*this;
            return antes;
        }
        bool operator==(const const_iterator& otro) const {
            return tramo_ == otro.tramo_ && indice_ == otro.indice_;
        }

    private:
        // Moves past the end of a block to the start of the next one that holds a value (none at the end).
        void saltar() {
            while (tramo_ != nullptr && indice_ >= tramo_->usados) {
                tramo_ = tramo_->siguiente.get();
                indice_ = 0;
            }
        }
        const Tramo* tramo_ = nullptr;
        std::uint32_t indice_ = 0;
    };
    using iterator = const_iterator;

    ValoresObjeto() = default;
    ValoresObjeto(const ValoresObjeto&) = delete;
    ValoresObjeto& operator=(const ValoresObjeto&) = delete;

    // Room for n values in all; what does not fit in the room left is taken in one new block.
    void reserve(std::size_t n) {
        const Tramo* ultimo = ultimoTramo();
        if (n > size() + (ultimo->capacidad - ultimo->usados))
            nuevoTramo(static_cast<std::uint32_t>(n - size()));
    }
    // A new value at the end, empty and of no attribute.
    TInstanciaPropiedad& agregar() {
        Tramo* ultimo = ultimoTramo();
        if (ultimo->usados == ultimo->capacidad)
            ultimo = nuevoTramo(ultimo->capacidad == 0 ? 1 : ultimo->capacidad);
        ++tamano_;
        return ultimo->valores[ultimo->usados++];
    }
    void clear() {
        primero_ = Tramo{};
        tamano_ = 0;
    }

    std::size_t size() const { return tamano_; }
    bool empty() const { return tamano_ == 0; }
    Ranura operator[](std::size_t i) const {
        const Tramo* tramo = &primero_;
        while (i >= tramo->usados) {
            i -= tramo->usados;
            tramo = tramo->siguiente.get();
        }
        return Ranura(&tramo->valores[i]);
    }
    const_iterator begin() const { return empty() ? end() : const_iterator(&primero_, 0); }
    const_iterator end() const { return {}; }

private:
    // Values are added to the last block only.
    Tramo* ultimoTramo() {
        Tramo* tramo = &primero_;
        while (tramo->siguiente)
            tramo = tramo->siguiente.get();
        return tramo;
    }
    const Tramo* ultimoTramo() const { return const_cast<ValoresObjeto*>(this)->ultimoTramo(); }
    // Appends a block of the given room (the first block takes it when it has none yet).
    Tramo* nuevoTramo(std::uint32_t capacidad) {
        Tramo* tramo = ultimoTramo();
        if (tramo->capacidad != 0) {
            tramo->siguiente = std::make_unique<Tramo>();
            tramo = tramo->siguiente.get();
        }
        tramo->valores = std::make_unique<TInstanciaPropiedad[]>(capacidad);
        tramo->capacidad = capacidad;
        return tramo;
    }

    Tramo primero_;
    std::uint32_t tamano_ = 0;
};

} // namespace orvex::space
