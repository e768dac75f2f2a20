#pragma once
// Elements of an object space by number. Numbers are handed out from 1 upwards, so they are kept in a
// plain array by number; a number far from the others (set by hand) goes to a hash map until the array
// reaches it. Several elements may carry one number: each number keeps them in list order, the first in
// place and the others (rare) in a list of their own.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace orvex::space {

template <class T> class IndicePorNumero {
public:
    struct Cubo {
        T* primero = nullptr;
        std::unique_ptr<std::vector<T*>> resto;

        T* ultimo() const { return resto && !resto->empty() ? resto->back() : primero; }
    };

    // Appends elemento to its number's entries.
    void agregar(std::int32_t numero, T* elemento) {
        Cubo& cubo = entrada(numero);
        if (cubo.primero == nullptr) {
            cubo.primero = elemento;
            return;
        }
        if (!cubo.resto) cubo.resto = std::make_unique<std::vector<T*>>();
        cubo.resto->push_back(elemento);
    }

    // Removes the last entry of elemento under its number; nothing happens when it is not there.
    void quitar(std::int32_t numero, const T* elemento) {
        Cubo* cubo = buscarCubo(numero);
        if (cubo == nullptr) return;
        if (cubo->resto) {
            auto it = std::find(cubo->resto->rbegin(), cubo->resto->rend(), elemento);
            if (it != cubo->resto->rend()) {
                cubo->resto->erase(std::next(it).base());
                return;
            }
        }
        if (cubo->primero != elemento) return;
        if (cubo->resto && !cubo->resto->empty()) {
            cubo->primero = cubo->resto->front();
            cubo->resto->erase(cubo->resto->begin());
            return;
        }
        if (enArreglo(numero)) {
            *cubo = Cubo{};
        } else {
            otros_.erase(numero);
        }
    }

    // The entries of a number, or none when it has none.
    const Cubo* buscar(std::int32_t numero) const {
        const Cubo* cubo = nullptr;
        if (enArreglo(numero)) {
            cubo = &porNumero_[static_cast<std::size_t>(numero) - 1];
        } else if (auto it = otros_.find(numero); it != otros_.end()) {
            cubo = &it->second;
        }
        return cubo != nullptr && cubo->primero != nullptr ? cubo : nullptr;
    }

    void clear() {
        porNumero_.clear();
        otros_.clear();
    }

private:
    bool enArreglo(std::int32_t numero) const {
        return numero >= 1 && static_cast<std::size_t>(numero) <= porNumero_.size();
    }

    Cubo* buscarCubo(std::int32_t numero) {
        if (enArreglo(numero)) return &porNumero_[static_cast<std::size_t>(numero) - 1];
        auto it = otros_.find(numero);
        return it == otros_.end() ? nullptr : &it->second;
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
