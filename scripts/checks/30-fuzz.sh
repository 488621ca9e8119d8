#!/usr/bin/env bash
# Every libFuzzer target for about a minute, as many at once as there are
# cores, the longest first (more at once only share the cores, and on two
# cores the time bound cut the slowest short of its inputs). Each runs a
# fixed number of inputs from a fixed seed (about a minute's worth on the development machine; five minutes
# at most on a slow one), so the check gives the same answer for the same
# code on every machine; `scripts/fuzz.sh TARGET SECONDS` explores further.
# The corpora grow under build/fuzz/corpus/. Any crash or sanitizer report
# fails the check; the input is kept in build/fuzz/crashes/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/../.."

LIMIT_SECONDS=300
export FUZZ_SEED=${FUZZ_SEED:-1}
runs_of() {
  case $1 in
    saved_record) echo 2800000 ;;
    scene) echo 24000 ;;
    input_script) echo 2900000 ;;
    prefs_store) echo 150000 ;;
    gltf_model) echo 240000 ;;
  esac
}
scripts/fuzz.sh --build >/dev/null
mkdir -p build/fuzz/logs
cores=$(nproc)
pids=()
# The store and model targets write a file for every input: in memory where
# there is a folder for it, as the disk adds nothing but waiting.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/tracklayer-fuzz.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
for target in prefs_store scene input_script saved_record gltf_model; do
  while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do wait -n || true; done
  scripts/fuzz.sh "$target" "$LIMIT_SECONDS" "$(runs_of "$target")" >"build/fuzz/logs/$target.log" 2>&1 &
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
