/*
 * Implements both ends of the relay over one socket. A Proxy turns GetIDsOfNames and Invoke into
 * Names and Invoke frames sent through call(). call() reads the socket and serves any request that
 * arrives before its answer, so callbacks nest on the waiting thread. put() and get() translate
 * objects to handles and back: the sending side counts references in exports_, and the receiving
 * side keeps one proxy per handle in imports_. A dying proxy queues a Release that flushReleases()
 * sends ahead of the next frame, and every RelayError goes through lose(), after which send() and
 * call() refuse.
 */
#include "platform/host_relay/connection.hpp"

namespace orvex::host_relay {

namespace {

// Storage for a by-reference argument while a served call runs.
struct Slot {
    com::VariantBool b = com::VARIANT_FALSE;
    std::int32_t i = 0;
    com::WideString s;
    std::shared_ptr<com::IDispatch> d;
};

// Copies a value the peer returned into the caller's by-reference variant, choosing the setter by
// the slot's own type with the ByRef bit masked off; e.g. ByRef|I4 masks to I4 and takes
// value.asInt(). A slot of any other type is left unchanged.
void writeBack(const com::Variant& slot, const com::Variant& value) {
    const auto base = static_cast<com::VarType>(slot.vt() & ~static_cast<std::uint16_t>(com::VarType::ByRef));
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

} // namespace

// A proxy of one object of the other end. It counts the references the other end sent with its handle and
// gives them all back when it goes.
class Connection::Proxy final : public com::IDispatch {
public:
    Proxy(std::shared_ptr<Connection> connection, std::uint32_t handle)
        : connection_(std::move(connection)), handle_(handle) {}
    // Gives back, in one Release, every reference counted in refs_; the proxy's shared_ptr keeps
    // the Connection alive at least through this call.
    ~Proxy() override { connection_->proxyGone(this, handle_, refs_); }
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    const Connection* connection() const { return connection_.get(); }
    std::uint32_t handle() const { return handle_; }
    // Called under the connection's imports lock.
    void received() { ++refs_; }

    // Answers from names_ when the name was resolved before; otherwise it asks the other end. Only
    // a successful id is cached, so a failed lookup is asked again next time. mutex_ is recursive,
    // so this also runs inside a callback served on the same thread.
    com::HRESULT GetIDsOfNames(const std::string& name, com::DispId& id) override {
        Connection& c = *connection_;
        std::lock_guard lock(c.mutex_);
        if (auto it = names_.find(name); it != names_.end()) {
            id = it->second;
            return com::S_OK;
        }
        id = -1;
        // Past kMaxCallDepth nested calls the lookup fails here without touching the socket.
        if (c.depth_ >= kMaxCallDepth) return com::E_FAIL;
        Writer w(Op::Names);
        w.u32(handle_);
        w.text(name);
        try {
            Reader r = c.call(w, Op::NamesReply);
            const com::HRESULT hr = r.i32();
            id = r.i32();
            if (com::Succeeded(hr)) names_.emplace(name, id);
            return hr;
        } catch (const RelayError& e) {
            c.lose(e.what());
            id = -1;
            return com::E_FAIL;
        }
    }

