// The exposer seen from a late-bound caller: names to DISPIDs, gets, puts and method calls with positional,
// named and by-reference arguments, and the HRESULTs of calls that cannot run.
#include "platform/host/repository_builder.hpp"
#include "platform/host_dispatch/crossing.hpp"
#include "platform/host_dispatch/exposer.hpp"

#include <gtest/gtest.h>

namespace orvex::host_dispatch {
namespace {

using com::DispId;
using com::DispParams;
using com::HRESULT;
using com::Variant;

// Fixture that builds a host repository: package "Modelo" holding classes "Cliente" and "Pedido",
// with an attribute on "Cliente". It publishes the repository late-bound as `repo`. Tests act only
// through `repo` and its results, then check the effect on `b.repository()` directly.
class ExposerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pkg = b.addPackage("Modelo");
        // The five misc strings give MiscData(0) the value "m0" and MiscData(1) the value "m1",
        // which the indexed-property test reads before overwriting them.
        cliente = b.addClass(pkg, "Cliente", {.misc = {"m0", "m1", "", "", ""}});
        pedido = b.addClass(pkg, "Pedido");
        // The attribute gives "Cliente" a non-empty Attributes collection, whose ObjectType the
        // gets test reads.
        b.addAttribute(cliente, "nombre", "string");
        // The published object wraps the builder's own repository, which the idempotence test
        // recovers with exposedObject.
        repo = expose(b.repository());
    }

    // The id starts at -1, so a failed lookup yields an id no member has, and the expectation
    // names the member that was not found.
    DispId id(com::IDispatch& on, const std::string& name) {
        DispId d = -1;
        EXPECT_EQ(on.GetIDsOfNames(name, d), com::S_OK) << name;
        return d;
    }
    // Calls `name` on `on`; the result, or the HRESULT when it fails.
    HRESULT call(com::IDispatch& on, const std::string& name, const DispParams& params,
                 Variant* result = nullptr, com::ExcepInfo* excep = nullptr) {
        // The name is looked up again on every call, so an unknown name shows up as a failure in
        // id() before Invoke runs.
        return on.Invoke(id(on, name), params, result, excep);
    }
    // The result is null when GetElementByID fails, so tests that depend on the element assert on
    // it first.
    std::shared_ptr<com::IDispatch> element(std::int32_t elementId) {
        Variant r;
        EXPECT_EQ(call(*repo, "GetElementByID", DispParams::positional({Variant::fromInt(elementId)}), &r),
                  com::S_OK);
        return r.asDispatch();
    }
    // The new value travels as the named argument kDispIdPropertyPut, and any index goes
    // positionally. For example, put("x", {1}) on MiscData sets MiscData(1) to "x".
    DispParams put(Variant value, std::vector<Variant> positional = {}) {
        return DispParams::withNamed(std::move(positional), {{kDispIdPropertyPut, std::move(value)}});
    }

    // The builder keeps the host repository, so tests can read back directly what the late-bound
    // calls changed.
    host::RepositoryBuilder b;
    std::int32_t pkg = 0, cliente = 0, pedido = 0;
    std::shared_ptr<com::IDispatch> repo;
};

TEST_F(ExposerTest, NamesAreFoundWithoutRegardToCaseAndAGetterSharesItsSettersDispId) {
    auto e = element(cliente);
    ASSERT_TRUE(e);
    // Lookup ignores case, and the getter and setter of Name share one DISPID. A put therefore
    // uses the same name with the named put argument.
    EXPECT_EQ(id(*e, "name"), id(*e, "Name"));
    EXPECT_NE(id(*e, "Name"), id(*e, "Notes"));
    DispId unknown = 0;
    // None of these is an element member: "Nombre" is an attribute, "SetName" is not exposed as
    // its own name, "GetElementByID" belongs to the repository, and the empty name matches
    // nothing.
    for (const char* name : {"Nombre", "", "GetElementByID", "SetName"})
        EXPECT_EQ(e->GetIDsOfNames(name, unknown), com::DISP_E_UNKNOWNNAME) << name;
    // `unknown` held 0 before the loop, so -1 shows that a failed lookup writes -1 into the id.
    EXPECT_EQ(unknown, -1);
    // A DISPID the object never gave.
    EXPECT_EQ(e->Invoke(9999, {}, nullptr, nullptr), com::DISP_E_MEMBERNOTFOUND);
}

