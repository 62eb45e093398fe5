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
# One grep reads every include line of the tree and one awk program judges them all, so the
# check takes about a second however many files there are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Tracked and new files (build folders are ignored); outside a git checkout, every file
# but those under build/ and hidden folders.
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . -type f -not -path '*/build/*' -not -path '*/.*' -print0 | sed -z 's|^\./||'
  fi | grep -zE '\.(h|hh|hpp|c|cc|cpp|cxx|inc|def)$' || true
}

# Every include line as "file:line:text"; a file deleted but still listed is skipped.
# The file list goes through a NUL-separated pipe, so no name is split or globbed.
{ sources | xargs -0 -r grep -sHnE '^[[:space:]]*#[[:space:]]*include' -- 2>/dev/null || true; } |
  awk '
BEGIN {
  # Headers of the operating system (outside the C and C++ standard libraries).
  os = "^(unistd\\.h|fcntl\\.h|sys/[^>]*|dlfcn\\.h|pthread\\.h|semaphore\\.h|pwd\\.h|grp\\.h|dirent\\.h|signal\\.h|spawn\\.h|poll\\.h|termios\\.h|netdb\\.h|netinet/[^>]*|arpa/[^>]*|net/[^>]*|linux/[^>]*|mqueue\\.h|sched\\.h|syslog\\.h|utime\\.h|aio\\.h|glob\\.h|fnmatch\\.h|wordexp\\.h|libgen\\.h|mntent\\.h|ifaddrs\\.h|link\\.h|elf\\.h|filesystem)>"
  # The folders each layer may include (besides the header libraries outside the project).
  allow["platform"] = "platform"
  allow["resources"] = "resources platform"
  allow["lexicon"] = "lexicon resources platform"
  allow["framework"] = "framework resources platform"
  allow["wordclasses"] = "wordclasses lexicon framework resources platform"
  allow["editing"] = "editing wordclasses lexicon framework resources platform"
  allow["editing_other"] = "editing_other editing_german editing wordclasses lexicon framework resources platform"
  allow["editing_german"] = "editing_german editing_other editing wordclasses lexicon framework resources platform"
  allow["shell"] = "shell editing_other editing_german editing wordclasses lexicon framework display resources platform"
  allow["display"] = "display platform"
  allow["setupserver"] = "setupserver framework platform"
  allow["apps"] = "apps shell editing_other editing_german editing wordclasses lexicon framework display setupserver resources platform"
  project = "platform|resources|lexicon|framework|wordclasses|editing|editing_other|editing_german|shell|display|setupserver|apps|tests|bench|fuzz"
  failures = 0
}
function report(msg) {
  print "layering: " msg > "/dev/stderr"
  failures++
}
{
  # file:line:text; the text itself may hold colons.
  first = index($0, ":")
  file = substr($0, 1, first - 1)
  rest = substr($0, first + 1)
  second = index(rest, ":")
  line = substr(rest, 1, second - 1)
  text = substr(rest, second + 1)
  hit = line ":" text
  layer = file
  sub(/\/.*/, "", layer)
  harness = (layer == "tests" || layer == "bench" || layer == "fuzz")

  include = text
  sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*/, "", include)
  quoted = (substr(include, 1, 1) == "\"")
  name = substr(include, 2)

  # platform/ includes nothing of the code above it, not even by a relative name.
  if (layer == "platform" && quoted && name !~ /^platform\//)
    report(file ":" hit ": platform/ includes system code")

  # The layer order, for includes that name a folder of the project.
  if (layer != "tests" && layer != "bench" && layer != "fuzz" && layer != "cmake" &&
      include ~ "^[\"<](" project ")/") {
    target = name
    sub(/\/.*/, "", target)
    allowed = (layer in allow) ? allow[layer] : ""
    if (index(" " allowed " ", " " target " ") == 0) {
      if (target == "tests")
        report(file ":" hit ": only tests/ (and its harnesses) include tests/")
      else if (allowed == "")
        report(file ":" hit ": " layer "/ has no place in the layer order")
      else
        report(file ":" hit ": " layer "/ includes " target "/, which is not below it")
    }
  }

  # Headers of the operating system only in platform/ and the harnesses.
  if (layer != "platform" && !harness && substr(include, 1, 1) == "<" && name ~ os)
    report(file ":" hit ": operating-system header outside platform/")

  # setupserver/ builds on framework/ and platform/ only (and on itself).
  if (layer == "setupserver" && quoted && name !~ /^(framework|platform|setupserver)\//)
    report(file ":" hit ": setupserver/ includes above framework/ and platform/")
}
END {
  if (failures > 0) {
    print "layering: " failures " violation(s)" > "/dev/stderr"
    exit 1
  }
  print "layering: ok"
}
'
