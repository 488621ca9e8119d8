#!/usr/bin/env python3
"""Packaging steps of the browser build (run by scripts/build-web.sh).

    pack-web.py stage --assets assets --fonts DIR --out build/web-stage
        A copy of the assets to pack, with the level files' JSON written
        without the blanks and line breaks that make them readable (the
        same values, 40 % fewer bytes to download and parse), and the two
        fonts cut down to the characters the game can show (pyftsubset from
        python3-fonttools; where it is missing the whole fonts are packed).
        assets/ itself is never changed. What the first picture does not
        need, the levels but the first of the main scene's list and the
        sound clips, goes into one file of its own, later.pack, which the
        page fetches after its first picture (or, for a player with saves,
        before the game starts), so a first visit's first picture waits on
        one level and no sound.

    pack-web.py finish --web build/web --icon packaging/tracklayer.svg
        The installable app around the built files: icons rendered from the
        game's icon (192 and 512 pixels, and maskable ones with the icon in
        the middle 80 %), the manifest, and the service worker with the
        list of files and their SHA-256 (its build id is the hash of that
        list); then a Brotli (.br) and a gzip (.gz) copy of every file worth
        compressing, which scripts/serve-web.py sends to browsers that take
        them.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WEB_SRC = os.path.join(HERE, "..", "web")
FONTS = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")
# Printable ASCII and Latin-1 (names, numbers, prices) besides the
# characters found in the game's own texts.
BASE_RANGES = [(0x20, 0x7E), (0xA0, 0xFF)]
ICON_SIZES = (192, 512)
BACKGROUND = "#000000"
THEME = "#8FCB52"  # the icon's green


def die(message):
    sys.exit(f"pack-web: error: {message}")


def copy_tree(src, dst):
    if os.path.isdir(dst):
        shutil.rmtree(dst)
    shutil.copytree(src, dst)


def minify_levels(folder):
    saved = 0
    levels = os.path.join(folder, "levels")
    for name in sorted(os.listdir(levels)) if os.path.isdir(levels) else []:
        if not name.endswith(".json"):
            continue
        path = os.path.join(levels, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            # Duplicate keys would be merged by a reparse: refuse them.
            def no_duplicates(pairs):
                keys = [k for k, _ in pairs]
                if len(keys) != len(set(keys)):
                    raise ValueError("a key appears twice in one object")
                return dict(pairs)
            data = json.loads(text, object_pairs_hook=no_duplicates)
        except ValueError as e:
            die(f"{path}: {e}")
        compact = json.dumps(data, separators=(",", ":"), ensure_ascii=False, allow_nan=False)
        with open(path, "w", encoding="utf-8") as f:
            f.write(compact)
        saved += len(text.encode()) - len(compact.encode())
    return saved


def used_characters(roots):
    chars = set()
    for root in roots:
        for folder, _, files in os.walk(root):
            if os.path.basename(folder) == "levels":
                continue  # positions and names of pieces, no shown text
            for name in files:
                if name.endswith((".json", ".cpp", ".h")):
                    with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                        chars.update(c for c in f.read() if ord(c) > 0x7E)
    chars.discard("\ufffd")
    return chars


def subset_fonts(fonts_dir, out, chars):
    os.makedirs(out, exist_ok=True)
    tool = shutil.which("pyftsubset")
    codes = set()
    for lo, hi in BASE_RANGES:
        codes.update(range(lo, hi + 1))
    codes.update(ord(c) for c in chars)
    unicodes = ",".join(f"U+{c:04X}" for c in sorted(codes))
    for font in FONTS:
        src = os.path.join(fonts_dir, font)
        dst = os.path.join(out, font)
        if not os.path.isfile(src):
            die(f"{src} is missing (install fonts-dejavu-core)")
        if not tool:
            shutil.copyfile(src, dst)
            continue
        subprocess.run([tool, src, f"--output-file={dst}", f"--unicodes={unicodes}",
                        "--layout-features=*", "--notdef-outline", "--name-IDs=*", "--drop-tables+=FFTM"], check=True)
    if not tool:
        print("pack-web: pyftsubset not found (python3-fonttools): the whole fonts are packed", file=sys.stderr)


def first_level(assets):
    """The level file the main scene lists first (under assets/)."""
    path = os.path.join(assets, "scenes", "main.json")
    with open(path, encoding="utf-8") as f:
        pending = [json.load(f)]
    while pending:
        node = pending.pop()
        if isinstance(node, dict):
            if node.get("type") == "LevelManager":
                levels = node.get("levels") or []
                first = levels[0] if levels and isinstance(levels[0], dict) else {}
                if not isinstance(first.get("asset"), str):
                    die(f"{path}: the LevelManager's first level names no file")
                return first["asset"]
            pending.extend(node.values())
        elif isinstance(node, list):
            pending.extend(node)
    die(f"{path}: no LevelManager")


# Sound clips come later: the game starts a clip that arrives late once it
# is in (a loop that should be playing by then starts).
LATER_CLIPS = (".wav", ".ogg")


def pack_later(assets, out):
    """Moves every level file but the first, and the sound clips, out of
    the staged assets into one pack: a first line of JSON, [[path under
    assets/, bytes], ...], then the files one after another. The clips
    come first, as the first minutes of play want them sooner."""
    keep = first_level(assets)
    later = []
    for folder, suffixes in (("audio", LATER_CLIPS), ("levels", (".json",))):
        full = os.path.join(assets, folder)
        for name in sorted(os.listdir(full)) if os.path.isdir(full) else []:
            rel = folder + "/" + name
            if rel != keep and name.endswith(suffixes):
                later.append(rel)
    entries, blobs = [], []
    for rel in later:
        path = os.path.join(assets, rel)
        with open(path, "rb") as f:
            blobs.append(f.read())
        entries.append([rel, len(blobs[-1])])
        os.remove(path)
    header = json.dumps(entries, separators=(",", ":")).encode()
    if b"\n" in header:
        die("a file name to pack holds a line break")
    with open(os.path.join(out, "later.pack"), "wb") as f:
        f.write(header + b"\n" + b"".join(blobs))
    return len(entries)


def stage(args):
    out = os.path.abspath(args.out)
    assets = os.path.join(out, "assets")
    copy_tree(args.assets, assets)
    saved = minify_levels(assets)
    later = pack_later(assets, out)
    chars = used_characters([args.assets, os.path.join(HERE, "..", "src")])
    subset_fonts(args.fonts, os.path.join(out, "fonts"), chars)
    # The stamp changes only with what is packed, so the link reruns only then.
    digest = hashlib.sha256()
    for folder, dirs, files in sorted(os.walk(out)):
        dirs.sort()
        for name in sorted(files):
            if name == "stamp":
                continue
            path = os.path.join(folder, name)
            digest.update(os.path.relpath(path, out).encode() + b"\0" + sha256(path).encode())
    stamp = os.path.join(out, "stamp")
    old = open(stamp).read() if os.path.exists(stamp) else ""
    if old != digest.hexdigest():
        with open(stamp, "w") as f:
            f.write(digest.hexdigest())
    size = sum(os.path.getsize(os.path.join(out, "fonts", f)) for f in FONTS)
    print(f"pack-web: staged {assets} (levels {saved // 1024} KiB smaller, {later} files in later.pack), "
          f"fonts {size // 1024} KiB")


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def icon_svg(svg_text, size, maskable):
    """The game's icon as an SVG of `size` pixels; a maskable one fills the
    square with the icon's colour and keeps the icon inside the middle 80 %
    (the circle a phone's mask never cuts)."""
    start = svg_text.index("<svg")
    head_end = svg_text.index(">", start)
    head = svg_text[start:head_end]
    body = svg_text[head_end + 1:svg_text.rindex("</svg>")]
    view = head.split('viewBox="', 1)[1].split('"', 1)[0] if 'viewBox="' in head else "0 0 256 256"
    inner = size * 0.8 if maskable else size
    offset = (size - inner) / 2
    backdrop = f'<rect width="{size}" height="{size}" fill="{THEME}"/>' if maskable else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">'
            f'{backdrop}<svg x="{offset}" y="{offset}" width="{inner}" height="{inner}" viewBox="{view}">'
            f'{body}</svg></svg>')


