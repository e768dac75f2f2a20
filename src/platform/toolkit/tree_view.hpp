#pragma once
// A tree of nodes with text, image and attached data; one selected node; in-place editing of a node's text
// (Enter keeps it, Escape drops it).
#include "platform/toolkit/control.hpp"
#include "platform/toolkit/form.hpp"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::toolkit {

class TreeView;

class TreeNode {
public:
    TreeNode(TreeView& owner, TreeNode* parent, std::string text, std::any data)
        : Data(std::move(data)), owner_(&owner), parent_(parent), text_(std::move(text)) {}
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    TreeView& Owner() const { return *owner_; }
    TreeNode* Parent() const { return parent_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index) { imageIndex_ = index; }
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool expanded) { expanded_ = expanded; }
    // Expands every node above this one.
    void MakeVisible();

    TreeNode& AddChild(std::string text, std::any data = {});
    int Count() const { return static_cast<int>(children_.size()); }
    TreeNode& Child(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
    std::vector<TreeNode*> Children() const;
    // Position among its siblings (0-based).
    int Index() const;
    // 0 for a top-level node.
    int Level() const;
    bool Selected() const;
    // The texts from the top-level node down to this one.
    std::vector<std::string> Path() const;

    std::any Data;

private:
    friend class TreeView;
    TreeView* owner_;
    TreeNode* parent_;
    std::string text_;
    int imageIndex_ = -1;
    bool expanded_ = false;
    std::vector<std::unique_ptr<TreeNode>> children_;
};

class TreeView : public Control {
public:
    TreeView(Form& owner, std::string name, GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::TreeView; }

    TreeNode& AddTop(std::string text, std::any data = {});
    std::vector<TreeNode*> TopNodes() const;
    // Removing nodes runs no handler; a removed selected node leaves nothing selected, a removed node being
    // edited ends its edit.
    void DeleteNode(TreeNode& node);
    void Clear();
    // Every node, depth first, in display order.
    std::vector<TreeNode*> AllNodes() const;
    // Whether the node is (still) in this tree; compares addresses only.
    bool Contains(const TreeNode* node) const;

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }

    TreeNode* Selected() const { return selected_; }
    // Selects without running handlers.
    void SetSelected(TreeNode* node) { selected_ = node; }

    // A person's click on a node: selects it (expanding the nodes above it), runs OnChange when the selection
    // changed, then OnClick. Refused (false) when the tree is disabled or hidden.
    bool Select(TreeNode& node);
    bool DblClick(TreeNode& node);

    // In-place editing of a node's text; refused when the tree is read-only or OnEditing says no.
    bool BeginEdit(TreeNode& node);
    bool IsEditing() const { return editing_ != nullptr; }
    TreeNode* EditingNode() const { return editing_; }
    const std::string& EditText() const { return editText_; }
    void SetEditText(std::string text) { editText_ = std::move(text); }
    // accept: OnEdited may change the text, which then becomes the node's text (unless the handler removed
    // the node); otherwise OnCancelEdit.
    void EndEdit(bool accept);

    // The node at the end of a path of texts from the top level; "TEXT#N" is the N-th sibling with that text.
    // Null when there is none.
    TreeNode* FindPath(const std::vector<std::string>& path) const;

    std::string ValueText() const override { return selected_ != nullptr ? selected_->Text() : ""; }

    std::function<void(TreeView&, TreeNode*)> OnChange;
    std::function<void(TreeView&)> OnClick;
    std::function<void(TreeView&, TreeNode*)> OnDblClick;
    std::function<void(TreeView&, TreeNode&, bool& allow)> OnEditing;
    std::function<void(TreeView&, TreeNode&, std::string& text)> OnEdited;
    std::function<void(TreeView&, TreeNode&)> OnCancelEdit;
    // Drawing hooks (Form::Paint): each node, depth first, then the whole tree.
    std::function<void(TreeView&, TreeNode&)> OnDrawNode;
    std::function<void(TreeView&)> OnPaint;

protected:
    void focusLost() override;
    bool editingKey(KeyCode key) override;
    void paint() override;

private:
    friend class TreeNode;
    void forget(const TreeNode& node);
    bool usable() const;
    std::vector<std::unique_ptr<TreeNode>> top_;
    TreeNode* selected_ = nullptr;
    TreeNode* editing_ = nullptr;
    std::string editText_;
    bool readOnly_ = false;
};

} // namespace orvex::toolkit
