#!/usr/bin/env bash
# Installs what is needed, builds every test program with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them all. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"

scripts/install-deps.sh

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export QT_QPA_PLATFORM=offscreen

build="${RV_TEST_BUILD_DIR:-$root/build-test}"
jobs="${RV_JOBS:-$(nproc)}"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DRV_SANITIZE=ON -DRV_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"

cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
