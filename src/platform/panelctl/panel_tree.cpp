/*
 * Derives names from the labels and texts the panel shows, and runs the linear lookups over the
 * snapshot's models, spaces, objects, packages and classes. Most find functions scan the whole
 * vector and keep the last match. They return a pointer into that vector, or null when nothing
 * matches. runningSpace instead returns the first space marked running. Names come from stripping
 * an "<enum> " prefix and a trailing " (note)", or from cutting the text at its first ':' and
 * trimming the spaces around it.
 */
#include "platform/panelctl/panel_tree.hpp"

namespace orvex::panelctl {

namespace {

constexpr std::string_view kEnumMark = "<enum> ";

// Only space characters are trimmed; an empty or all-space input gives an empty string.
std::string trimBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(' ');
    // Example: " Cuenta1 " has b = 1 and e = 7, so substr(1, 7) gives "Cuenta1".
    return std::string(s.substr(b, e - b + 1));
}

// "name (note)" -> "name"; text without a trailing parenthesised note is returned whole.
std::string_view withoutNote(std::string_view s) {
    if (!s.empty() && s.back() == ')') {
        // The cut is at the first " (", so "a (b) (c)" gives "a". Text that ends in ')' but has no
        // " (" is kept whole.
        const auto open = s.find(" (");
        if (open != std::string_view::npos) return s.substr(0, open);
    }
    return s;
}

} // namespace

std::string ClassNode::name() const {
    std::string_view s = label;
    // The mark is removed before the note, so "<enum> Color (x)" gives "Color".
    if (s.substr(0, kEnumMark.size()) == kEnumMark) s.remove_prefix(kEnumMark.size());
    return std::string(withoutNote(s));
}

bool ClassNode::isEnumeration() const {
    return std::string_view(label).substr(0, kEnumMark.size()) == kEnumMark;
}

std::string LinkNode::linkedName() const {
    // With no ':' in the text, find returns npos and substr keeps the whole text; "Cuenta1 :
    // Cuenta" gives "Cuenta1".
    return trimBlanks(std::string_view(text).substr(0, text.find(':')));
}

std::string ObjectNode::name() const {
    return trimBlanks(std::string_view(text).substr(0, text.find(':')));
}

std::string roleNameOf(std::string_view shownRole) {
    return std::string(withoutNote(shownRole));
}

const ObjectNode* SpaceNode::findObject(std::string_view nameOrText) const {
    const ObjectNode* found = nullptr;
    for (const auto& o : objects) {
        // Either the derived name or the full shown text matches, and the loop does not stop, so a
        // later duplicate replaces an earlier one.
        if (o.name() == nameOrText || o.text == nameOrText) found = &o;
    }
    return found;
}

const ObjectNode* SpaceNode::objectById(std::int32_t id) const {
    const ObjectNode* found = nullptr;
    for (const auto& o : objects) {
        // With duplicate ids the last object wins.
        if (o.id == id) found = &o;
    }
    return found;
}

std::vector<const PackageNode*> ModelNode::childPackages(std::int32_t parentId) const {
    std::vector<const PackageNode*> out;
    for (const auto& p : packages) {
        if (p.parentId == parentId) out.push_back(&p);
    }
    return out;
}

std::vector<const ClassNode*> ModelNode::classesOf(std::int32_t packageId) const {
    std::vector<const ClassNode*> out;
    for (const auto& c : classes) {
        if (c.packageId == packageId) out.push_back(&c);
    }
    return out;
}

const ClassNode* ModelNode::findClass(std::string_view nameOrLabel) const {
    const ClassNode* found = nullptr;
    for (const auto& c : classes) {
        if (c.name() == nameOrLabel || c.label == nameOrLabel) found = &c;
    }
    return found;
}

const SpaceNode* ModelNode::findSpace(std::string_view spaceName) const {
    const SpaceNode* found = nullptr;
    for (const auto& s : spaces) {
        if (s.name == spaceName) found = &s;
    }
    return found;
}

const SpaceNode* ModelNode::runningSpace() const {
    for (const auto& s : spaces) {
        // The first running space is returned, not the last.
        if (s.running) return &s;
    }
    return nullptr;
}

const ModelNode* PanelSnapshot::findModel(std::string_view modelName) const {
    const ModelNode* found = nullptr;
    for (const auto& m : models) {
        if (m.name == modelName) found = &m;
    }
    return found;
}

const ModelNode* PanelSnapshot::modelById(std::int32_t rootPackageId) const {
    const ModelNode* found = nullptr;
    for (const auto& m : models) {
        if (m.rootPackageId == rootPackageId) found = &m;
    }
    return found;
}

std::optional<std::int32_t> PanelSnapshot::messagesModel() const {
    if (messages.empty()) return std::nullopt;
    // The newest message is taken to be the last one in the list; with no messages there is no
    // model to report.
    return messages.back().model;
}

} // namespace orvex::panelctl
