#!/bin/sh
# Frames on time: 20 s of `tracklayer play --bot` (1200 frames) under a
# virtual X display on Mesa's software renderer, for each run of the matrix
# the frame goals are stated for:
#   two processors at 540 x 960, all processors at 1080 x 1920, all at 540 x 960.
# Each run's X server is held to the same processors as the game, as a
# machine's own display would share them. Prints, per run, the shown frames'
# median, p95 and p99, the share over 16.7 ms, and the quality it started
# on, ended on and the steps between (frame: from -> to).
#
#   scripts/bench-frames.sh [BINARY] [ROUNDS]    (default build/tracklayer, 1 round)
#
# Environment: TWO_CPUS, the two processors of the two-core runs (default
# the first two this shell may use; give two no one else is using, for a
# quiet figure); ALL_CPUS, those of the all-core runs (default every one
# this shell may use); QUALITY, auto, high or low (default auto); FRAMES
# (default 1200). A Release build is the one to measure.
set -eu
bin=${1:-build/tracklayer}
rounds=${2:-1}
quality=${QUALITY:-auto}
frames=${FRAMES:-1200}
[ -x "$bin" ] || { echo "bench-frames: no binary at $bin (build it first)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "bench-frames: Xvfb is not installed" >&2; exit 1; }
command -v taskset >/dev/null || { echo "bench-frames: taskset is not installed" >&2; exit 1; }
case $quality in auto|high|low) ;; *) echo "bench-frames: QUALITY must be auto, high or low, not \"$quality\"" >&2; exit 2 ;; esac
bin=$(realpath "$bin")
# play gives the rasteriser the usable processors' threads itself.
unset LP_NUM_THREADS
mine=$(taskset -pc $$ | sed 's/.*: *//')
all=${ALL_CPUS:-$mine}
two=${TWO_CPUS:-$(python3 -c 'import os; print(",".join(str(c) for c in sorted(os.sched_getaffinity(0))[:2]))')}
dir=$(mktemp -d /tmp/tracklayer-bench-frames.XXXXXX)
. "$(dirname "$0")/lib/virtual-display.sh"
cleanup() {
  [ -n "$VD_PID" ] && kill "$VD_PID" 2>/dev/null && wait "$VD_PID" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

# run NAME CPUS WxH: one run of the game on its own X server, both on CPUS.
run() {
  start_virtual_display bench-frames "$dir/xvfb.log" 1100x1940x24 "$2"
  number=$VD_NUMBER
  rm -f "$dir/report.json"
  DISPLAY=":$number" taskset -c "$2" "$bin" play --bot --frames "$frames" --size "$3" --quality "$quality" \
    --prefs "$dir/prefs.sqlite3" --report "$dir/report.json" >"$dir/play.log" 2>&1 ||
    { echo "bench-frames: play failed ($1):" >&2; cat "$dir/play.log" >&2; exit 1; }
  kill "$VD_PID" 2>/dev/null; wait "$VD_PID" 2>/dev/null || true
  VD_PID=
  python3 - "$dir/report.json" "$1" "$2" "$3" <<'PY'
import json, sys
path, name, cpus, size = sys.argv[1:]
report = json.load(open(path))
shown, q = report["frames_shown"], report["quality"]
def look(s):
    return "%dx msaa, %s shadows, %d map, %.2f scale" % (s["msaa"], s["shadows"], s["shadow_map"], s["render_scale"])
ok = shown["p95_ms"] <= 16.7 and shown["over_16_7_ms_share"] <= 0.05
print("%-22s cpus %-8s usable %-3d median %5.2f  p95 %5.2f  p99 %5.2f ms  over 16.7 ms %5.1f%%  %s"
      % (name + " " + size, cpus, q["usable_cpus"], shown["median_ms"], shown["p95_ms"], shown["p99_ms"],
         shown["over_16_7_ms_share"] * 100.0, "on time" if ok else "LATE"))
print("    start: %s; end (step %d): %s" % (look(q["start"]), q["end_step"], look(q["end"])))
if q["steps"]:
    print("    steps: " + ", ".join("%d: %d -> %d" % (s["frame"], s["from"], s["to"]) for s in q["steps"]))
PY
}

echo "bench-frames: $bin, quality $quality, $frames frames a run, two-core runs on $two, all-core runs on $all"
r=0
while [ $r -lt "$rounds" ]; do
  run "two cores" "$two" 540x960
  run "all cores" "$all" 1080x1920
  run "all cores" "$all" 540x960
  r=$((r + 1))
done
