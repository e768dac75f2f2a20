#pragma once
// Walks over ids read from a file. A file can hold anything: a parent id that leads back to the item itself,
// two items that are each other's parent, a package whose id is 0 (the id that means "no parent"). Every walk
// over such ids goes through these helpers, so that each one meets every id at most once and stops, and none
// of them recurses (a chain of twenty thousand parents must not exhaust the call stack).
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvex::base {

// The ids a walk has already reached.
template <class Id, class Hash = std::hash<Id>> class Reached {
public:
    // True the first time an id is offered; false when the walk comes back to it.
    bool first(const Id& id) { return ids_.insert(id).second; }
    bool contains(const Id& id) const { return ids_.count(id) != 0; }
    std::size_t size() const { return ids_.size(); }

private:
    std::unordered_set<Id, Hash> ids_;
};

// Depth first, in order, without recursion: `enter(node, children)` is called once for every node whose
// key is met for the first time, and appends the node's children (in order) to `children`; the walk then
// goes through them before the node's next sibling, as a recursive walk would. `again(node)` is called
// instead of enter when a key is met a second time (a loop, or an item reached through two owners); the
// walk does not go below it. Returns false as soon as again returns false (the walk is abandoned), true
// when every node was reached.
template <class Node, class Key, class Enter, class Again>
bool walkOnce(std::vector<Node> roots, Key&& key, Enter&& enter, Again&& again) {
    using K = std::decay_t<decltype(key(std::declval<const Node&>()))>;
    Reached<K> reached;
    std::vector<Node> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(std::move(*it));
    std::vector<Node> children;
    while (!stack.empty()) {
        Node node = std::move(stack.back());
        stack.pop_back();
        if (!reached.first(key(node))) {
            if (!again(node)) return false;
            continue;
        }
        children.clear();
        enter(node, children);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(std::move(*it));
    }
    return true;
}

// Follows parent ids up from `start` until `none` (or an id that `up` does not know, for which it returns
// `none`). Returns the ids met, `start` first; `looped` tells whether the chain came back to an id already
// met (the chain then ends before the repeated id).
template <class Id, class Up>
std::vector<Id> chainUp(Id start, const Id& none, Up&& up, bool* looped = nullptr) {
    std::vector<Id> chain;
    Reached<Id> reached;
    if (looped != nullptr) *looped = false;
    for (Id id = std::move(start); !(id == none); id = up(id)) {
        if (!reached.first(id)) {
            if (looped != nullptr) *looped = true;
            break;
        }
        chain.push_back(id);
    }
    return chain;
}

// The loops of a parent relation: each entry of `parents` gives an id and its parent id (`none` for no
// parent; a parent that is not a key ends the chain). Returns every loop once, as its ids in parent order
// starting from the smallest; linear in the number of entries.
template <class Id, class Map> std::vector<std::vector<Id>> parentLoops(const Map& parents, const Id& none) {
    std::vector<std::vector<Id>> loops;
    // 1: on the chain being followed; 2: done.
    std::unordered_map<Id, int> state;
    std::vector<Id> chain;
    for (const auto& entry : parents) {
        if (state.count(entry.first) != 0) continue;
        chain.clear();
        Id id = entry.first;
        while (true) {
            auto st = state.find(id);
            if (st != state.end()) {
                if (st->second == 1) {
                    // Back on the chain: the ids from there on form a loop.
                    auto from = std::find(chain.begin(), chain.end(), id);
                    std::vector<Id> loop(from, chain.end());
                    std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
                    loops.push_back(std::move(loop));
                }
                break;
            }
            auto up = parents.find(id);
            if (up == parents.end()) break;
            state.emplace(id, 1);
            chain.push_back(id);
            if (up->second == none) break;
            id = up->second;
        }
        for (const Id& done : chain)
            state[done] = 2;
    }
    return loops;
}

} // namespace orvex::base