TEST_F(ExposerTest, GetsPutsAndTheObjectTypeOfEachObject) {
    auto e = element(cliente);
    Variant r;
    ASSERT_EQ(call(*e, "Name", {}, &r), com::S_OK);
    EXPECT_EQ(r, Variant::fromString("Cliente"));
    // The put changes only the exposed object. The direct host read below shows that Update is
    // what writes the change and that Update answers true.
    ASSERT_EQ(call(*e, "Name", put(Variant::fromString("Comprador"))), com::S_OK);
    ASSERT_EQ(call(*e, "Update", {}, &r), com::S_OK);
    EXPECT_EQ(r, Variant::fromBool(true));
    EXPECT_EQ(b.repository()->findElementById(cliente)->Name(), "Comprador");

    // The element, the repository and a collection each report their own ObjectType, compared as
    // the host numbers them.
    ASSERT_EQ(call(*e, "ObjectType", {}, &r), com::S_OK);
    EXPECT_EQ(r.asInt(), 4);
    ASSERT_EQ(call(*repo, "ObjectType", {}, &r), com::S_OK);
    EXPECT_EQ(r.asInt(), 2);
    ASSERT_EQ(call(*e, "Attributes", {}, &r), com::S_OK);
    // The collection's dispatch is taken out of `r` before Invoke writes its answer back into the
    // same `r`.
    ASSERT_EQ(call(*r.asDispatch(), "ObjectType", {}, &r), com::S_OK);
    EXPECT_EQ(r.asInt(), 3);
}

TEST_F(ExposerTest, AnIndexedPropertyTakesItsIndexPositionallyOrByName) {
    auto e = element(cliente);
    Variant r;
    ASSERT_EQ(call(*e, "MiscData", DispParams::positional({Variant::fromInt(1)}), &r), com::S_OK);
    EXPECT_EQ(r.asString(), "m1");
    // Named DISPID 0 is the first parameter, the index, so this reads MiscData(0).
    ASSERT_EQ(call(*e, "MiscData", DispParams::withNamed({}, {{0, Variant::fromInt(0)}}), &r), com::S_OK);
    EXPECT_EQ(r.asString(), "m0");
    // A put: the index positionally (or named), the value as the named DISPID_PROPERTYPUT.
    ASSERT_EQ(call(*e, "MiscData", put(Variant::fromString("cambiado"), {Variant::fromInt(1)})), com::S_OK);
    // Both arguments are named, with the put value listed first; the order of named arguments does
    // not matter.
    ASSERT_EQ(call(*e, "MiscData",
                   DispParams::withNamed(
                       {}, {{kDispIdPropertyPut, Variant::fromString("x")}, {0, Variant::fromInt(0)}})),
              com::S_OK);
    // One Update saves both puts.
    ASSERT_EQ(call(*e, "Update", {}, &r), com::S_OK);
    auto direct = b.repository()->findElementById(cliente);
    EXPECT_EQ(direct->MiscData(1), "cambiado");
    EXPECT_EQ(direct->MiscData(0), "x");
}

