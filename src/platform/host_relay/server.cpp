#include "platform/host_relay/server.hpp"

#include "platform/host_relay/protocol.hpp"

#include <atomic>
#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace orvex::host_relay {

namespace {

constexpr std::size_t kTokenBytes = 32;
constexpr std::chrono::milliseconds kHelloWait{5000};

// An object of the peer's side, held on this side and handed back, never called.
class ClientObject final : public com::IDispatch {
public:
    ClientObject(const void* server, std::uint32_t handle) : server(server), handle(handle) {}
    const void* server;
    std::uint32_t handle;
};

// Storage for a by-reference argument while the call runs.
struct Slot {
    com::VariantBool b = com::VARIANT_FALSE;
    std::int32_t i = 0;
    com::WideString s;
    std::shared_ptr<com::IDispatch> d;
};

} // namespace

std::string endpointText(const Endpoint& e) {
    return std::to_string(e.port) + "\n" + e.token + "\n";
}

Endpoint readEndpointFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw RelayError("cannot read the relay's endpoint file \"" + path.string() + "\"");
    std::string portLine, token;
    std::getline(f, portLine);
    std::getline(f, token);
    for (std::string* s : {&portLine, &token})
        while (!s->empty() && (s->back() == '\r' || s->back() == ' '))
            s->pop_back();
    Endpoint e;
    unsigned port = 0;
    auto [at, ec] = std::from_chars(portLine.data(), portLine.data() + portLine.size(), port);
    if (ec != std::errc() || at != portLine.data() + portLine.size() || port == 0 || port > 65535 ||
        token.empty())
        throw RelayError("\"" + path.string() + "\" is not a relay endpoint file");
    e.port = static_cast<std::uint16_t>(port);
    e.token = token;
    return e;
}

Listener::Listener() : socket_(Socket::listenLoopback()) {
    endpoint_.port = socket_.localPort();
    endpoint_.token = randomHex(kTokenBytes);
}

void Listener::writeEndpointFile(const std::filesystem::path& path) const {
    writePrivateFile(path, endpointText(endpoint_));
}

Socket Listener::acceptAuthenticated(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        Socket c = left.count() > 0 ? socket_.accept(left) : Socket();
        if (!c.valid())
            throw RelayError("no client connected within " +
                             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count()) +
                             " s");
        try {
            std::string frame;
            if (!c.readable(kHelloWait) || !readFrame(c, frame, kMaxHelloFrame)) continue;
            Reader r(std::move(frame));
            if (r.op() != Op::Hello) continue;
            const std::string token = r.text();
            if (!r.atEnd() || !tokensMatch(token, endpoint_.token)) continue;
            sendFrame(c, Writer(Op::Welcome));
            return c;
        } catch (const RelayError&) {
            // A peer that does not speak the protocol is dropped like one with a wrong token.
        }
    }
}

struct Server::State {
    std::shared_ptr<com::IDispatch> root;
    std::map<std::uint32_t, std::shared_ptr<com::IDispatch>> table;
    std::uint32_t next = 1;
    std::map<std::uint32_t, std::weak_ptr<ClientObject>> clientObjects;
    Socket* connection = nullptr;
    // The table's size, readable from another thread while the server runs.
    std::atomic<std::size_t> live{0};

    ObjectRef put(const std::shared_ptr<com::IDispatch>& d) {
        if (!d) return {};
        if (auto* c = dynamic_cast<ClientObject*>(d.get()); c != nullptr && c->server == this)
            return {Side::Client, c->handle};
        const std::uint32_t h = next++;
        table.emplace(h, d);
        live = table.size();
        return {Side::Server, h};
    }

    std::shared_ptr<com::IDispatch> get(ObjectRef o) {
        switch (o.side) {
        case Side::None:
            return nullptr;
        case Side::Server: {
            auto it = table.find(o.handle);
            if (it == table.end())
                throw RelayError("the relay's peer named object " + std::to_string(o.handle) +
                                 ", which it does not hold");
            return it->second;
        }
        case Side::Client: {
            if (auto held = clientObjects[o.handle].lock()) return held;
            auto made = std::make_shared<ClientObject>(this, o.handle);
            clientObjects[o.handle] = made;
            return made;
        }
        }
        return nullptr;
    }

    void release(Reader& r) {
        const std::uint32_t h = r.u32();
        table.erase(h);
        live = table.size();
    }

    void names(Reader& r) {
        const std::uint32_t h = r.u32();
        const std::string name = r.text();
        com::DispId id = -1;
        com::HRESULT hr = com::DISP_E_UNKNOWNNAME;
        auto it = table.find(h);
        if (it == table.end())
            throw RelayError("the relay's peer asked a name of an object it does not hold");
        try {
            hr = it->second->GetIDsOfNames(name, id);
        } catch (const std::exception&) {
            hr = com::E_FAIL;
        }
        Writer w(Op::NamesReply);
        w.i32(hr);
        w.i32(id);
        sendFrame(*connection, w);
    }

