#!/usr/bin/env bash
# The browser tests of `orvex serve`: installs Debian's headless Chromium and its WebDriver when missing,
# then drives the page with them.  run-browser-tests.sh ORVEX SOURCE_DIR OUTPUT_DIR
set -euo pipefail
missing=()
for p in chromium chromium-driver python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
exec python3 "$(dirname "$0")/browser_test.py" "$@"
