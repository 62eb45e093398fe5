#!/usr/bin/env bash
# Fails when the program loads, at its start, a library whose file name begins with one of
# the names given: those are loaded only when the part that needs them is first used.
# usage: start_libraries.sh PROGRAM NAME...
set -euo pipefail
program=$1
shift
# What the loader maps at start (as ldd shows it), without running the program.
loaded=$(LD_TRACE_LOADED_OBJECTS=1 "$program" | awk '{ print $1 }')
if [[ -z $loaded ]]; then
  echo "$program: the loader listed no libraries"
  exit 1
fi
status=0
for name in "$@"; do
  if grep -q "^$name" <<<"$loaded"; then
    echo "$program: loads $(grep "^$name" <<<"$loaded" | tr '\n' ' ')at start"
    status=1
  fi
done
[[ $status -eq 0 ]] && echo "$program: none of $* at start"
exit $status