TEST_F(ExposerTest, NamedArgumentsInAnyOrderReachTheirParameters) {
    Variant r;
    ASSERT_EQ(call(*repo, "Models", {}, &r), com::S_OK);
    auto models = r.asDispatch();
    ASSERT_EQ(call(*models, "GetAt", DispParams::positional({Variant::fromInt(0)}), &r), com::S_OK);
    ASSERT_EQ(call(*r.asDispatch(), "Elements", {}, &r), com::S_OK);
    auto elements = r.asDispatch();
    // AddNew(Name, Type) with the type named first.
    ASSERT_EQ(call(*elements, "AddNew",
                   DispParams::withNamed(
                       {}, {{1, Variant::fromString("Class")}, {0, Variant::fromString("Factura")}}),
                   &r),
              com::S_OK);
    // The named DISPIDs are parameter positions, 0 for Name and 1 for Type, so each value reaches
    // its parameter even though Type was given first.
    auto factura = r.asDispatch();
    ASSERT_EQ(call(*factura, "Type", {}, &r), com::S_OK);
    EXPECT_EQ(r.asString(), "Class");
    ASSERT_EQ(call(*factura, "Name", {}, &r), com::S_OK);
    EXPECT_EQ(r.asString(), "Factura");
    ASSERT_EQ(call(*factura, "Update", {}, &r), com::S_OK);
    EXPECT_TRUE(r.asBool());
    // DeleteAt(Index, Refresh): the index positional, the refresh named.
    ASSERT_EQ(call(*elements, "Count", {}, &r), com::S_OK);
    // `before` already includes the Factura element just saved.
    const std::int32_t before = r.asInt();
    // GetAt(0) shows the index is zero-based, so before - 1 is the last element. Named DISPID 1 is
    // the Refresh parameter.
    ASSERT_EQ(call(*elements, "DeleteAt",
                   DispParams::withNamed({Variant::fromInt(before - 1)}, {{1, Variant::fromBool(true)}})),
              com::S_OK);
    ASSERT_EQ(call(*elements, "Count", {}, &r), com::S_OK);
    EXPECT_EQ(r.asInt(), before - 1);
}

TEST_F(ExposerTest, ArgumentsAreConvertedAsAutomationDoesOrRefused) {
    Variant r;
    // A number written as text is a number.
    ASSERT_EQ(call(*repo, "GetElementByID",
                   DispParams::positional({Variant::fromString(std::to_string(pedido))}), &r),
              com::S_OK);
    ASSERT_TRUE(r.asDispatch());
    // Each case pairs a description, the arguments sent and the HRESULT expected.
    struct Case {
        const char* what;
        DispParams params;
        HRESULT hr;
    };
    // GetElementByID takes exactly one integer. No argument, two arguments, or a named argument at
    // position 1 fail the count. Non-numeric text and an object fail conversion. A put to a method
    // finds no member.
    const Case cases[] = {
        {"no argument", {}, com::DISP_E_BADPARAMCOUNT},
        {"one too many", DispParams::positional({Variant::fromInt(pedido), Variant::fromInt(1)}),
         com::DISP_E_BADPARAMCOUNT},
        {"named past the last parameter", DispParams::withNamed({}, {{1, Variant::fromInt(pedido)}}),
         com::DISP_E_BADPARAMCOUNT},
        {"text that is no number", DispParams::positional({Variant::fromString("doce")}),
         com::DISP_E_TYPEMISMATCH},
        {"an object", DispParams::positional({Variant::fromDispatch(repo)}), com::DISP_E_TYPEMISMATCH},
        {"a put of a method", DispParams::withNamed({}, {{kDispIdPropertyPut, Variant::fromInt(pedido)}}),
         com::DISP_E_MEMBERNOTFOUND},
    };
    for (const auto& c : cases)
        EXPECT_EQ(call(*repo, "GetElementByID", c.params, &r), c.hr) << c.what;
    // A read-only property cannot be put.
    auto e = element(pedido);
    // ElementID has only a getter, so a put reports no member rather than a type error.
    EXPECT_EQ(call(*e, "ElementID", put(Variant::fromInt(3))), com::DISP_E_MEMBERNOTFOUND);
    // An out argument must be a by-reference slot.
    EXPECT_EQ(call(*repo, "GetContextItem", DispParams::positional({Variant::fromInt(0)}), &r),
              com::DISP_E_TYPEMISMATCH);
}

