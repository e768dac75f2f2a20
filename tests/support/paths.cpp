/*
 * Builds test paths from the compile-time source directory and hands out numbered scratch
 * directories under one temporary root per process.
 */
#include "support/paths.hpp"

#include <atomic>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace orvex::test {

std::filesystem::path sourceDir() {
    return ORVEX_SOURCE_DIR;
}

std::filesystem::path fixturesDir() {
    return sourceDir() / "tests" / "fixtures";
}

std::optional<std::filesystem::path> sharedDir() {
    // The environment variable wins even if its path does not exist; the sibling shared folder is
    // accepted only when it contains host-samples.
    if (const char* env = std::getenv("ORVEX_SHARED_DIR")) return std::filesystem::path(env);
    auto candidate = sourceDir().parent_path() / "shared";
    if (std::filesystem::exists(candidate / "host-samples")) return candidate;
    return std::nullopt;
}

namespace {
struct TempRoot {
    std::filesystem::path root;
    TempRoot() {
        // The process id keeps concurrent test processes from sharing or deleting each other's
        // root.
        root = std::filesystem::temp_directory_path() / ("orvex-tests-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
    }
    ~TempRoot() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing during static destruction
        // at exit.
        std::filesystem::remove_all(root, ec);
    }
};
} // namespace

std::filesystem::path freshTempDir() {
    static TempRoot tempRoot;
    // The atomic counter yields distinct names such as 0, 1, 2 under the root, even across
    // threads.
    static std::atomic<int> counter{0};
    auto dir = tempRoot.root / std::to_string(counter++);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace orvex::test
