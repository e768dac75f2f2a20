/*
 * Converts between argument lists in declaration order and COM's reversed DISPPARAMS layout, and
 * finds a single parameter in that layout.
 */
#include "platform/com/dispatch.hpp"

#include <algorithm>

namespace orvex::com {

HRESULT IDispatch::QueryInterface(const Guid& iid, std::shared_ptr<IUnknown>& out) {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        out = shared_from_this();
        return S_OK;
    }
    out.reset();
    return E_NOINTERFACE;
}

DispParams DispParams::positional(std::vector<Variant> inDeclarationOrder) {
    DispParams p;
    // Reversal: {a, b, c} becomes args {c, b, a}.
    p.args.assign(std::make_move_iterator(inDeclarationOrder.rbegin()),
                  std::make_move_iterator(inDeclarationOrder.rend()));
    return p;
}

DispParams DispParams::withNamed(std::vector<Variant> positionalInDeclarationOrder,
                                 std::vector<std::pair<DispId, Variant>> named) {
    DispParams p;
    // Named arguments go first, in the order given, so namedArgs[i] always describes args[i].
    p.args.reserve(named.size() + positionalInDeclarationOrder.size());
    for (auto& [position, value] : named) {
        p.namedArgs.push_back(position);
        p.args.push_back(std::move(value));
    }
    // Example: positional {a, b} with named {(5, x)} gives args {x, b, a} and namedArgs {5}.
    std::move(positionalInDeclarationOrder.rbegin(), positionalInDeclarationOrder.rend(),
              std::back_inserter(p.args));
    return p;
}

const Variant* DispParams::argument(DispId position) const {
    if (position < 0) return nullptr;
    // The min keeps the scan inside args when namedArgs lists more positions than there are
    // arguments.
    const std::size_t named = std::min(namedArgs.size(), args.size());
    for (std::size_t i = 0; i < named; ++i) {
        if (namedArgs[i] == position) return &args[i];
    }
    const auto k = static_cast<std::size_t>(position);
    // Example: args {x, b, a} with one named gives two positional; position 0 maps to index 3-1-0
    // = 2, which is a.
    if (k < positionalCount()) return &args[args.size() - 1 - k];
    return nullptr;
}

std::vector<Variant> DispParams::inDeclarationOrder() const {
    const std::size_t n = args.size();
    const std::size_t nombrados = std::min(namedArgs.size(), n);
    std::size_t tamano = n;
    // Grows the result to reach the highest named position: three args with a named position 5
    // give six slots. Negative positions are ignored.
    for (std::size_t i = 0; i < nombrados; ++i)
        if (namedArgs[i] >= 0) tamano = std::max(tamano, static_cast<std::size_t>(namedArgs[i]) + 1);
    std::vector<Variant> P(tamano);
    // Positional arguments sit after the named ones, last parameter first.
    for (std::size_t k = 0; k + nombrados < n; ++k)
        P[k] = args[n - 1 - k];
    // Named arguments are written after positional ones, so they win when both fill the same
    // parameter.
    for (std::size_t i = 0; i < nombrados; ++i)
        if (namedArgs[i] >= 0) P[static_cast<std::size_t>(namedArgs[i])] = args[i];
    return P;
}

} // namespace orvex::com
