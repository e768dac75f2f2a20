// `orvex repo check`: a readable report of the damage found in a repository file.
#include "cli.hpp"
#include "platform/host/check.hpp"

#include <ostream>

namespace orvex::app {

// A file that cannot be checked at all throws UserError with the reason. A sound file gives
// kExitOk.
int repoCheck(const std::filesystem::path& file, std::ostream& out) {
    const host::CheckReport report = host::checkRepositoryFile(file);
    if (!report.unusable.empty()) throw UserError(report.unusable);
    if (report.sound()) {
        out << file.string() << ": no damage found (pages, indexes, tables, package and element tree)\n";
        return kExitOk;
    }
    // Each problem is then listed on its own line, and the exit code is kExitInError, which
    // callers can tell apart from a refusal.
    out << file.string() << ": damaged (" << report.problems.size()
        << (report.problems.size() == 1 ? " problem" : " problems") << ")\n";
    for (const auto& p : report.problems)
        out << "  " << p << "\n";
    out << "Orvex does not write to a damaged file; repair it with the host's own tools, or restore a "
           "copy.\n";
    return kExitInError;
}

} // namespace orvex::app
