#!/usr/bin/env bash
# Installs the Debian packages Orvex builds with, only those that are missing; with arguments, those
# packages instead (the browser tests name theirs). ORVEX_APT_OPTIONS adds options to apt-get install (such as
# --no-install-recommends).
set -euo pipefail
packages=(g++ cmake make libsqlite3-dev sqlite3 libgtest-dev nlohmann-json3-dev libcli11-dev libreadline-dev libpugixml-dev clang-format libcpp-httplib-dev pkg-config)
if (($#)); then packages=("$@"); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq ${ORVEX_APT_OPTIONS:-} "${missing[@]}" >/dev/null
fi
