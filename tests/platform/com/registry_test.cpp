/*
 * Tests for the registry abstraction. MemoryRegistry keeps a tree of keys holding named string
 * values; it matches key paths and value names without regard to case, and keeps the spelling used
 * first. FileRegistry adds a text file that is saved after every change, through a rename, and
 * that is checked line by line when loaded. registry() returns whatever setRegistry installed, and
 * something else once that is cleared. Most tests start from fillRegistration, which writes a
 * typical in-process server entry: ProgID to CLSID, server path, threading model and the ProgID
 * back-reference.
 */
#include "platform/com/registry.hpp"
#include "support/paths.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace orvex::com {
namespace {

// Reads the file in binary so that line endings and escapes are compared byte for byte.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The empty value name "" is the key's default value.
void fillRegistration(IRegistry& r) {
    r.writeValue("Orvex_Addin.Orvex\\CLSID", "", "{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}");
    r.writeValue("CLSID\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}\\InprocServer32", "",
                 "C:\\v1.2\\Orvex_Addin.dll");
    r.writeValue("CLSID\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}\\InprocServer32", "ThreadingModel",
                 "Apartment");
    r.writeValue("CLSID\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}\\ProgID", "", "Orvex_Addin.Orvex");
}

TEST(MemoryRegistryTest, KeysAndValueNamesIgnoreCase) {
    MemoryRegistry r;
    fillRegistration(r);
    EXPECT_EQ(r.readValue("orvex_addin.orvex\\clsid"), "{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}");
    EXPECT_EQ(r.readValue("clsid\\{abd3ad8d-e76d-4c21-96b1-67709f69f0bf}\\INPROCSERVER32", "threadingmodel"),
              "Apartment");
    // Writing a value creates every missing parent key.
    EXPECT_TRUE(r.keyExists("CLSID")); // parents are created
    // Leading, trailing and doubled backslashes are ignored, and the empty path names the root,
    // which exists even in a fresh registry.
    EXPECT_TRUE(r.keyExists("\\CLSID\\\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}\\"));
    EXPECT_TRUE(r.keyExists(""));
    EXPECT_FALSE(r.keyExists("CLSID\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}\\LocalServer32"));
    EXPECT_EQ(r.readValue("CLSID\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}\\LocalServer32"), std::nullopt);
    // A key without a default value has none, rather than an empty one.
    EXPECT_EQ(r.readValue("CLSID"), std::nullopt);
    EXPECT_EQ(r.readValue("Orvex_Addin.Orvex\\CLSID", "missing"), std::nullopt);
    // Names keep the spelling first written.
    EXPECT_EQ(r.subkeys("clsid\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}"),
              (std::vector<std::string>{"InprocServer32", "ProgID"}));
    EXPECT_EQ(r.valueNames("CLSID\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}\\InprocServer32"),
              (std::vector<std::string>{"", "ThreadingModel"}));
    // Writing through a differently cased path overwrites the same value instead of creating a
    // second key.
    r.writeValue("ORVEX_ADDIN.ORVEX\\clsid", "", "{00000000-0000-0000-0000-000000000001}");
    EXPECT_EQ(r.readValue("Orvex_Addin.Orvex\\CLSID"), "{00000000-0000-0000-0000-000000000001}");
    // The root cannot hold values, so writing at the empty path throws invalid_argument.
    EXPECT_THROW(r.writeValue("", "x", "y"), std::invalid_argument);
}

TEST(MemoryRegistryTest, DeleteRemovesSubkeysOnly) {
    MemoryRegistry r;
    fillRegistration(r);
    // CLSIDX shares the "CLSID" prefix; it checks that deleteKey matches whole path segments.
    r.createKey("CLSIDX\\Other");
    // deleteKey removes the key and everything below it, but leaves its parent and the other trees
    // alone.
    EXPECT_TRUE(r.deleteKey("clsid\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}"));
    EXPECT_FALSE(r.keyExists("CLSID\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}\\InprocServer32"));
    EXPECT_FALSE(r.keyExists("CLSID\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}"));
    EXPECT_TRUE(r.keyExists("CLSID"));
    EXPECT_TRUE(r.keyExists("CLSIDX\\Other")); // shares a prefix but is not a subkey
    EXPECT_TRUE(r.keyExists("Orvex_Addin.Orvex\\CLSID"));
    EXPECT_FALSE(r.deleteKey("CLSID\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}"));
    // Deleting a key that no longer exists, or the root, returns false.
    EXPECT_FALSE(r.deleteKey(""));
}

TEST(FileRegistryTest, EveryChangeIsWrittenAndReadBack) {
    const auto file = orvex::test::freshTempDir() / "user" / "registry.txt";
    {
        FileRegistry r(file);
        fillRegistration(r);
        // Pipes, newlines and percent signs are escaped as %7C, %0A and %25, so that each record
        // stays on one |-separated line.
        r.writeValue("Odd|Key", "na|me", "line1\nline2 100% |");
        r.createKey("Empty\\Key");
    }
    const std::string text = slurp(file);
    // The file must begin with the header line.
    EXPECT_EQ(text.rfind("orvex-registry 1\n", 0), 0u);
    EXPECT_NE(text.find("V|Odd%7CKey|na%7Cme|line1%0Aline2 100%25 %7C\n"), std::string::npos);
    FileRegistry again(file);
    EXPECT_EQ(again.readValue("CLSID\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}\\InprocServer32"),
              "C:\\v1.2\\Orvex_Addin.dll");
    EXPECT_EQ(again.readValue("odd|key", "NA|ME"), "line1\nline2 100% |");
    EXPECT_TRUE(again.keyExists("Empty\\Key"));
    // A change made through a reopened registry is saved at once, as the third instance shows.
    EXPECT_TRUE(again.deleteKey("CLSID"));
    FileRegistry third(file);
    EXPECT_FALSE(third.keyExists("CLSID\\{ABD3AD8D-E76D-4C21-96B1-67709F69F0BF}\\InprocServer32"));
    EXPECT_TRUE(third.keyExists("Orvex_Addin.Orvex\\CLSID"));
}

TEST(FileRegistryTest, AMissingFileIsAnEmptyRegistry) {
    const auto file = orvex::test::freshTempDir() / "none.txt";
    FileRegistry r(file);
    EXPECT_FALSE(r.keyExists("CLSID"));
    // Opening a missing file writes nothing; the file appears only with the first change.
    EXPECT_FALSE(std::filesystem::exists(file)); // nothing written until a change
}

TEST(FileRegistryTest, ACorruptFileIsAClearErrorAndStaysAsItWas) {
    struct Case {
        const char* content;
        const char* message;
    };
    // Each case pairs corrupt content with its message, which gives the 1-based number of the
    // first bad line. K lines need a key, V lines need exactly key, name and value, %zz is an
    // invalid escape, and a key made only of backslashes is rejected.
    const Case cases[] = {
        {"", "is corrupt (line 1): the file is empty"},
        {"something else\n", "is corrupt (line 1): the first line is not \"orvex-registry 1\""},
        {"orvex-registry 1\nK|A\nX|B\n", "is corrupt (line 3): expected \"K|key\" or \"V|key|name|value\""},
        {"orvex-registry 1\nV|A|b\n", "is corrupt (line 2): expected \"K|key\" or \"V|key|name|value\""},
        {"orvex-registry 1\nV|A|b|bad %zz\n", "is corrupt (line 2): bad value line"},
        {"orvex-registry 1\nK|\\\\\n", "is corrupt (line 2): bad key"},
    };
    for (const auto& c : cases) {
        const auto file = orvex::test::freshTempDir() / "reg.txt";
        std::ofstream(file, std::ios::binary) << c.content;
        try {
            FileRegistry r(file);
            ADD_FAILURE() << "no error for: " << c.content;
        } catch (const RegistryError& e) {
            // The message starts with "registry file " and the path.
            EXPECT_EQ(std::string(e.what()), "registry file " + file.string() + " " + c.message) << c.content;
        }
        // A failed load leaves the file exactly as it was.
        EXPECT_EQ(slurp(file), c.content);
    }
}

TEST(FileRegistryTest, AChangeThatCannotBeSavedIsUndone) {
    const auto dir = orvex::test::freshTempDir();
    // The file's place is taken by a directory, so the rename fails.
    const auto file = dir / "reg.txt";
    FileRegistry r(file);
    // A directory at the file's path makes the save fail, and the change is rolled back in memory
    // so that memory and file still agree.
    std::filesystem::create_directories(file / "blocker");
    EXPECT_THROW(r.writeValue("A", "", "1"), RegistryError);
    EXPECT_FALSE(r.keyExists("A"));
}

TEST(RegistryAccess, InstalledRegistryIsTheOneUsed) {
    auto mine = std::make_shared<MemoryRegistry>();
    setRegistry(mine);
    registry().writeValue("K", "", "v");
    EXPECT_EQ(mine->readValue("K"), "v");
    // setRegistry(nullptr) uninstalls mine, so registry() then returns a registry that has no K.
    setRegistry(nullptr);
    EXPECT_FALSE(registry().keyExists("K"));
}

} // namespace
} // namespace orvex::com
