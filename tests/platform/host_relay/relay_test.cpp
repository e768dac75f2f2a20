// The relay seen from a late-bound caller: values of every kind, by-reference and named arguments, failures
// with their texts, objects as handles both ways and their release, the token that admits a client, the
// endpoint file, and a lost connection.
#include "platform/host_relay/loopback.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace orvex::host_relay {
namespace {

using com::DispId;
using com::HRESULT;
using com::Variant;

// A server-side object with a few members that show what arrived.
class Echo final : public com::IDispatch {
public:
    // Member DISPIDs start at 1 and follow declaration order.
    enum : DispId { kEcho = 1, kFill, kFail, kThrow, kChild, kIsChild, kArgs, kMake };
    // Counts lookups per name on the server object, so tests can see how often a name crossed the
    // relay. Unknown names are counted too.
    std::map<std::string, int> asked;
    // Holds the object last made by Child or Fill, so IsChild can compare identity with what comes
    // back.
    std::shared_ptr<com::IDispatch> lastChild;
    // Set by the fixture; Make needs it to ask the client to create an object.
    Server* server = nullptr;

    HRESULT GetIDsOfNames(const std::string& name, DispId& id) override {
        ++asked[name];
        static const std::map<std::string, DispId> ids = {
            {"Echo", kEcho},   {"Fill", kFill},       {"Fail", kFail}, {"Throw", kThrow},
            {"Child", kChild}, {"IsChild", kIsChild}, {"Args", kArgs}, {"Make", kMake}};
        auto it = ids.find(name);
        id = it == ids.end() ? -1 : it->second;
        return it == ids.end() ? com::DISP_E_UNKNOWNNAME : com::S_OK;
    }

    HRESULT Invoke(DispId id, const com::DispParams& p, Variant* result, com::ExcepInfo* excep) override {
        switch (id) {
        case kEcho:
            // Arguments are stored last-first, so back() is the first positional argument.
            if (result && !p.args.empty()) *result = p.args.back();
            return com::S_OK;
        case kFill:
            // Every setter is applied to every slot. The test expects each slot to change only by
            // the setter of its own type: the flag negated, the number plus 40, the text extended.
            for (const auto& a : p.args) {
                a.setBoolRef(!a.asBool());
                a.setIntRef(a.asInt() + 40);
                a.setStringRef(a.asString() + " ñandú");
                // Only a slot of this by-reference type receives a new Echo, which also becomes
                // lastChild.
                if (a.vt() == (static_cast<std::uint16_t>(com::VarType::ByRef) | 9))
                    a.setDispatchRef(lastChild = std::make_shared<Echo>());
            }
            return com::S_OK;
        case kFail:
            // The failure text is filled in here, and the test checks that source and description
            // cross unchanged.
            excep->source = "Host";
            excep->description = "no element with id 77";
            excep->scode = com::E_INVALIDARG;
            return com::DISP_E_EXCEPTION;
        case kThrow:
            // A thrown exception reaches the caller as DISP_E_EXCEPTION, with an empty source and
            // the message as the description.
            throw std::runtime_error("the host broke");
        case kChild:
            *result = Variant::fromDispatch(lastChild = std::make_shared<Echo>());
            return com::S_OK;
        case kIsChild:
            *result = Variant::fromBool(!p.args.empty() && p.args[0].asDispatch() == lastChild);
            return com::S_OK;
        case kArgs: {
            std::string text;
            // Named DISPIDs come first, then every argument in stored order. Named ones come
            // before positional ones and positionals are reversed, giving "n-3 n5 v True 2 a " in
            // the named-arguments test.
            for (DispId n : p.namedArgs)
                text += "n" + std::to_string(n) + " ";
            for (const auto& a : p.args)
                text += a.asString() + " ";
            *result = Variant::fromString(text);
            return com::S_OK;
        }
        case kMake:
            *result = Variant::fromDispatch(server->createOnClient(p.args.at(0).asString()));
            return com::S_OK;
        }
        return com::DISP_E_MEMBERNOTFOUND;
    }
};

class RelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        echo = std::make_shared<Echo>();
        relay = std::make_unique<LoopbackRelay>(echo);
        // Echo needs the server so that Make can reach the client.
        echo->server = &relay->server();
        // The root proxy stands for `echo` on the client side.
        proxy = relay->root();
        ASSERT_TRUE(proxy);
    }

    DispId idOf(const std::string& name) {
        DispId id = -1;
        EXPECT_EQ(proxy->GetIDsOfNames(name, id), com::S_OK) << name;
        return id;
    }
    Variant call(const std::string& name, std::vector<Variant> args = {}, HRESULT expected = com::S_OK) {
        Variant result;
        com::ExcepInfo excep;
        // Arguments go positionally, and the description in the failure message shows any text the
        // server sent.
        EXPECT_EQ(proxy->Invoke(idOf(name), com::DispParams::positional(std::move(args)), &result, &excep),
                  expected)
            << name << ": " << excep.description;
        return result;
    }

    std::shared_ptr<Echo> echo;
    std::unique_ptr<LoopbackRelay> relay;
    std::shared_ptr<com::IDispatch> proxy;
};

