#include "platform/host_relay/client.hpp"

#include "platform/host_relay/protocol.hpp"

#include <map>
#include <mutex>
#include <vector>

namespace orvex::host_relay {

namespace {
class Proxy;
} // namespace

struct Client::State : std::enable_shared_from_this<Client::State> {
    std::recursive_mutex mutex;
    Socket socket;
    std::string lost; // why the connection is gone; empty while it works
    Factory factory;
    // Objects of this side that the server holds, by handle.
    std::map<std::uint32_t, std::shared_ptr<com::IDispatch>> local;
    std::uint32_t nextLocal = 1;

    ObjectRef put(const std::shared_ptr<com::IDispatch>& d);
    std::shared_ptr<com::IDispatch> get(ObjectRef o);

    void send(const Writer& w) {
        if (!lost.empty()) throw RelayError(lost);
        try {
            sendFrame(socket, w);
        } catch (const RelayError& e) {
            lose(e.what());
            throw;
        }
    }

    // The server's answer to the request just sent, serving its requests to create objects meanwhile.
    Reader answer(Op expected) {
        std::string frame;
        for (;;) {
            try {
                if (!readFrame(socket, frame)) throw RelayError("the host relay closed the connection");
            } catch (const RelayError& e) {
                lose(e.what());
                throw;
            }
            Reader r(std::move(frame));
            const Op op = r.op();
            if (op == expected) return r;
            if (op != Op::Create) {
                lose("the host relay sent a message out of place");
                throw RelayError(lost);
            }
            create(r.text());
        }
    }

    void create(const std::string& progId) {
        std::shared_ptr<com::IDispatch> made;
        try {
            if (factory) made = com::queryInterface<com::IDispatch>(factory(progId));
        } catch (const std::exception&) {
            made.reset();
        }
        Writer w(Op::Created);
        w.i32(made ? com::S_OK : com::CLASS_E_CLASSNOTAVAILABLE);
        w.object(put(made));
        send(w);
    }

    void lose(const std::string& why) {
        if (lost.empty()) lost = why;
        socket.shutdownBoth();
    }

    void release(std::uint32_t handle) {
        std::lock_guard lock(mutex);
        if (!lost.empty()) return;
        Writer w(Op::Release);
        w.u32(handle);
        try {
            send(w);
        } catch (const RelayError&) {
        }
    }
};

namespace {

class Proxy final : public com::IDispatch {
public:
    Proxy(std::shared_ptr<Client::State> client, std::uint32_t handle)
        : client_(std::move(client)), handle_(handle) {}
    ~Proxy() override { client_->release(handle_); }
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    const Client::State* client() const { return client_.get(); }
    std::uint32_t handle() const { return handle_; }

