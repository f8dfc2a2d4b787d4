#!/usr/bin/env bash
# The Debian package of a build, as make deb makes it (CPack): it holds
# exactly the program, the compressed manual page, the example, the
# copyright, NEWS and the changelog; Depends names the shared libraries the
# program links, Recommends a package for every library it loads at run
# time; lintian finds no error; dpkg installs it into a scratch root, where
# the program runs and shows the version, and removes it again.
#
#   deb_test.sh BUILD-DIR VERSION LOADED-SONAME...
set -u
build=${1:?usage: deb_test.sh BUILD-DIR VERSION LOADED-SONAME...}
version=${2:?usage: deb_test.sh BUILD-DIR VERSION LOADED-SONAME...}
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/deb.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is missing (packages/deb.txt)" >&2; exit 1; }
done

(cd "$build" && env -u MAKEFLAGS cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { echo "FAIL: cpack failed:" >&2; cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/tamrix_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: cpack made no package" >&2; exit 1; }

docs=./usr/share/doc/tamrix
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort | tr '\n' ' ')
expect="./usr/bin/tamrix $docs/NEWS $docs/changelog.Debian.gz $docs/copyright $docs/examples/TAMRIX.CTL ./usr/share/man/man1/tamrix.1.gz "
[ "$files" = "$expect" ] || fail "the package holds [$files]"

depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for library in libc6 libtinfo6 libstdc++6; do
  grep -qxF "$library" <<<"$depended" || fail "Depends has no $library: $depends"
done
# Each loaded library is a file of a recommended package, and every
# recommended package holds one.
recommends=$(dpkg-deb -f "$deb" Recommends | tr -d ' ' | tr ',' '\n')
arch=$(dpkg-deb -f "$deb" Architecture)
for soname in "$@"; do
  holder=""
  for package in $recommends; do
    if dpkg -L "$package:$arch" 2>/dev/null | grep -q "/$soname\$"; then holder=$package; fi
  done
  [ -n "$holder" ] || fail "no recommended package holds $soname (Recommends: $recommends)"
done
[ "$(wc -w <<<"$recommends")" = $# ] || fail "Recommends names $(wc -w <<<"$recommends") packages for $# libraries: $recommends"

lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(grep '^E:' "$work/lintian.log" | tr '\n' ' ')"

# A dpkg database of its own in a scratch root; the libraries come from
# this machine, so their packages are not asked for there.
root=$work/root
mkdir -p "$root"/var/lib/dpkg/{info,updates,triggers}
touch "$root"/var/lib/dpkg/{status,available}
in_root() { dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless "$@" >>"$work/dpkg.log" 2>&1; }
in_root -i "$deb" || fail "dpkg -i failed: $(tail -3 "$work/dpkg.log")"
[ "$("$root/usr/bin/tamrix" --version 2>&1)" = "tamrix $version" ] ||
  fail "the installed program says $("$root/usr/bin/tamrix" --version 2>&1)"
zcat "$root/usr/share/man/man1/tamrix.1.gz" | grep -qF /usr/share/doc/tamrix/examples/TAMRIX.CTL ||
  fail "the packaged manual page does not name /usr/share/doc/tamrix/examples/TAMRIX.CTL"
in_root -r tamrix || fail "dpkg -r failed: $(tail -3 "$work/dpkg.log")"
left=$(find "$root/usr" ! -type d 2>/dev/null)
[ -z "$left" ] || fail "dpkg -r left $left"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "deb: all checks passed"
