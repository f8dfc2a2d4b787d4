#!/usr/bin/env bash
# make install and make uninstall into a scratch DESTDIR, with the default
# PREFIX and with another one, and cmake --install of the build: exactly the
# program, the manual page and the example control file land under
# DESTDIR/PREFIX, the installed program runs, the installed page renders
# without warnings, and uninstall removes them.
#
#   install_test.sh REPO PATH-TO-tamrix BUILD-DIR
set -u
repo=${1:?usage: install_test.sh REPO PATH-TO-tamrix BUILD-DIR}
binary=${2:?usage: install_test.sh REPO PATH-TO-tamrix BUILD-DIR}
build=${3:?usage: install_test.sh REPO PATH-TO-tamrix BUILD-DIR}
command -v groff >/dev/null 2>&1 || { echo "FAIL: groff is not installed (apt-get install groff-base)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/install.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Installs the build that this test belongs to: -o build keeps make from
# configuring and building build/ again, TAMRIX_BINARY names the program.
# Nothing of the caller's make or PREFIX leaks in.
run_make() {  # DESTDIR PREFIX-or-empty TARGET
  local prefix=()
  [ -n "$2" ] && prefix=(PREFIX="$2")
  env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS -u PREFIX \
    make --no-print-directory -C "$repo" -o build "$3" DESTDIR="$1" "${prefix[@]}" \
    TAMRIX_BINARY="$binary" >"$work/make.log" 2>&1 || { fail "make $3 failed:"; cat "$work/make.log" >&2; }
}

# The tree staged under DESTDIR holds the three files, and they work.
check_tree() {  # NAME DESTDIR INSTALLED-PREFIX
  local dest=$2 bin="$2$3/bin/tamrix" page="$2$3/share/man/man1/tamrix.1"
  local example="$2$3/share/doc/tamrix/TAMRIX.CTL"
  local files
  files=$(cd "$dest" 2>/dev/null && find . -type f | sort | tr '\n' ' ')
  [ "$files" = ".$3/bin/tamrix .$3/share/doc/tamrix/TAMRIX.CTL .$3/share/man/man1/tamrix.1 " ] ||
    fail "$1: installed files are [$files]"
  if ! { [ -x "$bin" ] && cmp -s "$bin" "$binary"; }; then fail "$1: $bin is not the program"; fi
  cmp -s "$page" "$repo/tamrix.1" || fail "$1: $page is not the manual page"
  cmp -s "$example" "$repo/samples/TAMRIX.CTL" || fail "$1: $example is not the example control file"
  [ "$(stat -c %a "$page" "$example" 2>/dev/null | sort -u)" = 644 ] ||
    fail "$1: the manual page and the example are not mode 644"

  local warnings
  warnings=$(groff -ww -z -man "$page" 2>&1)
  [ -z "$warnings" ] || fail "$1: groff warns on the installed page: $warnings"

  local status=0
  "$bin" </dev/null >"$work/out" 2>"$work/err" || status=$?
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
  [ ! -e "$dest$3/share/doc/tamrix" ] || fail "$1: uninstall left the example's folder"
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
