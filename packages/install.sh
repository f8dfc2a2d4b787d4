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

# Whether a package is installed: NAME:ARCH for another architecture's
# (the cross build's), a bare name for this machine's own or one for all,
# not another architecture's of the same name.
native=$(dpkg --print-architecture)
installed() {
  local name=${1%%:*} arch=${1#*:}
  [ "$arch" = "$1" ] && arch=$native
  dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$name" 2>/dev/null |
    grep -qE "^($arch|all) installed$"
}

missing=()
for package in "${wanted[@]}"; do
  installed "$package" || missing+=("$package")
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
# Another architecture's packages install once dpkg knows it.
for package in "${missing[@]}"; do
  arch=${package#*:}
  if [ "$arch" != "$package" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    echo "packages: adding the architecture $arch"
    "${as_root[@]}" dpkg --add-architecture "$arch"
  fi
done
echo "packages: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
# An install that would remove a package (this machine's -dev package,
# say, when another architecture's copy cannot stand beside it at its
# version) stops before it changes anything.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends --no-remove "${missing[@]}"
