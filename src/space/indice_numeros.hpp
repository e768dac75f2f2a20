#pragma once
// Elements of an object space by number. Numbers are handed out from 1 upwards, so they are kept in a
// plain array by number; a number far from the others (set by hand) goes to a hash map until the array
// reaches it. Several elements may carry one number: each number keeps them in list order. A number's
// entries take one word: its only element (the usual case), or, with the lowest bit set, a list of them.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvex::space {

template <class T> class IndicePorNumero {
    static_assert(alignof(T) >= 2, "the lowest bit of an element's address tells a list apart");

public:
    class Cubo {
    public:
        Cubo() = default;
        Cubo(Cubo&& otro) noexcept : palabra_(std::exchange(otro.palabra_, 0)) {}
        Cubo& operator=(Cubo&& otro) noexcept {
            if (this != &otro) {
                soltar();
                palabra_ = std::exchange(otro.palabra_, 0);
            }
            return *this;
        }
        ~Cubo() { soltar(); }

        T* primero() const { return esLista() ? lista()->front() : solo(); }
        T* ultimo() const { return esLista() ? lista()->back() : solo(); }
        bool vacio() const { return palabra_ == 0; }

    private:
        friend class IndicePorNumero;
        static constexpr std::uintptr_t kLista = 1;

        bool esLista() const { return (palabra_ & kLista) != 0; }
        T* solo() const { return reinterpret_cast<T*>(palabra_); }
        std::vector<T*>* lista() const { return reinterpret_cast<std::vector<T*>*>(palabra_ & ~kLista); }
        void soltar() {
            if (esLista()) delete lista();
            palabra_ = 0;
        }

        void agregar(T* elemento) {
            if (palabra_ == 0) {
                palabra_ = reinterpret_cast<std::uintptr_t>(elemento);
                return;
            }
            if (!esLista()) palabra_ = reinterpret_cast<std::uintptr_t>(new std::vector<T*>{solo()}) | kLista;
            lista()->push_back(elemento);
        }
        // Removes the last entry of elemento; false when it is not there.
        bool quitar(const T* elemento) {
            if (!esLista()) {
                if (solo() != elemento) return false;
                palabra_ = 0;
                return true;
            }
            std::vector<T*>& l = *lista();
            auto it = std::find(l.rbegin(), l.rend(), elemento);
            if (it == l.rend()) return false;
            l.erase(std::next(it).base());
            if (l.size() == 1) {
                T* queda = l.front();
                soltar();
                palabra_ = reinterpret_cast<std::uintptr_t>(queda);
            }
            return true;
        }

        std::uintptr_t palabra_ = 0;
    };

    // Appends elemento to its number's entries.
    void agregar(std::int32_t numero, T* elemento) { entrada(numero).agregar(elemento); }

    // Removes the last entry of elemento under its number; nothing happens when it is not there.
    void quitar(std::int32_t numero, const T* elemento) {
        if (enArreglo(numero)) {
            porNumero_[static_cast<std::size_t>(numero) - 1].quitar(elemento);
            return;
        }
        auto it = otros_.find(numero);
        if (it != otros_.end() && it->second.quitar(elemento) && it->second.vacio()) otros_.erase(it);
    }

    // The entries of a number, or none when it has none.
    const Cubo* buscar(std::int32_t numero) const {
        const Cubo* cubo = nullptr;
        if (enArreglo(numero)) {
            cubo = &porNumero_[static_cast<std::size_t>(numero) - 1];
        } else if (auto it = otros_.find(numero); it != otros_.end()) {
            cubo = &it->second;
        }
        return cubo != nullptr && !cubo->vacio() ? cubo : nullptr;
    }

    void clear() {
        porNumero_.clear();
        otros_.clear();
    }

private:
    bool enArreglo(std::int32_t numero) const {
        return numero >= 1 && static_cast<std::size_t>(numero) <= porNumero_.size();
    }

    Cubo& entrada(std::int32_t numero) {
        if (enArreglo(numero)) return porNumero_[static_cast<std::size_t>(numero) - 1];
        if (numero >= 1 && static_cast<std::size_t>(numero) == porNumero_.size() + 1) {
            // The array grows by the next number, taking over what the map held for it.
            porNumero_.emplace_back();
            if (auto it = otros_.find(numero); it != otros_.end()) {
                porNumero_.back() = std::move(it->second);
                otros_.erase(it);
            }
            return porNumero_.back();
        }
        return otros_[numero];
    }

    std::vector<Cubo> porNumero_; // number n at n - 1
    std::unordered_map<std::int32_t, Cubo> otros_;
};

} // namespace orvex::space
