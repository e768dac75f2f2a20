#!/usr/bin/env bash
# Prints the dependency graph of the libraries, bottom layer first: one line per library with its layer and
# the libraries it links, read from CMake's --graphviz output. Fails when an edge does not go down the layers
# (an upward or sideways edge) or when the graph has a cycle.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORVEX_GRAPH_BUILD_DIR:-build/graph}
cmake -S . -B "$build" -DORVEX_TESTS=OFF -DORVEX_BENCH=OFF --graphviz="$build/libraries.dot" >/dev/null
# "orvex_model 3 orvex_interfaces ..." per library, written by CMakeLists.txt at configure time.
layers="$build/orvex-libraries.txt"
edges=$(sed -n 's|.*// \(orvex_[a-z_]*\) -> \(orvex_[a-z_]*\)$|\1 \2|p' "$build/libraries.dot" |
        grep -v ' orvex_warnings$' | sort -u)
if ! printf '%s\n' "$edges" | tsort >/dev/null 2>&1; then
  echo "the library graph has a cycle" >&2
  exit 1
fi
printf '%s\n' "$edges" | awk -v layers="$layers" '
  BEGIN { while ((getline line < layers) > 0) { split(line, f, " "); layer[f[1]] = f[2]; order[++n] = f[1] } }
  { if (!($1 in layer) || !($2 in layer)) next
    deps[$1] = deps[$1] " " $2
    if (layer[$2] >= layer[$1]) { printf "not downward: %s (layer %d) -> %s (layer %d)\n", $1, layer[$1], $2, layer[$2] > "/dev/stderr"; bad = 1 } }
  END {
    for (l = 0; l <= 9; l++) for (i = 1; i <= n; i++) if (layer[order[i]] == l)
      printf "%d  %-18s ->%s\n", l, order[i], (order[i] in deps) ? deps[order[i]] : " (nothing)"
    exit bad
  }'
