#pragma once
// Lists of pointers for records kept by the hundred thousand, where every word counts.
//
// ListaCorta keeps its first two elements in place and moves to the heap only from the third on: most
// actions affect one or two objects, so their lists never allocate. It takes two words: in place, the two
// elements (none where a word is null); on the heap, the room and a word holding the size and the capacity,
// whose lowest bit (never set in a pointer to T) marks the heap form. A null element sends the list to the
// heap, so that null words in place always mean "no element".
//
// ListaEscasa is for lists that are nearly always empty (the consequences of an action): one word, null
// while the list is empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace orvex::space {

template <class T> class ListaCorta {
public:
    using value_type = T*;
    using iterator = T* const*;
    using const_iterator = T* const*;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using size_type = std::size_t;

    ListaCorta() = default;
    ~ListaCorta() {
        // Here rather than on the class, so that a list may be declared while T is still incomplete.
        static_assert(alignof(T) >= 2, "the lowest bit of a pointer to T marks the heap form");
        if (enMonton()) delete[] monton();
    }
    ListaCorta(const ListaCorta&) = delete;
    ListaCorta& operator=(const ListaCorta&) = delete;

    void push_back(T* elemento) {
        if (!enMonton()) {
            if (elemento != nullptr && palabras_[1] == nullptr) {
                palabras_[palabras_[0] == nullptr ? 0 : 1] = elemento;
                return;
            }
            crecer(4);
        } else if (size() == capacidad()) {
            crecer(capacidad() * 2);
        }
        const std::size_t n = size();
        monton()[n] = elemento;
        fijar(monton(), n + 1, capacidad());
    }
    void reserve(std::size_t n) {
        if (n > capacidad()) crecer(n);
    }
    // Empties the list; heap room already taken is kept.
    void clear() {
        if (enMonton())
            fijar(monton(), 0, capacidad());
        else
            palabras_[0] = palabras_[1] = nullptr;
    }

    std::size_t size() const {
        if (enMonton()) return static_cast<std::size_t>(cuenta() >> 32);
        return (palabras_[0] != nullptr ? 1 : 0) + (palabras_[1] != nullptr ? 1 : 0);
    }
    bool empty() const { return size() == 0; }
    T* operator[](std::size_t i) const { return begin()[i]; }
    const_iterator begin() const { return enMonton() ? monton() : palabras_; }
    const_iterator end() const { return begin() + size(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    T* front() const { return *begin(); }
    T* back() const { return end()[-1]; }

    // Removes the last entry of elemento, keeping the others in order; false when it is not there.
    bool quitarUltima(const T* elemento) {
        if (!enMonton()) {
            if (elemento == nullptr) return false;
            if (palabras_[1] == elemento) {
                palabras_[1] = nullptr;
            } else if (palabras_[0] == elemento) {
                palabras_[0] = palabras_[1];
                palabras_[1] = nullptr;
            } else {
                return false;
            }
            return true;
        }
        T** d = monton();
        const std::size_t n = size();
        for (std::size_t i = n; i-- > 0;) {
            if (d[i] != elemento) continue;
            std::copy(d + i + 1, d + n, d + i);
            fijar(d, n - 1, capacidad());
            return true;
        }
        return false;
    }

    friend bool operator==(const ListaCorta& a, const std::vector<T*>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr std::size_t kEnSitio = 2;

    std::uintptr_t cuenta() const { return reinterpret_cast<std::uintptr_t>(palabras_[1]); }
    bool enMonton() const { return (cuenta() & 1) != 0; }
    T** monton() const { return reinterpret_cast<T**>(palabras_[0]); }
    std::size_t capacidad() const {
        return enMonton() ? static_cast<std::size_t>((cuenta() & 0xFFFFFFFFu) >> 1) : kEnSitio;
    }
    void fijar(T** monton, std::size_t tamano, std::size_t capacidad) {
        palabras_[0] = reinterpret_cast<T*>(monton);
        palabras_[1] = reinterpret_cast<T*>((static_cast<std::uintptr_t>(tamano) << 32) |
                                            (static_cast<std::uintptr_t>(capacidad) << 1) | 1u);
    }

    void crecer(std::size_t capacidad) {
        const std::size_t n = size();
        T** nuevo = new T*[capacidad];
        std::copy(begin(), end(), nuevo);
        if (enMonton()) delete[] monton();
        fijar(nuevo, n, capacidad);
    }

    T* palabras_[kEnSitio] = {nullptr, nullptr};
};

template <class T> class ListaEscasa {
    using Lista = std::vector<T*>;

public:
    using value_type = T*;
    using iterator = typename Lista::const_iterator;
    using const_iterator = typename Lista::const_iterator;
    using const_reverse_iterator = typename Lista::const_reverse_iterator;
    using size_type = std::size_t;

    void push_back(T* elemento) {
        if (!lista_) lista_ = std::make_unique<Lista>();
        lista_->push_back(elemento);
    }
    std::size_t size() const { return lista_ ? lista_->size() : 0; }
    bool empty() const { return size() == 0; }
    T* operator[](std::size_t i) const { return (*lista_)[i]; }
    const_iterator begin() const { return lista().begin(); }
    const_iterator end() const { return lista().end(); }
    const_reverse_iterator rbegin() const { return lista().rbegin(); }
    const_reverse_iterator rend() const { return lista().rend(); }

    friend bool operator==(const ListaEscasa& a, const std::vector<T*>& b) { return a.lista() == b; }

private:
    const Lista& lista() const {
        static const Lista vacia;
        return lista_ ? *lista_ : vacia;
    }

    std::unique_ptr<Lista> lista_;
};

} // namespace orvex::space
