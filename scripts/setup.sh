#!/usr/bin/env bash
# Installs the packages the build and the tests need. Idempotent: asks dpkg first, so a
# machine that has everything pays nothing. WF_SETUP_STAMP names a file that records a
# check that found everything: while it lists these packages and is newer than dpkg's
# status (no package was installed or removed since), the check is not repeated.
set -euo pipefail

packages=(
  g++ clang libclang-rt-dev cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libsqlite3-dev libxml2-dev libxslt1-dev libcurl4-openssl-dev libjpeg-dev
  libcpp-httplib-dev nginx-light xsltproc libpam0g-dev libzip-dev
  hunspell-de-de libespeak-ng-dev
  # The terminal display (wide-character ncurses) and the real terminal of its tests.
  libncurses-dev tmux
  # The baseline of the launcher's extraction benchmark.
  unzip
  # Outside dictionaries (German-English, French-German, Spanish-German): input of the
  # import's real-data tests and benchmark only, never part of the project.
  dict-freedict-deu-eng dict-freedict-fra-deu dict-freedict-spa-deu
)

stamp=${WF_SETUP_STAMP:-}
dpkg_status=/var/lib/dpkg/status
if [[ -n "$stamp" && -f "$stamp" && "$stamp" -nt "$dpkg_status" &&
      "$(cat "$stamp")" == "${packages[*]}" ]]; then
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  # A new machine's automatic updates hold the package manager's lock at first boot: apt
  # waits for it rather than giving up at once.
  lock_wait=600
  echo "setup: if another package-manager run holds its lock, apt waits for it" \
    "(up to $((lock_wait / 60)) minutes)"
  apt=("${sudo_cmd[@]}" apt-get -o "DPkg::Lock::Timeout=$lock_wait")
  "${apt[@]}" update -qq
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ -n "$stamp" ]]; then
  mkdir -p "$(dirname "$stamp")"
  printf '%s\n' "${packages[*]}" >"$stamp"
fi
