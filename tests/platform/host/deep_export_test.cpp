// Exporting a repository whose elements nest thousands of levels deep: the export walks the tree without
// recursion, so it runs to the end on a small stack and writes every level in order.
#include "platform/host/fixture.hpp"
#include "platform/host/repository.hpp"
#include "platform/host/store.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sstream>
#include <string>

namespace orvex::host {
namespace {

// Runs f on a thread whose stack is `bytes` long (a recursion per level would overflow it).
void onSmallStack(std::size_t bytes, const std::function<void()>& f) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&f)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

TEST(DeepExportTest, ElementsNestedThousandsOfLevelsDeepAreWrittenInOrder) {
    constexpr int kLevels = 4000;
    auto repo = Repository::createInMemory();
    Database& db = repo->store()->db();
    db.exec("BEGIN");
    db.run("INSERT INTO t_package (Package_ID, Name, Parent_ID) VALUES (1, 'M', 0)");
    for (int i = 1; i <= kLevels; ++i)
        db.run("INSERT INTO t_object (Object_ID, Object_Type, Name, Package_ID, ParentID) VALUES (?, "
               "'Class', ?, "
               "1, ?)",
               {std::int64_t{i}, "C" + std::to_string(i), std::int64_t{i - 1}});
    db.run("INSERT INTO t_attribute (Object_ID, Name, Type) VALUES (?, 'x', 'int')", {std::int64_t{kLevels}});
    db.exec("COMMIT");

    std::string text;
    std::string error;
    onSmallStack(256 * 1024, [&] {
        try {
            text = exportFixture(*repo);
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    ASSERT_EQ(error, "");
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line); // the heading comment
    std::getline(lines, line);
    EXPECT_EQ(line, "package M");
    for (int i = 1; i <= kLevels; ++i) {
        ASSERT_TRUE(std::getline(lines, line)) << "level " << i;
        ASSERT_EQ(line, std::string(static_cast<std::size_t>(2 * i), ' ') + "class C" + std::to_string(i));
    }
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, std::string(static_cast<std::size_t>(2 * kLevels + 2), ' ') + "attr x: int");
    EXPECT_FALSE(std::getline(lines, line)) << line;
}

} // namespace
} // namespace orvex::host
