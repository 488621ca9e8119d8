#!/usr/bin/env bash
# Screenshots of the moments a player sees (title, shop, mid-run, finish,
# win panel, failure) on one level of each look, for looking at: written to
# build/shots/ (or the folder given), never into the repository.
#
#   scripts/shots.sh [OUT_DIR] [BUILD_DIR]
#
# Runs the game in a window under Xvfb (started here when DISPLAY is unset),
# with a throwaway store per picture, at 1080 x 1920 (SHOTS_SIZE=WxH for
# another size). The finish, the win panel and the failure are taken a set
# number of frames after the headless run of the same bot, level and seed
# reaches them; about ten minutes in all.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/build/shots}
build=${2:-$here/build}
bin=$build/tracklayer
# The layout's own size: the bot then steers in the window as in the
# headless run that times the moments.
size=${SHOTS_SIZE:-1080x1920}
seed=1
[ -x "$bin" ] || { echo "shots: $bin is not built" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
  done
  Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  sleep 1
fi

# A fresh store with the given balance and grades (speed, capacity, rails).
store() {
  local file=$work/prefs-$RANDOM.sqlite3 money=$1 speed=$2 capacity=$3 rails=$4
  "$bin" prefs --prefs "$file" set Data string "{\"player\":{\"Money\":$money}}" >/dev/null
  "$bin" prefs --prefs "$file" set SpeedGrade int "$speed" >/dev/null
  "$bin" prefs --prefs "$file" set CapacityGrade int "$capacity" >/dev/null
  "$bin" prefs --prefs "$file" set PreRailCountGrade int "$rails" >/dev/null
  echo "$file"
}

# The frame at which the headless bot's run shows WHAT: a state, or an
# event's first raising.
frame_of() {
  local prefs=$1 level=$2 what=$3
  cp "$prefs" "$work/probe.sqlite3"
  "$bin" sim --prefs "$work/probe.sqlite3" --level "$level" --seed $seed --bot --frames 8000 --report - |
    python3 -c '
import json, sys
what = sys.argv[1]
for e in json.load(sys.stdin)["events"]:
    if e.get("state") == what or e.get("event") == what:
        print(e["frame"])
        break
else:
    sys.exit("shots: the run never reached " + what)' "$what"
}

shot() {
  local name=$1 prefs=$2 level=$3 frames=$4
  shift 4
  "$bin" play --size $size --prefs "$prefs" --level "$level" --seed $seed --frames "$frames" \
    --screenshot "$out/$name.png" "$@" >/dev/null 2>&1
  echo "$out/$name.png"
}

# One level of each look: meadow, desert, snow.
for level in 16 8 12; do
  tag=$(printf 'level%02d' "$level")
  shot "${tag}_title" "$(store 0 1 1 1)" "$level" 20
  shot "${tag}_shop" "$(store 2500 3 8 5)" "$level" 20
  shot "${tag}_midrun" "$(store 0 4 4 12)" "$level" 700 --bot
  prefs=$(store 0 4 4 12)
  finish=$(frame_of "$prefs" "$level" Completed)
  shot "${tag}_finish" "$prefs" "$level" $((finish + 150)) --bot
  # The win panel comes at most three seconds after the sale starts; then it counts up.
  prefs=$(store 0 4 4 12)
  sale=$(frame_of "$prefs" "$level" GameFinishEvent)
  shot "${tag}_win" "$prefs" "$level" $((sale + 250)) --bot
  # The first grade's rail budget falls short of these levels: the bot runs out.
  prefs=$(store 0 1 1 1)
  failed=$(frame_of "$prefs" "$level" Failed)
  shot "${tag}_failure" "$prefs" "$level" $((failed + 100)) --bot
done
