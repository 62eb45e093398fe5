#!/usr/bin/env bash
# scripts/run.sh NAME ARGS...: builds what the program NAME needs and runs it.
# scripts/run.sh: the main job, parlora's demo, then the programs, each with what it is.
# The package check is skipped while its stamp holds (scripts/setup.sh) and the build
# decides what is stale, so a run that needs nothing built starts at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/default}
target=${1:-parlora}

names=()
summaries=()
read_programs() {
  names=()
  summaries=()
  [[ -f "$build/programs.txt" ]] || return 0
  local name summary
  while IFS=$'\t' read -r name summary || [[ -n "$name" ]]; do
    [[ -n "$name" ]] || continue
    names+=("$name")
    summaries+=("$summary")
  done <"$build/programs.txt"
}
is_program() {
  local known
  for known in "${names[@]}"; do [[ "$known" == "$1" ]] && return 0; done
  return 1
}

# Quiet unless it fails. The build refreshes the list of programs as well.
log=$(BUILD_DIR=$build "$root/scripts/build.sh" --target "$target" 2>&1) || build_failed=1
read_programs
if ! is_program "$target"; then
  echo "run.sh: no program named '$target' (scripts/run.sh lists them)" >&2
  exit 2
fi
if [[ -n "${build_failed:-}" ]]; then
  printf '%s\n' "$log" >&2
  echo "run.sh: the build of $target failed" >&2
  exit 1
fi

if (($# > 0)); then
  shift
  exec "$build/bin/$target" "$@"
fi
status=0
"$build/bin/parlora" || status=$?
echo
echo "Programs (scripts/run.sh NAME ARGS...):"
for i in "${!names[@]}"; do
  printf '  %-9s %s\n' "${names[$i]}" "${summaries[$i]}"
done
exit "$status"
