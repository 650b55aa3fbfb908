#!/usr/bin/env bash
# Whole-program benchmark: vantrel against the bare-Qt baseline, each under
# its own Xvfb with openbox, and the micro-benchmarks. Prints medians with
# min and max over RUNS runs of each, the ratios, and each target met or
# missed; exits 1 when a target is missed.
# Usage: bench/run.sh
#   RUNS=5 IDLE_SECONDS=60 BUSY_SECONDS=60  how many runs, how long each window
#   ENFORCE_TARGETS=1  0: print the targets but exit 0 when one is missed (for
#                      a short run, whose figures are too rough to judge)
#   BENCH_BUILD=DIR    measure an existing build configured with
#                      -DVANTREL_BUILD_BENCH=ON (brought up to date, its
#                      settings left alone) instead of building build-bench/
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${RUNS:-5}
idle=${IDLE_SECONDS:-60}
busy=${BUSY_SECONDS:-60}
enforce=${ENFORCE_TARGETS:-1}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

"$root/scripts/install-deps"
if [[ -n ${BENCH_BUILD:-} ]]; then
  build=$(cd "$BENCH_BUILD" && pwd)
  cmake --build "$build" --parallel "$(nproc)" >/dev/null
  [[ -x $build/bench/vantrel_micro ]] ||
    { echo "bench/run.sh: $build has no benchmarks (configure it with -DVANTREL_BUILD_BENCH=ON)" >&2; exit 2; }
else
  build=$root/build-bench
  "$root/scripts/build" "$build" -DVANTREL_BUILD_BENCH=ON -DVANTREL_BUILD_TESTS=OFF >/dev/null
fi
declare -A program=([vantrel]=$build/app/vantrel [baseline]=$build/bench/vantrel_baseline)
# Each measurement runs on a desktop of its own that ends with it.
measure() { /usr/bin/python3 "$root/bench/measure.py" "$@"; }

echo "map time: $runs runs of each, alternating"
for ((i = 0; i < runs; i++)); do
  for name in vantrel baseline; do
    measure map "${program[$name]}" >>"$results/$name.map"
  done
done

echo "steady state: $runs of each side by side, ${idle} s idle, then ${busy} s with eleven rows running"
measuring=()
for ((i = 0; i < runs; i++)); do
  for name in vantrel baseline; do
    measure steady "${program[$name]}" "$idle" "$busy" >"$results/$name.steady.$i" &
    measuring+=($!)
  done
done
measure ticks "$build/bench/vantrel_tickprobe" "$busy" >"$results/vantrel.ticks" &
measuring+=($!)
measure ticks "${program[baseline]}" --probe "$busy" >"$results/baseline.ticks" &
measuring+=($!)
# Each one waited for by itself (a bare wait forgets how they ended), so
# that one that failed stops the run once all have ended.
failed=0
for pid in "${measuring[@]}"; do
  wait "$pid" || failed=1
done
((!failed)) || { echo "bench/run.sh: a measurement failed (its message is above)" >&2; exit 2; }

echo "micro-benchmarks"
"$build/bench/vantrel_micro" --benchmark_min_time=0.5 2>&1 | grep -v 'does not support' | tee "$results/micro"

# median, min and max of a column of numbers
stats() { sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
  printf "%.2f %.2f %.2f", m, v[1], v[NR] }'; }
column() { cat "$results/$1".steady.* | awk -v c="$2" '{ print $c }'; }

missed=0
target() {  # name value comparison limit
  if awk -v v="$2" -v l="$4" -v op="$3" 'BEGIN { exit !((op == "<=") ? v <= l : v < l) }'; then
    printf '  %-52s %10s %s %-8s met\n' "$1" "$2" "$3" "$4"
  else
    printf '  %-52s %10s %s %-8s MISSED\n' "$1" "$2" "$3" "$4"
    missed=1
  fi
}

echo
printf '%-34s %26s %26s %8s\n' "figure (median [min, max])" vantrel baseline ratio
declare -A median
row() {  # label vantrel-stats baseline-stats key
  read -r vm vl vh <<<"$2"
  read -r bm bl bh <<<"$3"
  local ratio
  ratio=$(awk -v a="$vm" -v b="$bm" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  printf '%-34s %10s [%6s, %6s] %10s [%6s, %6s] %8s\n' "$1" "$vm" "$vl" "$vh" "$bm" "$bl" "$bh" "$ratio"
  median[$4.v]=$vm
  median[$4.b]=$bm
  median[$4.r]=$ratio
}
row "exec to mapped (ms)" "$(awk '{ print $1 / 1000 }' "$results/vantrel.map" | stats)" \
  "$(awk '{ print $1 / 1000 }' "$results/baseline.map" | stats)" map
row "resident memory (KiB)" "$(column vantrel 1 | stats)" "$(column baseline 1 | stats)" rss
row "PSS (KiB)" "$(column vantrel 2 | stats)" "$(column baseline 2 | stats)" pss
row "CPU idle (ms per minute)" "$(column vantrel 3 | stats)" "$(column baseline 3 | stats)" idlecpu
row "wake-ups idle (per second)" "$(column vantrel 4 | stats)" "$(column baseline 4 | stats)" idlewake
row "CPU, 11 rows running (ms/min)" "$(column vantrel 5 | stats)" "$(column baseline 5 | stats)" busycpu
row "wake-ups, 11 rows running (/s)" "$(column vantrel 6 | stats)" "$(column baseline 6 | stats)" busywake
row "tick lateness (ms)" "$(awk '{ print $1 / 1000 }' "$results/vantrel.ticks" | stats)" \
  "$(awk '{ print $1 / 1000 }' "$results/baseline.ticks" | stats)" late
worst_late=$(awk '{ print $1 / 1000 }' "$results/vantrel.ticks" | sort -n | tail -n 1)

reading=$(awk '/BM_ReadBothFormDescriptions/ { print ($3 == "us") ? $2 / 1000 : ($3 == "ns") ? $2 / 1e6 : $2 }' "$results/micro")
echo
echo "targets"
target "map time ratio" "${median[map.r]}" "<=" 1.15
target "PSS ratio" "${median[pss.r]}" "<=" 1.10
target "CPU ratio, 11 rows running" "${median[busycpu.r]}" "<=" 1.20
target "wake-ups ratio, 11 rows running" "${median[busywake.r]}" "<=" 1.10
target "CPU with 11 rows running (ms per minute)" "${median[busycpu.v]}" "<=" 60
target "CPU with no row running (ms per minute)" "${median[idlecpu.v]}" "<=" 20
target "wake-ups per second, 11 rows running" "${median[busywake.v]}" "<=" 3
target "wake-ups per second, idle" "${median[idlewake.v]}" "<=" 3
target "median tick lateness (ms)" "${median[late.v]}" "<" 5
target "worst tick lateness (ms)" "$worst_late" "<" 50
target "reading both form descriptions (ms)" "$reading" "<" 1
# An idle tick that allocates or repaints is a fault, not a slow figure:
# these checks count in any run.
checks=0
"$build/bench/vantrel_micro" --benchmark_filter=none 2>/dev/null | grep '^check' || checks=1
"$build/bench/vantrel_micro" --benchmark_filter=none >/dev/null 2>&1 || checks=1
if ((missed && !enforce)); then
  echo "(a target was missed; not enforced: ENFORCE_TARGETS=0)"
  missed=0
fi
exit $((missed || checks))
