#!/usr/bin/env bash
# The clang Debug build with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/asan): the whole CTest suite, then the bot through every shipped
# level. Any sanitizer report fails the check; the only suppressions are
# named leaks inside system libraries (scripts/sanitizers/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/../.."

jobs=$(nproc)
if [ ! -f build/asan/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTRACKLAYER_SANITIZE=address,undefined >/dev/null
fi
cmake --build build/asan -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/sanitizers/lsan.supp:print_suppressions=0
# Mesa unloads its driver when the last context goes, and leaks reported at
# exit from an unloaded library have no name to suppress by: keep it loaded.
mesa_driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -1 || true)
[ -z "$mesa_driver" ] || export LD_PRELOAD=$mesa_driver
# A Java VM stops its threads with signals of its own, which the leak
# checker's tracer cannot survive at exit: the tests that start one run with
# every check but the leak check.
jvm_tests='^(JavaBridgeTest|AndroidVibration)\.'
timeout 1500 ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 900 -E "$jvm_tests"
ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0} \
  timeout 300 ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 120 -R "$jvm_tests"

levels=$(python3 -c 'import json; d=json.load(open("assets/scenes/main.json"));
def walk(o):
  for c in o.get("components", []):
    if c["type"] == "LevelManager": return len(c["levels"])
  return max([walk(ch) or 0 for ch in o.get("children", [])] + [0])
print(max(walk(o) or 0 for o in d["objects"]))')
# The later levels need the top upgrade grades (as a player who bought them).
store=$(mktemp -d /tmp/tracklayer-asan.XXXXXX)
trap 'rm -rf "$store"' EXIT
for ((level = 1; level <= levels; level++)); do
  rm -f "$store"/prefs.sqlite3*
  for key in SpeedGrade CapacityGrade PreRailCountGrade; do
    build/asan/tracklayer prefs --prefs "$store/prefs.sqlite3" set "$key" int 6
  done
  report=$(timeout 600 build/asan/tracklayer sim --prefs "$store/prefs.sqlite3" --bot --level "$level" \
    --until Finish --frames 30000)
  state=$(python3 -c 'import json,sys; r=json.load(sys.stdin); print(r["state"], r["errorCount"])' <<<"$report")
  [ "$state" = "Finish 0" ] || { echo "level $level under the sanitizers: $state (state, errors)" >&2; exit 1; }
done
echo "sanitizers: the suite and the bot through $levels levels, no report"
