#pragma once
// The page's files (apps/orvex/web), built into the program so that it needs no installed folder.
#include <cstddef>
#include <string_view>

namespace orvex::app {

struct WebAsset {
    std::string_view name; // "index.html", "app.js", "style.css"
    std::string_view type; // its Content-Type
    std::string_view data;
};

// The asset of that name; null when there is none.
const WebAsset* findWebAsset(std::string_view name);

} // namespace orvex::app