TEST_F(RelayTest, ValuesOfEveryKindComeBackAsTheyWent) {
    // The values include the lowest 32-bit int (written this way because 2147483648 does not fit
    // an int), empty strings and arrays, non-ASCII text and an unpaired UTF-16 surrogate. Both
    // type and value must survive the round trip.
    const Variant values[] = {
        Variant(),
        Variant::fromInt(0),
        Variant::fromInt(-2147483647 - 1),
        Variant::fromInt(123456),
        Variant::fromBool(true),
        Variant::fromBool(false),
        Variant::fromString(""),
        Variant::fromString("Año: «ñandú» 😀"),
        Variant::fromWide(u"half \xD800 surrogate"),
        Variant::fromStringArray({}),
        Variant::fromStringArray({"uno", "", "tres ñ"}),
    };
    for (const auto& v : values) {
        const Variant back = call("Echo", {v});
        EXPECT_EQ(back.vt(), v.vt()) << v.asString();
        EXPECT_TRUE(back == v) << v.asString() << " came back as " << back.asString();
    }
}

TEST_F(RelayTest, ByReferenceArgumentsAreWrittenBackIntoTheCallersSlots) {
    com::VariantBool flag = com::VARIANT_FALSE;
    std::int32_t number = 2;
    com::WideString text = u"tapir";
    std::shared_ptr<com::IDispatch> object;
    // Each slot points at a local variable, and the relay must write the server's new values back
    // into these locals. For example, number goes from 2 to 42.
    call("Fill", {Variant::byRefBool(&flag), Variant::byRefInt(&number), Variant::byRefString(&text),
                  Variant::byRefDispatch(&object)});
    EXPECT_EQ(flag, com::VARIANT_TRUE);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(com::fromWide(text), "tapir ñandú");
    ASSERT_TRUE(object);
    // The object written back is a proxy of the one the server made.
    EXPECT_TRUE(call("IsChild", {Variant::fromDispatch(object)}).asBool());
    // The root proxy is not the child, so identity is really compared.
    EXPECT_FALSE(call("IsChild", {Variant::fromDispatch(proxy)}).asBool());
}

TEST_F(RelayTest, NamedArgumentsKeepTheirPositionsAndOrder) {
    Variant result;
    com::ExcepInfo excep;
    auto params = com::DispParams::withNamed({Variant::fromString("a"), Variant::fromInt(2)},
                                             {{-3, Variant::fromString("v")}, {5, Variant::fromBool(true)}});
    ASSERT_EQ(proxy->Invoke(idOf("Args"), params, &result, &excep), com::S_OK);
    // The result is traced through Args: named ids -3 and 5, then "v", True, 2 and "a".
    EXPECT_EQ(result.asString(), "n-3 n5 v True 2 a ");
}

