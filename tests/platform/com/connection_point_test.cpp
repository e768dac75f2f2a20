/*
 * Tests for ConnectionPoint, which keeps the sinks advised for one events interface ID and
 * delivers each raise to them through IDispatch::Invoke. Advise queries the sink for the events
 * IID, keeps the interface it returns, and hands out cookies that count up from 1; Unadvise
 * removes a sink by its cookie. The tests also check delivery when a sink unadvises itself, or
 * releases the point's last owner, in the middle of an event: later sinks must still receive it.
 */
#include "platform/com/connection_point.hpp"

#include <gtest/gtest.h>

namespace orvex::com {
namespace {

const Guid kEvents = Guid::of("{E68F81BA-E157-4D2A-9044-B9682B7822B0}");

// One recorded Invoke: the dispatch ID and the argument array exactly as received, which is in
// reversed positional order.
struct Call {
    DispId id;
    std::vector<Variant> args;
};

// A sink that answers the events IID with its IDispatch, as the add-in's event sink does.
class RecordingSink : public IDispatch {
public:
    // Answering kEvents with itself is what lets Advise accept this sink; a plain IDispatch falls
    // through to the base class and is refused.
    HRESULT QueryInterface(const Guid& iid, std::shared_ptr<IUnknown>& out) override {
        if (iid == kEvents) {
            out = shared_from_this();
            return S_OK;
        }
        return IDispatch::QueryInterface(iid, out);
    }
    // Records the call and runs the optional hook, which the tests use to unadvise or to drop the
    // point during delivery. It then echoes the dispatch ID as the result and returns the
    // configurable answer.
    HRESULT Invoke(DispId id, const DispParams& params, Variant* result, ExcepInfo*) override {
        calls.push_back({id, params.args});
        if (onInvoke) onInvoke();
        if (result) *result = Variant::fromInt(id);
        return answer;
    }
    std::vector<Call> calls;
    HRESULT answer = S_OK;
    std::function<void()> onInvoke;
};

TEST(ConnectionPoint, AdviseKeepsTheDispatchTheSinkAnswersForTheEventsIid) {
    auto cp = std::make_shared<ConnectionPoint>(kEvents);
    Guid iid;
    EXPECT_EQ(cp->GetConnectionInterface(iid), S_OK);
    EXPECT_EQ(iid, kEvents);
    auto sink = std::make_shared<RecordingSink>();
    std::uint32_t cookie = 0;
    ASSERT_EQ(cp->Advise(sink, cookie), S_OK);
    EXPECT_EQ(cookie, 1u);
    EXPECT_EQ(cp->sinkCount(), 1u);
    Variant result;
    // positional stores the arguments in reverse, so 5 arrives at args[0] and 77 at args[1]; the
    // result is 3 because the sink echoes the dispatch ID.
    EXPECT_EQ(cp->raise(3, DispParams::positional({Variant::fromInt(77), Variant::fromInt(5)}), &result),
              S_OK);
    ASSERT_EQ(sink->calls.size(), 1u);
    EXPECT_EQ(sink->calls[0].id, 3);
    EXPECT_EQ(sink->calls[0].args[0].asInt(), 5);
    EXPECT_EQ(sink->calls[0].args[1].asInt(), 77);
    EXPECT_EQ(result.asInt(), 3);
}

TEST(ConnectionPoint, ASinkThatDoesNotAnswerTheEventsIidCannotConnect) {
    auto cp = std::make_shared<ConnectionPoint>(kEvents);
    std::uint32_t cookie = 99;
    // A failed Advise resets the cookie to 0, so the caller's earlier value (99 here) cannot be
    // mistaken for a live connection.
    EXPECT_EQ(cp->Advise(std::make_shared<IDispatch>(), cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(cp->Advise(nullptr, cookie), E_POINTER);
    EXPECT_EQ(cp->sinkCount(), 0u);
    // Raising with no sinks succeeds rather than failing.
    EXPECT_EQ(cp->raise(1, {}), S_OK);
}

TEST(ConnectionPoint, UnadviseStopsDeliveryAndRejectsUnknownCookies) {
    auto cp = std::make_shared<ConnectionPoint>(kEvents);
    auto a = std::make_shared<RecordingSink>(), b = std::make_shared<RecordingSink>();
    std::uint32_t ca = 0, cb = 0;
    ASSERT_EQ(cp->Advise(a, ca), S_OK);
    ASSERT_EQ(cp->Advise(b, cb), S_OK);
    EXPECT_EQ(cb, 2u);
    b->answer = DISP_E_MEMBERNOTFOUND;
    // With two sinks, raise returns the HRESULT of the last sink invoked, so b's
    // DISP_E_MEMBERNOTFOUND replaces a's S_OK.
    EXPECT_EQ(cp->raise(5, {}), DISP_E_MEMBERNOTFOUND); // the last sink's result
    EXPECT_EQ(cp->Unadvise(ca), S_OK);
    EXPECT_EQ(cp->Unadvise(ca), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(cp->Unadvise(42), CONNECT_E_NOCONNECTION);
    cp->raise(6, {});
    // a received only event 5; event 6 went to b alone, after a's cookie had been removed.
    EXPECT_EQ(a->calls.size(), 1u);
    ASSERT_EQ(b->calls.size(), 2u);
    EXPECT_EQ(b->calls[1].id, 6);
}

TEST(ConnectionPoint, ASinkMayUnadviseWhileHandlingAnEvent) {
    auto cp = std::make_shared<ConnectionPoint>(kEvents);
    auto a = std::make_shared<RecordingSink>(), b = std::make_shared<RecordingSink>();
    std::uint32_t ca = 0, cb = 0;
    ASSERT_EQ(cp->Advise(a, ca), S_OK);
    ASSERT_EQ(cp->Advise(b, cb), S_OK);
    // The first sink closes the panel and drops itself; the second still gets this event.
    a->onInvoke = [&] { cp->Unadvise(ca); };
    cp->raise(13, {});
    EXPECT_EQ(a->calls.size(), 1u);
    EXPECT_EQ(b->calls.size(), 1u);
    EXPECT_EQ(cp->sinkCount(), 1u);
    std::shared_ptr<IUnknown> out;
    // The point answers IConnectionPoint but not IDispatch.
    EXPECT_EQ(cp->QueryInterface(IID_IConnectionPoint, out), S_OK);
    EXPECT_EQ(cp->QueryInterface(IID_IDispatch, out), E_NOINTERFACE);
}

TEST(ConnectionPoint, ASinkMayDropTheLastReferenceToThePoint) {
    auto cp = std::make_shared<ConnectionPoint>(kEvents);
    auto a = std::make_shared<RecordingSink>(), b = std::make_shared<RecordingSink>();
    std::uint32_t cookie = 0;
    ASSERT_EQ(cp->Advise(a, cookie), S_OK);
    ASSERT_EQ(cp->Advise(b, cookie), S_OK);
    // After cp.reset() drops the only shared_ptr during delivery, raise must still finish its
    // loop, so b still gets the event.
    ConnectionPoint* raw = cp.get();
    a->onInvoke = [&] { cp.reset(); }; // the owner goes away while the event is delivered
    EXPECT_EQ(raw->raise(13, {}), S_OK);
    EXPECT_EQ(b->calls.size(), 1u);
}

} // namespace
} // namespace orvex::com
