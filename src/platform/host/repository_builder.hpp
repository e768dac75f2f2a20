#pragma once
// Builds fixture repositories in a few lines of test code, through the same interfaces the add-in uses.
// Every add* returns the new item's host id.
//
//   RepositoryBuilder b;
//   auto modelo = b.addPackage("Modelo");
//   auto cliente = b.addClass(modelo, "Cliente", {.stereotype = "entidad", .isAbstract = true});
//   b.addAttribute(cliente, "nombre", "string");
//   auto pedido = b.addClass(modelo, "Pedido");
//   b.addAssociation(cliente, pedido, {.name = "realiza", .source = {.role = "cliente", .card = "1"},
//                                      .target = {.role = "pedidos", .card = "0..*"}});
#include "platform/host/repository.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::host {

struct ElementOptions {
    std::string stereotype{};
    bool isAbstract = false;
    std::string notes{};
    std::int32_t subtype = 0;          // NType (17: association class)
    std::int32_t parent = 0;           // owning element of a nested element
    std::int32_t classifier = 0;       // the classifier of an Object element
    std::array<std::string, 5> misc{}; // MiscData(0..4)
};

struct AttributeOptions {
    std::string notes{};
    std::string defaultValue{};
};

struct EndOptions {
    std::string role{};
    std::string card{};
    std::int32_t aggregation = 0; // 0 none, 1 shared, 2 composite
    std::optional<bool> navigable{};
};

struct ConnectorOptions {
    std::string name{};
    std::string direction{}; // empty: the host's "Unspecified"
    std::string stereotype{};
    std::string subtype{};
    std::string notes{};
    EndOptions source{};
    EndOptions target{};
    std::array<std::string, 5> misc{};
    std::optional<std::int32_t> color{}; // LineColor; the host's -1 ("default") when not given
    std::int32_t sequenceNo = 0;
};

struct DiagramOptions {
    std::string notes{};
    std::string version{}; // empty: the host's "1.0"
    std::int32_t parentElement = 0;
    bool locked = false;
    std::int32_t showDetails = 0;
};

// Diagram coordinates as the host keeps them: y is negative downwards (top > bottom).
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

class RepositoryBuilder {
public:
    // A new repository in memory.
    RepositoryBuilder();
    // A new repository file (which must not exist yet).
    explicit RepositoryBuilder(const std::filesystem::path& newFile);
    // Adds to an open repository.
    explicit RepositoryBuilder(std::shared_ptr<Repository> repo);

    const std::shared_ptr<Repository>& repository() const { return repo_; }

    // A package; parent 0 makes a top package (a model root).
    std::int32_t addPackage(const std::string& name, std::int32_t parent = 0, const std::string& notes = "");
    std::int32_t addElement(std::int32_t package, const std::string& type, const std::string& name,
                            const ElementOptions& options = {});
    std::int32_t addClass(std::int32_t package, const std::string& name, const ElementOptions& options = {});
    // An enumeration whose literals are its attributes.
    std::int32_t addEnumeration(std::int32_t package, const std::string& name,
                                const std::vector<std::string>& literals = {},
                                const ElementOptions& options = {});
    // A Note element: the text is its notes.
    std::int32_t addNote(std::int32_t package, const std::string& text);
    std::int32_t addAttribute(std::int32_t element, const std::string& name, const std::string& type = "",
                              const AttributeOptions& options = {});

    std::int32_t addConnector(const std::string& type, std::int32_t source, std::int32_t target,
                              const ConnectorOptions& options = {});
    std::int32_t addAssociation(std::int32_t source, std::int32_t target,
                                const ConnectorOptions& options = {});
    std::int32_t addGeneralization(std::int32_t specific, std::int32_t general,
                                   const ConnectorOptions& options = {});
    // Makes a class the association class of an association: the class gets subtype 17 and the
    // association's id in MiscData(3); the association gets subtype "Class" and the class id in MiscData(0).
    void makeAssociationClass(std::int32_t classId, std::int32_t associationId);

    std::int32_t addDiagram(std::int32_t package, const std::string& name,
                            const std::string& type = "Logical", const DiagramOptions& options = {});
    std::int32_t addDiagramObject(std::int32_t diagram, std::int32_t element, const Rect& rect,
                                  const std::string& style = "");
    std::int32_t addDiagramLink(std::int32_t diagram, std::int32_t connector, bool hidden = false);

private:
    std::shared_ptr<Repository> repo_;
};

} // namespace orvex::host
