#!/usr/bin/env bash
# Checks the layering (scripts/check_layers.sh), builds everything and runs every test
# through ctest; then builds the fuzz targets with clang and gives each a short run.
# Non-zero exit on any failure.
# Arguments go to the main ctest run (e.g. -R Codepage, or -j4 on a shared machine, with
# CMAKE_BUILD_PARALLEL_LEVEL=4 for the build); WF_SKIP_FUZZ=1 skips the fuzz stage.
# --sanitize (first argument) builds and runs every test under AddressSanitizer and
# UndefinedBehaviorSanitizer instead, in build/sanitize (BUILD_DIR chooses another), and
# skips the fuzz stage, whose targets run under the sanitizers anyway.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=
if [[ "${1:-}" == --sanitize ]]; then
  sanitize=1
  shift
fi
if [[ -n $sanitize ]]; then
  build=${BUILD_DIR:-$root/build/sanitize}
  # The benchmarks are not run here: building them under the sanitizers would only cost time.
  export WF_CMAKE_ARGS="-DWF_SANITIZE=ON -DWF_BENCH=OFF ${WF_CMAKE_ARGS:-}"
  if [[ -f "$build/CMakeCache.txt" ]] &&
    ! grep -qiE '^WF_SANITIZE:BOOL=(ON|1|TRUE|YES|Y)$' "$build/CMakeCache.txt"; then
    echo "test.sh: $build is not a sanitizer build; choose another BUILD_DIR" >&2
    exit 2
  fi
  # A leak, an invalid access or undefined behaviour fails the test that shows it.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  build=${BUILD_DIR:-$root/build/default}
fi
"$root/scripts/check_layers.sh"
BUILD_DIR=$build "$root/scripts/build.sh"
(cd "$build" && ctest --output-on-failure -j"$(nproc)" "$@")

if [[ -z $sanitize && -z "${WF_SKIP_FUZZ:-}" && $# -eq 0 && -n "$(find "$root/fuzz" -name CMakeLists.txt 2>/dev/null)" ]]; then
  fuzz_build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")} CCACHE_NOHASHDIR=1
  if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  fi
  if [[ ! -f "$fuzz_build/build.ninja" ]]; then
    # Unoptimised with line tables: what the sanitizers' reports need, at the least compile
    # time; the runs are short and bounded by time, not by inputs. Each library is one
    # compile unit: unoptimised, a compile is mostly parsing the shared headers.
    CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWF_FUZZ=ON -DWF_BENCH=OFF -DWF_LIBRARY_BATCH_SIZE=0 \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O0 -g1 -DNDEBUG"
  fi
  cmake --build "$fuzz_build" --target fuzzers
  (cd "$fuzz_build" && ctest --output-on-failure -j"$(nproc)" -L fuzz)
fi
