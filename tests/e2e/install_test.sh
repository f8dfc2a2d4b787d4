#!/usr/bin/env bash
# make install and make uninstall of a build into a scratch DESTDIR, with
# the default PREFIX and with another one, and cmake --install with a
# prefix of its own: exactly the program, the manual page, the example
# control file, the copyright and NEWS land under DESTDIR/PREFIX; the
# installed program runs; the installed page renders without warnings and
# names the example where that prefix put it; uninstall removes them all.
#
#   install_test.sh REPO BUILD-DIR
set -u
repo=${1:?usage: install_test.sh REPO BUILD-DIR}
build=${2:?usage: install_test.sh REPO BUILD-DIR}
command -v groff >/dev/null 2>&1 || { echo "FAIL: groff is not installed (apt-get install groff-base)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/install.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Installs the build this test belongs to (-o viewer: it is built already).
# Nothing of the caller's make or PREFIX leaks in.
run_make() {  # DESTDIR PREFIX-or-empty TARGET
  local prefix=()
  [ -n "$2" ] && prefix=(PREFIX="$2")
  env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS -u PREFIX -u DESTDIR \
    make --no-print-directory -C "$repo" -o viewer "$3" BUILD="$build" DESTDIR="$1" "${prefix[@]}" \
    >"$work/make.log" 2>&1 || { fail "make $3 failed:"; cat "$work/make.log" >&2; }
}

# The tree staged under DESTDIR holds the five files, and they work.
check_tree() {  # NAME DESTDIR INSTALLED-PREFIX
  local dest=$2 prefix=$3 docs="$3/share/doc/tamrix"
  local page="$dest$prefix/share/man/man1/tamrix.1"
  local files
  files=$(cd "$dest" 2>/dev/null && find . -type f | sort | tr '\n' ' ')
  [ "$files" = ".$prefix/bin/tamrix .$docs/NEWS .$docs/copyright .$docs/examples/TAMRIX.CTL .$prefix/share/man/man1/tamrix.1 " ] ||
    fail "$1: installed files are [$files]"
  cmp -s "$dest$prefix/bin/tamrix" "$build/tamrix" || fail "$1: bin/tamrix is not the build's program"
  cmp -s "$dest$docs/examples/TAMRIX.CTL" "$repo/samples/TAMRIX.CTL" || fail "$1: the example is not samples/TAMRIX.CTL"
  cmp -s "$dest$docs/copyright" "$repo/packages/debian/copyright" || fail "$1: the copyright is not the project's"
  [ "$(stat -c %a "$page" "$dest$docs/examples/TAMRIX.CTL" 2>/dev/null | sort -u)" = 644 ] ||
    fail "$1: the manual page and the example are not mode 644"

  local warnings
  warnings=$(groff -ww -z -man "$page" 2>&1)
  [ -z "$warnings" ] || fail "$1: groff warns on the installed page: $warnings"
  grep -qF "$docs/examples/TAMRIX.CTL" "$page" || fail "$1: the manual page does not name $docs/examples/TAMRIX.CTL"
  if grep -q '@[A-Z_]*@' "$page"; then fail "$1: the manual page keeps $(grep -o '@[A-Z_]*@' "$page" | head -1)"; fi

  local status=0
  "$dest$prefix/bin/tamrix" </dev/null >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 2 ] || fail "$1: the installed program without argument exits with $status"
  grep -qx 'Usage: TAMRIX.EXE <filename>' "$work/err" || fail "$1: no usage lines from the installed program"
}

check_case() {  # NAME PREFIX-or-empty INSTALLED-PREFIX
  local dest="$work/$1"
  run_make "$dest" "$2" install
  check_tree "$1" "$dest" "$3"
  run_make "$dest" "$2" uninstall
  files=$(cd "$dest" && find . -type f)
  [ -z "$files" ] || fail "$1: uninstall left $files"
  [ ! -e "$dest$3/share/doc/tamrix" ] || fail "$1: uninstall left the documentation's folder"
}

check_case default "" /usr/local
check_case prefix /opt/tamrix /opt/tamrix

env -u MAKEFLAGS DESTDIR="$work/cmake" cmake --install "$build" --prefix /usr >"$work/cmake.log" 2>&1 ||
  { fail "cmake --install failed:"; cat "$work/cmake.log" >&2; }
check_tree "cmake --install" "$work/cmake" /usr

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "install: all checks passed"
