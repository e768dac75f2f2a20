#!/usr/bin/env bash
# Installs what the Windows build and its checks under Wine need, only what is missing: the mingw-w64
# cross compilers (POSIX threads variant) and tools (widl), Wine, and Wine's .idl files (libwine-dev), from
# which widl compiles the type library. Without recommended packages (fonts, Mono, Gecko), which the checks
# do not use.
set -euo pipefail
packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools wine wine64 libwine-dev ninja-build)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
