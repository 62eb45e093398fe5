#!/usr/bin/env bash
# scripts/run.sh NAME ARGS...: builds and runs the program NAME. Without NAME, lists them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/default}
BUILD_DIR=$build "$root/scripts/build.sh" >/dev/null
programs=()
if [[ -f "$build/programs.txt" ]]; then
  mapfile -t programs < "$build/programs.txt"
fi
if (($# == 0)); then
  if ((${#programs[@]} == 0)); then
    echo "No programs are built yet."
  else
    echo "Programs:"
    printf '  %s\n' "${programs[@]}"
  fi
  exit 0
fi
name=$1
shift
for p in "${programs[@]}"; do
  if [[ "$p" == "$name" ]]; then
    exec "$build/bin/$name" "$@"
  fi
done
echo "run.sh: no program named '$name'" >&2
exit 2