    // Sends the handle, the DISPID, whether a result is wanted, the named-argument DISPIDs and the
    // arguments. It then reads the HRESULT, the result, the exception fields and one value per
    // by-reference argument, the same order invoke() writes its answer in.
    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                        com::ExcepInfo* excep) override {
        Connection& c = *connection_;
        std::lock_guard lock(c.mutex_);
        const auto fail = [&](const std::string& why) {
            if (excep != nullptr) {
                excep->source = "host relay";
                excep->description = why;
                excep->scode = com::E_FAIL;
            }
            return com::DISP_E_EXCEPTION;
        };
        if (c.depth_ >= kMaxCallDepth)
            return fail("calls through the relay nested deeper than " + std::to_string(kMaxCallDepth));
        try {
            // Objects among the arguments are exported through put(), and objects in the answer
            // come back through get(), as proxies or as this end's own objects.
            const auto putter = [&c](const std::shared_ptr<com::IDispatch>& d) { return c.put(d); };
            const auto getter = [&c](ObjectRef o) { return c.get(o); };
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
            Reader r = c.call(w, Op::InvokeReply);
            const com::HRESULT hr = r.i32();
            com::Variant value = readVariant(r, getter).value;
            com::ExcepInfo info;
            info.source = r.text();
            info.description = r.text();
            info.scode = r.i32();
            std::vector<com::Variant> back;
            for (std::uint32_t n = r.count(1); n > 0; --n)
                back.push_back(readVariant(r, getter).value);
            // Trailing bytes mean the two ends disagree on the layout, which is treated as a
            // broken protocol.
            if (!r.atEnd()) throw RelayError("a relay answer carries more than it declares");
            // By-reference values come back in the order their arguments were sent; e.g. args
            // (ByRef I4, plain value, ByRef BStr) take back[0] and back[1].
            std::size_t k = 0;
            for (const auto& a : params.args) {
                if (!a.isByRef()) continue;
                if (k >= back.size()) throw RelayError("a relay answer lacks a by-reference value");
                writeBack(a, back[k++]);
            }
            // result and excep are set only once every by-reference value was found.
            if (result != nullptr) *result = std::move(value);
            if (excep != nullptr) *excep = std::move(info);
            return hr;
        } catch (const RelayError& e) {
            c.lose(e.what());
            // lost_ holds the first reason recorded, which may be an earlier failure rather than
            // e.
            return fail(c.lost_);
        }
    }

private:
    std::shared_ptr<Connection> connection_;
    std::uint32_t handle_;
    // Starts at 1 because a proxy is made for a handle received once; get() adds one for each
    // later receipt.
    std::uint32_t refs_ = 1;
    std::map<std::string, com::DispId> names_;
};

// Construction goes only through open(), because proxies and peerRoot() call shared_from_this(),
// which needs the Connection owned by a shared_ptr.
std::shared_ptr<Connection> Connection::open(Socket socket, Side mine, std::shared_ptr<com::IDispatch> root) {
    return std::shared_ptr<Connection>(new Connection(std::move(socket), mine, std::move(root)));
}

Connection::Connection(Socket socket, Side mine, std::shared_ptr<com::IDispatch> root)
    : mine_(mine), peer_(mine == Side::Server ? Side::Client : Side::Server), socket_(std::move(socket)) {
    if (root) {
        // The other end holds one reference to the root from the start (its peerRoot()).
        exportedAs_.emplace(root.get(), 1);
        exports_.emplace(1, Export{std::move(root), 1});
        // live_ counts the root too, so liveHandles() is 1 while only the root is exported.
        live_ = 1;
    }
}

Connection::~Connection() {
    close();
}

std::shared_ptr<com::IDispatch> Connection::peerRoot() {
    std::lock_guard lock(mutex_);
    std::lock_guard imports(importsMutex_);
    // operator[] creates the entry for handle 1 when absent; an entry whose proxy has expired is
    // replaced below.
    auto& entry = imports_[1];
    if (auto alive = entry.second.lock()) return alive;
    // The other end counted one reference for its root; a later proxy of it counts only what it receives.
    auto made = std::make_shared<Proxy>(shared_from_this(), 1);
    entry = {made.get(), made};
    return made;
}

std::string Connection::lostReason() const {
    std::lock_guard lock(mutex_);
    return lost_;
}

void Connection::setFactory(Factory factory) {
    std::lock_guard lock(mutex_);
    factory_ = std::move(factory);
}

// Only the first reason is kept, so every later failure reports the original one. The socket is
// shut down each time, which wakes a thread blocked reading it.
void Connection::lose(const std::string& why) {
    std::lock_guard lock(mutex_);
    if (lost_.empty()) lost_ = why.empty() ? "the relay's connection failed" : why;
    socket_.shutdownBoth();
}

void Connection::close() {
    // Wakes a thread blocked reading this connection before waiting for it.
    socket_.shutdownBoth();
    // The exports are moved out under the lock and destroyed when dropped leaves scope, after the
    // lock is released.
    std::map<std::uint32_t, Export> dropped;
    {
        std::lock_guard lock(mutex_);
        // lose() comes first, so any later send on this connection throws instead of writing.
        lose("the relay's connection was closed");
        dropped.swap(exports_);
        exportedAs_.clear();
        live_ = 0;
    }
    // The objects go outside the lock: they may hold proxies of this connection.
}

// Maps an object to the handle the other end will see. Null becomes the empty ref. A proxy of this
// same connection goes back as the peer's own handle, with nothing counted. An object already
// exported gains one reference, and a new one takes the next handle from 2 upward with one
// reference. E.g. sending one object twice gives the same handle both times and refs 2.
ObjectRef Connection::put(const std::shared_ptr<com::IDispatch>& d) {
    if (!d) return {};
    if (auto* p = dynamic_cast<Proxy*>(d.get()); p != nullptr && p->connection() == this)
        return {peer_, p->handle()};
    if (auto it = exportedAs_.find(d.get()); it != exportedAs_.end()) {
        ++exports_.at(it->second).refs;
        return {mine_, it->second};
    }
    const std::uint32_t h = nextHandle_++;
    exports_.emplace(h, Export{d, 1});
    exportedAs_.emplace(d.get(), h);
    live_ = exports_.size();
    return {mine_, h};
}

// Reverses put(). A handle of this side must be in exports_ and yields the object itself. A peer
// handle yields its one live proxy, counting one more received reference, or a new proxy counting
// one.
std::shared_ptr<com::IDispatch> Connection::get(ObjectRef o) {
    if (o.side == Side::None) return nullptr;
    if (o.side == mine_) {
        auto it = exports_.find(o.handle);
        if (it == exports_.end())
            throw RelayError("the relay's peer named object " + std::to_string(o.handle) +
                             ", which it does not hold");
        return it->second.object;
    }
    // Proxies may be destroyed on other threads, and that erases imports_ entries, so the table is
    // guarded by importsMutex_.
    std::lock_guard imports(importsMutex_);
    auto& entry = imports_[o.handle];
    if (auto alive = entry.second.lock()) {
        alive->received();
        return alive;
    }
    auto made = std::make_shared<Proxy>(shared_from_this(), o.handle);
    entry = {made.get(), made};
    return made;
}

// The pointer check keeps an older proxy that is still going from erasing the entry of a newer
// proxy of the same handle.
void Connection::proxyGone(const Proxy* proxy, std::uint32_t handle, std::uint32_t refs) {
    {
        std::lock_guard imports(importsMutex_);
        if (auto it = imports_.find(handle); it != imports_.end() && it->second.first == proxy)
            imports_.erase(it);
        pendingReleases_.emplace_back(handle, refs);
    }
    // The thread that holds the connection sends the release with its next message.
    std::unique_lock lock(mutex_, std::try_to_lock);
    // When another thread holds mutex_, nothing is sent here; the release stays queued for that
    // thread's next send() or serve loop.
    if (lock.owns_lock()) flushReleases();
}

// Takes the whole queue at once, so releases queued during the sends wait for the next flush. On a
// lost connection the taken releases are dropped unsent.
void Connection::flushReleases() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pending;
    {
        std::lock_guard imports(importsMutex_);
        pending.swap(pendingReleases_);
    }
    if (!lost_.empty()) return;
    for (const auto& [handle, refs] : pending) {
        Writer w(Op::Release);
        w.u32(handle);
        w.u32(refs);
        try {
            sendFrame(socket_, w);
        } catch (const RelayError& e) {
            // A failed send stops the flush; the remaining releases are discarded with the
            // connection.
            lose(e.what());
            return;
        }
    }
}

