#pragma once
// Where tests find the project's files and the shared documents beside the project.
#include <filesystem>
#include <optional>

namespace orvex::test {

std::filesystem::path sourceDir();
std::filesystem::path fixturesDir(); // tests/fixtures
// ../shared beside the project, when present.
std::optional<std::filesystem::path> sharedDir();
// A fresh empty temporary directory for one test, removed at process exit.
std::filesystem::path freshTempDir();

} // namespace orvex::test
