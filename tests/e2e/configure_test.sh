#!/usr/bin/env bash
# A packager's configure: with -DBUILD_TESTING=OFF and GoogleTest and Google
# Benchmark out of sight the viewer configures, without test programs and
# without -Werror (which TAMRIX_WERROR turns on). With TAMRIX_LONG_TESTS set
# the viewer is also built and installed from there. And the README names
# the packages that .ci/run installs.
#
#   configure_test.sh REPO
set -u
repo=${1:?usage: configure_test.sh REPO}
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

# The README's apt-get line names exactly the packages .ci/run installs.
ci_packages=$(sed -n '/^for pkg in/,/; do$/p' "$repo/.ci/run" | sed 's/for pkg in//; s/; do//; s/\\//' |
  tr -s ' \n' '\n' | grep . | sort)
readme_packages=$(sed -n '/^apt-get install/,/^```/p' "$repo/README.md" | grep -v '^```' |
  sed 's/apt-get install//; s/\\//' | tr -s ' \n' '\n' | grep . | sort)
[ -n "$ci_packages" ] || fail "no package list found in .ci/run"
[ "$ci_packages" = "$readme_packages" ] ||
  fail "README and .ci/run name different packages: $(diff <(echo "$ci_packages") <(echo "$readme_packages") | grep '^[<>]' | tr '\n' ' ')"

if [ -n "${TAMRIX_LONG_TESTS:-}" ] && [ "$failures" = 0 ]; then
  if env -u MAKEFLAGS cmake --build "$work/plain" --target tamrix -j 4 >"$work/build.log" 2>&1; then
    env -u MAKEFLAGS DESTDIR="$work/stage" cmake --install "$work/plain" --prefix /usr >"$work/install.log" 2>&1 ||
      fail "cmake --install of the viewer alone failed: $(tail -5 "$work/install.log")"
    [ "$("$work/stage/usr/bin/tamrix" --version 2>&1)" = "tamrix 0.7b2" ] ||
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