// Queued releases go out ahead of every frame, so the peer learns of gone proxies before the
// request that follows.
void Connection::send(const Writer& w) {
    if (!lost_.empty()) throw RelayError(lost_);
    flushReleases();
    try {
        sendFrame(socket_, w);
    } catch (const RelayError& e) {
        lose(e.what());
        throw;
    }
}

// Every frame that is not the expected answer must be a request from the peer, served here on this
// thread as a nested callback. Calls nest this way, so the next frame with the answer's op belongs
// to this innermost call.
Reader Connection::call(const Writer& request, Op answer) {
    send(request);
    ++depth_;
    // The guard restores depth_ on every exit, exceptions included, so a failed nested call stops
    // counting toward kMaxCallDepth.
    struct Depth {
        int& d;
        ~Depth() { --d; }
    } depth{depth_};
    std::string frame;
    try {
        for (;;) {
            if (!lost_.empty()) throw RelayError(lost_);
            if (!readFrame(socket_, frame)) throw RelayError("the relay's peer closed the connection");
            Reader r(std::move(frame));
            const Op op = r.op();
            if (op == answer) return r;
            if (!serveRequest(r, op)) throw RelayError("the relay's peer sent a message out of place");
        }
    } catch (const RelayError& e) {
        lose(e.what());
        throw;
    }
}

