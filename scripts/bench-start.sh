#!/bin/sh
# Time to the first frame: `tracklayer play --frames 1` at 540 x 960 on Mesa's
# software renderer under a virtual X display, from the moment the process is
# started to its first swap (the steady clock the game prints there with
# --first-swap-clock, against the same clock read here just before the start). Paired run by run
# with `tracklayer sim --frames 1` (the same start without a window), as whole
# processes, exit included. The floor is a bare SDL + OpenGL 3.3 core window
# doing one clear and one swap (tracklayer_bare_window, built beside the
# game): its first swap is timed in the same rounds, and the game's against it
# is the median of the run-by-run ratios, a figure that holds on any machine.
# Prints the min / median / max of each and the ratios.
#
#   scripts/bench-start.sh [BINARY] [RUNS]     (default build/tracklayer, 21 runs;
#                                               the bare window is BINARY's folder's tracklayer_bare_window)
#
# A Release build is the one to measure (see the README's Performance section).
set -eu
bin=${1:-build/tracklayer}
runs=${2:-21}
[ -x "$bin" ] || { echo "bench-start: no binary at $bin (build it first)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "bench-start: Xvfb is not installed" >&2; exit 1; }
bin=$(realpath "$bin")
bare=$(dirname "$bin")/tracklayer_bare_window
[ -x "$bare" ] || { echo "bench-start: no bare window at $bare (build the tracklayer_bare_window target)" >&2; exit 1; }
dir=$(mktemp -d /tmp/tracklayer-bench-start.XXXXXX)

# Our own X server, kept for the whole run.
. "$(dirname "$0")/lib/virtual-display.sh"
trap 'kill "$VD_PID" 2>/dev/null; wait "$VD_PID" 2>/dev/null; rm -rf "$dir"' EXIT
start_virtual_display bench-start "$dir/xvfb.log" 800x1100x24
number=$VD_NUMBER

# The sound device is whatever the machine has; the store is a file of
# this run's own, made by the warm-up runs.
DISPLAY=":$number" python3 - "$bin" "$runs" "$dir" "$bare" <<'PY'
import re, statistics, subprocess, sys, time
binary, runs, folder, bare = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
commands = {"play": [binary, "play", "--frames", "1", "--prefs", folder + "/play.sqlite3", "--first-swap-clock"],
            "sim": [binary, "sim", "--frames", "1", "--prefs", folder + "/sim.sqlite3"],
            "bare": [bare, "540x960"]}
times = {"first swap": [], "bare swap": [], "play": [], "sim": [], "bare": []}
for run in range(runs + 2):  # two warm-up pairs, not counted
    for name, command in commands.items():
        start = time.monotonic()
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True, timeout=300)
        end = time.monotonic()
        if run < 2:
            continue
        times[name].append((end - start) * 1000.0)
        if name in ("play", "bare"):
            swap = re.search(r"first swap at ([0-9.]+) ms", done.stderr)
            if not swap:
                sys.exit("bench-start: %s printed no first swap:\n%s" % (name, done.stderr))
            times["first swap" if name == "play" else "bare swap"].append(float(swap.group(1)) - start * 1000.0)
for name, ms in times.items():
    print("%-10s min %.1f ms  median %.1f ms  max %.1f ms  (%d runs)" % (name, min(ms), statistics.median(ms), max(ms), len(ms)))
print("play / sim medians (whole processes): %.1fx" % (statistics.median(times["play"]) / statistics.median(times["sim"])))
ratios = [p / b for p, b in zip(times["first swap"], times["bare swap"])]
print("first swap / bare window's first swap, paired: median %.2fx (min %.2f, max %.2f)" % (statistics.median(ratios), min(ratios), max(ratios)))
PY
