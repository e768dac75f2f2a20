#!/usr/bin/env bash
# Builds Orvex_Addin.dll and its checks for 64-bit Windows, then, in a fresh Wine prefix, registers the DLL
# with regsvr32 (machine-wide, then per user), runs the checks after each registration and removal, and
# stops Wine. Usage: run-wine-tests.sh SOURCE_DIR WORK_DIR
# Exit 77 (a skipped test) when the mingw-w64 toolchain or Wine is missing: scripts/install-windows-deps.sh
# installs them.
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
mkdir -p "$work"
work=$(cd "$work" && pwd)

missing=()
for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-widl x86_64-w64-mingw32-windres wine wineboot wineserver ninja; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -f /usr/include/wine/wine/windows/oaidl.idl ] || missing+=("Wine's .idl files (libwine-dev)")
if ((${#missing[@]})); then
  echo "SKIPPED: the Windows checks need ${missing[*]}; run scripts/install-windows-deps.sh"
  exit 77
fi

# ORVEX_WINE_BUILD_DIR reuses a Windows build folder of your own (it is configured and built here too).
build=${ORVEX_WINE_BUILD_DIR:-$work/build-win64}
cmake -S "$src" -B "$build" -G Ninja --toolchain "$src/cmake/mingw-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${ORVEX_WINE_BUILD_JOBS:-2}" --target Orvex_Addin orvex_wine_tests

export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY= LANG=C.UTF-8 LC_ALL=C.UTF-8
rm -rf "$WINEPREFIX"
cleanup() { timeout 60 wineserver -k >/dev/null 2>&1 || true; }
trap cleanup EXIT
timeout 180 wineboot -i >/dev/null 2>&1
# Wine's null display driver: no X server is needed, and nothing the checks run opens a window of its own.
timeout 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
timeout 120 wineserver -w || true

dll=$(timeout 60 winepath -w "$build/src/platform/win32/Orvex_Addin.dll" 2>/dev/null | tr -d '\r')
tests="$build/src/platform/win32/orvex_wine_tests.exe"
failed=0
# Runs a command under Wine with a time limit; the output without carriage returns.
run() {
  local rc=0
  timeout 120 wine "$@" 2>&1 | tr -d '\r' || rc=${PIPESTATUS[0]}
  return "$rc"
}
step() {
  local what=$1
  shift
  if run "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what (exit $?)"
    failed=1
  fi
}
step "the bridge between Windows and the system's COM types" "$tests" bridge
step "regsvr32 registers the DLL" regsvr32 /s "$dll"
step "checks after registration" "$tests" registered "$dll"
# ---- dll17: a session through the real DLL against the in-memory host, compared with the Linux record ----
record="$work/compile_session.txt"
rm -f "$record"
step "a session through the DLL" "$tests" session "$dll" "$(timeout 60 winepath -w "$record" | tr -d '\r')"
if [ -f "$record" ] && diff -u "$src/tests/platform/win32/expected/compile_session.txt" "$record"; then
  echo "ok: the session's record is the one the Linux test wrote"
else
  echo "FAILED: the session's record differs from tests/platform/win32/expected/compile_session.txt"
  failed=1
fi
# ---- end dll17 ----
step "regsvr32 /u removes the registration" regsvr32 /s /u "$dll"
step "checks after removal" "$tests" unregistered
# Per user, from a folder whose name has dots, spaces and an accent.
installed="$WINEPREFIX/drive_c/Orvex 1.0 Año.d"
mkdir -p "$installed"
cp "$build/src/platform/win32/Orvex_Addin.dll" "$installed/"
dll='C:\Orvex 1.0 Año.d\Orvex_Addin.dll'
step "regsvr32 /n /i:user registers for the user" regsvr32 /s /n /i:user "$dll"
step "checks after the per-user registration" "$tests" user-registered "$dll"
step "regsvr32 /u /n /i:user removes it" regsvr32 /s /u /n /i:user "$dll"
step "checks after the per-user removal" "$tests" user-unregistered
# ---- host relay --------------------------------------------------------------------------------------------
# A Windows program reaches the SQLite host served by the Linux `orvex host-relay` on a copy of the example
# repository, and calls it through a real ::IDispatch. It needs the Linux program (ORVEX_LINUX_PROGRAM, set by
# ctest) and is skipped with a message without it.
# Whether a check that needs the Linux program can run: the program is there and the Windows target builds
# (a message otherwise). Usage: can_run WHAT TARGET
can_run() {
  if [ -z "${ORVEX_LINUX_PROGRAM:-}" ] || [ ! -x "$ORVEX_LINUX_PROGRAM" ]; then
    echo "skipped: $1 (ORVEX_LINUX_PROGRAM is not set)"
    return 1
  fi
  if ! cmake --build "$build" -j "${ORVEX_WINE_BUILD_JOBS:-2}" --target "$2" >/dev/null; then
    echo "FAILED: building $2 for $1"
    failed=1
    return 1
  fi
}
relay_check() {
  can_run "the host relay check" orvex_relay_check || return 0
  local orvex=$ORVEX_LINUX_PROGRAM
  local dir="$work/relay" rc=0 server endpoint
  rm -rf "$dir"
  mkdir -m 700 -p "$dir"
  "$orvex" repo import "$src/examples/tienda/tienda.orvex" "$dir/copia.qeax" >/dev/null
  timeout 120 "$orvex" host-relay "$dir/copia.qeax" --ready-file "$dir/ready" --wait 60 >"$dir/server.log" 2>&1 &
  server=$!
  for _ in $(seq 100); do
    [ -f "$dir/ready" ] && break
    sleep 0.1
  done
  endpoint=$(timeout 60 winepath -w "$dir/ready" 2>/dev/null | tr -d '\r')
  step "a Windows client calls the host through the relay" \
    "$build/tests/platform/win32/relay/orvex_relay_check.exe" "$endpoint"
  wait "$server" || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "FAILED: orvex host-relay (exit $rc): $(cat "$dir/server.log")"
    failed=1
  fi
}
relay_check
# ---- end of host relay -------------------------------------------------------------------------------------
# ---- the add-in in a Windows process -----------------------------------------------------------------------
# The Linux session plays scripts of tests/platform/win32/scripts with the add-in served by
# orvex_addin_host.exe (the registered DLL created by its ProgID), and each transcript must equal the plain
# Linux run's. Needs the Linux program, like the relay check.
addin_process() {
  can_run "the add-in in a Windows process" orvex_addin_host || return 0
  local orvex=$ORVEX_LINUX_PROGRAM built
  built=$(timeout 60 winepath -w "$build/src/platform/win32/Orvex_Addin.dll" 2>/dev/null | tr -d '\r')
  step "regsvr32 registers the DLL for the add-in host" regsvr32 /s "$built"
  # One Wine server for every run of the comparison, stopped after it.
  timeout 60 wineserver -p >/dev/null 2>&1 || true
  # The example session, then menus and help, compile and the panel, dialogs over dialogs, refusals, and a
  # run whose panel links ask the add-in's event sink whether a drop is allowed.
  local dir="$src/tests/platform/win32/scripts"
  local scripts=("$src/examples/tienda/sesion.orvexs" "$dir/menus.orvexs" "$dir/seleccion.orvexs"
    "$dir/compilar.orvexs" "$dir/diagnostico.orvexs" "$dir/rechazo.orvexs" "$dir/ejecutar.orvexs")
  local rc=0
  bash "$src/tests/platform/win32/compare-transcripts.sh" "$orvex" "$src/examples/tienda/tienda.orvex" \
    "$work/addin-process" "${scripts[@]}" \
    -- --addin-process "timeout 120 wine $build/src/platform/win32/orvex_addin_host.exe" || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "FAILED: $rc script(s) give another transcript with the add-in in a Windows process"
    failed=1
  fi
  step "regsvr32 /u removes it again" regsvr32 /s /u "$built"
  timeout 60 wineserver -k >/dev/null 2>&1 || true
}
addin_process
# ---- end of the add-in in a Windows process ----------------------------------------------------------------
timeout 120 wineserver -w || true
exit "$failed"
