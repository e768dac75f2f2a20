#!/usr/bin/env bash
# Builds Orvex and runs the bundled example session on a fresh copy of its repository, which it leaves in the
# build folder so that the session can go on in the shell.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${ORVEX_BUILD_DIR:-build/release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVEX_TESTS=OFF >/dev/null

# The build prints one progress line; the compiler's log goes to a file and only its errors are shown.
log="$build/build.log"
set +e
cmake --build "$build" -j "$(nproc)" --target orvex 2>&1 | tee "$log" | while IFS= read -r line; do
  if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
    printf '\rBuilding orvex: %s of %s steps' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
  elif [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
    printf '\rBuilding orvex: %s%%' "${BASH_REMATCH[1]}"
  fi
done
status=${PIPESTATUS[0]}
set -e
printf '\r\033[KBuilding orvex: '
if [ "$status" -ne 0 ]; then
  echo "failed"
  grep -E -A3 'error|Error' "$log" >&2 || cat "$log" >&2
  echo "The whole log: $log" >&2
  exit "$status"
fi
echo "done ($build/apps/orvex/orvex)"

orvex="$build/apps/orvex/orvex"
repo="$build/tienda.qeax"
rm -f "$repo"
"$orvex" repo import examples/tienda/tienda.orvex "$repo"
"$orvex" run "$repo" examples/tienda/sesion.orvexs
# The session ended with a sequence diagram in the repository: draw it.
svg="$build/tienda-secuencia.svg"
"$orvex" diagram "$repo" "Tienda/Ejecucion/Secuencias/Primera sesion" -o "$svg"
echo
echo "The session's sequence diagram: $svg"
echo "The example repository as the session left it: $repo; go on with it in the shell:"
echo "    $orvex shell $repo"