def render_icons(icon, web):
    tool = shutil.which("rsvg-convert")
    if not tool:
        die("rsvg-convert not found (install librsvg2-bin): the app's icons cannot be rendered")
    with open(icon, encoding="utf-8") as f:
        svg = f.read()
    folder = os.path.join(web, "icons")
    os.makedirs(folder, exist_ok=True)
    icons = []
    for maskable in (False, True):
        for size in ICON_SIZES:
            name = f"icons/{'maskable-' if maskable else ''}{size}.png"
            subprocess.run([tool, "--format=png", "-o", os.path.join(web, name)],
                           input=icon_svg(svg, size, maskable).encode(), check=True)
            icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                          "purpose": "maskable" if maskable else "any"})
    return icons


def write_manifest(web, icons):
    manifest = {
        "name": "Tracklayer",
        "short_name": "Tracklayer",
        "description": "Lay the rails, load the train, sell the goods.",
        "start_url": "./",
        "scope": "./",
        "id": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "background_color": BACKGROUND,
        "theme_color": THEME,
        "icons": icons,
    }
    with open(os.path.join(web, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")


def compress(web, files):
    brotli = shutil.which("brotli")
    for name in files:
        path = os.path.join(web, name)
        if os.path.getsize(path) < 1024 or name.endswith(".png"):
            continue
        # Copies newer than the file are of this very file.
        fresh = lambda copy: os.path.exists(copy) and os.path.getmtime(copy) >= os.path.getmtime(path)
        if fresh(path + ".gz") and (fresh(path + ".br") or not brotli):
            continue
        with open(path, "rb") as f:
            data = f.read()
        with open(path + ".gz.part", "wb") as f:
            f.write(gzip.compress(data, 9, mtime=0))
        os.replace(path + ".gz.part", path + ".gz")
        if brotli:
            subprocess.run([brotli, "--force", "--best", "-o", path + ".br.part", path], check=True)
            os.replace(path + ".br.part", path + ".br")
            os.utime(path + ".br")  # the tool copies the file's own time
        elif os.path.exists(path + ".br"):
            os.remove(path + ".br")  # a copy from another build must not be sent
    if not brotli:
        print("pack-web: brotli not found: gzip copies only", file=sys.stderr)


def finish(args):
    web = os.path.abspath(args.web)
    icons = render_icons(args.icon, web)
    write_manifest(web, icons)
    files = ["index.html", "tracklayer.html", "tracklayer.js", "tracklayer.wasm", "tracklayer.data",
             "tracklayer-later.pack", "manifest.webmanifest"] + [i["src"] for i in icons]
    for name in files:
        if not os.path.isfile(os.path.join(web, name)):
            die(f"{os.path.join(web, name)} is missing")
    listed = [{"path": name, "sha256": sha256(os.path.join(web, name))} for name in files]
    build = hashlib.sha256(json.dumps(listed, sort_keys=True).encode()).hexdigest()[:16]
    with open(os.path.join(WEB_SRC, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("'@BUILD_ID@'", json.dumps(build)).replace("'@FILES@'", json.dumps(listed))
    with open(os.path.join(web, "sw.js.part"), "w", encoding="utf-8") as f:
        f.write(worker)
    os.replace(os.path.join(web, "sw.js.part"), os.path.join(web, "sw.js"))
    compress(web, files + ["sw.js"])
    print(f"pack-web: build {build}: manifest, {len(icons)} icons, service worker over {len(files)} files")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="step", required=True)
    s = sub.add_parser("stage")
    s.add_argument("--assets", required=True)
    s.add_argument("--fonts", required=True)
    s.add_argument("--out", required=True)
    f = sub.add_parser("finish")
    f.add_argument("--web", required=True)
    f.add_argument("--icon", required=True)
    args = parser.parse_args()
    stage(args) if args.step == "stage" else finish(args)


if __name__ == "__main__":
    main()
