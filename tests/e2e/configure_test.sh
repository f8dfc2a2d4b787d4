#!/usr/bin/env bash
# A packager's configure: with -DBUILD_TESTING=OFF and GoogleTest and Google
# Benchmark out of sight the viewer configures, without test programs and
# without -Werror (which TAMRIX_WERROR turns on). With TAMRIX_LONG_TESTS set
# the viewer is also built and installed from there. A configure that finds
# none of the libraries names every Debian package that holds one. And the
# README quotes the package lists.
#
#   configure_test.sh REPO VERSION
set -u
repo=${1:?usage: configure_test.sh REPO VERSION}
version=${2:?usage: configure_test.sh REPO VERSION}
work=$(mktemp -d "${TMPDIR:-/tmp}/configure.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

configure() {  # DIR EXTRA-ARGS...
  local dir=$1
  shift
  env -u MAKEFLAGS cmake -S "$repo" -B "$work/$dir" -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >"$work/$dir.log" 2>&1 ||
    { fail "configure $dir failed:"; cat "$work/$dir.log" >&2; return 1; }
}

# Whether the compile commands of the configured tree hold -Werror.
werror_in() { grep -q -- '-Werror' "$work/$1/compile_commands.json"; }

if configure plain; then
  targets=$(cmake --build "$work/plain" --target help 2>/dev/null)
  grep -q '\.\.\. tamrix$' <<<"$targets" || fail "no tamrix target without the tests"
  if grep -q '_tests$' <<<"$targets"; then fail "test programs configured with BUILD_TESTING=OFF"; fi
  if werror_in plain; then fail "a plain configure turns warnings into errors"; fi
fi
if configure strict -DTAMRIX_WERROR=ON && ! werror_in strict; then
  fail "TAMRIX_WERROR=ON does not turn warnings into errors"
fi

# With no pkg-config module and no header or library to be found, one
# error names the package of each library, GoogleTest's included.
if env -u MAKEFLAGS PKG_CONFIG_LIBDIR=/nonexistent PKG_CONFIG_PATH= cmake -S "$repo" -B "$work/bare" \
     -DCMAKE_FIND_ROOT_PATH=/nonexistent -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY \
     -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
     >"$work/bare.log" 2>&1; then
  fail "a configure without the libraries succeeded"
else
  named=$(grep -o 'apt-get install .*' "$work/bare.log" | head -1)
  expect_named="apt-get install libncurses-dev libarchive-dev zlib1g-dev libbz2-dev liblzma-dev libzstd-dev libgtest-dev"
  [ "$named" = "$expect_named" ] || fail "the configure without the libraries says [$named]: $(tail -5 "$work/bare.log")"
fi

# The README quotes each package list on the line after "# packages/LIST.txt".
for list in run test deb; do
  listed=$(awk '$1 !~ /^#/ && NF { print $1 }' "$repo/packages/$list.txt" | tr '\n' ' ')
  quoted=$(grep -A1 -x "# packages/$list.txt.*" "$repo/README.md" | sed -n 2p)
  [ "$quoted " = "$listed" ] || fail "README quotes packages/$list.txt as [$quoted], the list is [$listed]"
done

if [ -n "${TAMRIX_LONG_TESTS:-}" ] && [ "$failures" = 0 ]; then
  if env -u MAKEFLAGS cmake --build "$work/plain" --target tamrix -j 4 >"$work/build.log" 2>&1; then
    env -u MAKEFLAGS DESTDIR="$work/stage" cmake --install "$work/plain" --prefix /usr >"$work/install.log" 2>&1 ||
      fail "cmake --install of the viewer alone failed: $(tail -5 "$work/install.log")"
    [ "$("$work/stage/usr/bin/tamrix" --version 2>&1)" = "tamrix $version" ] ||
      fail "the viewer built alone does not run"
  else
    fail "the viewer does not build without the tests:"
    tail -20 "$work/build.log" >&2
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "configure: all checks passed"