TEST_F(RelayTest, FailuresArriveWithTheirCodeAndText) {
    struct Case {
        const char* member;
        std::string source, description;
    };
    for (const Case& c :
         {Case{"Fail", "Host", "no element with id 77"}, Case{"Throw", "", "the host broke"}}) {
        Variant result;
        com::ExcepInfo excep;
        EXPECT_EQ(proxy->Invoke(idOf(c.member), {}, &result, &excep), com::DISP_E_EXCEPTION) << c.member;
        EXPECT_EQ(excep.source, c.source);
        EXPECT_EQ(excep.description, c.description);
    }
    DispId id = 0;
    // An unknown name and an unknown DISPID keep their own HRESULTs across the relay.
    EXPECT_EQ(proxy->GetIDsOfNames("Nobody", id), com::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(proxy->Invoke(99, {}, nullptr, nullptr), com::DISP_E_MEMBERNOTFOUND);
}

TEST_F(RelayTest, EachProxyAsksANameOnce) {
    for (int k = 0; k < 3; ++k)
        call("Echo", {Variant::fromInt(k)});
    // Each call looks up "Echo" through idOf, but the proxy keeps the DISPID, so the server is
    // asked only once.
    EXPECT_EQ(echo->asked["Echo"], 1);
}

TEST_F(RelayTest, TheServerLetsGoOfAnObjectWhenItsLastProxyGoes) {
    call("Echo"); // a round trip: the server has registered the root by its answer
    // Only the root is registered.
    EXPECT_EQ(relay->server().liveHandles(), 1u);
    std::vector<std::shared_ptr<com::IDispatch>> children;
    for (int k = 0; k < 3; ++k)
        children.push_back(call("Child").asDispatch());
    call("Echo", {Variant::fromDispatch(children[0])}); // what comes back unused is released at once
    call("Echo");
    // The count is the root plus three children, so the echoed child proxy did not add a handle.
    EXPECT_EQ(relay->server().liveHandles(), 4u);
    children.pop_back();
    children.pop_back();
    call("Echo"); // a round trip: the releases before it are served first
    // Dropping two proxies sends their releases, and the server serves them before the round trip.
    // That leaves the root and children[0].
    EXPECT_EQ(relay->server().liveHandles(), 2u);
    children.clear();
    call("Echo");
    EXPECT_EQ(relay->server().liveHandles(), 1u);
}

TEST_F(RelayTest, TheCallersOwnObjectsComeBackAsThemselves) {
    auto mine = std::make_shared<com::IDispatch>();
    // An object of the caller's own side sent over and back comes back as the same pointer, not as
    // a proxy.
    EXPECT_EQ(call("Echo", {Variant::fromDispatch(mine)}).asDispatch(), mine);
    // What the server asks this side to create is made here and reaches the caller as itself.
    std::string asked;
    relay->client().setFactory([&](const std::string& progId) -> std::shared_ptr<com::IUnknown> {
        asked = progId;
        return mine;
    });
    EXPECT_EQ(call("Make", {Variant::fromString("Orvex.Panel")}).asDispatch(), mine);
    EXPECT_EQ(asked, "Orvex.Panel");
    relay->client().setFactory(nullptr);
    // With no factory set, Make answers null.
    EXPECT_EQ(call("Make", {Variant::fromString("Orvex.Panel")}).asDispatch(), nullptr);
}

TEST_F(RelayTest, ALostConnectionFailsEveryLaterCallWithAText) {
    const DispId echoId = idOf("Echo");
    EXPECT_EQ(relay->finish(), ""); // the server ended because the client closed
    com::ExcepInfo excep;
    // After the close, calls fail with a text instead of blocking, and name lookups fail too.
    EXPECT_EQ(proxy->Invoke(echoId, {}, nullptr, &excep), com::DISP_E_EXCEPTION);
    EXPECT_NE(excep.description.find("closed"), std::string::npos) << excep.description;
    DispId id = 0;
    EXPECT_TRUE(com::Failed(proxy->GetIDsOfNames("Fill", id)));
}

TEST(RelayListenerTest, OnlyAClientWithTheTokenIsAdmitted) {
    Listener listener;
    const Endpoint endpoint = listener.endpoint();
    // Tokens are 64 characters, and each listener gets its own.
    EXPECT_EQ(endpoint.token.size(), 64u);
    EXPECT_NE(endpoint.token, Listener().endpoint().token);
    std::string failure;
    Server server(std::make_shared<Echo>());
    // The server thread must drop each bad attempt and keep accepting until the real client
    // arrives, then serve it until it closes.
    std::thread t([&] {
        try {
            server.serve(listener.acceptAuthenticated(std::chrono::seconds(20)));
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    // A wrong token, a bare connection that sends garbage, and one that closes at once are all dropped.
    EXPECT_THROW(Client::connect({endpoint.port, std::string(64, 'a')}), RelayError);
    {
        Socket raw = Socket::connectLoopback(endpoint.port);
        // A raw connection that sends bytes which are not a valid handshake.
        const char garbage[] = "\xff\xff\xff\x7fGET / HTTP/1.0\r\n\r\n";
        raw.sendAll(garbage, sizeof garbage);
    }
    { Socket closed = Socket::connectLoopback(endpoint.port); }
    auto client = Client::connect(endpoint);
    DispId id = 0;
    EXPECT_EQ(client->root()->GetIDsOfNames("Echo", id), com::S_OK);
    // Closing ends serve, so the join returns; an empty `failure` means serve ended without
    // throwing.
    client->close();
    t.join();
    EXPECT_EQ(failure, "");
}

TEST(RelayListenerTest, NoClientWithinTheWaitIsAnError) {
    Listener listener;
    try {
        // With no client within 50 ms, the accept throws a RelayError whose text is checked.
        listener.acceptAuthenticated(std::chrono::milliseconds(50));
        FAIL() << "no error";
    } catch (const RelayError& e) {
        EXPECT_NE(std::string(e.what()).find("no client connected"), std::string::npos) << e.what();
    }
}

TEST(RelayEndpointTest, TheFileIsPrivateAndReadsBack) {
    const auto dir = std::filesystem::temp_directory_path() / ("relay-endpoint-" + randomHex(6));
    std::filesystem::create_directories(dir);
    Listener listener;
    const auto file = dir / "relay.txt";
    // A symlink already sits at the path. Writing replaces the link itself and creates nothing at
    // its target.
    std::filesystem::create_symlink(dir / "elsewhere", file); // replaced, not followed
    listener.writeEndpointFile(file);
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
#ifndef _WIN32
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Only the owner can read and write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
    const Endpoint back = readEndpointFile(file);
    EXPECT_EQ(back.port, listener.endpoint().port);
    EXPECT_EQ(back.token, listener.endpoint().token);
    // Malformed files: empty, a non-numeric port, port 0, a port above 65535, and a port with no
    // token line.
    for (const char* bad : {"", "x\ntoken\n", "0\ntoken\n", "70000\ntoken\n", "5000\n"}) {
        std::ofstream(dir / "bad.txt", std::ios::binary) << bad;
        EXPECT_THROW(readEndpointFile(dir / "bad.txt"), RelayError) << bad;
    }
    EXPECT_THROW(readEndpointFile(dir / "missing.txt"), RelayError);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace orvex::host_relay
