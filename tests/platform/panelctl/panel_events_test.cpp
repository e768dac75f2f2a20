/*
 * Raises each panel event through the communicator's events object and checks what an advised
 * dispatch sink receives, with both positional and named argument blocks. Advised builds the
 * component, creates the communicator by its class id and advises a recording Sink on the events
 * connection point. Each test then raises through events() and reads back the Sink's recorded ids,
 * raw blocks and decoded parameters. The raising calls hand back the sink's own HRESULT and the
 * value it writes through a by-reference argument.
 */
#include "platform/com/class_factory.hpp"
#include "platform/panelctl/orvex_panel.hpp"

#include <gtest/gtest.h>

namespace orvex::panelctl {
namespace {

using com::Variant;

// A sink built as the add-in's: it answers the events interface with its IDispatch and reads parameter k
// from position n-1-k, then lets each named argument i set parameter namedArgs[i].
class Sink : public com::IDispatch {
public:
    // Returning itself for the events interface is what lets Advise accept it; shared_from_this
    // needs the sink to be owned by a shared_ptr, as Advised makes it.
    com::HRESULT QueryInterface(const com::Guid& iid, std::shared_ptr<com::IUnknown>& out) override {
        if (iid == panel::DIID_IobjetoEventosEvents) {
            out = shared_from_this();
            return com::S_OK;
        }
        return IDispatch::QueryInterface(iid, out);
    }
    // Records the raw block before decoding, so the tests can check both the layout of the block
    // and the parameters it stands for.
    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, Variant* result,
                        com::ExcepInfo*) override {
        ids.push_back(id);
        blocks.push_back(params);
        const std::size_t n = params.args.size();
        std::vector<Variant> p(n);
        // Positional blocks arrive last parameter first: instantiateClass(34, 12) gives args {12,
        // 34}, and p becomes {34, 12}.
        for (std::size_t k = 0; k < n; ++k)
            p[k] = params.args[n - 1 - k];
        // Named arguments then overwrite by index: with args {12, 34} and namedArgs {1, 0}, p[1] =
        // 12 and p[0] = 34, the same result as the positional case.
        for (std::size_t i = 0; i < params.namedArgs.size(); ++i) {
            p[static_cast<std::size_t>(params.namedArgs[i])] = params.args[i];
        }
        decoded.push_back(p);
        // The copy in p still refers to the caller's slot, so writing allowDrop through it reaches
        // the raiser even after decoded has taken its copy; the drag-over test relies on that
        // event using id 19.
        if (id == 19) p[6].setBoolRef(allowDrop);
        // The hand-made block test reads this 123 back to show that the sink's result value
        // reaches the caller.
        if (result) *result = Variant::fromInt(123);
        // Ids 2 and 3 answer S_OK and every higher id answers DISP_E_MEMBERNOTFOUND, so the tests
        // can tell that raising returns the sink's own HRESULT.
        return id >= 4 ? com::DISP_E_MEMBERNOTFOUND : com::S_OK;
    }
    // One entry per Invoke, in call order; blocks and decoded grow in step with ids.
    std::vector<com::DispId> ids;
    std::vector<com::DispParams> blocks;
    std::vector<std::vector<Variant>> decoded;
    // The answer written into the drag-over's by-reference slot.
    bool allowDrop = true;
};

// Turns decoded parameters into strings for comparison; a by-reference value is shown with a
// byref: prefix and its boolean as a number, so it never equals a plain text parameter.
std::vector<std::string> texts(const std::vector<Variant>& v) {
    std::vector<std::string> out;
    for (const auto& x : v)
        out.push_back(x.isByRef() ? "byref:" + std::to_string(x.asVariantBool()) : x.asString());
    return out;
}

// Each construction gives a fresh component, communicator and empty Sink, which is why each event
// case builds its own. Members are initialized before the body runs, so sink already exists when
// Advise is called; the cookie is dropped because nothing unadvises.
struct Advised {
    Advised() {
        component.registerIn(factory);
        comunicador = std::dynamic_pointer_cast<objetoEventos>(factory.create(panel::CLSID_objetoEventos));
        std::shared_ptr<com::IConnectionPoint> point;
        EXPECT_EQ(comunicador->FindConnectionPoint(panel::DIID_IobjetoEventosEvents, point), com::S_OK);
        std::uint32_t cookie = 0;
        EXPECT_EQ(point->Advise(sink, cookie), com::S_OK);
    }
    com::ClassFactory factory;
    PanelComponent component;
    std::shared_ptr<objetoEventos> comunicador;
    std::shared_ptr<Sink> sink = std::make_shared<Sink>();
};

// One row per typed event: a label for failure messages, the call that raises it, the dispatch id
// the sink must see and the expected parameter texts.
struct EventCase {
    const char* what;
    std::function<com::HRESULT(PanelEvents&)> raise;
    com::DispId id;
    std::vector<std::string> parameters; // declaration order, as the sink reads them
};

std::vector<EventCase> eventCases() {
    return {
        {"open model", [](PanelEvents& e) { return e.openModel(12); }, 2, {"12"}},
        {"instantiate", [](PanelEvents& e) { return e.instantiateClass(34, 12); }, 3, {"34", "12"}},
        {"start space", [](PanelEvents& e) { return e.startSpace("Espacio1", 12); }, 4, {"Espacio1", "12"}},
        {"recompile", [](PanelEvents& e) { return e.recompileModel(12); }, 5, {"12"}},
        {"class menu",
         [](PanelEvents& e) { return e.rightClickClass(34, "Cliente", 5, 6, 12); },
         7,
         {"34", "Cliente", "5", "6", "12"}},
        {"space menu",
         [](PanelEvents& e) { return e.rightClickSpace("Espacio1", 5, 6, 12); },
         8,
         {"Espacio1", "5", "6", "12"}},
        {"model menu",
         [](PanelEvents& e) { return e.rightClickModel(12, "Ventas", 5, 6); },
         9,
         {"12", "Ventas", "5", "6"}},
        {"object menu",
         [](PanelEvents& e) { return e.rightClickObject(1, "Cliente1", 5, 6, "Espacio1", 12); },
         10,
         {"1", "Cliente1", "5", "6", "Espacio1", "12"}},
        {"close", [](PanelEvents& e) { return e.closePanel(); }, 13, {}},
        {"show spaces", [](PanelEvents& e) { return e.showSpaces(12, "Ventas"); }, 14, {"12", "Ventas"}},
        {"link",
         [](PanelEvents& e) { return e.linkObjects(2, 1, 70, "cuentas"); },
         15,
         {"2", "1", "70", "cuentas"}},
        {"link menu",
         [](PanelEvents& e) { return e.rightClickLink(2, 1, 70, 5, 6, "Espacio1", 12, "cuentas"); },
         18,
         {"2", "1", "70", "5", "6", "Espacio1", "12", "cuentas"}},
        {"locate", [](PanelEvents& e) { return e.locateMessage(3, 12); }, 20, {"3", "12"}},
        {"help", [](PanelEvents& e) { return e.help(); }, 21, {}},
    };
}

// Parameterized by ArgumentStyle, so every TEST_P runs once with positional blocks and once with
// named ones.
class PanelEventsTest : public ::testing::TestWithParam<ArgumentStyle> {};

TEST_P(PanelEventsTest, EachEventReachesTheSinkWithItsParameters) {
    for (const auto& c : eventCases()) {
        Advised a;
        a.comunicador->events().setArgumentStyle(GetParam());
        // The style has to be set before raising, since it decides how the block is laid out.
        const com::HRESULT hr = c.raise(a.comunicador->events());
        EXPECT_EQ(hr, c.id >= 4 ? com::DISP_E_MEMBERNOTFOUND : com::S_OK) << c.what;
        // ASSERT rather than EXPECT: exactly one Invoke must have happened before decoded[0] and
        // blocks[0] are indexed.
        ASSERT_EQ(a.sink->ids, std::vector<com::DispId>{c.id}) << c.what;
        EXPECT_EQ(texts(a.sink->decoded[0]), c.parameters) << c.what;
        const com::DispParams& block = a.sink->blocks[0];
        ASSERT_EQ(block.args.size(), c.parameters.size()) << c.what;
        if (GetParam() == ArgumentStyle::Positional) {
            EXPECT_TRUE(block.namedArgs.empty()) << c.what;
            // Reverse order: the last parameter comes first.
            if (!c.parameters.empty()) {
                // For the class menu case, args[0] must be "12", the last of {34, Cliente, 5, 6,
                // 12}.
                EXPECT_EQ(block.args[0].asString(), c.parameters.back()) << c.what;
            }
        } else {
            // Every argument carries a name, and args[k] must be parameter namedArgs[k]; the order
            // of args itself is left open.
            ASSERT_EQ(block.namedArgs.size(), c.parameters.size()) << c.what;
            for (std::size_t k = 0; k < c.parameters.size(); ++k) {
                EXPECT_EQ(block.args[k].asString(),
                          c.parameters[static_cast<std::size_t>(block.namedArgs[k])])
                    << c.what;
            }
        }
    }
}

TEST_P(PanelEventsTest, DragOverAnswerComesBackThroughTheByReferenceArgument) {
    for (const bool allow : {true, false}) {
        Advised a;
        a.comunicador->events().setArgumentStyle(GetParam());
        a.sink->allowDrop = allow;
        // Nine arguments go in, but the sink decodes ten parameters: position 6 is the
        // by-reference answer slot that the raiser adds.
        const DragAnswer answer =
            a.comunicador->events().dragOver("Objeto", 2, "Cuenta1", "Rol", 70, "cuentas", 1, 12, "Espacio1");
        // The sink's HRESULT comes back in hr, while the answer comes back separately through the
        // slot.
        EXPECT_EQ(answer.hr, com::DISP_E_MEMBERNOTFOUND);
        EXPECT_EQ(answer.allowed, allow);
        EXPECT_EQ(answer.raw, allow ? com::VARIANT_TRUE : com::VARIANT_FALSE);
        ASSERT_EQ(a.sink->decoded.size(), 1u);
        const auto& p = a.sink->decoded[0];
        ASSERT_EQ(p.size(), 10u);
        // The answer slot carries the same type tag as the by-reference boolean built with
        // Variant::byRefBool in the raw test below.
        EXPECT_EQ(p[6].vt(), 0x400B);
        EXPECT_EQ(texts({p[0], p[1], p[2], p[3], p[4], p[5], p[7], p[8], p[9]}),
                  (std::vector<std::string>{"Objeto", "2", "Cuenta1", "Rol", "70", "cuentas", "1", "12",
                                            "Espacio1"}));
    }
}

// The name generator gives each instantiation a readable suffix, Positional or Named, instead of
// an index.
INSTANTIATE_TEST_SUITE_P(Styles, PanelEventsTest,
                         ::testing::Values(ArgumentStyle::Positional, ArgumentStyle::Named),
                         [](const auto& style) {
                             return style.param == ArgumentStyle::Positional ? "Positional" : "Named";
                         });

// The block has one positional value and two named ones. For decoded[0][0] to be 5 under the
// sink's reversal (p[0] = args[2]), withNamed must place the positional value after the named
// ones.
TEST(PanelEventsRaw, AnyEventCanBeRaisedWithABlockMadeByHand) {
    Advised a;
    com::VariantBool slot = com::VARIANT_TRUE;
    const com::DispParams block = com::DispParams::withNamed(
        {Variant::fromInt(5)}, {{2, Variant::byRefBool(&slot)}, {1, Variant::fromString("texto")}});
    Variant result;
    // Id 99 is not one of the typed events; raise passes any id through, and since 99 is at least
    // 4 the sink answers DISP_E_MEMBERNOTFOUND.
    EXPECT_EQ(a.comunicador->events().raise(99, block, &result), com::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(result.asInt(), 123);
    ASSERT_EQ(a.sink->decoded.size(), 1u);
    EXPECT_EQ(a.sink->decoded[0][0].asInt(), 5);
    EXPECT_EQ(a.sink->decoded[0][1].asString(), "texto");
    EXPECT_EQ(a.sink->decoded[0][2].vt(), 0x400B);
}

// With no sink advised, a plain event still reports S_OK and dragOver's answer defaults to
// refusing the drop.
TEST(PanelEventsRaw, WithoutAnAdvisedSinkNothingAnswersAndADropIsRefused) {
    com::ClassFactory factory;
    PanelComponent component;
    component.registerIn(factory);
    auto c = std::dynamic_pointer_cast<objetoEventos>(factory.create(panel::CLSID_objetoEventos));
    EXPECT_EQ(c->events().help(), com::S_OK);
    EXPECT_FALSE(c->events().dragOver("Clase", 34, "Cliente", "Espacio", 0, "", 0, 12, "Espacio1").allowed);
}

} // namespace
} // namespace orvex::panelctl
