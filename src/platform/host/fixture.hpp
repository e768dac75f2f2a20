#pragma once
// The readable text form of a repository, used for test fixtures and examples (see tests/fixtures/README.md
// for the format). One item per line, nesting by indentation:
//
//   package Modelo
//     package Ventas
//       class Cliente abstract stereotype=entidad notes="Quien compra"
//         attr nombre: string
//       class Pedido
//       association Cliente -> Pedido name=realiza source(role=cliente card=1) target(role=pedidos card=0..*)
//       diagram Clases type=Logical
//         object Cliente at 10,-10,110,-60
//         link Cliente -> Pedido
#include "platform/host/repository.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::host {

// One thing wrong in a fixture text, at a line (1-based).
struct FixtureProblem {
    int line;
    std::string message;
};

// A malformed fixture. It carries every problem of the text in line order, at most kMostFixtureProblems
// of them (moreProblems() tells there were more); the message reads "<source>:<line>: <what is wrong>"
// for the first.
class FixtureError : public ea::HostError {
public:
    FixtureError(const std::string& source, int line, const std::string& message);
    FixtureError(const std::string& source, std::vector<FixtureProblem> problems, bool moreProblems);
    int line() const { return problems_.front().line; }
    const std::vector<FixtureProblem>& problems() const { return problems_; }
    bool moreProblems() const { return moreProblems_; }

private:
    std::vector<FixtureProblem> problems_;
    bool moreProblems_ = false;
};

// The most problems one reading of a fixture reports.
constexpr std::size_t kMostFixtureProblems = 20;

// Adds what the fixture text describes to an open repository, in one gesture. The whole text is read and
// checked first: a malformed text raises FixtureError and writes nothing. References in the text name
// items of the text itself.
void loadFixture(Repository& repo, std::string_view text, std::string_view sourceName = "fixture");

// A new repository file made from fixture text (the file must not exist; it is removed again when the text
// is malformed).
std::shared_ptr<Repository> importFixture(std::string_view text,
                                          const std::filesystem::path& newRepositoryFile,
                                          std::string_view sourceName = "fixture");
std::shared_ptr<Repository> importFixtureFile(const std::filesystem::path& fixtureFile,
                                              const std::filesystem::path& newRepositoryFile);
// A new in-memory repository made from fixture text (tests).
std::shared_ptr<Repository> importFixtureInMemory(std::string_view text,
                                                  std::string_view sourceName = "fixture");

// The fixture text of a whole repository; importing it gives an equivalent repository (same tree, names,
// notes, stereotypes, attributes, connectors with their ends, diagrams with their objects and links, in the
// same order), and exporting that gives the same text again.
std::string exportFixture(Repository& repo);

} // namespace orvex::host