// Returns normally only when readFrame reports an orderly close. It holds mutex_ throughout, so
// other threads' proxy calls wait until it returns.
void Connection::serve() {
    std::lock_guard lock(mutex_);
    std::string frame;
    for (;;) {
        if (!lost_.empty()) throw RelayError(lost_);
        flushReleases();
        bool got = false;
        try {
            got = readFrame(socket_, frame);
        } catch (const RelayError& e) {
            lose(e.what());
            throw;
        }
        if (!got) return;
        Reader r(std::move(frame));
        const Op op = r.op();
        try {
            if (!serveRequest(r, op)) throw RelayError("the relay's peer sent a message out of place");
        } catch (const RelayError& e) {
            lose(e.what());
            throw;
        }
    }
}

// done is checked before each frame, so a true answer at once serves nothing. wait bounds each gap
// between frames, not the whole loop, and the message truncates it to seconds; e.g. 1500 ms reads
// "1 s".
void Connection::serveUntil(const std::function<bool()>& done, std::chrono::milliseconds wait) {
    std::lock_guard lock(mutex_);
    std::string frame;
    try {
        while (!done()) {
            if (!lost_.empty()) throw RelayError(lost_);
            flushReleases();
            if (!socket_.readable(wait))
                throw RelayError(
                    "the relay's peer sent nothing for " +
                    std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count()) + " s");
            if (!readFrame(socket_, frame)) throw RelayError("the relay's peer closed the connection");
            Reader r(std::move(frame));
            const Op op = r.op();
            if (!serveRequest(r, op)) throw RelayError("the relay's peer sent a message out of place");
        }
    } catch (const RelayError& e) {
        lose(e.what());
        throw;
    }
}

// Only the four request ops are served. An answer op arriving here, such as an InvokeReply no call
// is waiting for, is out of place.
bool Connection::serveRequest(Reader& r, Op op) {
    switch (op) {
    case Op::Names:
        names(r);
        return true;
    case Op::Invoke:
        invoke(r);
        return true;
    case Op::Release:
        release(r);
        return true;
    case Op::Create:
        create(r);
        return true;
    default:
        return false;
    }
}

void Connection::release(Reader& r) {
    const std::uint32_t h = r.u32();
    const std::uint32_t refs = r.u32();
    // The root stays for as long as the connection: a later peerRoot() may ask for it again.
    if (h == 1) return;
    auto it = exports_.find(h);
    if (it == exports_.end())
        throw RelayError("the relay's peer gave back object " + std::to_string(h) +
                         ", which it does not hold");
    // Giving back as many references as were counted, or more, drops the export, and fewer only
    // lower the count; e.g. refs 3 and a Release of 2 leave 1.
    if (refs >= it->second.refs) {
        std::shared_ptr<com::IDispatch> gone = std::move(it->second.object);
        exportedAs_.erase(gone.get());
        exports_.erase(it);
        live_ = exports_.size();
        return; // the object goes here, inside the lock: the same thread holds it
    }
    it->second.refs -= refs;
}

