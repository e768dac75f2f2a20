#pragma once
// The shapes `orvex compile` prints: the colour decision for its compiler-style lines, and one JSON object
// per diagnostic for `--format diagnostics`.
#include "diagnostic_place.hpp"
#include "transcript.hpp"

#include <iosfwd>
#include <string>

namespace orvex::app {

// Whether the severity words are coloured: mode "always", "never" or "auto" (only on a terminal, and not when
// the environment variable NO_COLOR is set to a non-empty value).
bool useColour(const std::string& mode, std::ostream& out);

// {"event":"diagnostic","severity":…,"code":…,"message":…,"location":…,"element":…,"id":…,"item":…}
Json diagnosticJson(int kind, const std::string& code, const std::string& message,
                    const std::string& location, const DiagnosticPlace& place);

} // namespace orvex::app
