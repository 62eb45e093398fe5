#!/usr/bin/env bash
# Configures (once) and builds; the arguments go to the build ("--target NAME"). BUILD_DIR
# picks the build folder (default: build/default); extra CMake options can be passed in
# WF_CMAKE_ARGS. The package check leaves a stamp in the build folder (scripts/setup.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/default}
WF_SETUP_STAMP=$build/setup.stamp "$root/scripts/setup.sh"
# A compiler cache keyed on paths relative to the checkout, so that clean clones of the
# same sources and the worktrees beside them share one cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")} CCACHE_NOHASHDIR=1
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi
if [[ ! -f "$build/build.ninja" ]]; then
  # Line tables only: backtraces keep their file and line, and the build takes a third
  # less time than with full debug information (BUILD_TYPE=Debug has that).
  # shellcheck disable=SC2086
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    ${WF_CMAKE_ARGS:-}
fi
cmake --build "$build" "$@"
