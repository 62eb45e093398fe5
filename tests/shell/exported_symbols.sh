#!/usr/bin/env bash
# Lists the defined dynamic symbols of a shared library and fails on each one that the
# allow-list does not name: usage exported_symbols.sh LIBRARY ALLOW_LIST
# The check holds for GCC's and clang's builds alike: what belongs to the C++ runtime is
# told by the linker name (the namespaces std and __gnu_cxx), which both compilers spell the
# same, and not by the demangled text, whose spelling of a template's return type differs.
set -euo pipefail
library=$1
allow=$2

# AddressSanitizer adds an "__odr_asan." twin for each exported global it instruments: it
# belongs to the global it names.
mangled=$(nm -D --defined-only "$library" | awk '{ print $3 }' | sed 's/^__odr_asan\.//')
# One awk pass over "linker name<TAB>demangled name": each symbol to the name it belongs to,
# checked against the list; the functions listed but not seen are reported too.
paste <(printf '%s\n' "$mangled") <(printf '%s\n' "$mangled" | c++filt) |
  awk -F '\t' -v allow="$allow" '
  BEGIN {
    while ((getline line < allow) > 0) {
      if (line ~ /^#/ || line ~ /^[[:space:]]*$/) continue
      n = split(line, f, " ")
      if (f[1] == "class" && n == 2) classes[f[2]] = 1
      else if (n == 1) { functions[f[1]] = 1 }
    }
  }
  $1 == "" { next }
  {
    count++
    linker = $1
    symbol = $2
    # The C++ runtime: an entity of std or __gnu_cxx (a function, a member, a local static,
    # its guard), or the vtable, VTT or type information of one of their classes.
    if (linker ~ /^_Z(T[VTIS]|G[VR]|Z)?(N[rVKRO]*)?(St|9__gnu_cxx)/) next
    name = symbol
    kind = ""
    if (match(name, /^(vtable for |VTT for |typeinfo name for |typeinfo for |construction vtable for )/)) {
      kind = substr(name, 1, RLENGTH)
      name = substr(name, RLENGTH + 1)
    }
    if (kind == "construction vtable for ") {
      sub(/^.*-in-/, "", name)      # A-in-B: a table of B, for its base A
    } else if (kind != "") {
      # Type information of a type that is no class (a function or pointer type, which the
      # undefined-behaviour checks of clang ask for) is the compiler own.
      if (name ~ /[(*&\[]/ || name ~ /^(bool|char|signed|unsigned|short|int|long|float|double|void|wchar_t|char8_t|char16_t|char32_t|decltype)( |$)/) next
    }
    if (name ~ /^(std|__gnu_cxx)::/) next
    sub(/\(.*/, "", name)           # the parameters
    head = name
    sub(/<.*/, "", head)            # template arguments may hold spaces
    if (head ~ / /) {               # a template function: its return type first
      sub(/^.* /, "", head)
      name = head substr(name, index(name, "<") > 0 ? index(name, "<") : length(name) + 1)
    }
    owner = name
    sub(/::.*/, "", owner)
    sub(/<.*/, "", owner)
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
