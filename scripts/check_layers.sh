#!/usr/bin/env bash
# Layering check of the sources (scripts/test.sh runs it before the build). Fails when
#  - platform/ includes a header of the system code above it (anything not in platform/);
#  - lexicon/ and framework/ include each other (they are side by side, neither one's base);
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

while IFS= read -r file; do
  [[ -f "$file" ]] || continue
  while IFS= read -r hit; do
    report "$file:$hit: platform/ includes system code"
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             grep -vE '"platform/' || true)
done < <(sources platform)

for pair in "lexicon framework" "framework lexicon"; do
  set -- $pair
  while IFS= read -r file; do
    [[ -f "$file" ]] || continue
    while IFS= read -r hit; do
      report "$file:$hit: $1/ includes $2/"
    done < <(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$2/" "$file" || true)
  done < <(sources "$1")
done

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
# Nothing of the system includes tests/: what a program needs (an archive writer for a
# packing tool) lives in the system's own folders. The harnesses may.
while IFS= read -r file; do
  [[ -f "$file" && ! "$file" =~ $harness ]] || continue
  while IFS= read -r hit; do
    report "$file:$hit: includes tests/"
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]tests/' "$file" || true)
done < <(sources .)

if ((failures > 0)); then
  echo "layering: $failures violation(s)" >&2
  exit 1
fi
echo "layering: ok"
