/*
 * Decides whether the compiler-style lines of `orvex compile` get colour, from a mode word, the
 * NO_COLOR variable and whether standard output is a terminal. It also builds one flat JSON event
 * per diagnostic, whose place fields are filled only when the place names an item.
 */
#include "compile_output.hpp"

#include "base/shorten.hpp"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace orvex::app {

bool useColour(const std::string& mode, std::ostream& out) {
    if (mode == "always") return true;
    if (mode == "never") return false;
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour != nullptr && *noColour != '\0') return false;
    // In auto mode, colour needs the stream to be std::cout itself and file descriptor 1 to be a
    // terminal, so any other stream gets none.
    return &out == &std::cout && ::isatty(STDOUT_FILENO) != 0;
}

Json diagnosticJson(int kind, const std::string& code, const std::string& message,
                    const std::string& location, const DiagnosticPlace& place) {
    // Kind 0 is an error and kind 2 a warning; every other value, 1 included, is reported as info.
    const char* severity = kind == 0 ? "error" : kind == 2 ? "warning" : "info";
    return Json{{"event", "diagnostic"},
                {"severity", severity},
                {"code", code},
                {"message", message},
                {"location", location},
                {"element", place.item.empty() ? Json(nullptr) : Json(base::shownText(place.path))},
                {"id", place.item.empty() ? Json(nullptr) : Json(place.id)},
                {"item", place.item.empty() ? Json(nullptr) : Json(place.item)}};
}

} // namespace orvex::app
