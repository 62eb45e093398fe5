#!/usr/bin/env bash
# Layering check of the sources (scripts/test.sh runs it before the build). The layers,
# lowest first; a folder includes only from its own layer or below:
#   platform < resources < lexicon, framework (side by side, never each other) < wordclasses
#   < editing < language editing (editing_other/*, editing_german) < shell < apps;
#   display (Glossview) on platform only, included by shell and apps;
#   setupserver on framework (and what framework stands on) only, included by apps.
# Fails when
#  - a folder includes a header of a folder the order above does not put below it;
#  - code outside tests/ includes a header of tests/ (benchmarks and fuzz targets are test
#    harnesses and may share its support);
#  - code outside platform/ includes a header of the operating system (POSIX and Linux
#    headers, <filesystem>): the system reaches the operating system only through platform/;
#  - setupserver/ includes anything but framework/, platform/ and itself;
#  - code outside tests/, bench/ and fuzz/ includes tests/.
# Test, benchmark and fuzz programs are harnesses, not system code: they fork servers, kill
# children and build private kernel objects to check the platform, so they may include
# operating-system headers. Everything else may not.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Headers of the operating system (outside the C and C++ standard libraries).
os_headers='unistd\.h|fcntl\.h|sys/[^>]*|dlfcn\.h|pthread\.h|semaphore\.h|pwd\.h|grp\.h|dirent\.h|signal\.h|spawn\.h|poll\.h|termios\.h|netdb\.h|netinet/[^>]*|arpa/[^>]*|net/[^>]*|linux/[^>]*|mqueue\.h|sched\.h|syslog\.h|utime\.h|aio\.h|glob\.h|fnmatch\.h|wordexp\.h|libgen\.h|mntent\.h|ifaddrs\.h|link\.h|elf\.h|filesystem'
harness='^(tests|bench|fuzz)/'
harness_folders='^(tests|bench|fuzz|cmake)$'

# Tracked and new files (build folders are ignored); outside a git checkout, every file
# but those under build/ and hidden folders.
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -- "$@"
  else
    find "$@" -type f -not -path '*/build/*' -not -path '*/.*' | sed 's|^\./||'
  fi | grep -E '\.(h|hh|hpp|c|cc|cpp|cxx|inc|def)$' || true
}

failures=0
report() {
  echo "layering: $1" >&2
  failures=$((failures + 1))
}

# platform/ includes nothing of the code above it, not even by a relative name.
while IFS= read -r file; do
  [[ -f "$file" ]] || continue
  while IFS= read -r hit; do
    report "$file:$hit: platform/ includes system code"
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             grep -vE '"platform/' || true)
done < <(sources platform)

# The folders each layer may include (besides the header libraries outside the project).
declare -A may_include=(
  [platform]="platform"
  [resources]="resources platform"
  [lexicon]="lexicon resources platform"
  [framework]="framework resources platform"
  [wordclasses]="wordclasses lexicon framework resources platform"
  [editing]="editing wordclasses lexicon framework resources platform"
  [editing_other]="editing_other editing_german editing wordclasses lexicon framework resources platform"
  [editing_german]="editing_german editing_other editing wordclasses lexicon framework resources platform"
  [shell]="shell editing_other editing_german editing wordclasses lexicon framework display resources platform"
  [display]="display platform"
  [setupserver]="setupserver framework platform"
  [apps]="apps shell editing_other editing_german editing wordclasses lexicon framework display setupserver resources platform"
)
project_folders="${!may_include[*]} tests bench fuzz"
project_pattern=${project_folders// /|}

while IFS= read -r file; do
  [[ -f "$file" ]] || continue
  layer=${file%%/*}
  [[ "$layer" =~ $harness_folders ]] && continue
  allowed=${may_include[$layer]:-}
  while IFS= read -r hit; do
    [[ -n "$hit" ]] || continue
    target=$(sed -E "s/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]([a-z_]+)\/.*/\1/" <<<"$hit")
    [[ " $allowed " == *" $target "* ]] && continue
    if [[ "$target" == tests ]]; then
      report "$file:$hit: only tests/ (and its harnesses) include tests/"
    elif [[ -z "$allowed" ]]; then
      report "$file:$hit: $layer/ has no place in the layer order"
    else
      report "$file:$hit: $layer/ includes $target/, which is not below it"
    fi
  done < <(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($project_pattern)/" "$file" || true)
done < <(sources .)

while IFS= read -r file; do
  [[ -f "$file" && ! "$file" =~ ^platform/ && ! "$file" =~ $harness ]] || continue
  while IFS= read -r hit; do
    report "$file:$hit: operating-system header outside platform/"
  done < <(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($os_headers)>" "$file" || true)
done < <(sources .)

# --- framework side: the setup server and the test tree ---
# setupserver/ builds on framework/ and platform/ only (and on itself).
while IFS= read -r file; do
  [[ -f "$file" ]] || continue
  while IFS= read -r hit; do
    report "$file:$hit: setupserver/ includes above framework/ and platform/"
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             grep -vE '"(framework|platform|setupserver)/' || true)
done < <(sources setupserver)
if ((failures > 0)); then
  echo "layering: $failures violation(s)" >&2
  exit 1
fi
echo "layering: ok"
