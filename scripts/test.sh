#!/usr/bin/env bash
# Checks the formatting and the library layers, then builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors, and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The Windows DLL and its checks under Wine (the ctest label "wine").
bash scripts/install-windows-deps.sh
bash scripts/check-format.sh
bash scripts/library-graph.sh >/dev/null
build=${ORVEX_TEST_BUILD_DIR:-build/test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DORVEX_SANITIZE=ON -DORVEX_WERROR=ON -DORVEX_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
