#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan) into build/fuzz and runs one
# of them for SECONDS:   scripts/fuzz.sh TARGET SECONDS [RUNS]
# With RUNS it stops after that many inputs (SECONDS still bounds it), and
# FUZZ_SEED=N fixes libFuzzer's random seed: the same code then meets the
# same inputs, so a check that passed here passes everywhere.
# TARGET is saved_record, scene, input_script, prefs_store or gltf_model. The corpus lives
# in build/fuzz/corpus/TARGET (seeded from the shipped files), crash inputs go
# to build/fuzz/crashes/TARGET/. Exits non-zero on any crash or sanitizer report.
# `scripts/fuzz.sh --build` only builds.
set -euo pipefail
cd "$(dirname "$0")/.."

TARGETS="saved_record scene input_script prefs_store gltf_model"
usage() { echo "usage: scripts/fuzz.sh TARGET SECONDS [RUNS] (TARGET: $TARGETS) | --build" >&2; exit 2; }

build() {
  if [ ! -f build/fuzz/build.ninja ]; then
    # Sixteen sources a compile (cmake/unity.cmake): half the CPU of one each.
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTRACKLAYER_FUZZ=ON -DTRACKLAYER_SANITIZE=address,undefined -DTRACKLAYER_UNITY_BATCH=16 >/dev/null
  fi
  local jobs; jobs=$(nproc)
  local names=""; for t in $TARGETS; do names="$names ${t}_fuzz"; done
  # shellcheck disable=SC2086
  cmake --build build/fuzz -j "$jobs" --target $names
}

# Seeds: the shipped scenes, levels and models, small records, scripts and
# models, and a real store.
seed() {
  local target=$1 dir=build/fuzz/corpus/$1
  mkdir -p "$dir"
  case $target in
    scene) cp assets/scenes/*.json assets/levels/*.json "$dir"/ ;;
    saved_record | input_script) cp fuzz/seeds/"$target"/* "$dir"/ ;;
    gltf_model) cp assets/models/*.glb fuzz/seeds/gltf_model/* "$dir"/ ;;
    prefs_store)
      if [ ! -f "$dir/store.sqlite3" ]; then
        [ -x build/tracklayer ] || scripts/build.sh >/dev/null
        local tmp; tmp=$(mktemp -d)
        build/tracklayer prefs --prefs "$tmp/s.sqlite3" set Data string '{"player":{"TurnSpeed":1.5,"Speed":4,"Money":30}}'
        build/tracklayer prefs --prefs "$tmp/s.sqlite3" set LevelNum int 3
        build/tracklayer prefs --prefs "$tmp/s.sqlite3" set sound float 0.5
        cp "$tmp/s.sqlite3" "$dir/store.sqlite3"
        rm -rf "$tmp"
      fi ;;
  esac
}

run() {
  local target=$1 seconds=$2 runs=${3:-}
  seed "$target"
  local limits=(-max_total_time="$seconds" -seed="${FUZZ_SEED:-0}")
  [ -z "$runs" ] || limits+=(-runs="$runs")
  mkdir -p "build/fuzz/crashes/$target"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/${target}_fuzz" "${limits[@]}" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/crashes/$target/" "build/fuzz/corpus/$target"
}

[ $# -ge 1 ] || usage
if [ "$1" = "--build" ]; then build; exit 0; fi
[ $# -eq 2 ] || [ $# -eq 3 ] || usage
case " $TARGETS " in *" $1 "*) ;; *) usage ;; esac
[[ $2 =~ ^[0-9]+$ ]] || usage
[ $# -eq 2 ] || [[ $3 =~ ^[0-9]+$ ]] || usage
build
run "$@"
