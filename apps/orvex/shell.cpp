// `orvex shell`: gestures typed at a prompt, dialogs drawn in the terminal.
#include "cli.hpp"

namespace orvex::app {

int runShell(const std::filesystem::path& repo, const SessionOptions& options, std::ostream& out, std::ostream& err,
             std::istream& in) {
    (void)repo, (void)options, (void)out, (void)err, (void)in;
    throw UserError("shell is not available yet");
}

} // namespace orvex::app
