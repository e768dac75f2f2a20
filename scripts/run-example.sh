#!/usr/bin/env bash
# Builds Orvex and runs the bundled example session on a fresh copy of its repository.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${ORVEX_BUILD_DIR:-build/release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVEX_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target orvex
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/apps/orvex/orvex" repo import examples/tienda/tienda.orvex "$work/tienda.qeax"
"$build/apps/orvex/orvex" run "$work/tienda.qeax" examples/tienda/sesion.orvexs
# The session ended with a sequence diagram in the repository: draw it.
svg="$build/tienda-secuencia.svg"
"$build/apps/orvex/orvex" diagram "$work/tienda.qeax" "Tienda/Ejecucion/Secuencias/Primera sesion" -o "$svg"
echo "The session's sequence diagram: $svg"