    com::HRESULT GetIDsOfNames(const std::string& name, com::DispId& id) override {
        std::lock_guard lock(client_->mutex);
        if (auto it = names_.find(name); it != names_.end()) {
            id = it->second;
            return com::S_OK;
        }
        Writer w(Op::Names);
        w.u32(handle_);
        w.text(name);
        try {
            client_->send(w);
            Reader r = client_->answer(Op::NamesReply);
            const com::HRESULT hr = r.i32();
            id = r.i32();
            if (com::Succeeded(hr)) names_.emplace(name, id);
            return hr;
        } catch (const RelayError&) {
            id = -1;
            return com::E_FAIL;
        }
    }

    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                        com::ExcepInfo* excep) override {
        std::lock_guard lock(client_->mutex);
        const auto putter = [this](const std::shared_ptr<com::IDispatch>& d) { return client_->put(d); };
        const auto getter = [this](ObjectRef o) { return client_->get(o); };
        Writer w(Op::Invoke);
        w.u32(handle_);
        w.i32(id);
        w.u8(result != nullptr ? 1 : 0);
        w.u32(static_cast<std::uint32_t>(params.namedArgs.size()));
        for (com::DispId n : params.namedArgs)
            w.i32(n);
        w.u32(static_cast<std::uint32_t>(params.args.size()));
        for (const auto& a : params.args)
            writeVariant(w, a, putter);
        try {
            client_->send(w);
            Reader r = client_->answer(Op::InvokeReply);
            const com::HRESULT hr = r.i32();
            com::Variant value = readVariant(r, getter).value;
            com::ExcepInfo info;
            info.source = r.text();
            info.description = r.text();
            info.scode = r.i32();
            std::vector<com::Variant> back;
            for (std::uint32_t n = r.count(1); n > 0; --n)
                back.push_back(readVariant(r, getter).value);
            if (!r.atEnd()) throw RelayError("a relay answer carries more than it declares");
            std::size_t k = 0;
            for (const auto& a : params.args) {
                if (!a.isByRef()) continue;
                if (k >= back.size()) throw RelayError("a relay answer lacks a by-reference value");
                writeBack(a, back[k++]);
            }
            if (result != nullptr) *result = std::move(value);
            if (excep != nullptr) *excep = std::move(info);
            return hr;
        } catch (const RelayError& e) {
            client_->lose(e.what());
            if (excep != nullptr) {
                excep->source = "host relay";
                excep->description = client_->lost;
                excep->scode = com::E_FAIL;
            }
            return com::DISP_E_EXCEPTION;
        }
    }

private:
    static void writeBack(const com::Variant& slot, const com::Variant& value) {
        const auto base =
            static_cast<com::VarType>(slot.vt() & ~static_cast<std::uint16_t>(com::VarType::ByRef));
        switch (base) {
        case com::VarType::Bool:
            slot.setBoolRef(value.asBool());
            break;
        case com::VarType::I4:
            slot.setIntRef(value.asInt());
            break;
        case com::VarType::BStr:
            slot.setStringRef(value.asString());
            break;
        case com::VarType::Dispatch:
            slot.setDispatchRef(value.asDispatch());
            break;
        default:
            break;
        }
    }

    std::shared_ptr<Client::State> client_;
    std::uint32_t handle_;
    std::map<std::string, com::DispId> names_;
};

} // namespace

ObjectRef Client::State::put(const std::shared_ptr<com::IDispatch>& d) {
    if (!d) return {};
    if (auto* p = dynamic_cast<Proxy*>(d.get()); p != nullptr && p->client() == this)
        return {Side::Server, p->handle()};
    for (const auto& [h, o] : local)
        if (o == d) return {Side::Client, h};
    const std::uint32_t h = nextLocal++;
    local.emplace(h, d);
    return {Side::Client, h};
}

std::shared_ptr<com::IDispatch> Client::State::get(ObjectRef o) {
    switch (o.side) {
    case Side::None:
        return nullptr;
    case Side::Server:
        return std::make_shared<Proxy>(shared_from_this(), o.handle);
    case Side::Client: {
        auto it = local.find(o.handle);
        if (it == local.end()) throw RelayError("the host relay named an object of ours that does not exist");
        return it->second;
    }
    }
    return nullptr;
}

Client::Client() : state_(std::make_shared<State>()) {}

Client::~Client() {
    close();
}

std::shared_ptr<Client> Client::connect(const Endpoint& endpoint) {
    std::shared_ptr<Client> c(new Client());
    c->state_->socket = Socket::connectLoopback(endpoint.port);
    Writer hello(Op::Hello);
    hello.text(endpoint.token);
    sendFrame(c->state_->socket, hello);
    std::string frame;
    bool welcomed = false;
    try {
        welcomed = c->state_->socket.readable(std::chrono::seconds(10)) &&
                   readFrame(c->state_->socket, frame) && Reader(frame).op() == Op::Welcome;
    } catch (const RelayError&) {
        welcomed = false;
    }
    if (!welcomed)
        throw RelayError("the host relay on port " + std::to_string(endpoint.port) +
                         " did not admit this client");
    c->root_ = c->state_->get({Side::Server, 1});
    return c;
}

std::shared_ptr<com::IDispatch> Client::root() {
    return root_;
}

void Client::setFactory(Factory factory) {
    std::lock_guard lock(state_->mutex);
    state_->factory = std::move(factory);
}

void Client::close() {
    std::lock_guard lock(state_->mutex);
    state_->lose("the host relay's connection was closed");
    state_->local.clear();
}

} // namespace orvex::host_relay
