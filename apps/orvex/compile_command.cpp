// `orvex compile`: the short form of a script that compiles one package.
#include "cli.hpp"

namespace orvex::app {

int runCompile(const CompileRequest& request, const SessionOptions& options, std::ostream& out, std::ostream& err) {
    (void)request, (void)options, (void)out, (void)err;
    throw UserError("compile is not available yet");
}

} // namespace orvex::app
