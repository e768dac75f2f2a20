#pragma once
// A lookup by host id over one of the model's flat lists that keeps the list's rule: the last record with
// the id wins. The list stays the source of truth; the index follows appends incrementally and is rebuilt
// when the list shrank or no longer matches.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace orvex::model {

template <class T, class IdDe> class IndicePorId {
public:
    T* buscar(const std::vector<std::unique_ptr<T>>& lista, std::int32_t id) const {
        ponerAlDia(lista);
        auto it = posiciones_.find(id);
        if (it == posiciones_.end()) return nullptr;
        if (it->second < lista.size() && lista[it->second] && IdDe{}(*lista[it->second]) == id)
            return lista[it->second].get();
        reconstruir(lista);
        it = posiciones_.find(id);
        return it == posiciones_.end() ? nullptr : lista[it->second].get();
    }

    // The record with id moved from position desde (the last one) to position hasta, replacing the record
    // there, which had the same id; the list now has tamano entries. Keeps the index without a rebuild.
    void reubicar(std::int32_t id, std::size_t desde, std::size_t hasta, std::size_t tamano) {
        if (desde != tamano) {
            limpiar();
            return;
        }
        if (indexados_ <= desde) return; // the moved record was not indexed yet: hasta already maps to id
        auto it = posiciones_.find(id);
        if (it == posiciones_.end() || (it->second != desde && it->second != hasta)) {
            limpiar();
            return;
        }
        it->second = hasta;
        indexados_ = tamano;
    }

    void limpiar() {
        posiciones_.clear();
        indexados_ = 0;
    }

private:
    void ponerAlDia(const std::vector<std::unique_ptr<T>>& lista) const {
        if (lista.size() < indexados_) {
            reconstruir(lista);
            return;
        }
        for (; indexados_ < lista.size(); ++indexados_)
            if (lista[indexados_]) posiciones_[IdDe{}(*lista[indexados_])] = indexados_;
    }

    void reconstruir(const std::vector<std::unique_ptr<T>>& lista) const {
        posiciones_.clear();
        indexados_ = 0;
        ponerAlDia(lista);
    }

    mutable std::unordered_map<std::int32_t, std::size_t> posiciones_;
    mutable std::size_t indexados_ = 0;
};

} // namespace orvex::model