    void invoke(Reader& r) {
        auto it = table.find(r.u32());
        if (it == table.end()) throw RelayError("the relay's peer called an object it does not hold");
        const std::shared_ptr<com::IDispatch> target = it->second;
        const com::DispId id = r.i32();
        const bool wantResult = r.u8() != 0;
        com::DispParams params;
        for (std::uint32_t n = r.count(4); n > 0; --n)
            params.namedArgs.push_back(r.i32());
        std::vector<std::unique_ptr<Slot>> slots;
        std::vector<std::size_t> byRef;
        const auto getter = [this](ObjectRef o) { return get(o); };
        for (std::uint32_t n = r.count(1); n > 0; --n) {
            ReadVariant a = readVariant(r, getter);
            if (!a.byRef) {
                params.args.push_back(std::move(a.value));
                continue;
            }
            auto& slot = *slots.emplace_back(std::make_unique<Slot>());
            byRef.push_back(params.args.size());
            switch (static_cast<com::VarType>(a.value.vt())) {
            case com::VarType::Bool:
                slot.b = a.value.asVariantBool();
                params.args.push_back(com::Variant::byRefBool(&slot.b));
                break;
            case com::VarType::I4:
                slot.i = a.value.asInt();
                params.args.push_back(com::Variant::byRefInt(&slot.i));
                break;
            case com::VarType::BStr:
                slot.s = a.value.asWide();
                params.args.push_back(com::Variant::byRefString(&slot.s));
                break;
            default:
                slot.d = a.value.asDispatch();
                params.args.push_back(com::Variant::byRefDispatch(&slot.d));
                break;
            }
        }
        if (!r.atEnd()) throw RelayError("a relay call carries more than it declares");

        com::Variant result;
        com::ExcepInfo excep;
        com::HRESULT hr;
        try {
            hr = target->Invoke(id, params, wantResult ? &result : nullptr, &excep);
        } catch (const RelayError&) {
            throw;
        } catch (const std::exception& e) {
            hr = com::DISP_E_EXCEPTION;
            excep.description = e.what();
            excep.scode = com::E_FAIL;
        }
        const auto putter = [this](const std::shared_ptr<com::IDispatch>& d) { return put(d); };
        Writer w(Op::InvokeReply);
        w.i32(hr);
        writeVariant(w, com::Succeeded(hr) ? result : com::Variant(), putter);
        w.text(excep.source);
        w.text(excep.description);
        w.i32(excep.scode);
        w.u32(static_cast<std::uint32_t>(byRef.size()));
        for (std::size_t k : byRef)
            writeVariant(w, params.args[k], putter);
        sendFrame(*connection, w);
    }
};

Server::Server(std::shared_ptr<com::IDispatch> root) : state_(std::make_unique<State>()) {
    state_->root = std::move(root);
}

Server::~Server() = default;

void Server::serve(Socket connection) {
    State& s = *state_;
    s.table.clear();
    s.clientObjects.clear();
    s.next = 1;
    s.put(s.root); // handle 1
    s.connection = &connection;
    struct Done {
        State& s;
        ~Done() {
            s.connection = nullptr;
            s.table.clear();
            s.live = 0;
        }
    } done{s};
    std::string frame;
    while (readFrame(connection, frame)) {
        Reader r(std::move(frame));
        switch (r.op()) {
        case Op::Names:
            s.names(r);
            break;
        case Op::Invoke:
            s.invoke(r);
            break;
        case Op::Release:
            s.release(r);
            break;
        default:
            throw RelayError("the relay's peer sent a message out of place");
        }
    }
}

std::shared_ptr<com::IDispatch> Server::createOnClient(const std::string& progId) {
    State& s = *state_;
    if (s.connection == nullptr) return nullptr;
    Writer w(Op::Create);
    w.text(progId);
    sendFrame(*s.connection, w);
    std::string frame;
    for (;;) {
        if (!readFrame(*s.connection, frame))
            throw RelayError("the relay's peer closed the connection while creating \"" + progId + "\"");
        Reader r(std::move(frame));
        const Op op = r.op();
        if (op == Op::Release) {
            s.release(r);
            continue;
        }
        if (op != Op::Created) throw RelayError("the relay's peer sent a message out of place");
        const com::HRESULT hr = r.i32();
        const ObjectRef o = r.object();
        if (com::Failed(hr)) return nullptr;
        return s.get(o);
    }
}

std::size_t Server::liveHandles() const {
    return state_->live;
}

} // namespace orvex::host_relay
