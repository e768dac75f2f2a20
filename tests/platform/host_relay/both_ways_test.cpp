// The relay in both directions: either end calls the other's objects, callbacks nest inside the calls that
// wait for them (to any depth, up to a limit), objects handed over stay valid while a release of them is on
// its way, and each end lets go of what the other no longer holds.
#include "platform/host_relay/loopback.hpp"

#include <gtest/gtest.h>

namespace orvex::host_relay {
namespace {

using com::DispId;
using com::HRESULT;
using com::Variant;

HRESULT callByName(com::IDispatch& target, const std::string& name, std::vector<Variant> args,
                   Variant& result, com::ExcepInfo& excep) {
    DispId id = -1;
    if (const HRESULT hr = target.GetIDsOfNames(name, id); com::Failed(hr)) return hr;
    return target.Invoke(id, com::DispParams::positional(std::move(args)), &result, &excep);
}

// An object on either end: Ping(other, n) calls other.Ping(itself, n - 1) and answers its own name before
// what came back, so n crossings answer "s>c>s>...". Keep/Forget/CallKept hold an object of the other end.
class Pinger final : public com::IDispatch {
public:
    enum : DispId { kPing = 1, kKeep, kForget, kCallKept, kAskClient };
    explicit Pinger(std::string name) : name_(std::move(name)) {}
    Server* server = nullptr;
    std::shared_ptr<com::IDispatch> kept;

    HRESULT GetIDsOfNames(const std::string& name, DispId& id) override {
        static const std::map<std::string, DispId> ids = {{"Ping", kPing},
                                                          {"Keep", kKeep},
                                                          {"Forget", kForget},
                                                          {"CallKept", kCallKept},
                                                          {"AskClient", kAskClient}};
        auto it = ids.find(name);
        id = it == ids.end() ? -1 : it->second;
        return it == ids.end() ? com::DISP_E_UNKNOWNNAME : com::S_OK;
    }

    HRESULT Invoke(DispId id, const com::DispParams& p, Variant* result, com::ExcepInfo* excep) override {
        const auto args = p.inDeclarationOrder();
        switch (id) {
        case kPing: {
            const auto other = args.at(0).asDispatch();
            const int n = args.at(1).asInt();
            if (n == 0 || !other) {
                *result = Variant::fromString(name_);
                return com::S_OK;
            }
            Variant back;
            const HRESULT hr = callByName(
                *other, "Ping",
                {Variant::fromDispatch(std::dynamic_pointer_cast<com::IDispatch>(shared_from_this())),
                 Variant::fromInt(n - 1)},
                back, *excep);
            if (com::Failed(hr)) return hr;
            *result = Variant::fromString(name_ + ">" + back.asString());
            return com::S_OK;
        }
        case kKeep:
            kept = args.at(0).asDispatch();
            return com::S_OK;
        case kForget:
            kept.reset();
            return com::S_OK;
        case kCallKept:
            if (!kept) return com::E_POINTER;
            return callByName(*kept, "Ping", {Variant(), Variant::fromInt(0)}, *result, *excep);
        case kAskClient: {
            auto client = server->clientRoot();
            if (!client) return com::E_POINTER;
            return callByName(*client, "Ping", {Variant(), Variant::fromInt(0)}, *result, *excep);
        }
        }
        return com::DISP_E_MEMBERNOTFOUND;
    }

private:
    std::string name_;
};

class BothWaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        serverSide = std::make_shared<Pinger>("s");
        clientSide = std::make_shared<Pinger>("c");
        relay = std::make_unique<LoopbackRelay>(serverSide, clientSide);
        serverSide->server = &relay->server();
        proxy = relay->root();
    }
    Variant call(const std::string& name, std::vector<Variant> args, HRESULT expected = com::S_OK) {
        Variant result;
        com::ExcepInfo excep;
        EXPECT_EQ(callByName(*proxy, name, std::move(args), result, excep), expected)
            << name << ": " << excep.description;
        lastError = excep.description;
        return result;
    }
    std::shared_ptr<Pinger> serverSide, clientSide;
    std::unique_ptr<LoopbackRelay> relay;
    std::shared_ptr<com::IDispatch> proxy;
    std::string lastError;
};

TEST_F(BothWaysTest, CallbacksNestInsideTheCallsThatWaitForThem) {
    struct Case {
        int crossings;
        const char* answer;
    };
    for (const Case& c : {Case{0, "s"}, Case{1, "s>c"}, Case{2, "s>c>s"}, Case{5, "s>c>s>c>s>c"}}) {
        EXPECT_EQ(call("Ping", {Variant::fromDispatch(clientSide), Variant::fromInt(c.crossings)}).asString(),
                  c.answer);
    }
    // Deep nesting works the same; every object handed over on the way is given back afterwards.
    const std::string deep =
        call("Ping", {Variant::fromDispatch(clientSide), Variant::fromInt(150)}).asString();
    EXPECT_EQ(deep.size(), 151u * 2 - 1);
    call("Ping", {Variant(), Variant::fromInt(0)}); // a round trip: the releases before it are served
    EXPECT_EQ(relay->server().liveHandles(), 1u);
    EXPECT_EQ(relay->client().connection().liveHandles(), 1u);
}

TEST_F(BothWaysTest, NestingBeyondTheLimitFailsTheCallAndTheConnectionGoesOn) {
    call("Ping", {Variant::fromDispatch(clientSide), Variant::fromInt(kMaxCallDepth * 2 + 10)},
         com::DISP_E_EXCEPTION);
    EXPECT_NE(lastError.find("nested deeper"), std::string::npos) << lastError;
    // The connection goes on.
    EXPECT_EQ(call("Ping", {Variant::fromDispatch(clientSide), Variant::fromInt(3)}).asString(), "s>c>s>c");
}

TEST_F(BothWaysTest, TheServerCallsTheClientsRoot) {
    EXPECT_EQ(call("AskClient", {}).asString(), "c");
}

TEST_F(BothWaysTest, AnObjectSentAgainWhileItsReleaseIsOnTheWayStaysValid) {
    auto mine = std::make_shared<Pinger>("mine");
    for (int k = 0; k < 5; ++k) {
        // Ping without crossing: the server's proxy of `mine` goes once its answer is sent, and its release
        // travels while `mine` is sent again.
        call("Ping", {Variant::fromDispatch(mine), Variant::fromInt(0)});
        call("Keep", {Variant::fromDispatch(mine)});
        EXPECT_EQ(call("CallKept", {}).asString(), "mine");
    }
    call("Forget", {});
    call("Ping", {Variant(), Variant::fromInt(0)});
    EXPECT_EQ(relay->client().connection().liveHandles(), 1u); // the client's root only
}

TEST_F(BothWaysTest, ACallbackToAClosedEndFailsWithAText) {
    call("Keep", {Variant::fromDispatch(clientSide)});
    EXPECT_EQ(call("CallKept", {}).asString(), "c"); // the kept proxy knows the member's number now
    EXPECT_EQ(relay->finish(), "");
    Variant result;
    com::ExcepInfo excep;
    EXPECT_EQ(serverSide->Invoke(Pinger::kCallKept, {}, &result, &excep), com::DISP_E_EXCEPTION);
    EXPECT_NE(excep.description.find("closed"), std::string::npos) << excep.description;
    serverSide->kept.reset();
}

} // namespace
} // namespace orvex::host_relay
