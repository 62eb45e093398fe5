#!/usr/bin/env bash
# Fails for each shared library given that leaves a call or table slot of one of its own
# functions to the loader (a dynamic relocation naming a function the library defines):
# every start of a program would look such a name up again in every loaded object.
# usage: start_binding.sh LIBRARY...
set -euo pipefail
status=0
for library in "$@"; do
  # Defined functions of the dynamic symbol table, without their version.
  own=$(readelf --dyn-syms -W "$library" |
    awk '$4 == "FUNC" && $7 != "UND" { sub(/@.*/, "", $8); print $8 }' | sort -u)
  # Relocations that name a symbol: offset, info, type, value, name (+ addend).
  named=$(readelf -r -W "$library" |
    awk 'NF >= 5 && $1 ~ /^[0-9a-f]+$/ && $5 != "+" { sub(/@.*/, "", $5); print $5 }' | sort -u)
  left=$(comm -12 <(printf '%s\n' "$own") <(printf '%s\n' "$named"))
  if [[ -z $own ]]; then
    echo "$library: no functions in the dynamic symbol table"
    status=1
  elif [[ -n $left ]]; then
    echo "$library: $(wc -l <<<"$left") of its own functions are bound at start, e.g.:"
    head -5 <<<"$left" | c++filt | sed 's/^/  /'
    status=1
  else
    echo "$library: its own functions are bound when it is linked"
  fi
done
exit $status
