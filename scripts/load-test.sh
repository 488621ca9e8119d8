#!/usr/bin/env bash
# Under load: the CTest suites of the release build (build/) and of the
# sanitizer build (build/asan), window tests included, three times in a row
# on two cores that four busy loops share, as on a busy laptop or CI host.
# Every test must pass every time; nothing may depend on the machine being
# idle or fast. Not part of ./test (it takes long: see README); run it after
# changing anything that waits on time or on another process.
#
#   scripts/load-test.sh                  cores 0 and 1, four busy loops, three rounds
#   CORES=4,5 BUSY=2 ROUNDS=1 scripts/load-test.sh
#
# It builds what is missing first, with every core. The logs of the last
# failing run stay in the builds' Testing/Temporary/LastTest.log.
set -euo pipefail
cd "$(dirname "$0")/.."
CORES=${CORES:-0,1}
BUSY=${BUSY:-4}
ROUNDS=${ROUNDS:-3}
jobs=$(( $(tr -cd , <<<"$CORES" | wc -c) + 1 ))

. scripts/sanitizers/asan.sh
scripts/build.sh --werror
asan_build "$(nproc)"

busy=()
stop_busy() { [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true; }
trap stop_busy EXIT
for ((i = 0; i < BUSY; i++)); do
  taskset -c "$CORES" yes >/dev/null &
  busy+=("$!")
done

suite() {  # suite NAME COMMAND...: timed; stops the whole run on a failure
  local name=$1 t0; shift
  t0=$(date +%s)
  if ! "$@"; then
    echo "load test: round $round, $name FAILED (cores $CORES, $BUSY busy loops)" >&2
    exit 1
  fi
  echo "load test: round $round, $name passed in $(( $(date +%s) - t0 )) s"
}

for ((round = 1; round <= ROUNDS; round++)); do
  suite "release suite" taskset -c "$CORES" ctest --test-dir build --output-on-failure -j "$jobs"
  suite "sanitizer suite" taskset -c "$CORES" bash -c '. scripts/sanitizers/asan.sh; asan_env; asan_ctest "$0" 7200' "$jobs"
done
echo "load test: $ROUNDS rounds passed on cores $CORES beside $BUSY busy loops"
