#!/bin/sh
# Our renderer against a general engine's on the same picture: the frame
# `tracklayer bench-render` measures (level 1 under way, 2,000 rails laid,
# 540 x 960) is written out by tracklayer_peer_scene (every mesh, instance,
# material, the camera, light, fog and shadow box as our renderer drew them)
# and drawn by Godot 3 (bench/peer/peer.gd) under the same virtual X display,
# on Mesa's software renderer, with the same render threads (LP_NUM_THREADS)
# and processors (taskset). Like for like: one directional light with a
# 1024-texel shadow map and hard shadow edges, fog, no sky, vsync off.
#
# Four pairs, each as a ratio of the median shown frame (ours:
# `scene_with_swap`, the frame with its swap; the peer's: the interval
# between its frames):
#   gles2        ours without samples    / Godot's GLES2 renderer, no MSAA
#   gles3-msaa4  ours with 4 samples     / Godot's GLES3 renderer, 4x MSAA
# each at 2 and at 12 render threads. Rounds alternate ours and the peer
# (which goes first swaps from round to round), so both see the same machine;
# the figure is the median of the rounds' ratios (below 1: ours is faster).
# Ours also draws its HUD, which the peer's picture has not.
#
#   scripts/bench-peer.sh [--rounds N] [--frames N] [--cpus2 LIST] [--cpus12 LIST]
#                         [--shots DIR] [--vertex-lighting] [BUILD_DIR]
#
# Defaults: 5 rounds, 200 frames, --cpus2 the first two of this process's
# processors, --cpus12 all of them, BUILD_DIR build. --shots keeps both
# pictures of each pair; --vertex-lighting lights the peer per vertex, as
# ours does (its default lights per pixel). Godot 3 is `godot3`
# (scripts/packages/bench.txt); a Release build is the one to measure.
set -eu
rounds=5
frames=200
cpus2=""
cpus12=""
shots=""
vertex=0
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --cpus2) cpus2=$2; shift 2 ;;
    --cpus12) cpus12=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    --vertex-lighting) vertex=1; shift ;;
    --help|-h) sed -n '2,/^set -eu/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "bench-peer: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) break ;;
  esac
done
build=${1:-build}
case "$rounds$frames" in *[!0-9]*) echo "bench-peer: --rounds and --frames want whole numbers" >&2; exit 2 ;; esac
[ "$rounds" -ge 1 ] && [ "$frames" -ge 10 ] || { echo "bench-peer: at least 1 round of 10 frames" >&2; exit 2; }
ours=$build/tracklayer
export_scene=$build/tracklayer_peer_scene
for b in "$ours" "$export_scene"; do
  [ -x "$b" ] || { echo "bench-peer: no $b (build the tracklayer and tracklayer_peer_scene targets first)" >&2; exit 1; }
done
command -v godot3 >/dev/null || { echo "bench-peer: godot3 is not installed (apt-get install godot3)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "bench-peer: Xvfb is not installed" >&2; exit 1; }
ours=$(realpath "$ours")
export_scene=$(realpath "$export_scene")
script_dir=$(cd "$(dirname "$0")" && pwd)
peer_gd=$script_dir/../bench/peer/peer.gd
mine=$(taskset -cp $$ | sed 's/.*: //')
[ -n "$cpus2" ] || cpus2=$(python3 -c "
import os; c = sorted(os.sched_getaffinity(0)); print(','.join(map(str, c[:2])))")
[ -n "$cpus12" ] || cpus12=$mine
dir=$(mktemp -d /tmp/tracklayer-bench-peer.XXXXXX)

. "$script_dir/lib/virtual-display.sh"
trap 'kill "$VD_PID" 2>/dev/null; wait "$VD_PID" 2>/dev/null; rm -rf "$dir"' EXIT
start_virtual_display bench-peer "$dir/xvfb.log" 800x1100x24
export DISPLAY=":$VD_NUMBER"

[ -z "$shots" ] || mkdir -p "$shots"
"$export_scene" --out "$dir/scene.json" ${shots:+--screenshot "$shots/ours-captured.png"}

# One Godot project a renderer: the settings are read at its start.
for variant in gles2 gles3-msaa4; do
  mkdir -p "$dir/$variant"
  cp "$peer_gd" "$dir/$variant/peer.gd"
  case $variant in
    gles2) driver=GLES2; msaa=0 ;;
    gles3-msaa4) driver=GLES3; msaa=2 ;;  # 2 is Godot's 4x
  esac
  cat >"$dir/$variant/project.godot" <<EOF
