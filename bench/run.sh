#!/bin/sh
# Runs every benchmark program of a build made with -DTAMRIX_BENCH=ON:
#   bench/run.sh <build-dir>
# The dumps are generated once into <build-dir>/bench/dumps with
# gen_dump.py from ../shared/tools beside the repository, or the copy in
# bench/ when that is absent.
set -eu
if [ $# -ne 1 ]; then
  echo "usage: bench/run.sh <build-dir>" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
generator="$root/../shared/tools/gen_dump.py"
[ -f "$generator" ] || generator="$root/bench/gen_dump.py"
dumps="$build/bench/dumps"
mkdir -p "$dumps"
for count in 1000 16380; do
  dump="$dumps/dump_$count.msg"
  if [ ! -s "$dump" ]; then
    python3 "$generator" --messages "$count" --seed 1 --out "$dump.part"
    mv "$dump.part" "$dump"
  fi
done
export TAMRIX_DUMP_DIR="$dumps"
export TAMRIX_BENCH_DUMP="$dumps/dump_16380.msg"
status=0
for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" || status=1
done
if [ -x "$build/tamrix-replay" ]; then
  echo "== open_cost.py"
  cp "$TAMRIX_BENCH_DUMP" "$build/bench/open_cost.msg"
  python3 "$root/bench/open_cost.py" --replay "$build/tamrix-replay" --dump "$build/bench/open_cost.msg" || status=1
fi
if [ -x "$build/tamrix" ] && [ -x "$build/tamrix-replay" ]; then
  # The 1 000 000-message dump (1.8 GB) is not made here: name it in
  # TAMRIX_BIG_DUMP (gen_dump.py --messages 1000000 --seed 1) to measure it too.
  for dump in "$TAMRIX_BENCH_DUMP" ${TAMRIX_BIG_DUMP:+"$TAMRIX_BIG_DUMP"}; do
    echo "== index_peers.py $(basename "$dump")"
    python3 "$root/bench/index_peers.py" --program "$build/tamrix" --replay "$build/tamrix-replay" \
      --dump "$dump" --runs 9 || status=1
  done
fi
exit $status
