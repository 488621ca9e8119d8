#!/usr/bin/env bash
# The clang Debug build with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/asan): the whole CTest suite, then the bot through every shipped
# level. Any sanitizer report fails the check; the only suppressions are
# named leaks inside system libraries (scripts/sanitizers/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/../.."

. scripts/sanitizers/asan.sh
jobs=$(nproc)
asan_build "$jobs"
asan_env
asan_ctest "$jobs" 3000

levels=$(python3 -c 'import json; d=json.load(open("assets/scenes/main.json"));
def walk(o):
  for c in o.get("components", []):
    if c["type"] == "LevelManager": return len(c["levels"])
  return max([walk(ch) or 0 for ch in o.get("children", [])] + [0])
print(max(walk(o) or 0 for o in d["objects"]))')
# The later levels need the top upgrade grades (as a player who bought them;
# a stored grade past its table reads as the top one).
store=$(mktemp -d /tmp/tracklayer-asan.XXXXXX)
trap 'rm -rf "$store"' EXIT
for ((level = 1; level <= levels; level++)); do
  rm -f "$store"/prefs.sqlite3*
  for key in SpeedGrade CapacityGrade PreRailCountGrade; do
    build/asan/tracklayer prefs --prefs "$store/prefs.sqlite3" set "$key" int 99
  done
  report=$(timeout 600 build/asan/tracklayer sim --prefs "$store/prefs.sqlite3" --bot --level "$level" \
    --until Finish --frames 30000)
  state=$(python3 -c 'import json,sys; r=json.load(sys.stdin); print(r["state"], r["errorCount"])' <<<"$report")
  [ "$state" = "Finish 0" ] || { echo "level $level under the sanitizers: $state (state, errors)" >&2; exit 1; }
done
echo "sanitizers: the suite and the bot through $levels levels, no report"
