#!/usr/bin/env bash
# Installs the Debian packages of the lists named (run, test, deb: the files
# beside this script) that are not installed yet, with apt-get, through sudo
# when not run as root. Says what it installs; installs nothing when all are
# there. Where there is no dpkg or apt-get it names the packages it cannot
# check and leaves the check to CMake, whose configure names what is missing.
#
#   packages/install.sh LIST...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

wanted=()
for list in "$@"; do
  while read -r package _; do
    case "$package" in '' | '#'*) continue ;; esac
    wanted+=("$package")
  done <"$here/$list.txt"
done

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "packages: no apt-get here to install what Tamrix needs; on Debian it would be: ${wanted[*]}" >&2
  exit 0
fi

# Installed for this machine's architecture (or for all): another
# architecture's copy, as a cross build installs, does not count.
native=$(dpkg --print-architecture)
missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$package" 2>/dev/null |
    grep -qE "^($native|all) installed$" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" != 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "packages: missing ${missing[*]}; install them as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "packages: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}"
