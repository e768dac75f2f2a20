/*
 * Implements a tree control. Nodes are owned through unique_ptr by their parent, or by the view at
 * the top level, and the view also keeps raw pointers to the selected and edited node. Children,
 * TopNodes and AllNodes return fresh pointer snapshots, so code that runs handlers checks Contains
 * again before it uses a node the handler may have deleted. Deleting or clearing first drops the
 * view's pointers into the removed subtree.
 */
#include "platform/toolkit/tree_view.hpp"

#include "platform/toolkit/in_place_edit.hpp"
#include "platform/toolkit/lookup.hpp"

#include <algorithm>

namespace orvex::toolkit {

namespace {

// Pre-order: each node comes before its children, so AllNodes lists each top node followed by its
// whole subtree.
void collectDepthFirst(TreeNode* node, std::vector<TreeNode*>& out) {
    out.push_back(node);
    for (TreeNode* child : node->Children())
        collectDepthFirst(child, out);
}

// "Text#3" -> ("Text", 3); anything else -> (whole, 0).
std::pair<std::string, int> splitOrdinal(const std::string& segment) {
    // Splits at the last '#'. A trailing '#', or a suffix that parses below 1, keeps the whole
    // segment with ordinal 0.
    const std::size_t hash = segment.rfind('#');
    if (hash == std::string::npos || hash + 1 >= segment.size()) return {segment, 0};
    const int n = parseItemNumber(segment.substr(hash + 1));
    if (n < 1) return {segment, 0};
    return {segment.substr(0, hash), n};
}

// The ordinal is 1-based and counts only siblings with the same text: with siblings {A, B, A},
// "A#2" finds the third sibling. Failing that, the whole segment is matched literally.
TreeNode* findAmong(const std::vector<TreeNode*>& siblings, const std::string& segment) {
    auto [text, ordinal] = splitOrdinal(segment);
    if (ordinal > 0) {
        int seen = 0;
        for (TreeNode* node : siblings)
            if (node->Text() == text && ++seen == ordinal) return node;
    }
    // A text that merely ends in "#digits" is also taken literally.
    for (TreeNode* node : siblings)
        if (node->Text() == segment) return node;
    return nullptr;
}

} // namespace

void TreeNode::MakeVisible() {
    for (TreeNode* p = parent_; p != nullptr; p = p->parent_)
        p->expanded_ = true;
}

TreeNode& TreeNode::AddChild(std::string text, std::any data) {
    children_.push_back(std::make_unique<TreeNode>(*owner_, this, std::move(text), std::move(data)));
    return *children_.back();
}

std::vector<TreeNode*> TreeNode::Children() const {
    std::vector<TreeNode*> list;
    for (const auto& c : children_)
        list.push_back(c.get());
    return list;
}

int TreeNode::Index() const {
    const std::vector<TreeNode*> siblings = parent_ != nullptr ? parent_->Children() : owner_->TopNodes();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == this) return static_cast<int>(i);
    return -1;
}

int TreeNode::Level() const {
    int level = 0;
    for (TreeNode* p = parent_; p != nullptr; p = p->parent_)
        ++level;
    return level;
}

bool TreeNode::Selected() const {
    return owner_->Selected() == this;
}

std::vector<std::string> TreeNode::Path() const {
    std::vector<std::string> path;
    for (const TreeNode* n = this; n != nullptr; n = n->parent_)
        path.push_back(n->text_);
    std::reverse(path.begin(), path.end());
    return path;
}

TreeView::TreeView(Form& owner, std::string name, GroupBox* parent)
    : Control(owner, std::move(name), {}, parent) {}

TreeNode& TreeView::AddTop(std::string text, std::any data) {
    top_.push_back(std::make_unique<TreeNode>(*this, nullptr, std::move(text), std::move(data)));
    return *top_.back();
}

std::vector<TreeNode*> TreeView::TopNodes() const {
    std::vector<TreeNode*> list;
    for (const auto& n : top_)
        list.push_back(n.get());
    return list;
}

std::vector<TreeNode*> TreeView::AllNodes() const {
    std::vector<TreeNode*> out;
    for (const auto& n : top_)
        collectDepthFirst(n.get(), out);
    return out;
}

bool TreeView::Contains(const TreeNode* node) const {
    if (node == nullptr) return false;
    const std::vector<TreeNode*> all = AllNodes();
    return std::find(all.begin(), all.end(), node) != all.end();
}

