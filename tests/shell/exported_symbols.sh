#!/usr/bin/env bash
# Lists the defined dynamic symbols of a shared library and fails on each one that the
# allow-list does not name: usage exported_symbols.sh LIBRARY ALLOW_LIST
set -euo pipefail
library=$1
allow=$2

# One awk pass: each symbol to the name it belongs to, checked against the list; the
# functions listed but not seen are reported too.
# AddressSanitizer adds an "__odr_asan." twin for each exported global it instruments: it
# belongs to the global it names.
nm -D --defined-only "$library" | awk '{ print $3 }' | sed 's/^__odr_asan\.//' | c++filt |
  awk -v allow="$allow" '
  BEGIN {
    while ((getline line < allow) > 0) {
      if (line ~ /^#/ || line ~ /^[[:space:]]*$/) continue
      n = split(line, f, " ")
      if (f[1] == "class" && n == 2) classes[f[2]] = 1
      else if (n == 1) { functions[f[1]] = 1 }
    }
  }
  {
    symbol = $0
    name = symbol
    sub(/^(vtable for |VTT for |typeinfo name for |typeinfo for |construction vtable for )/, "", name)
    sub(/-in-.*/, "", name)         # construction vtable for A-in-B
    sub(/\(.*/, "", name)           # the parameters
    head = name
    sub(/<.*/, "", head)            # template arguments may hold spaces
    if (head ~ / /) {               # a template function: its return type first
      sub(/^.* /, "", head)
      name = head substr(name, index(name, "<") > 0 ? index(name, "<") : length(name) + 1)
    }
    count++
    if (name ~ /^(std|__gnu_cxx)::/) next  # the C++ runtime: not the system
    owner = name
    sub(/::.*/, "", owner)
    if (owner in classes) next
    if (name in functions) { seen[name] = 1; next }
    print "not on the list: " symbol
    bad++
  }
  END {
    for (fn in functions) if (!(fn in seen)) { print "listed but not exported: " fn; bad++ }
    if (count == 0) { print "no dynamic symbols"; exit 1 }
    if (bad) { print bad " problems in " count " symbols"; exit 1 }
    print count " symbols, all listed"
  }'
