#!/usr/bin/env bash
# Whole-program benchmark: vantrel against the bare-Qt baseline, each under
# its own Xvfb with openbox, and the micro-benchmarks. Prints medians with
# min and max over RUNS runs of each, the ratios, and each target met or
# missed; exits 1 when a target is missed.
# Usage: bench/run.sh   (RUNS=5 IDLE_SECONDS=60 BUSY_SECONDS=60 by default)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${RUNS:-5}
idle=${IDLE_SECONDS:-60}
busy=${BUSY_SECONDS:-60}
build=$root/build-bench
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

"$root/scripts/install-deps"
"$root/scripts/build" "$build" -DVANTREL_BUILD_BENCH=ON -DVANTREL_BUILD_TESTS=OFF >/dev/null
declare -A program=([vantrel]=$build/app/vantrel [baseline]=$build/bench/vantrel_baseline)

# One instance on a desktop of its own, in a subshell that cleans up after it.
# Prints the milliseconds from exec to the window being mapped.
map_time() (
  program=$1
  source "$root/tests/blackbox/lib.sh"
  start_desktop
  local start end
  start=$(date +%s%N)
  start_program
  until [[ -n $(find_window Vantrel) ]]; do sleep 0.002; done
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
)

cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { print sum }'; }
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { sum += $2 } END { print sum }'; }

# Prints: rss_kib pss_kib idle_cpu_ms_per_min idle_wakeups_per_s busy_cpu_ms_per_min busy_wakeups_per_s
steady_state() (
  program=$1
  source "$root/tests/blackbox/lib.sh"
  start_desktop
  start_program
  wait_for_window Vantrel
  sleep 10
  local rss pss
  rss=$(awk '/^Rss:/ { print $2 }' /proc/"$app_pid"/smaps_rollup)
  pss=$(awk '/^Pss:/ { print $2 }' /proc/"$app_pid"/smaps_rollup)
  local c0 w0 c1 w1 c2 w2 c3 w3
  c0=$(cpu_ns "$app_pid") w0=$(wakeups "$app_pid")
  sleep "$idle"
  c1=$(cpu_ns "$app_pid") w1=$(wakeups "$app_pid")
  # Every row started by a click, as a user would, in a window tall enough.
  xdotool windowsize "$window" 275 240
  sleep 1
  for row in $(seq 0 10); do
    xdotool mousemove --window "$window" 174 $((20 * row + 10)) click 1
  done
  sleep 1
  c2=$(cpu_ns "$app_pid") w2=$(wakeups "$app_pid")
  sleep "$busy"
  c3=$(cpu_ns "$app_pid") w3=$(wakeups "$app_pid")
  awk -v rss="$rss" -v pss="$pss" -v c0="$c0" -v c1="$c1" -v c2="$c2" -v c3="$c3" \
    -v w0="$w0" -v w1="$w1" -v w2="$w2" -v w3="$w3" -v idle="$idle" -v busy="$busy" 'BEGIN {
      printf "%d %d %.2f %.3f %.2f %.3f\n", rss, pss, (c1 - c0) / 1e6 * 60 / idle, (w1 - w0) / idle,
             (c3 - c2) / 1e6 * 60 / busy, (w3 - w2) / busy }'
)

# Prints every tick's lateness in microseconds.
punctuality() (
  source "$root/tests/blackbox/lib.sh"
  start_desktop
  "$@"
)

echo "map time: $runs runs of each, alternating"
for ((i = 0; i < runs; i++)); do
  for name in vantrel baseline; do
    map_time "${program[$name]}" >>"$results/$name.map"
  done
done

echo "steady state: $runs of each side by side, ${idle} s idle, then ${busy} s with eleven rows running"
for ((i = 0; i < runs; i++)); do
  for name in vantrel baseline; do
    steady_state "${program[$name]}" >"$results/$name.steady.$i" &
  done
done
punctuality "$build/bench/vantrel_tickprobe" "$busy" >"$results/vantrel.ticks" &
punctuality "${program[baseline]}" --probe "$busy" >"$results/baseline.ticks" &
wait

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
"$build/bench/vantrel_micro" --benchmark_filter=none 2>/dev/null | grep '^check' || missed=1
"$build/bench/vantrel_micro" --benchmark_filter=none >/dev/null 2>&1 || missed=1
exit "$missed"