// Recurses through the whole subtree, so neither the selected nor the editing pointer is left on a
// node about to be destroyed; a pending edit is dropped without being accepted.
void TreeView::forget(const TreeNode& node) {
    if (selected_ == &node) selected_ = nullptr;
    if (editing_ == &node) {
        editing_ = nullptr;
        editText_.clear();
    }
    for (const auto& child : node.children_)
        forget(*child);
}

// Nodes outside this view are ignored. The node is destroyed when doomed leaves scope, after it
// has been erased, and losing the selection fires no OnChange.
void TreeView::DeleteNode(TreeNode& node) {
    if (!Contains(&node)) return;
    forget(node);
    auto& siblings = node.parent_ != nullptr ? node.parent_->children_ : top_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &node; });
    if (it == siblings.end()) return;
    std::unique_ptr<TreeNode> doomed = std::move(*it);
    siblings.erase(it);
}

void TreeView::Clear() {
    selected_ = nullptr;
    editing_ = nullptr;
    editText_.clear();
    top_.clear();
}

bool TreeView::usable() const {
    return IsShowing() && IsEnabledInContext() && Owner().Enabled();
}

// OnChange fires only when the selection moves to another node; OnClick fires on every accepted
// select.
bool TreeView::Select(TreeNode& node) {
    if (!usable() || !Contains(&node)) return false;
    Form::InputScope scope(Owner());
    SetFocus();
    node.MakeVisible();
    if (selected_ != &node) {
        selected_ = &node;
        if (OnChange) {
            auto handler = OnChange;
            handler(*this, &node);
        }
    }
    if (OnClick) {
        auto handler = OnClick;
        handler(*this);
    }
    return true;
}

// Select's handlers may delete the node, so Contains is checked again before OnDblClick gets the
// pointer.
bool TreeView::DblClick(TreeNode& node) {
    if (!usable() || !Contains(&node)) return false;
    Form::InputScope scope(Owner());
    Select(node);
    if (OnDblClick && Contains(&node)) {
        auto handler = OnDblClick;
        handler(*this, &node);
    }
    return true;
}

// Unlike Select, this does not check whether the owner form is enabled. An edit already running is
// accepted first; OnEditing may then veto by clearing allow, or delete the node, and either
// refuses.
bool TreeView::BeginEdit(TreeNode& node) {
    if (readOnly_ || !IsShowing() || !IsEnabledInContext() || !Contains(&node)) return false;
    if (editing_ != nullptr) EndEdit(true);
    bool allow = true;
    if (OnEditing) {
        auto handler = OnEditing;
        handler(*this, node, allow);
    }
    if (!allow || !Contains(&node)) return false;
    SetFocus();
    node.MakeVisible();
    editing_ = &node;
    editText_ = node.Text();
    return true;
}

void TreeView::EndEdit(bool accept) {
    detail::endInPlaceEdit(*this, editing_, editText_, accept, [&](TreeNode& node, std::string text) {
        if (Contains(&node)) node.SetText(std::move(text));
    });
}

void TreeView::focusLost() {
    EndEdit(true);
}

// Walks a snapshot of all nodes and skips any that an earlier OnDrawNode call removed.
void TreeView::paint() {
    if (OnDrawNode) {
        auto handler = OnDrawNode;
        for (TreeNode* node : AllNodes())
            if (Contains(node)) handler(*this, *node);
    }
    if (OnPaint) {
        auto handler = OnPaint;
        handler(*this);
    }
}

// While editing, every key is consumed and ends the edit: Enter accepts it and any other key
// discards it.
bool TreeView::editingKey(KeyCode key) {
    if (editing_ == nullptr) return false;
    EndEdit(key == KeyCode::Enter);
    return true;
}

// Each segment is matched among the children of the previous match. An empty path or a missing
// segment gives null; {"Root", "Leaf#2"} finds the second Leaf under Root.
TreeNode* TreeView::FindPath(const std::vector<std::string>& path) const {
    if (path.empty()) return nullptr;
    std::vector<TreeNode*> level = TopNodes();
    TreeNode* found = nullptr;
    for (const std::string& segment : path) {
        found = findAmong(level, segment);
        if (found == nullptr) return nullptr;
        level = found->Children();
    }
    return found;
}

} // namespace orvex::toolkit
