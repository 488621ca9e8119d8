#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/audio/ as 16-bit mono WAV.

Only the standard library is used and every random draw comes from a seeded
generator, so running it again writes the same files byte for byte.

    python3 scripts/make_sounds.py            # writes assets/audio/*.wav
    python3 scripts/make_sounds.py OUT_DIR    # somewhere else
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 10 ** (-6 / 20)  # every clip is normalised to -6 dBFS
TAU = 2 * math.pi


def n_samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * n_samples(seconds)


def mix_into(dst, src, at_seconds=0.0, gain=1.0):
    """Adds src into dst from a start time, growing dst if needed."""
    start = n_samples(at_seconds)
    if len(dst) < start + len(src):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def envelope(count, attack, decay_rate, release=0.01):
    """Soft attack (raised cosine), exponential decay, short linear release
    so the sound always ends on zero."""
    a = max(1, n_samples(attack))
    r = max(1, n_samples(release))
    out = []
    for i in range(count):
        t = i / RATE
        e = 0.5 - 0.5 * math.cos(math.pi * i / a) if i < a else math.exp(-decay_rate * (t - attack))
        left = count - 1 - i
        if left < r:
            e *= left / r
        out.append(e)
    return out


def tone(freq, seconds, attack=0.005, decay=6.0, harmonics=((1, 1.0),), glide_to=None, vibrato=0.0):
    """A note of a few sine partials; the pitch may glide exponentially."""
    count = n_samples(seconds)
    env = envelope(count, attack, decay)
    # Partials at or past the Nyquist frequency would fold back as harsh noise.
    top = max(freq, glide_to or freq) * (1 + vibrato)
    harmonics = [(k, amp) for k, amp in harmonics if k * top < 0.45 * RATE]
    out = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        f = freq
        if glide_to is not None:
            f = freq * (glide_to / freq) ** (i / count)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * 5.5 * t)
        phase += TAU * f / RATE
        v = sum(amp * math.sin(k * phase) for k, amp in harmonics)
        out.append(v * env[i])
    return out


def lowpass(samples, cutoff, state=0.0):
    """One-pole low-pass; takes the noise's edge off."""
    k = 1.0 - math.exp(-TAU * cutoff / RATE)
    out = []
    y = state
    for x in samples:
        y += k * (x - y)
        out.append(y)
    return out


