#!/usr/bin/env bash
# Every libFuzzer target for about a minute, all at once (so the check takes
# about a minute of wall time). The corpora grow under build/fuzz/corpus/.
# Any crash or sanitizer report fails the check; the input is kept in
# build/fuzz/crashes/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/../.."

SECONDS_EACH=${FUZZ_SECONDS:-60}
scripts/fuzz.sh --build >/dev/null
mkdir -p build/fuzz/logs
pids=()
for target in saved_record scene input_script prefs_store; do
  scripts/fuzz.sh "$target" "$SECONDS_EACH" >"build/fuzz/logs/$target.log" 2>&1 &
  pids+=("$!:$target")
done
failed=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*} target=${entry#*:}
  if wait "$pid"; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "build/fuzz/logs/$target.log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $target: $runs runs, no crash"
  else
    echo "fuzz $target FAILED (build/fuzz/logs/$target.log):" >&2
    grep -E 'ERROR|runtime error|Test unit written' "build/fuzz/logs/$target.log" | head -5 >&2
    failed=1
  fi
done
exit "$failed"
