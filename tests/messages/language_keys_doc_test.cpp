// The list of language-module keys the README points to names every key of the string table, in table order,
// and nothing else, so that a key added to the table cannot be missing from it.
#include "messages/resource_strings.hpp"
#include "support/paths.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(LanguageKeysDocument, ListsEveryKeyOfTheTableInOrder) {
    std::ifstream doc(orvex::test::sourceDir() / "docs" / "language-keys.md");
    ASSERT_TRUE(doc) << "docs/language-keys.md is missing";
    std::vector<std::string> listed;
    for (std::string line; std::getline(doc, line);) {
        // Table rows: | `key` | `default text` |
        if (line.rfind("| `", 0) != 0) continue;
        const auto end = line.find('`', 3);
        if (end != std::string::npos) listed.push_back(line.substr(3, end - 3));
    }
    std::vector<std::string> table;
    for (const auto& entry : orvex::messages::resourceTable())
        table.emplace_back(entry.name);
    EXPECT_EQ(listed, table);
}

} // namespace
