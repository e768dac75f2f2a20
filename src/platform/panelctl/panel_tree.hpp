#pragma once
// A read-only copy of what the control panel shows: the models with their packages, classes and object
// spaces, each space's objects, roles and linked objects, and the message list. Front ends render it
// (`show panel`, `show messages`) and look names up in it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::panelctl {

// One line of the message list, as nuevomensaje delivered it.
struct PanelMessage {
    std::int32_t kind = 0; // panel::TipoMensaje: 0 error, 1 information, 2 warning, 5 execution step
    std::string text;
    std::string location;
    std::int32_t id = 0;     // the message's index in its model's message list
    std::int32_t model = 0;  // the model's root package id
    std::int32_t origin = 0; // panel::TipoOrigenMensaje
    std::string code;
    friend bool operator==(const PanelMessage&, const PanelMessage&) = default;
};

struct PackageNode {
    std::string name;
    std::int32_t id = 0;
    std::int32_t parentId = 0; // 0 for the model's root package
};

struct ClassNode {
    std::string label; // as shown: "Perro (Hereda a Animal)", "<enum> Color", "Cliente"
    bool isAbstract = false;
    std::int32_t id = 0;
    std::int32_t packageId = 0;
    bool associative = false;
    // The class's own name: the label without the "<enum> " mark and the " (...)" ancestors note.
    std::string name() const;
    bool isEnumeration() const;
};

struct LinkNode {
    std::string text; // the linked object as shown ("Cuenta1 : Cuenta")
    std::int32_t associationId = 0;
    std::int32_t linkedId = 0; // the linked object's number
    std::string role;          // the shown role ("cuentas (Cuenta)")
    // The linked object's name: the text before the first ':' without surrounding blanks.
    std::string linkedName() const;
};

struct RoleNode {
    std::int32_t associationId = 0;
    std::string text; // as shown: "cuentas (Cuenta)"
    std::string role; // the role name: "cuentas"
    std::vector<LinkNode> links;
    // Brought by a linked object shown under a role not shown before (not by AgregarRol).
    bool byLink = false;
};

struct ObjectNode {
    std::string text; // as shown: "Cliente1:Cliente"
    std::int32_t id = 0;
    std::vector<RoleNode> roles;
    // The object's name: the text before the first ':' ("Cliente1").
    std::string name() const;
};

struct SpaceNode {
    std::string name;
    std::int32_t rootPackageId = 0;
    std::string rootPackageName;
    bool flag = false; // the fourth argument of AgregarEspacio
    bool running = false;
    std::vector<ObjectNode> objects;
    const ObjectNode* findObject(std::string_view nameOrText) const;
    const ObjectNode* objectById(std::int32_t id) const;
};

struct ModelNode {
    std::string name;  // as shown (Modificar renames it)
    std::string state; // "COMPILADO", "ERRONEO", "ENEJECUCION", ...
    std::string rootPackageName;
    std::int32_t rootPackageId = 0;
    std::vector<PackageNode> packages; // in the order they were added
    std::vector<ClassNode> classes;    // in the order they were added
    std::vector<SpaceNode> spaces;
    // The packages whose parent is parentId, in order (0: the root packages).
    std::vector<const PackageNode*> childPackages(std::int32_t parentId) const;
    std::vector<const ClassNode*> classesOf(std::int32_t packageId) const;
    // A class by its name (or its whole label); the last match wins.
    const ClassNode* findClass(std::string_view nameOrLabel) const;
    const SpaceNode* findSpace(std::string_view name) const;
    const SpaceNode* runningSpace() const;
};

struct PanelSnapshot {
    std::vector<ModelNode> models;
    std::vector<PanelMessage> messages;
    // A model by its shown name (letter case counts; the last match wins) or by its root package id.
    const ModelNode* findModel(std::string_view name) const;
    const ModelNode* modelById(std::int32_t rootPackageId) const;
    // The model whose message list is shown: the model of the newest message, if any.
    std::optional<std::int32_t> messagesModel() const;
};

// The role name of a shown role text: "cuentas (Cuenta)" -> "cuentas".
std::string roleNameOf(std::string_view shownRole);

} // namespace orvex::panelctl
