#pragma once
// The attribute values of an object. The values an object is created with sit in one block sized for its
// class, taken from the engine's blocks of room (no allocator header, no array cookie); a value added later
// goes into a further block, so that no value ever moves (actions and dialogs keep pointers to them) and
// an object costs one allocation for all its values. Blocks fill in order: a block is full before the next
// one takes a value, so the first block's count follows from the size (values past it are in later blocks).
#include "model/records.hpp"
#include "space/bloques.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace orvex::space {

// One attribute value of an object, kept as text.
class TInstanciaPropiedad {
public:
    std::string valor;
    model::Propiedad* miPropiedad = nullptr; // not owned
};

class ValoresObjeto {
    // Room for capacidad values, the first usados of them made.
    static TInstanciaPropiedad* tomar(std::uint32_t capacidad) {
        return static_cast<TInstanciaPropiedad*>(tomarBloque(capacidad * sizeof(TInstanciaPropiedad)));
    }
    static void soltar(TInstanciaPropiedad* valores, std::uint32_t usados, std::uint32_t capacidad) {
        if (valores == nullptr) return;
        std::destroy_n(valores, usados);
        soltarBloque(valores, capacidad * sizeof(TInstanciaPropiedad));
    }

    // A block after the first.
    struct Tramo {
        explicit Tramo(std::uint32_t cap) : valores(tomar(cap)), capacidad(cap) {}
        ~Tramo() { soltar(valores, usados, capacidad); }
        Tramo(const Tramo&) = delete;
        Tramo& operator=(const Tramo&) = delete;

        TInstanciaPropiedad* valores;
        std::unique_ptr<Tramo> siguiente;
        std::uint32_t usados = 0;
        std::uint32_t capacidad;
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
        const_iterator(const ValoresObjeto* valores, std::size_t indice)
            : valores_(valores), indice_(indice) {}
        Ranura operator*() const { return (*valores_)[indice_]; }
        const_iterator& operator++() {
            ++indice_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator antes = *this;
            ++*this;
            return antes;
        }
        bool operator==(const const_iterator& otro) const { return indice_ == otro.indice_; }

    private:
        const ValoresObjeto* valores_ = nullptr;
        std::size_t indice_ = 0;
    };
    using iterator = const_iterator;

    ValoresObjeto() = default;
    ~ValoresObjeto() { clear(); }
    ValoresObjeto(const ValoresObjeto&) = delete;
    ValoresObjeto& operator=(const ValoresObjeto&) = delete;

    // Room for n values in all; what does not fit in the room left is taken in one new block.
    void reserve(std::size_t n) {
        if (n <= size() + sitioLibre()) return;
        const auto falta = static_cast<std::uint32_t>(n - size() - sitioLibre());
        if (valores_ == nullptr && tamano_ == 0) {
            valores_ = tomar(falta);
            capacidad_ = falta;
        } else {
            nuevoTramo(falta);
        }
    }
    // A new value at the end, empty and of no attribute.
    TInstanciaPropiedad& agregar() {
        if (sitioLibre() == 0) reserve(size() + std::max<std::size_t>(capacidadUltimo(), 1));
        TInstanciaPropiedad* lugar = nullptr;
        if (tamano_ < capacidad_) {
            lugar = valores_ + tamano_;
        } else {
            Tramo* tramo = siguiente_.get();
            while (tramo->usados == tramo->capacidad)
                tramo = tramo->siguiente.get();
            lugar = tramo->valores + tramo->usados++;
        }
        ::new (static_cast<void*>(lugar)) TInstanciaPropiedad();
        ++tamano_;
        return *lugar;
    }
    void clear() {
        siguiente_.reset();
        soltar(valores_, std::min(tamano_, capacidad_), capacidad_);
        valores_ = nullptr;
        capacidad_ = 0;
        tamano_ = 0;
    }

    std::size_t size() const { return tamano_; }
    bool empty() const { return tamano_ == 0; }
    Ranura operator[](std::size_t i) const {
        if (i < capacidad_) return Ranura(valores_ + i);
        i -= capacidad_;
        const Tramo* tramo = siguiente_.get();
        while (i >= tramo->usados) {
            i -= tramo->usados;
            tramo = tramo->siguiente.get();
        }
        return Ranura(tramo->valores + i);
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, tamano_}; }

private:
    // Room left, in whichever blocks have it.
    std::size_t sitioLibre() const {
        std::size_t capacidad = capacidad_;
        for (const Tramo* tramo = siguiente_.get(); tramo != nullptr; tramo = tramo->siguiente.get())
            capacidad += tramo->capacidad;
        return capacidad - tamano_;
    }
    std::uint32_t capacidadUltimo() const { return siguiente_ ? ultimoTramo()->capacidad : capacidad_; }
    const Tramo* ultimoTramo() const {
        const Tramo* tramo = siguiente_.get();
        while (tramo->siguiente)
            tramo = tramo->siguiente.get();
        return tramo;
    }
    void nuevoTramo(std::uint32_t capacidad) {
        std::unique_ptr<Tramo>* hueco = &siguiente_;
        while (*hueco)
            hueco = &(*hueco)->siguiente;
        *hueco = std::make_unique<Tramo>(capacidad);
    }

    TInstanciaPropiedad* valores_ = nullptr; // the first block
    std::unique_ptr<Tramo> siguiente_;
    std::uint32_t capacidad_ = 0; // of the first block
    std::uint32_t tamano_ = 0;
};

} // namespace orvex::space