config_version=4

[application]
config/name="tracklayer peer"

[display]
window/size/width=540
window/size/height=960
window/size/resizable=false
window/vsync/use_vsync=false

[rendering]
quality/driver/driver_name="$driver"
quality/driver/fallback_to_gles2=false
quality/directional_shadow/size=1024
quality/shadows/filter_mode=0
quality/filters/msaa=$msaa
quality/depth/hdr=false
quality/shading/force_lambert_over_burley=true
quality/shading/force_blinn_over_ggx=true
EOF
done

python3 - "$ours" "$dir" "$rounds" "$frames" "$cpus2" "$cpus12" "$vertex" "$shots" <<'PY'
import json, os, re, statistics, subprocess, sys
ours, folder, rounds, frames, cpus2, cpus12, vertex, shots = sys.argv[1:9]
rounds, frames = int(rounds), int(frames)
pairs = [("gles2", 2, cpus2, []), ("gles2", 12, cpus12, []),
         ("gles3-msaa4", 2, cpus2, ["--msaa", "4"]), ("gles3-msaa4", 12, cpus12, ["--msaa", "4"])]

def run(command, threads, cpus, extra_env):
    env = dict(os.environ, LP_NUM_THREADS=str(threads), **extra_env)
    done = subprocess.run(["taskset", "-c", cpus] + command, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, timeout=900)
    if done.returncode != 0:
        sys.exit("bench-peer: %s failed (%d):\n%s" % (command[0], done.returncode, done.stderr[-2000:]))
    return done.stdout

def ours_ms(threads, cpus, flags, shot):
    command = [ours, "bench-render", "--frames", str(frames)] + flags
    if shot:
        command += ["--screenshot", shot]
    line = run(command, threads, cpus, {}).strip().splitlines()[-1]
    return json.loads(line)["scene_with_swap"]["median_ms"]

def peer_ms(variant, threads, cpus, shot):
    env = {"PEER_SCENE": folder + "/scene.json", "PEER_FRAMES": str(frames), "PEER_VERTEX_LIGHTING": vertex}
    if shot:
        env["PEER_SHOT"] = shot
    out = run(["godot3", "--path", folder + "/" + variant, "-s", "res://peer.gd"], threads, cpus, env)
    found = re.search(r"^peer-result (.*)$", out, re.M)
    if not found:
        sys.exit("bench-peer: the peer printed no result:\n" + out[-2000:])
    return json.loads(found.group(1))["median_ms"]

results = {(v, t): [] for v, t, _, _ in pairs}
for r in range(rounds):
    for variant, threads, cpus, flags in pairs:
        shot = lambda who: "%s/%s-%s-%d.png" % (shots, who, variant, threads) if shots and r == 0 else ""
        first_ours = r % 2 == 0
        if first_ours:
            a = ours_ms(threads, cpus, flags, shot("ours"))
            b = peer_ms(variant, threads, cpus, shot("peer"))
        else:
            b = peer_ms(variant, threads, cpus, shot("peer"))
            a = ours_ms(threads, cpus, flags, shot("ours"))
        results[(variant, threads)].append((a, b))
        print("round %d  %-12s %2d threads  ours %6.2f ms  peer %6.2f ms  ratio %.2f" % (r + 1, variant, threads, a, b, a / b),
              flush=True)
print("load average: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))
for (variant, threads), got in results.items():
    ratios = [a / b for a, b in got]
    print("%-12s %2d threads: ours %.2f ms, peer %.2f ms (medians); ours/peer paired: median %.2f (min %.2f, max %.2f, %d rounds)"
          % (variant, threads, statistics.median(a for a, _ in got), statistics.median(b for _, b in got),
             statistics.median(ratios), min(ratios), max(ratios), len(ratios)))
PY
