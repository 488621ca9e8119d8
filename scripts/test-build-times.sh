#!/usr/bin/env bash
# Times a clean build of the tests' own objects and their precompiled headers
# in compiler CPU time (user + system, per compile), which a loaded machine
# inflates less than the wall times .ninja_log holds. Configures a scratch
# Release build with ccache off and without the benchmarks, compiles only the
# test object libraries (tl_tests_*), and prints the total, the files over
# LIMIT seconds and their times.
#
#   scripts/test-build-times.sh [source-dir] [build-dir]
#
# CPUS (default 4-10) and JOBS (default 1) pin the build; LIMIT defaults to 3.
# Two trees are compared by running this on each in turn, the same way.
set -euo pipefail

# As the compiler launcher: run the compile and append "user system output".
if [[ "${1:-}" == "--time-compile" ]]; then
  shift
  out="" prev=""
  for a in "$@"; do
    [[ "$prev" == "-o" ]] && out=$a
    prev=$a
  done
  TIMEFORMAT="%3U %3S $out"
  { time "$@" 2>&3; } 3>&2 2>>"$TL_CPU_LOG"
  exit
fi

self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
src=$(cd "${1:-$(dirname "$0")/..}" && pwd)
build=${2:-$(mktemp -d /tmp/tl-test-build-times.XXXXXX)}
cpus=${CPUS:-4-10}
jobs=${JOBS:-1}
limit=${LIMIT:-3}

rm -rf "$build"
mkdir -p "$build"
export TL_CPU_LOG=$build/compile-cpu.txt
: >"$TL_CPU_LOG"
taskset -c "$cpus" cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRACKLAYER_WERROR=ON \
  -DTRACKLAYER_BENCH=OFF "-DCMAKE_CXX_COMPILER_LAUNCHER=$self;--time-compile" >/dev/null
mapfile -t targets < <(cd "$build" && ninja -t targets all | grep -o '^tl_tests_[a-z_]*:' | tr -d ':' | sort -u)
taskset -c "$cpus" ninja -C "$build" -j"$jobs" "${targets[@]}" >"$build/build-output.txt"

awk -v limit="$limit" -v src="$src" '
  { c = $1 + $2; o = $3; sub(/.*CMakeFiles\//, "", o); total += c; n++; if (c > limit) { slow[o] = c; ns++ } }
  END {
    printf "tree: %s\n", src
    printf "test compiles %d, cpu %.1f s; over %g s: %d\n", n, total, limit, ns
    for (o in slow) printf "%8.2f  %s\n", slow[o], o | "sort -rn"
  }' "$TL_CPU_LOG"
