#pragma once
// A list of pointers that keeps its first two in place and moves to the heap only from the third on. Most
// actions affect one or two objects, so their lists never allocate.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex::space {

template <class T> class ListaCorta {
public:
    using value_type = T*;
    using iterator = T* const*;
    using const_iterator = T* const*;
    using size_type = std::size_t;

    ListaCorta() = default;
    ~ListaCorta() {
        if (enMonton()) delete[] monton_;
    }
    ListaCorta(const ListaCorta&) = delete;
    ListaCorta& operator=(const ListaCorta&) = delete;

    void push_back(T* elemento) {
        if (tamano_ == capacidad_) crecer(capacidad_ * 2);
        datos()[tamano_++] = elemento;
    }
    void reserve(std::size_t n) {
        if (n > capacidad_) crecer(static_cast<std::uint32_t>(n));
    }
    // Empties the list; heap room already taken is kept.
    void clear() { tamano_ = 0; }

    std::size_t size() const { return tamano_; }
    bool empty() const { return tamano_ == 0; }
    T* operator[](std::size_t i) const { return datos()[i]; }
    const_iterator begin() const { return datos(); }
    const_iterator end() const { return datos() + tamano_; }

    friend bool operator==(const ListaCorta& a, const std::vector<T*>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr std::uint32_t kEnSitio = 2;

    bool enMonton() const { return capacidad_ > kEnSitio; }
    T** datos() { return enMonton() ? monton_ : enSitio_; }
    T* const* datos() const { return enMonton() ? monton_ : enSitio_; }

    void crecer(std::uint32_t capacidad) {
        T** nuevo = new T*[capacidad];
        std::copy(begin(), end(), nuevo);
        if (enMonton()) delete[] monton_;
        monton_ = nuevo;
        capacidad_ = capacidad;
    }

    union {
        T* enSitio_[kEnSitio] = {nullptr, nullptr};
        T** monton_;
    };
    std::uint32_t tamano_ = 0;
    std::uint32_t capacidad_ = kEnSitio;
};

} // namespace orvex::space
