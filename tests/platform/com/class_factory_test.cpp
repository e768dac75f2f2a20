/*
 * Tests for the class factory, which maps a ProgID (and, if one is given, a CLSID) to a creator
 * callback. createInstance, create, isRegistered, clsidOf and unregisterClass all look a
 * registration up, and they match ProgIDs without regard to case. Failures come back as an HRESULT
 * plus a description in the thread's error-info slot, or as a ComError thrown from create. The
 * last test checks that classFactory() returns the innermost live ScopedClassFactory and goes back
 * to the process-wide factory when the scopes end.
 */
#include "platform/com/class_factory.hpp"
#include "platform/com/dispatch.hpp"
#include "platform/com/error_info.hpp"

#include <gtest/gtest.h>

namespace orvex::com {
namespace {

class Control : public IDispatch {};
const Guid kClsid = Guid::of("{157DA887-B518-43AD-90E0-DB42B137BB83}");

TEST(ClassFactoryTest, CreatesByProgIdIgnoringCaseAndByClsid) {
    ClassFactory f;
    int made = 0;
    // The counter shows that the creator runs on each creation, not once per registration: the
    // ProgID lookup and the CLSID lookup below bring it to 2.
    f.registerClass("Orvex_Panel.OrvexPanel", kClsid, [&] {
        ++made;
        return std::make_shared<Control>();
    });
    std::shared_ptr<IUnknown> out;
    ASSERT_EQ(f.createInstance("orvex_panel.orvexpanel", out), S_OK);
    EXPECT_NE(std::dynamic_pointer_cast<Control>(out), nullptr);
    ASSERT_EQ(f.createInstance(kClsid, out), S_OK);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(f.isRegistered("ORVEX_PANEL.ORVEXPANEL"));
    EXPECT_EQ(f.clsidOf("Orvex_Panel.OrvexPanel"), kClsid);
    // The two pointers differ because the lambda builds a new object on every call, so no instance
    // is cached.
    auto a = f.create("Orvex_Panel.OrvexPanel"), b = f.create("Orvex_Panel.OrvexPanel");
    EXPECT_NE(a, b); // multi-instance
}

TEST(ClassFactoryTest, UnknownOrFailingClassesReportClearly) {
    ClassFactory f;
    clearErrorInfo();
    std::shared_ptr<IUnknown> out;
    EXPECT_EQ(f.createInstance("No.Such", out), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
    // The slot was cleared at the start of the test, so this description can only come from the
    // failed lookup.
    EXPECT_EQ(takeErrorInfo()->description, "class not registered: No.Such");
    EXPECT_EQ(f.createInstance(kClsid, out), REGDB_E_CLASSNOTREG);
    clearErrorInfo();
    f.registerClass("Broken.One",
                    []() -> std::shared_ptr<IUnknown> { throw std::runtime_error("sin memoria"); });
    // A creator that returns null counts as a failure, like one that throws; create turns it into
    // a ComError with E_FAIL.
    f.registerClass("Empty.One", []() -> std::shared_ptr<IUnknown> { return nullptr; });
    EXPECT_EQ(f.createInstance("Broken.One", out), E_FAIL);
    EXPECT_EQ(takeErrorInfo()->description, "cannot create Broken.One: sin memoria");
    try {
        f.create("Empty.One");
        FAIL();
    } catch (const ComError& e) {
        EXPECT_EQ(e.code(), E_FAIL);
        EXPECT_STREQ(e.what(), "cannot create Empty.One");
    }
    // Unregistering matches the ProgID without regard to case, and a second attempt returns false
    // because nothing is left to remove.
    EXPECT_TRUE(f.unregisterClass("broken.one"));
    EXPECT_FALSE(f.isRegistered("Broken.One"));
    EXPECT_FALSE(f.unregisterClass("Broken.One"));
}

TEST(ClassFactoryTest, AScopedFactoryIsTheOneInUseWhileItLives) {
    ClassFactory& proceso = classFactory();
    {
        ScopedClassFactory alcance;
        EXPECT_EQ(&classFactory(), &alcance.factory());
        classFactory().registerClass("Solo.Aqui", [] { return std::make_shared<Control>(); });
        {
            ScopedClassFactory interior;
            // A nested scope starts empty and does not inherit the registrations of the scope
            // around it.
            EXPECT_FALSE(classFactory().isRegistered("Solo.Aqui"));
        }
        EXPECT_TRUE(classFactory().isRegistered("Solo.Aqui"));
    }
    EXPECT_EQ(&classFactory(), &proceso);
    EXPECT_FALSE(classFactory().isRegistered("Solo.Aqui"));
}

} // namespace
} // namespace orvex::com
