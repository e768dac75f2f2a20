#!/usr/bin/env bash
# The browser tests of `orvex serve`: installs Debian's headless Chromium and its WebDriver when missing,
# then drives the page with them.  run-browser-tests.sh ORVEX SOURCE_DIR OUTPUT_DIR
set -euo pipefail
bash "$(dirname "$0")/../../scripts/install-deps.sh" chromium chromium-driver python3
exec python3 "$(dirname "$0")/browser_test.py" "$@"
