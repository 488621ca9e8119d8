#!/usr/bin/env bash
# Sound, heard for real: SDL's disk audio driver writes the mixed output of
# a bot's run of level 1 to a file (44.1 kHz, 16-bit stereo, as the mixer
# opens the device), played in real time. Checks that the engine loop is
# heard from the start, that the moments coins are credited are louder than
# the loop alone, and that with the sound switch off the output is silent.
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${TRACKLAYER:-build/tracklayer}
OUT=build/sound-check
rm -rf "$OUT" && mkdir -p "$OUT"

start=$(date +%s)
run() {  # run NAME FRAMES [PREFS]
  local prefs=()
  [ -n "${3:-}" ] && prefs=(--prefs "$3")
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT/$1.raw" timeout 120 \
    "$BIN" sim --bot --audio --level 1 --frames "$2" "${prefs[@]}" --report "$OUT/$1.json" 2>"$OUT/$1.log"
}
run on 900
"$BIN" prefs --prefs "$OUT/off.db" set sound int 0 >/dev/null
run off 300 "$OUT/off.db"

python3 - "$OUT" <<'PY'
import json, math, struct, sys
out = sys.argv[1]
RATE, CHANNELS, WINDOW = 44100, 2, 0.05

def windows(name):
    data = open("%s/%s.raw" % (out, name), "rb").read()
    n = len(data) // 2
    samples = struct.unpack("<%dh" % n, data[:n * 2])
    w = int(RATE * WINDOW) * CHANNELS
    return [math.sqrt(sum(x * x for x in samples[i:i + w]) / w) for i in range(0, n - w, w)], samples

problems = []
rms, _ = windows("on")
report = json.load(open("%s/on.json" % out))
dt = report["time"] / report["frames"]
credits = [e["frame"] * dt for e in report["events"] if "money" in e]
if not credits:
    problems.append("no coins were credited in the run")
else:
    # The device opens before the scene loads; the loop starts with the
    # scene, which is the game's time 0.
    onset = next((i for i, r in enumerate(rms) if r > 0), len(rms))
    if onset * WINDOW > 1.0:
        problems.append("nothing is heard in the first second (%.2f s of silence)" % (onset * WINDOW))
    rms = rms[onset:]
    # The loop alone: from the start to before the first good boarded (its
    # jump sounds 0.7 s before it credits) or coin taken.
    alone = rms[1:int((credits[0] - 0.8) / WINDOW)]
    if len(alone) < 10:
        problems.append("the first credit came too early to hear the loop alone")
    else:
        if min(alone) < 300:
            problems.append("the engine loop is not heard from the start (quietest window %.0f)" % min(alone))
        loop = max(alone)
        # Each credit's coin sound, within a quarter second of its frame.
        heard = 0
        for t in credits:
            near = rms[max(0, int(t / WINDOW) - 1):int((t + 0.25) / WINDOW) + 1]
            if near and max(near) > 1.15 * loop:
                heard += 1
        print("sound: loop alone peaks at %.0f RMS; %d of %d credits louder" % (loop, heard, len(credits)))
        if heard < 0.9 * len(credits):
            problems.append("only %d of %d credits are louder than the loop alone" % (heard, len(credits)))

_, silent = windows("off")
loudest = max((abs(x) for x in silent), default=0)
if not silent:
    problems.append("nothing was written with the sound off")
elif loudest != 0:
    problems.append("the sound switch is off, yet a sample reaches %d" % loudest)
for p in problems:
    print("sound: " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "sound: checked in $(( $(date +%s) - start )) s"
