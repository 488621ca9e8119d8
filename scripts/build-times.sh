#!/usr/bin/env bash
# Times a clean build of the game and its tests from the build's own log:
# configures a scratch build folder with the compiler cache off, builds it,
# and sums .ninja_log (the last entry per output), per file and in total.
# Each compile's CPU time (user + system) is logged as well (through
# test-build-times.sh as the compiler launcher) and summed beside it: a busy
# machine can stretch the wall times in the log more than the CPU times.
#
#   scripts/build-times.sh [source-dir] [build-dir]
#
# CPUS (default 2,3) and JOBS (default 2) pin the build to quiet cores, so two
# trees measured the same way can be compared as a ratio. LIMIT (default 3)
# is the per-file time in seconds above which a file is listed.
set -euo pipefail
src=$(cd "${1:-$(dirname "$0")/..}" && pwd)
build=${2:-$(mktemp -d /tmp/tl-build-times.XXXXXX)}
cpus=${CPUS:-2,3}
jobs=${JOBS:-2}
limit=${LIMIT:-3}

timer=$(cd "$(dirname "$0")" && pwd)/test-build-times.sh

rm -rf "$build"
mkdir -p "$build"
export TL_CPU_LOG=$build/compile-cpu.txt
: >"$TL_CPU_LOG"
taskset -c "$cpus" cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTRACKLAYER_WERROR=ON -DTRACKLAYER_BENCH=OFF "-DCMAKE_CXX_COMPILER_LAUNCHER=$timer;--time-compile" >/dev/null
start=$(date +%s)
taskset -c "$cpus" cmake --build "$build" -j"$jobs" >"$build/build-output.txt"
wall=$(( $(date +%s) - start ))

# .ninja_log v5: start end mtime output hash (milliseconds); a rebuilt output
# appears again, the last line counts.
awk -v limit="$limit" -v wall="$wall" -v src="$src" '
  /^#/ { next }
  { t[$4] = ($2 - $1) / 1000.0 }
  END {
    for (o in t) {
      total += t[o]; n++
      if (o ~ /\.o$/) { compiles += t[o]; nc++ }
      if (t[o] > limit) { slow[o] = t[o]; ns++ }
    }
    printf "tree: %s\n", src
    printf "steps: %d, sum %.1f s (compiles %d, %.1f s), wall %d s\n", n, total, nc, compiles, wall
    printf "files over %g s: %d\n", limit, ns
    for (o in slow) printf "%8.2f  %s\n", slow[o], o | "sort -rn"
  }' "$build/.ninja_log"
awk -v limit="$limit" '
  { c = $1 + $2; o = $3; sub(/.*CMakeFiles\//, "", o); total += c; n++; if (c > limit) { slow[o] = c; ns++ } }
  END {
    printf "compiler CPU (user + system): %d compiles, %.1f s; over %g s: %d\n", n, total, limit, ns
    for (o in slow) printf "%8.2f  %s\n", slow[o], o | "sort -rn"
  }' "$TL_CPU_LOG"