def bandpass(samples, centres, q=2.0):
    """Biquad band-pass whose centre frequency can change per sample."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for x, fc in zip(samples, centres):
        w = TAU * fc / RATE
        alpha = math.sin(w) / (2 * q)
        a0 = 1 + alpha
        b0, b2 = alpha / a0, -alpha / a0
        a1, a2 = -2 * math.cos(w) / a0, (1 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(n_samples(seconds))]


def normalise(samples, peak=PEAK):
    top = max(abs(v) for v in samples)
    return [v * peak / top for v in samples]


# --- the clips --------------------------------------------------------------

BELL = ((1, 1.0), (2, 0.3), (3, 0.12))
SOFT = ((1, 1.0), (2, 0.15))
BRASS = ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15), (5, 0.07))


def coin(rng):
    # B5 then E6, the second ringing longer: the classic bright pick-up chime.
    out = tone(987.77, 0.12, attack=0.003, decay=18, harmonics=BELL)
    return mix_into(out, tone(1318.51, 0.42, attack=0.003, decay=8, harmonics=BELL), 0.07)


def engine(rng):
    # One second, four puffs of low-passed noise (accented chug-a-chug-a) over
    # a 55/110 Hz hum. Every periodic part has a whole number of cycles in the
    # second and each puff dies to zero before the next, so the loop is seamless.
    length = n_samples(1.0)
    out = [0.0] * length
    puff = n_samples(0.25)
    for p, accent in enumerate((1.0, 0.55, 0.8, 0.55)):
        burst = lowpass(lowpass(noise(rng, 0.25), 380), 380)
        for i in range(puff):
            t = i / RATE
            rise = min(1.0, t / 0.02)
            shape = rise * math.exp(-t * 16) * (1 - i / puff) ** 2
            out[p * puff + i] += 5.0 * accent * burst[i] * shape
    for i in range(length):
        t = i / RATE
        throb = 0.75 + 0.25 * math.cos(TAU * 4 * t)
        out[i] += throb * (0.30 * math.sin(TAU * 55 * t) + 0.12 * math.sin(TAU * 110 * t) + 0.04 * math.sin(TAU * 165 * t))
    return out


def pickup(rng):
    return tone(600, 0.14, attack=0.004, decay=10, harmonics=SOFT, glide_to=1500)


def recycle(rng):
    # Two soft bubbly blips, down then up: something going back into the pool.
    out = tone(700, 0.11, attack=0.004, decay=14, harmonics=SOFT, glide_to=450)
    return mix_into(out, tone(520, 0.16, attack=0.004, decay=12, harmonics=SOFT, glide_to=900), 0.09)


def smash(rng):
    # A low thud with a crunch of darkened noise.
    thud = tone(110, 0.35, attack=0.002, decay=11, glide_to=45)
    crunch = lowpass(lowpass(noise(rng, 0.3), 1500), 2500)
    env = envelope(len(crunch), 0.002, 14)
    return mix_into(thud, [c * e * 1.4 for c, e in zip(crunch, env)])


def upgrade(rng):
    # C5 E5 G5 C6, each note overlapping the next's start.
    out = []
    for k, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        last = k == 3
        mix_into(out, tone(f, 0.45 if last else 0.22, attack=0.006, decay=5 if last else 9, harmonics=BELL), k * 0.085)
    return out


def glassbreak(rng):
    # A bright noise burst and a scatter of high tinkles of broken pieces.
    burst = bandpass(noise(rng, 0.35), [4500] * n_samples(0.35), q=0.9)
    env = envelope(len(burst), 0.001, 16)
    out = [b * e * 1.2 for b, e in zip(burst, env)]
    for _ in range(14):
        f = rng.uniform(2600, 6200)
        at = rng.uniform(0.0, 0.4)
        mix_into(out, tone(f, 0.12, attack=0.001, decay=rng.uniform(25, 45), harmonics=((1, 1.0), (2.76, 0.3))), at, rng.uniform(0.15, 0.4))
    return out


def click(rng):
    tick = tone(1500, 0.045, attack=0.0008, decay=90, harmonics=SOFT)
    grit = lowpass(noise(rng, 0.01), 3000)
    env = envelope(len(grit), 0.0005, 400)
    return mix_into(tick, [g * e * 0.3 for g, e in zip(grit, env)])


def fail(rng):
    # Two notes stepping down with a sagging pitch: a gentle "aww".
    out = tone(440, 0.22, attack=0.01, decay=4, harmonics=SOFT, glide_to=415, vibrato=0.004)
    return mix_into(out, tone(370, 0.45, attack=0.01, decay=4, harmonics=SOFT, glide_to=300, vibrato=0.006), 0.2)


def win(rng):
    # G4 C5 E5 and a held G5 over a C major chord: a short fanfare.
    out = []
    for k, f in enumerate((392.0, 523.25, 659.25)):
        mix_into(out, tone(f, 0.16, attack=0.012, decay=7, harmonics=BRASS), k * 0.12)
    for f, gain in ((783.99, 1.0), (523.25, 0.45), (659.25, 0.35)):
        mix_into(out, tone(f, 0.7, attack=0.02, decay=3, harmonics=BRASS, vibrato=0.003), 0.36, gain)
    return out


def whoosh(rng):
    # Noise through a band that sweeps up and back down, swelling and fading.
    seconds = 0.5
    count = n_samples(seconds)
    centres = [400 + 1800 * math.sin(math.pi * i / count) for i in range(count)]
    swept = bandpass(noise(rng, seconds), centres, q=1.2)
    return [v * math.sin(math.pi * i / count) ** 2 for i, v in enumerate(swept)]


CLIPS = {
    "coin": coin,
    "engine": engine,
    "pickup": pickup,
    "recycle": recycle,
    "smash": smash,
    "upgrade": upgrade,
    "glassbreak": glassbreak,
    "click": click,
    "fail": fail,
    "win": win,
    "whoosh": whoosh,
}


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "audio")
    os.makedirs(out_dir, exist_ok=True)
    for seed, (name, make) in enumerate(CLIPS.items(), start=1):
        # A generator per clip, so changing one clip leaves the others alone.
        samples = normalise(make(random.Random(seed * 7919)))
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, samples)
        print(f"{os.path.normpath(path)}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