TEST_F(ExposerTest, TheSelectedItemComesBackThroughAByReferenceSlot) {
    // Selecting element `pedido` in the host makes GetContextItem answer otElement and write the
    // element into the slot.
    b.repository()->setContextItem(ea::otElement, pedido);
    std::shared_ptr<com::IDispatch> slot;
    Variant r;
    // The slot points at the local `slot`, and the published element is written through it. The
    // return value carries the item's type.
    ASSERT_EQ(call(*repo, "GetContextItem", DispParams::positional({Variant::byRefDispatch(&slot)}), &r),
              com::S_OK);
    EXPECT_EQ(r.asInt(), ea::otElement);
    ASSERT_TRUE(slot);
    ASSERT_EQ(call(*slot, "ElementID", {}, &r), com::S_OK);
    EXPECT_EQ(r.asInt(), pedido);
    // A published object handed back reaches the host as its own item.
    ASSERT_EQ(call(*repo, "ShowInProjectView", DispParams::positional({Variant::fromDispatch(slot)})),
              com::S_OK);
    EXPECT_EQ(b.repository()->lastShownInProjectView(), (host::ItemRef{ea::otElement, pedido}));
}

TEST_F(ExposerTest, HostErrorsBecomeExceptionsWithTheHostsText) {
    std::string hostText;
    // The text is taken from the host itself with an id that does not exist, so the comparison
    // does not depend on the wording.
    try {
        b.repository()->GetElementByID(424242);
    } catch (const ea::HostError& e) {
        hostText = e.what();
    }
    ASSERT_FALSE(hostText.empty());
    Variant r;
    com::ExcepInfo excep;
    // Through the exposer, the same failure becomes DISP_E_EXCEPTION, with the host's text as the
    // description and a non-empty source.
    EXPECT_EQ(call(*repo, "GetElementByID", DispParams::positional({Variant::fromInt(424242)}), &r, &excep),
              com::DISP_E_EXCEPTION);
    EXPECT_EQ(excep.description, hostText);
    EXPECT_FALSE(excep.source.empty());
    // The caller may pass no ExcepInfo.
    EXPECT_EQ(call(*repo, "GetElementByID", DispParams::positional({Variant::fromInt(424242)}), &r),
              com::DISP_E_EXCEPTION);
}

TEST_F(ExposerTest, AnUpdateTheHostRefusesAnswersFalseWithTheReasonInGetLastError) {
    auto e = element(pedido);
    Variant r;
    // The put of an unsuitable type is accepted; only Update is refused.
    ASSERT_EQ(call(*e, "Type", put(Variant::fromString("Package"))), com::S_OK);
    ASSERT_EQ(call(*e, "Update", {}, &r), com::S_OK);
    // Update answers false rather than failing the call. The reason stays on the element for
    // GetLastError.
    EXPECT_EQ(r, Variant::fromBool(false));
    ASSERT_EQ(call(*e, "GetLastError", {}, &r), com::S_OK);
    EXPECT_NE(r.asString().find("Package"), std::string::npos) << r.asString();
    // Put right, it saves, and the error is gone.
    ASSERT_EQ(call(*e, "Type", put(Variant::fromString("Class"))), com::S_OK);
    ASSERT_EQ(call(*e, "Update", {}, &r), com::S_OK);
    EXPECT_EQ(r, Variant::fromBool(true));
    ASSERT_EQ(call(*e, "GetLastError", {}, &r), com::S_OK);
    // A successful Update clears the earlier error text.
    EXPECT_EQ(r.asString(), "");
}

TEST_F(ExposerTest, PublishingIsIdempotentAndLeavesOtherObjectsAsTheyAre) {
    // Publishing an already published object returns it unchanged, and it still leads back to the
    // same host repository.
    EXPECT_EQ(expose(repo), repo);
    EXPECT_EQ(exposedObject(repo), b.repository());
    // An IDispatch that was never published passes through expose as is and has no exposed host
    // object.
    auto plain = std::make_shared<com::IDispatch>();
    EXPECT_EQ(expose(plain), plain);
    EXPECT_EQ(exposedObject(plain), nullptr);
    EXPECT_EQ(expose(nullptr), nullptr);
}

} // namespace
} // namespace orvex::host_dispatch
