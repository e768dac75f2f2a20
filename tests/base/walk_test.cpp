// The walks over ids read from a file, and the shortening of long names.
#include "base/shorten.hpp"
#include "base/walk.hpp"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace orvex::base {
namespace {

using Tree = std::map<int, std::vector<int>>;

// Visits in the order a recursive pre-order walk would; returns the ids entered and the ids met again.
std::pair<std::vector<int>, std::vector<int>> walk(const Tree& tree, std::vector<int> roots) {
    // Collects the ids in the order walkOnce hands them to the callbacks, using each id as its own
    // key.
    std::vector<int> entered, again;
    walkOnce(
        std::move(roots), [](int id) { return id; },
        [&](int id, std::vector<int>& children) {
            // Fills the children of the entered id from the tree; an id with no entry has none.
            entered.push_back(id);
            if (auto it = tree.find(id); it != tree.end()) children = it->second;
        },
        [&](int id) {
            // Returning true lets the walk go on after an id is met again.
            again.push_back(id);
            return true;
        });
    return {entered, again};
}

// In "shared child", 4 is entered under 2 and only met again under 3; in "two roots", 3 is entered
// under root 1 and met again under root 2.
TEST(WalkOnce, GoesInPreOrderAndMeetsEachIdOnce) {
    struct Case {
        const char* name;
        Tree tree;
        std::vector<int> roots;
        std::vector<int> entered;
        std::vector<int> again;
    };
    const std::vector<Case> cases = {
        {"tree", {{1, {2, 5}}, {2, {3, 4}}}, {1}, {1, 2, 3, 4, 5}, {}},
        {"itself", {{1, {1}}}, {1}, {1}, {1}},
        {"two in a loop", {{1, {2}}, {2, {1}}}, {1}, {1, 2}, {1}},
        // Package 0 lists the top packages, one of which holds package 0 again.
        {"id zero", {{0, {7, 8}}, {7, {0}}}, {0}, {0, 7, 8}, {0}},
        {"shared child", {{1, {2, 3}}, {2, {4}}, {3, {4}}}, {1}, {1, 2, 4, 3}, {4}},
        {"two roots", {{1, {3}}, {2, {3}}}, {1, 2}, {1, 3, 2}, {3}},
    };
    for (const auto& c : cases) {
        auto [entered, again] = walk(c.tree, c.roots);
        EXPECT_EQ(entered, c.entered) << c.name;
        EXPECT_EQ(again, c.again) << c.name;
    }
}

// Ids 0 to 20000 form one chain that closes back on 0, so 20001 ids are entered and only 0 is met
// again.
TEST(WalkOnce, AChainOfTwentyThousandDoesNotRecurse) {
    Tree tree;
    for (int i = 0; i < 20000; ++i)
        tree[i] = {i + 1};
    tree[20000] = {0}; // and back to the start
    auto [entered, again] = walk(tree, {0});
    EXPECT_EQ(entered.size(), 20001u);
    EXPECT_EQ(again, std::vector<int>{0});
}

// Entering 1 gives children 2 and 3; entering 2 gives children 1 and 3, so 1 is met again, the
// callback returns false, 3 is never entered and walkOnce reports false.
TEST(WalkOnce, StopsWhenAskedTo) {
    std::vector<int> entered;
    const bool finished = walkOnce(
        std::vector<int>{1}, [](int id) { return id; },
        [&](int id, std::vector<int>& children) {
            entered.push_back(id);
            children = {id == 1 ? 2 : 1, 3};
        },
        [](int) { return false; });
    EXPECT_FALSE(finished);
    EXPECT_EQ(entered, (std::vector<int>{1, 2}));
}

TEST(ChainUp, StopsAtNoneAndAtALoop) {
    const std::map<int, int> parents = {{5, 4}, {4, 3}, {3, 0}, {9, 8}, {8, 9}, {6, 6}};
    auto up = [&](int id) {
        auto it = parents.find(id);
        return it == parents.end() ? 0 : it->second;
    };
    // Starts true so that the first call must clear it.
    bool looped = true;
    // The chain follows the parents until the none value 0, which is not included.
    EXPECT_EQ(chainUp(5, 0, up, &looped), (std::vector<int>{5, 4, 3}));
    EXPECT_FALSE(looped);
    // 9 and 8 are each other's parent: the chain stops before repeating 9 and flags the loop.
    EXPECT_EQ(chainUp(9, 0, up, &looped), (std::vector<int>{9, 8}));
    EXPECT_TRUE(looped);
    EXPECT_EQ(chainUp(6, 0, up, &looped), (std::vector<int>{6}));
    EXPECT_TRUE(looped);
    // Starting at the none value yields an empty chain.
    EXPECT_EQ(chainUp(0, 0, up, &looped), std::vector<int>{});
}

// 5 hangs off the loop of 3 and 4 without being in it, and 7's parent 99 has no entry, so neither
// is a loop; the loop of 10, 12 and 11 is listed once, starting at its lowest id.
TEST(ParentLoops, FindsEachLoopOnce) {
    const std::map<int, int> parents = {{1, 0}, {2, 1},  {3, 4},   {4, 3},   {5, 3},
                                        {6, 6}, {7, 99}, {10, 12}, {11, 10}, {12, 11}};
    EXPECT_EQ(parentLoops(parents, 0), (std::vector<std::vector<int>>{{3, 4}, {6}, {10, 12, 11}}));
    EXPECT_TRUE(parentLoops(std::map<int, int>{{1, 0}, {2, 1}}, 0).empty());
}

// Up to 200 bytes a name is kept whole; past that the first 200 bytes are followed by an ellipsis
// and the count of bytes cut.
TEST(ShownName, ShortensOnlyAbsurdNamesWithoutSplittingACharacter) {
    EXPECT_EQ(shownName("Cliente"), "Cliente");
    EXPECT_EQ(shownName(std::string(200, 'a')), std::string(200, 'a'));
    EXPECT_EQ(shownName(std::string(1000000, 'a')), std::string(200, 'a') + "\xE2\x80\xA6(+999800 bytes)");
    // "ñ" is two bytes: the cut backs up to the start of the character that would be split.
    const std::string enes = "a" + [] {
        std::string s;
        for (int i = 0; i < 150; ++i)
            s += "\xC3\xB1";
        return s;
    }();
    EXPECT_EQ(shownName(enes), enes.substr(0, 199) + "\xE2\x80\xA6(+102 bytes)");
}

// A 5000-byte word keeps 200 bytes and counts 4800 cut while the words around it stay; 80000 bytes
// of short words are cut as a whole to within 40 bytes of kLongestShownText.
TEST(ShownText, ShortensEachLongWordAndCutsAHugeText) {
    const std::string largo(5000, 'x');
    EXPECT_EQ(shownText("clase " + largo + " repetida"),
              "clase " + std::string(200, 'x') + "\xE2\x80\xA6(+4800 bytes) repetida");
    std::string muchas;
    for (int i = 0; i < 10000; ++i)
        muchas += "palabra ";
    const std::string visto = shownText(muchas);
    EXPECT_LE(visto.size(), kLongestShownText + 40);
    EXPECT_NE(visto.find("bytes)"), std::string::npos);
    EXPECT_EQ(shownText("corto"), "corto");
}

} // namespace
} // namespace orvex::base
