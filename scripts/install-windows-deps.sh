#!/usr/bin/env bash
# Installs what the Windows build and its checks under Wine need, only what is missing: the mingw-w64
# cross compilers (POSIX threads variant) and tools (widl), Wine, and Wine's .idl files (libwine-dev), from
# which widl compiles the type library. Without recommended packages (fonts, Mono, Gecko), which the checks
# do not use.
set -euo pipefail
ORVEX_APT_OPTIONS=--no-install-recommends exec bash "$(dirname "$0")/install-deps.sh" \
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools wine wine64 libwine-dev ninja-build
