#include "platform/com/connection_point.hpp"

#include <vector>

namespace orvex::com {

HRESULT ConnectionPoint::QueryInterface(const Guid& iid, std::shared_ptr<IUnknown>& out) {
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        out = shared_from_this();
        return S_OK;
    }
    out.reset();
    return E_NOINTERFACE;
}

HRESULT ConnectionPoint::GetConnectionInterface(Guid& iid) {
    iid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(const std::shared_ptr<IUnknown>& sink, std::uint32_t& cookie) {
    cookie = 0;
    if (!sink) return E_POINTER;
    std::shared_ptr<IUnknown> answered;
    if (Failed(sink->QueryInterface(iid_, answered)) || !answered) return CONNECT_E_CANNOTCONNECT;
    auto dispatch = std::dynamic_pointer_cast<IDispatch>(answered);
    if (!dispatch) return CONNECT_E_CANNOTCONNECT;
    cookie = nextCookie_++;
    sinks_.emplace(cookie, std::move(dispatch));
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie) {
    return sinks_.erase(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPoint::raise(DispId id, const DispParams& params, Variant* result) {
    // A copy, so that a sink that unadvises (or advises) while it handles the event does not disturb the
    // walk; a sink removed by an earlier one before its turn is skipped.
    const std::vector<std::pair<std::uint32_t, std::shared_ptr<IDispatch>>> targets(sinks_.begin(),
                                                                                    sinks_.end());
    // A sink may also release the last reference to the object that owns this point.
    const auto keepAlive = weak_from_this().lock();
    HRESULT hr = S_OK;
    for (const auto& [cookie, sink] : targets) {
        if (!sinks_.count(cookie)) continue;
        hr = sink->Invoke(id, params, result, nullptr);
    }
    return hr;
}

} // namespace orvex::com