void Connection::names(Reader& r) {
    const std::uint32_t h = r.u32();
    const std::string name = r.text();
    com::DispId id = -1;
    com::HRESULT hr = com::DISP_E_UNKNOWNNAME;
    auto it = exports_.find(h);
    // Handle 1 with no export means this end offers no root; that is answered, not treated as a
    // broken protocol.
    if (it == exports_.end() && h != 1)
        throw RelayError("the relay's peer asked a name of an object it does not hold");
    if (it == exports_.end()) {
        hr = com::E_FAIL; // this end offers no root
    } else {
        const std::shared_ptr<com::IDispatch> target = it->second.object;
        try {
            // A RelayError from the target goes up and loses the connection; any other exception
            // is answered as E_FAIL.
            hr = target->GetIDsOfNames(name, id);
        } catch (const RelayError&) {
            throw;
        } catch (const std::exception&) {
            hr = com::E_FAIL;
        }
    }
    Writer w(Op::NamesReply);
    w.i32(hr);
    w.i32(id);
    send(w);
}

// Decodes the call in the order Proxy::Invoke writes it, runs it on the local target and answers
// with the HRESULT, the result, the exception fields and the by-reference values.
void Connection::invoke(Reader& r) {
    const std::uint32_t h = r.u32();
    auto it = exports_.find(h);
    if (it == exports_.end() && h != 1)
        throw RelayError("the relay's peer called an object it does not hold");
    // With no root, target stays null; the call is still decoded and checked before the failure is
    // answered.
    const std::shared_ptr<com::IDispatch> target = it == exports_.end() ? nullptr : it->second.object;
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
        // Each slot is on the heap, so the pointers placed in params stay valid while slots grows.
        // byRef records the argument's position for the answer.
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
        // Any other by-reference kind is passed as a dispatch slot.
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
    if (!target) {
        hr = com::DISP_E_EXCEPTION;
        excep.source = "host relay";
        excep.description = "the relay's peer offers no object to call";
        excep.scode = com::E_FAIL;
    } else {
        try {
            hr = target->Invoke(id, params, wantResult ? &result : nullptr, &excep);
        } catch (const RelayError&) {
            throw;
        } catch (const std::exception& e) {
            hr = com::DISP_E_EXCEPTION;
            excep.description = e.what();
            excep.scode = com::E_FAIL;
        }
    }
    const auto putter = [this](const std::shared_ptr<com::IDispatch>& d) { return put(d); };
    Writer w(Op::InvokeReply);
    w.i32(hr);
    // On failure an empty result is sent, whatever the target put in result.
    writeVariant(w, com::Succeeded(hr) ? result : com::Variant(), putter);
    w.text(excep.source);
    w.text(excep.description);
    w.i32(excep.scode);
    w.u32(static_cast<std::uint32_t>(byRef.size()));
    // Reads through the by-reference variants, so what the target wrote into the slots is what
    // goes back.
    for (std::size_t k : byRef)
        writeVariant(w, params.args[k], putter);
    send(w);
}

// A missing factory, an exception from it, or a null from queryInterface all answer
// CLASS_E_CLASSNOTAVAILABLE with an empty object ref.
void Connection::create(Reader& r) {
    const std::string progId = r.text();
    std::shared_ptr<com::IDispatch> made;
    try {
        if (factory_) made = com::queryInterface<com::IDispatch>(factory_(progId));
    } catch (const RelayError&) {
        throw;
    } catch (const std::exception&) {
        made.reset();
    }
    Writer w(Op::Created);
    w.i32(made ? com::S_OK : com::CLASS_E_CLASSNOTAVAILABLE);
    // put() exports the new object, so the other end holds one reference to it until its proxy
    // goes.
    w.object(put(made));
    send(w);
}

std::shared_ptr<com::IDispatch> Connection::createOnPeer(const std::string& progId) {
    std::lock_guard lock(mutex_);
    Writer w(Op::Create);
    w.text(progId);
    Reader r = call(w, Op::Created);
    const com::HRESULT hr = r.i32();
    // get() runs before hr is checked, so a returned handle still becomes a proxy, and on failure
    // it is released when made goes.
    std::shared_ptr<com::IDispatch> made = get(r.object());
    return com::Failed(hr) ? nullptr : made;
}

} // namespace orvex::host_relay
