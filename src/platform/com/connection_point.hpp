#pragma once
// Connection points: how an object raises events to the sinks that advised it.
#include "platform/com/dispatch.hpp"

#include <cstdint>
#include <map>
#include <memory>

namespace orvex::com {

class IConnectionPoint : public IUnknown {
public:
    virtual HRESULT GetConnectionInterface(Guid& iid) = 0;
    virtual HRESULT Advise(const std::shared_ptr<IUnknown>& sink, std::uint32_t& cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
};

class IConnectionPointContainer {
public:
    virtual ~IConnectionPointContainer() = default;
    virtual HRESULT FindConnectionPoint(const Guid& iid, std::shared_ptr<IConnectionPoint>& out) = 0;
};

// A connection point for one outgoing dispatch interface. Advise asks the sink for that interface with
// QueryInterface (as COM does) and keeps the IDispatch it answers; cookies start at 1.
class ConnectionPoint : public IConnectionPoint {
public:
    explicit ConnectionPoint(Guid eventsIid) : iid_(eventsIid) {}
    HRESULT QueryInterface(const Guid& iid, std::shared_ptr<IUnknown>& out) override;
    HRESULT GetConnectionInterface(Guid& iid) override;
    HRESULT Advise(const std::shared_ptr<IUnknown>& sink, std::uint32_t& cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

    std::size_t sinkCount() const { return sinks_.size(); }
    // Raises one event on every advised sink, in advise order. Returns the last sink's result (S_OK with
    // no sinks). A sink may unadvise while it handles the event; the others still receive it.
    HRESULT raise(DispId id, const DispParams& params, Variant* result = nullptr);

private:
    Guid iid_;
    std::uint32_t nextCookie_ = 1;
    std::map<std::uint32_t, std::shared_ptr<IDispatch>> sinks_;
};

} // namespace orvex::com
