/*
 * Builds the version line from build-time macros and prints "no build type" when the build type is
 * empty.
 */
#include "version.hpp"

namespace orvex::app {

std::string versionText() {
    std::string build = ORVEX_BUILD_TYPE;
    return std::string("orvex ") + ORVEX_VERSION + " (commit " + ORVEX_COMMIT + ", " +
           (build.empty() ? std::string("no build type") : build) + " build of " + __DATE__ + ")";
}

} // namespace orvex::app
