#!/usr/bin/env bash
# Whole-program benchmark: builds the benchmark build, then runs
# bench/measure.py on it (vantrel against the bare-Qt baseline, each under its
# own Xvfb with openbox, the program with the Orca screen reader, and the
# micro-benchmarks). Prints medians with min and max over RUNS runs of each,
# the ratios, and each target met or missed, and writes them as JSON; exits 1
# when a target is missed.
# Usage: bench/run.sh
#   RUNS=5 IDLE_SECONDS=60 BUSY_SECONDS=60  how many runs, how long each window
#   ENFORCE_TARGETS=1  0: print the targets but exit 0 when one is missed (for
#                      a short run, whose figures are too rough to judge)
#   BENCH_BUILD=DIR    measure an existing build configured with
#                      -DVANTREL_BUILD_BENCH=ON (brought up to date, its
#                      settings left alone) instead of building build-bench/
#   BENCH_RESULT=FILE  where the JSON goes (default: the build's
#                      bench-result.json)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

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
exec /usr/bin/python3 "$root/bench/measure.py" "$build"
