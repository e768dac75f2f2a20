#pragma once
// What `orvex --version` prints: the version, the commit it was built from, the build type and date.
#include <string>

namespace orvex::app {

std::string versionText();

} // namespace orvex::app
